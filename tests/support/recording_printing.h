#pragma once
// Records what a print job would put on paper: page, position, font, text and width of every item.
// Text widths are deterministic (0.5 mm per character at 10 pt, scaled with the size) so layout
// tests do not depend on the fonts of the machine; a test about what fits a column on paper has the
// jobs measure as the program's printer does instead (setRealFontMetrics).
#include "platform/printjob.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace testsupport {

struct PrintedItem {
    int page = 1; // from 1
    double x = 0, y = 0;
    platform::PrintFont font;
    QString text;
    double width = 0; // mm, as the job measured the text when it printed it
};

struct RecordedPrintJob {
    platform::PrintChoice choice;
    QString documentName;
    bool begun = false;
    bool ended = false;
    int newPageCalls = 0;
    int pages = 0; // pages started so far (1 after begin)
    std::vector<PrintedItem> items;

    // Texts in print order; page 0 means every page.
    QStringList texts(int page = 0) const;
    // First item whose text contains `part`, or nullptr.
    const PrintedItem* find(const QString& part) const;
};

class RecordingPrintJob : public platform::PrintJob {
public:
    // `metrics`: a job of the program's printer that only measures; none for the fixed widths.
    RecordingPrintJob(std::shared_ptr<RecordedPrintJob> record, bool beginResult,
                      std::unique_ptr<platform::PrintJob> metrics = {});

    // Width per character in millimetres for a font: 0.5 mm × size / 10.
    static double charWidthMm(const platform::PrintFont& font) { return 0.5 * font.size / 10.0; }
    // Line height: 0.4 mm per point.
    static double lineHeightMm(const platform::PrintFont& font) { return 0.4 * font.size; }

    bool begin(const QString& documentName) override;
    void setFont(const platform::PrintFont& font) override;
    void text(double xMm, double yMm, const QString& text) override;
    double textWidthMm(const QString& text) override;
    double textHeightMm() override;
    void newPage() override;
    bool end() override;

private:
    std::shared_ptr<RecordedPrintJob> record_;
    bool beginResult_;
    platform::PrintFont font_;
    std::unique_ptr<platform::PrintJob> metrics_;
};

class RecordingPrinting : public platform::Printing {
public:
    std::unique_ptr<platform::PrintJob> createJob(const platform::PrintChoice& choice) override;

    int jobsCreated() const { return int(jobs_.size()); }
    // Every job in creation order; the records outlive the jobs.
    const std::vector<std::shared_ptr<RecordedPrintJob>>& jobs() const { return jobs_; }
    // The job created last (fails the test and returns an empty record when there is none).
    const RecordedPrintJob& lastJob() const;
    // What begin() returns for the next jobs (false: the printer cannot be opened).
    void setBeginResult(bool ok) { beginResult_ = ok; }
    // The next jobs measure text and lines with the font metrics of the program's printer (Arial as
    // the machine has it, at the printer's resolution), as the printout does on paper.
    void setRealFontMetrics(bool real) { realMetrics_ = real; }

private:
    std::vector<std::shared_ptr<RecordedPrintJob>> jobs_;
    bool beginResult_ = true;
    bool realMetrics_ = false;
};

// The recording printing installed for the running test.
RecordingPrinting& recordingPrinting();

} // namespace testsupport
