/*
 * Prints text at millimetre positions through a QPainter that draws on a QPrinter, either to a PDF
 * file or to a printer. A job takes its target and copies when it is created; begin opens the
 * painter, text and newPage do nothing until then, and end closes it and reports success.
 * Measuring needs no open painter, because it uses the printer's resolution and the current font.
 * That font is kept in the job, so it can be set before or after begin.
 */
#include "platform/widgets/printjob_qt.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace platform {

namespace {
constexpr double kMmPerInch = 25.4;

class QtPrintJob : public PrintJob {
public:
    // A PDF file name wins over a printer name; with neither, QPrinter keeps its default printer.
    // A4 is forced for PDF only.
    explicit QtPrintJob(const PrintChoice& choice) : printer_(QPrinter::HighResolution) {
        if (!choice.pdfFile.isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(choice.pdfFile);
            printer_.setPageSize(QPageSize(QPageSize::A4));
        } else if (!choice.printer.isEmpty()) {
            printer_.setPrinterName(choice.printer);
        }
        // Zero or negative copies become 1.
        printer_.setCopyCount(std::max(1, choice.copies));
        // Positions are measured from the paper's edge, not from the printable area.
        printer_.setFullPage(true);
        applyFont();
    }

    ~QtPrintJob() override {
        if (painter_.isActive())
            painter_.end();
    }

    // A second call while the job is open returns true and leaves the document name as it was.
    bool begin(const QString& documentName) override {
        if (painter_.isActive())
            return true;
        // The name must be set before the painter starts the print job.
        printer_.setDocName(documentName);
        if (!painter_.begin(&printer_))
            return false;
        // A font chosen before this point reached only qfont_, since applyFont skips an inactive
        // painter.
        painter_.setFont(qfont_);
        painter_.setPen(Qt::black);
        return true;
    }

    void setFont(const PrintFont& font) override {
        font_ = font;
        applyFont();
    }

    void text(double xMm, double yMm, const QString& text) override {
        if (!painter_.isActive())
            return;
        const QFontMetricsF fm(qfont_, &printer_);
        // drawText takes the baseline; the caller gives the top-left corner.
        painter_.drawText(toDevice(xMm, yMm) + QPointF(0, fm.ascent()), text);
    }

    // Device pixels are turned back into millimetres: 300 pixels at 600 dpi give 300 * 25.4 / 600
    // = 12.7 mm.
    double textWidthMm(const QString& text) override {
        const QFontMetricsF fm(qfont_, &printer_);
        return fm.horizontalAdvance(text) * kMmPerInch / printer_.resolution();
    }

    double textHeightMm() override {
        const QFontMetricsF fm(qfont_, &printer_);
        return fm.height() * kMmPerInch / printer_.resolution();
    }

    void newPage() override {
        if (painter_.isActive())
            printer_.newPage();
    }

    // Returns false when no job is open, so also on a second call.
    bool end() override {
        if (!painter_.isActive())
            return false;
        return painter_.end();
    }

    QPagedPaintDevice* device() override { return &printer_; }
    QPainter* painter() override { return &painter_; }

private:
    void applyFont() {
        qfont_ = QFont(font_.family);
        // A size of zero or less falls back to 10 points.
        qfont_.setPointSizeF(font_.size > 0 ? font_.size : 10);
        qfont_.setBold(font_.bold);
        qfont_.setItalic(font_.italic);
        qfont_.setUnderline(font_.underline);
        if (painter_.isActive())
            painter_.setFont(qfont_);
    }

    // Millimetres from the paper's top-left corner to device pixels of the painter.
    QPointF toDevice(double xMm, double yMm) const {
        const int res = printer_.resolution();
        const QRect paper = printer_.pageLayout().fullRectPixels(res);
        const QRect paint = printer_.pageLayout().paintRectPixels(res);
        // With a full page the painter's origin is the paper's corner; otherwise it is the
        // corner of the printable area.
        const QPointF origin = printer_.fullPage() ? QPointF(paper.topLeft()) : QPointF(paint.topLeft());
        // At 600 dpi, 50.8 mm becomes 1200 pixels before the origin is subtracted.
        return QPointF(xMm * res / kMmPerInch, yMm * res / kMmPerInch) - origin;
    }

    QPrinter printer_;
    // Declared after printer_, so it is destroyed before the device it paints on.
    QPainter painter_;
    PrintFont font_;
    QFont qfont_;
};

class QtPrinting : public Printing {
public:
    std::unique_ptr<PrintJob> createJob(const PrintChoice& choice) override {
        return std::make_unique<QtPrintJob>(choice);
    }
};
} // namespace

std::unique_ptr<Printing> makeQtPrinting() {
    return std::make_unique<QtPrinting>();
}

} // namespace platform
