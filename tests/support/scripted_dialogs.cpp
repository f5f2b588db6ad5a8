/*
 * Replaces the program's dialogs with a queue of prepared answers. The expect methods append
 * entries, and each scripted dialog takes the front one through take(), so the order must match
 * across all kinds of dialogs, not just within one. A missing or mismatched entry adds a test
 * failure and yields a default answer, so the program under test runs on. With real message boxes
 * switched on, msgBox() still records the box but leaves the queue alone.
 */
#include "support/scripted_dialogs.h"

#include "platform/waituntil.h"
#include "platform/widgets/dialogs_qt.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {
const char* kindName(int k) {
    // Indexed by Expect::Kind, so the order must follow that enum: Box is 0 and gives "Meldung",
    // Color is 6 and gives "Farbe".
    static const char* names[] = {"Meldung", "Eingabe", "Öffnen", "Speichern", "Ordner", "Drucken", "Farbe"};
    return names[k];
}
} // namespace

void ScriptedDialogs::expectMsgBox(const QString& textPart, platform::MsgResult answer,
                                   std::function<void()> beimErscheinen) {
    // Filled by position, here and in the methods below; a new field in Expect shifts the values
    // unless it is added at the end.
    Expect e{Expect::Box, textPart, answer, {}, {}, {}, std::move(beimErscheinen)};
    queue_.push_back(e);
}
void ScriptedDialogs::expectInputBox(std::optional<QString> answer) {
    queue_.push_back({Expect::Input, {}, platform::MsgResult::OK, std::move(answer), {}, {}, {}});
}
void ScriptedDialogs::expectOpenFile(const QString& answer) {
    queue_.push_back({Expect::Open, {}, platform::MsgResult::OK, answer, {}, {}, {}});
}
void ScriptedDialogs::expectSaveFile(const QString& answer) {
    queue_.push_back({Expect::Save, {}, platform::MsgResult::OK, answer, {}, {}, {}});
}
void ScriptedDialogs::expectFolder(const QString& answer) {
    queue_.push_back({Expect::Folder, {}, platform::MsgResult::OK, answer, {}, {}, {}});
}
void ScriptedDialogs::expectPrintDialog(platform::PrintChoice answer) {
    queue_.push_back({Expect::Print, {}, platform::MsgResult::OK, {}, answer, {}, {}});
}
void ScriptedDialogs::expectColor(std::optional<QColor> answer) {
    queue_.push_back({Expect::Color, {}, platform::MsgResult::OK, {}, {}, answer, {}});
}

void ScriptedDialogs::echteMeldungen(bool ja) {
    // Resetting the pointer is what brings the scripted answers back; entries still in the queue
    // are then used as before.
    echt_ = ja ? platform::makeQtDialogs() : nullptr;
}

QStringList ScriptedDialogs::boxTexts() const {
    QStringList out;
    for (const auto& b : boxes_)
        out << b.text;
    return out;
}

RecordedBox ScriptedDialogs::letzteBox() const {
    if (boxes_.empty()) {
        ADD_FAILURE() << "Es wurde keine Meldung gezeigt.";
        return {};
    }
    return boxes_.back();
}

int ScriptedDialogs::pending() const {
    return int(queue_.size());
}

// Does not touch echt_: real message boxes stay switched on.
void ScriptedDialogs::clear() {
    queue_.clear();
    boxes_.clear();
    druckBesitzer_.clear();
}

std::optional<ScriptedDialogs::Expect> ScriptedDialogs::take(Expect::Kind kind, const QString& what) {
    // A box while this thread holds the data folder's write lock fails the test (test_main).
    platform::schleifePruefen(QString::fromUtf8(kindName(kind)) + QStringLiteral(": ") + what);
    // A mismatched entry stays at the front. If a printer dialog is expected and a message box
    // comes, the box fails the test and the printer answer still waits for its dialog.
    if (queue_.empty() || queue_.front().kind != kind) {
        ADD_FAILURE() << "Unerwarteter Dialog (" << kindName(kind) << "): " << what.toStdString()
                      << (queue_.empty() ? std::string(" – keine Antwort vorgesehen")
                                         : std::string(" – erwartet war: ") + kindName(queue_.front().kind) +
                                               " " + queue_.front().textPart.toStdString());
        return std::nullopt;
    }
    // Copied out before pop_front() destroys the entry.
    Expect e = queue_.front();
    queue_.pop_front();
    return e;
}

platform::MsgResult ScriptedDialogs::msgBox(const QString& text, platform::MsgButtons buttons,
                                            const QString& title, platform::MsgIcon icon,
                                            const QWidget* besitzer) {
    // Recorded before any answer, so boxes() and letzteBox() already contain this box while
    // beimErscheinen runs or the real box is up.
    boxes_.push_back({text, buttons, title, icon, platform::dialogBesitzer(besitzer)});
    if (echt_)
        return echt_->msgBox(text, buttons, title, icon, besitzer);
    auto e = take(Expect::Box, text);
    // Every button set other than plain OK gets Cancel here, even one that may not offer it.
    if (!e)
        return buttons == platform::MsgButtons::OK ? platform::MsgResult::OK : platform::MsgResult::Cancel;
    // A wrong text fails the test, but the entry is used up and its answer still given.
    if (!e->textPart.isEmpty() && !text.contains(e->textPart))
        ADD_FAILURE() << "Meldung \"" << text.toStdString() << "\" enthält nicht \""
                      << e->textPart.toStdString() << "\"";
    // The entry has already left the queue, so the hook may add expectations or bring up further
    // dialogs.
    if (e->beimErscheinen)
        e->beimErscheinen();
    return e->answer;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString&, const QString&) {
    auto e = take(Expect::Input, prompt);
    // The caller gets nullopt both for a scripted cancel and for an unexpected dialog; only the
    // latter fails the test.
    return e ? e->text : std::nullopt;
}
QString ScriptedDialogs::openFile(const QString& title, const QString&, const QString&) {
    auto e = take(Expect::Open, title);
    return e ? e->text.value_or(QString()) : QString();
}
QString ScriptedDialogs::saveFile(const QString& title, const QString&, const QString&) {
    auto e = take(Expect::Save, title);
    return e ? e->text.value_or(QString()) : QString();
}
QString ScriptedDialogs::folder(const QString& title, const QString&) {
    auto e = take(Expect::Folder, title);
    return e ? e->text.value_or(QString()) : QString();
}
platform::PrintChoice ScriptedDialogs::printDialog(int, const QWidget* besitzer) {
    // Noted before take(), so the owner is kept for an unexpected dialog too. The QPointer turns
    // null once that window is destroyed.
    druckBesitzer_.emplace_back(platform::dialogBesitzer(besitzer));
    auto e = take(Expect::Print, QStringLiteral("Drucken"));
    return e ? e->print : platform::PrintChoice{};
}
std::optional<QColor> ScriptedDialogs::colorDialog(const QColor&) {
    auto e = take(Expect::Color, QStringLiteral("Farbe"));
    return e ? e->color : std::nullopt;
}

} // namespace testsupport
