/*
 * Stands in for the printer: jobs write their calls into a record that the printing object shares
 * with them, so a test can read it after the job is gone. Text or a new page outside begin and end
 * fails the running test and leaves the items and page count as they were.
 */
#include "support/recording_printing.h"

#include "platform/widgets/printjob_qt.h"

#include <QDir>
#include <gtest/gtest.h>

namespace testsupport {

QStringList RecordedPrintJob::texts(int page) const {
    QStringList out;
    for (const auto& i : items)
        if (page == 0 || i.page == page)
            out << i.text;
    return out;
}

// The result points into items, so printing more text on the same job can invalidate it.
const PrintedItem* RecordedPrintJob::find(const QString& part) const {
    for (const auto& i : items)
        if (i.text.contains(part))
            return &i;
    return nullptr;
}

RecordingPrintJob::RecordingPrintJob(std::shared_ptr<RecordedPrintJob> record, bool beginResult,
                                     std::unique_ptr<platform::PrintJob> metrics)
    : record_(std::move(record)), beginResult_(beginResult), metrics_(std::move(metrics)) {
    // Gives the measuring job the same starting font, so widths agree with the recorded font even
    // before the first setFont.
    if (metrics_)
        metrics_->setFont(font_);
}

bool RecordingPrintJob::begin(const QString& documentName) {
    if (record_->begun)
        ADD_FAILURE() << "Druckauftrag zweimal begonnen";
    record_->documentName = documentName;
    // A refused begin leaves the document name in the record, but begun stays false and pages 0.
    if (!beginResult_)
        return false;
    record_->begun = true;
    record_->pages = 1;
    return true;
}

void RecordingPrintJob::setFont(const platform::PrintFont& font) {
    font_ = font;
    if (metrics_)
        metrics_->setFont(font);
}

void RecordingPrintJob::text(double xMm, double yMm, const QString& text) {
    // Printing outside begin()/end() is a fault of the caller.
    if (!record_->begun || record_->ended) {
        ADD_FAILURE() << "Text außerhalb eines Druckauftrags: " << text.toStdString();
        return;
    }
    // Font and width are stored per item, because a later setFont changes what the job measures.
    record_->items.push_back({record_->pages, xMm, yMm, font_, text, textWidthMm(text)});
}

double RecordingPrintJob::textWidthMm(const QString& text) {
    // Without a measuring job, 20 characters at 12 pt give 0.6 mm × 20 = 12 mm.
    return metrics_ ? metrics_->textWidthMm(text) : charWidthMm(font_) * text.size();
}

double RecordingPrintJob::textHeightMm() {
    return metrics_ ? metrics_->textHeightMm() : lineHeightMm(font_);
}

void RecordingPrintJob::newPage() {
    // Counted before the check, so refused calls are included; pages grows only for accepted ones.
    ++record_->newPageCalls;
    if (!record_->begun || record_->ended) {
        ADD_FAILURE() << "Neue Seite außerhalb eines Druckauftrags";
        return;
    }
    ++record_->pages;
}

bool RecordingPrintJob::end() {
    if (!record_->begun || record_->ended)
        return false;
    record_->ended = true;
    return true;
}

std::unique_ptr<platform::PrintJob> RecordingPrinting::createJob(const platform::PrintChoice& choice) {
    auto record = std::make_shared<RecordedPrintJob>();
    record->choice = choice;
    // Recorded at creation, so a job whose begin is refused, or never called, counts as well.
    jobs_.push_back(record);
    std::unique_ptr<platform::PrintJob> metrics;
    if (realMetrics_) {
        // A PDF printer measures as the program's printers do; it is never begun, so it writes nothing.
        platform::PrintChoice pdf;
        pdf.accepted = true;
        pdf.pdfFile = QDir::temp().filePath(QStringLiteral("belegwerk_schriftmasse.pdf"));
        metrics = platform::makeQtPrinting()->createJob(pdf);
    }
    // The begin result is copied into the job here; setBeginResult does not reach jobs already
    // created.
    return std::make_unique<RecordingPrintJob>(record, beginResult_, std::move(metrics));
}

const RecordedPrintJob& RecordingPrinting::lastJob() const {
    // Static because the function returns a reference that must outlive the call.
    static const RecordedPrintJob none;
    if (jobs_.empty()) {
        ADD_FAILURE() << "Es wurde kein Druckauftrag angelegt";
        return none;
    }
    return *jobs_.back();
}

} // namespace testsupport
