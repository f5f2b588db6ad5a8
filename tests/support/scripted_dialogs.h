#pragma once
// Answers message boxes and system dialogs from a queue and records every box.
// A box that nobody expected fails the running test.
#include "platform/dialogs.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

struct RecordedBox {
    QString text;
    platform::MsgButtons buttons;
    QString title;
    platform::MsgIcon icon;
    QPointer<QWidget> besitzer; // the window the box belongs to
};

class ScriptedDialogs : public platform::Dialogs {
public:
    // The next message box must contain `textPart` (empty: any text) and is answered with `answer`;
    // `beimErscheinen` runs while the box is up, before it is answered (what the person sees then).
    void expectMsgBox(const QString& textPart, platform::MsgResult answer = platform::MsgResult::OK,
                      std::function<void()> beimErscheinen = {});
    void expectInputBox(std::optional<QString> answer);
    void expectOpenFile(const QString& answer);
    void expectSaveFile(const QString& answer);
    void expectFolder(const QString& answer);
    void expectPrintDialog(platform::PrintChoice answer);
    void expectColor(std::optional<QColor> answer);
    // Message boxes the program's real ones, shown on the screen and answered there (still
    // recorded), for a test that clicks through them as a person does; `nein`: scripted again.
    void echteMeldungen(bool ja = true);

    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    // The box shown last; where none was shown, the test fails and an empty one stands in.
    RecordedBox letzteBox() const;
    // For every printer dialog, the window it belonged to (as the program's own dialog takes it).
    const std::vector<QPointer<QWidget>>& druckBesitzer() const { return druckBesitzer_; }
    QStringList boxTexts() const;
    // Number of expectations not yet used.
    int pending() const;
    void clear();

    platform::MsgResult msgBox(const QString& text, platform::MsgButtons buttons, const QString& title,
                               platform::MsgIcon icon, const QWidget* besitzer) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString folder(const QString& title, const QString& dir) override;
    platform::PrintChoice printDialog(int copies, const QWidget* besitzer) override;
    std::optional<QColor> colorDialog(const QColor& initial) override;

private:
    struct Expect {
        enum Kind { Box, Input, Open, Save, Folder, Print, Color } kind;
        QString textPart;
        platform::MsgResult answer = platform::MsgResult::OK;
        std::optional<QString> text;
        platform::PrintChoice print;
        std::optional<QColor> color;
        std::function<void()> beimErscheinen;
    };
    std::optional<Expect> take(Expect::Kind kind, const QString& what);
    std::deque<Expect> queue_;
    std::unique_ptr<platform::Dialogs> echt_;
    std::vector<RecordedBox> boxes_;
    std::vector<QPointer<QWidget>> druckBesitzer_;
};

// The scripted dialogs installed for the running test.
ScriptedDialogs& scriptedDialogs();

} // namespace testsupport
