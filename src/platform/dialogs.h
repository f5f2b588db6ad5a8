#pragma once
// Message boxes and the system dialogs (file, folder, printer, colour).
// The program installs the Qt implementation (dialogs_qt.h); tests install a scripted one.
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// YesNoDefaultNo: "Ja" and "Nein" with "Nein" the default, for a question whose "Ja" lets something
// questionable through.
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgIcon { None, Exclamation, Question, Critical, Information };
enum class MsgResult { OK, Cancel, Yes, No };

// Result of the printer dialog "Drucken".
struct PrintChoice {
    bool accepted = false; // false: the user cancelled
    int copies = 1;
    QString printer; // printer name for lp; empty = default printer
    QString pdfFile; // set when the user chose to print into a PDF file
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Plain text only; buttons are German ("OK", "Ja", "Nein", "Abbrechen"). A dialog of the window
    // `besitzer` (the one the question is about) where the caller names it, else of the window it
    // is opened from.
    virtual MsgResult msgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon,
                             const QWidget* besitzer = nullptr) = 0;
    // Returns nothing when cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    // Each returns an empty text when cancelled. filter uses Qt's syntax ("Word (*.dot *.doc)").
    virtual QString openFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString folder(const QString& title, const QString& dir) = 0;
    // The printer dialog titled "Drucken" with a copies field, a dialog of the window `besitzer`
    // (the one whose document prints) where the caller names it, else of the window it is opened
    // from.
    virtual PrintChoice printDialog(int copies, const QWidget* besitzer = nullptr) = 0;
    virtual std::optional<QColor> colorDialog(const QColor& initial) = 0;
};

Dialogs& dialogs();
void setDialogs(std::unique_ptr<Dialogs> impl);

// Whether a message box of the program is up (MsgBox, forms::frageZumFenster): a question being
// answered, during which a notice about something else waits for nobody.
bool meldungOffen();
// Counts one box as up while it lives; the two callers above hold it around the box.
class MeldungOffen {
public:
    MeldungOffen();
    ~MeldungOffen();
    MeldungOffen(const MeldungOffen&) = delete;
    MeldungOffen& operator=(const MeldungOffen&) = delete;
};

// Shorthand used all over the program.
MsgResult MsgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, const QString& title = {},
                 MsgIcon icon = MsgIcon::None);

} // namespace platform
