#pragma once
// Records every call of the Word exchange control; nothing is opened, saved or printed.
#include "platform/wordxchange.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <vector>

namespace testsupport {

struct WordCall {
    QString op;       // "OpenDocument", "SetField", "SetHeaderField", ..., "QuitWord"
    QStringList args; // path / name and value / printer and pdf file
};

// One document from OpenDocument to CloseDocument (or the next OpenDocument), as the caller made it.
struct WordDocument {
    QString path;                                        // as passed to OpenDocument
    QList<QPair<QString, QString>> body, header, footer; // fields in call order
    QStringList savedAs;                                 // every SaveDocumentAs path
    std::vector<platform::PrintChoice> prints;
    int shows = 0;
    bool closed = false;

    // The first value given for a field (as the real control keeps it), or a null string.
    QString field(const QString& name) const { return first(body, name); }
    QString headerField(const QString& name) const { return first(header, name); }
    QString footerField(const QString& name) const { return first(footer, name); }
    bool hasField(const QString& name) const;

private:
    static QString first(const QList<QPair<QString, QString>>& list, const QString& name);
};

class RecordingWord : public platform::WordXChange {
public:
    bool OpenDocument(const QString& path) override;
    bool SetField(const QString& name, const QString& value) override;
    bool SetHeaderField(const QString& name, const QString& value) override;
    bool SetFooterField(const QString& name, const QString& value) override;
    bool SaveDocumentAs(const QString& path) override;
    bool PrintDocument(const platform::PrintChoice& choice) override;
    void CloseDocument() override;
    void QuitWord() override;
    bool ShowWord() override;
    bool isOpen() const override { return open_; }
    QString lastError() const override { return error_; }
    QString shownFile() const override { return shown_; }

    const std::vector<WordCall>& calls() const { return calls_; }
    // Just the operation names, in order ("OpenDocument", "SetField", ...).
    QStringList ops() const;
    const std::vector<WordDocument>& documents() const { return documents_; }
    int count(const QString& op) const;

    // Result of OpenDocument (default true).
    void setOpenResult(bool ok) { openResult_ = ok; }
    // Result of SaveDocumentAs: `results` are used one per call, then `fallback` (default true).
    void setSaveResults(const QList<bool>& results, bool fallback = true) {
        saveResults_ = results;
        saveFallback_ = fallback;
    }
    void setSaveResult(bool ok) { setSaveResults({}, ok); }
    void setPrintResult(bool ok) { printResult_ = ok; }
    void setShowResult(bool ok) { showResult_ = ok; }
    // Runs while a page prints, after its "Drucke ..." went to the status line, as the office
    // program's printing reports it (to look at the windows meanwhile).
    void setBeimDrucken(std::function<void()> f) { beimDrucken_ = std::move(f); }

private:
    void record(const QString& op, const QStringList& args) { calls_.push_back({op, args}); }
    WordDocument* current();

    std::vector<WordCall> calls_;
    std::vector<WordDocument> documents_;
    bool open_ = false;
    QString error_;
    QString shown_;
    bool openResult_ = true;
    QList<bool> saveResults_;
    bool saveFallback_ = true;
    bool printResult_ = true;
    bool showResult_ = true;
    std::function<void()> beimDrucken_;
};

// The recording control installed for the running test.
RecordingWord& recordingWord();

// Hands every call on to a control the test keeps: what a run's own Word control
// (platform::neueWordSteuerung) is made of in the tests.
class WordWeiterleitung : public platform::WordXChange {
public:
    explicit WordWeiterleitung(platform::WordXChange& ziel) : ziel_(ziel) {}
    bool OpenDocument(const QString& path) override { return ziel_.OpenDocument(path); }
    bool SetField(const QString& n, const QString& v) override { return ziel_.SetField(n, v); }
    bool SetHeaderField(const QString& n, const QString& v) override { return ziel_.SetHeaderField(n, v); }
    bool SetFooterField(const QString& n, const QString& v) override { return ziel_.SetFooterField(n, v); }
    bool SaveDocumentAs(const QString& path) override { return ziel_.SaveDocumentAs(path); }
    bool PrintDocument(const platform::PrintChoice& c) override { return ziel_.PrintDocument(c); }
    void CloseDocument() override { ziel_.CloseDocument(); }
    void QuitWord() override { ziel_.QuitWord(); }
    bool ShowWord() override { return ziel_.ShowWord(); }
    QString shownFile() const override { return ziel_.shownFile(); }
    bool isOpen() const override { return ziel_.isOpen(); }
    QString lastError() const override { return ziel_.lastError(); }

private:
    platform::WordXChange& ziel_;
};

// The recording control every Word control of a run's own (the mail merge's letters) hands its
// calls to in the running test, apart from recordingWord().
RecordingWord& laufWord();
// Puts `word` in its place for the rest of the test.
RecordingWord& laufWordSetzen(std::unique_ptr<RecordingWord> word);

} // namespace testsupport
