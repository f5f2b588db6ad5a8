#pragma once
// The notes window "Notiz": the free notes of an offer, a plain text file in the offers folder.
// It shows the notes of NotizBelegNr when it is loaded and stays bound to that file until it is
// closed, whatever NotizBelegNr says meanwhile.
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <optional>

class Notizform : public forms::FormBase {
    Q_OBJECT
public:
    Notizform();

    QPointer<platform::RichTextBox> Notiztext;
    QPointer<QPushButton> Command1; // "Speichern"
    QPointer<QPushButton> Command2; // "Abbruch"
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> Drucken;

    void Command1_Click();
    void Command2_Click();
    void Drucken_Click();
    void Notiztext_Change();

    // The notes file of an offer number (0150/2007 or 0150-2007 as the preview writes it) in the
    // offers folder: AB0150-2007_Notiz.txt. Empty when the text is no offer number or the file
    // would lie outside the folder.
    static QString notizDatei(const QString& belegNr);
    // Opens the notes of the offer `belegNr` of the customer `kunde` for the window `fuer`. Notes
    // of another offer that are open close first (asking when they were changed); where the
    // person keeps them, they stay as they are, in front, and false is returned.
    static bool FuerBelegOeffnen(const QString& belegNr, const QString& kunde, const QWidget* fuer);
    // The file the shown notes were read from and are saved to (empty while none is bound).
    QString datei() const { return datei_; }
    bool textGeaendert() const { return Textgeändert; }

protected:
    void buildControls() override;
    void Form_Load() override;
    // Changed text goes only on "Text wurde verändert, wirklich abbrechen ?": asked where the
    // person closes the window (its close box, another offer's notes, the program's end) and
    // where it is unloaded otherwise.
    bool aufgabeFreigeben() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    bool Textgeändert = false;
    bool laden_ = false;
    QString datei_;
    QString dateiFehler_; // why nothing can be saved, when no file is bound
    // The notes as read when the window opened (nothing: there was no file); the save refuses
    // to replace notes another installation stored meanwhile.
    std::optional<QString> gelesen_;
};
