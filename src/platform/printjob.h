#pragma once
// A print job that writes text at millimetre positions. The program prints through
// QPrinter/QPainter (printjob_qt.h); tests record what was printed.
#include "platform/dialogs.h"
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace platform {

struct PrintFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class PrintJob {
public:
    virtual ~PrintJob() = default;
    // Starts the job; false when the printer cannot be opened.
    virtual bool begin(const QString& documentName) = 0;
    virtual void setFont(const PrintFont& font) = 0;
    // Text with its top-left corner at (x, y) millimetres from the page's top-left.
    virtual void text(double xMm, double yMm, const QString& text) = 0;
    // Width of text in the current font, in millimetres.
    virtual double textWidthMm(const QString& text) = 0;
    virtual double textHeightMm() = 0;
    virtual void newPage() = 0;
    virtual bool end() = 0;
    // The underlying QPainter-capable device, for callers that draw rich text
    // (nullptr for the recording job).
    virtual QPagedPaintDevice* device() { return nullptr; }
    virtual QPainter* painter() { return nullptr; }
};

class Printing {
public:
    virtual ~Printing() = default;
    // A job for the printer (or PDF file) chosen in the printer dialog.
    virtual std::unique_ptr<PrintJob> createJob(const PrintChoice& choice) = 0;
};

Printing& printing();
void setPrinting(std::unique_ptr<Printing> impl);

} // namespace platform
