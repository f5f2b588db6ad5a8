/*
 * Stands in for the word processor control and keeps two records: a flat log of the operations
 * called, and one WordDocument per successful OpenDocument. Each operation is logged first, so
 * failed ones count too. Field, save, print and show calls then work on the newest document
 * through current(), until CloseDocument, QuitWord or the next OpenDocument ends it. Ended
 * documents stay in the list for the test to look at.
 */
#include "support/recording_word.h"

#include "platform/waituntil.h"

#include <QFileInfo>

namespace testsupport {

bool WordDocument::hasField(const QString& name) const {
    for (const auto& f : body)
        if (f.first == name)
            return true;
    return false;
}

QString WordDocument::first(const QList<QPair<QString, QString>>& list, const QString& name) {
    for (const auto& f : list)
        if (f.first == name)
            return f.second;
    return {};
}

// The pointer leads into documents_, so it must not be kept across an OpenDocument, whose
// push_back may move the elements.
WordDocument* RecordingWord::current() {
    if (!open_ || documents_.empty())
        return nullptr;
    return &documents_.back();
}

bool RecordingWord::OpenDocument(const QString& path) {
    record(QStringLiteral("OpenDocument"), {path});
    if (auto* d = current())
        d->closed = true;
    // Cleared before the result is decided: a failed open also leaves the earlier document closed.
    open_ = false;
    if (!openResult_) {
        error_ = QStringLiteral("Dokument kann nicht geöffnet werden.");
        return false;
    }
    error_.clear();
    documents_.push_back(WordDocument{});
    documents_.back().path = path;
    open_ = true;
    return true;
}

bool RecordingWord::SetField(const QString& name, const QString& value) {
    record(QStringLiteral("SetField"), {name, value});
    // Repeated names are kept, not replaced. Setting "A" to "1" and then to "2" leaves two
    // entries, and field("A") returns "1".
    if (auto* d = current())
        d->body.append({name, value});
    return open_;
}

bool RecordingWord::SetHeaderField(const QString& name, const QString& value) {
    record(QStringLiteral("SetHeaderField"), {name, value});
    if (auto* d = current())
        d->header.append({name, value});
    return open_;
}

bool RecordingWord::SetFooterField(const QString& name, const QString& value) {
    record(QStringLiteral("SetFooterField"), {name, value});
    if (auto* d = current())
        d->footer.append({name, value});
    return open_;
}

bool RecordingWord::SaveDocumentAs(const QString& path) {
    record(QStringLiteral("SaveDocumentAs"), {path});
    // open_ is tested first, so a save without an open document uses up no scripted result. After
    // setSaveResults({false}, true) the first save of an open document fails and the later ones
    // succeed.
    const bool ok = open_ && (saveResults_.isEmpty() ? saveFallback_ : saveResults_.takeFirst());
    if (ok)
        current()->savedAs << path;
    error_ = ok ? QString() : QStringLiteral("Dokument kann nicht gespeichert werden.");
    return ok;
}

bool RecordingWord::PrintDocument(const platform::PrintChoice& choice) {
    record(QStringLiteral("PrintDocument"), {choice.printer, choice.pdfFile});
    if (open_) {
        platform::zeigeArbeitsstatus(
            QStringLiteral("Drucke %1 ...").arg(QFileInfo(current()->path).fileName()));
        if (beimDrucken_)
            beimDrucken_();
    }
    // Read only after the hook has run, so a hook that closes the document or calls
    // setPrintResult(false) makes this very print fail.
    const bool ok = open_ && printResult_;
    error_ = ok ? QString() : QStringLiteral("Drucken fehlgeschlagen: lp: Drucker nicht erreichbar");
    if (ok)
        current()->prints.push_back(choice);
    return ok;
}

void RecordingWord::CloseDocument() {
    record(QStringLiteral("CloseDocument"), {});
    if (auto* d = current())
        d->closed = true;
    open_ = false;
}

void RecordingWord::QuitWord() {
    record(QStringLiteral("QuitWord"), {});
    if (auto* d = current())
        d->closed = true;
    open_ = false;
}

bool RecordingWord::ShowWord() {
    record(QStringLiteral("ShowWord"), {});
    const bool ok = open_ && showResult_;
    error_ = ok ? QString() : QStringLiteral("Kein Programm zum Anzeigen gefunden.");
    if (ok)
        ++current()->shows;
    return ok;
}

QStringList RecordingWord::ops() const {
    QStringList out;
    for (const auto& c : calls_)
        out << c.op;
    return out;
}

int RecordingWord::count(const QString& op) const {
    int n = 0;
    for (const auto& c : calls_)
        n += c.op == op ? 1 : 0;
    return n;
}

} // namespace testsupport
