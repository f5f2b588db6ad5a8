#include "support/recording_printing.h"

#include <gtest/gtest.h>

namespace testsupport {

QStringList RecordedPrintJob::texts(int page) const {
    QStringList out;
    for (const auto& i : items)
        if (page == 0 || i.page == page)
            out << i.text;
    return out;
}

const PrintedItem* RecordedPrintJob::find(const QString& part) const {
    for (const auto& i : items)
        if (i.text.contains(part))
            return &i;
    return nullptr;
}

RecordingPrintJob::RecordingPrintJob(std::shared_ptr<RecordedPrintJob> record, bool beginResult)
    : record_(std::move(record)), beginResult_(beginResult) {}

bool RecordingPrintJob::begin(const QString& documentName) {
    if (record_->begun)
        ADD_FAILURE() << "Druckauftrag zweimal begonnen";
    record_->documentName = documentName;
    if (!beginResult_)
        return false;
    record_->begun = true;
    record_->pages = 1;
    return true;
}

void RecordingPrintJob::setFont(const platform::PrintFont& font) {
    font_ = font;
}

void RecordingPrintJob::text(double xMm, double yMm, const QString& text) {
    // Printing outside begin()/end() is a fault of the caller.
    if (!record_->begun || record_->ended) {
        ADD_FAILURE() << "Text außerhalb eines Druckauftrags: " << text.toStdString();
        return;
    }
    record_->items.push_back({record_->pages, xMm, yMm, font_, text});
}

double RecordingPrintJob::textWidthMm(const QString& text) {
    return charWidthMm(font_) * text.size();
}

double RecordingPrintJob::textHeightMm() {
    return lineHeightMm(font_);
}

void RecordingPrintJob::newPage() {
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
    jobs_.push_back(record);
    return std::make_unique<RecordingPrintJob>(record, beginResult_);
}

const RecordedPrintJob& RecordingPrinting::lastJob() const {
    static const RecordedPrintJob none;
    if (jobs_.empty()) {
        ADD_FAILURE() << "Es wurde kein Druckauftrag angelegt";
        return none;
    }
    return *jobs_.back();
}

} // namespace testsupport
