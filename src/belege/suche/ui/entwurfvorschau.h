#pragma once
// "Vorschau" of a saved draft: header, positions, amounts and texts, read-only, with the
// take-over into the editor, deletion and printing of the header text. It works on the draft it
// shows, whatever the drafts list has chosen since.
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

class Entwurfvorschau : public forms::FormBase {
    Q_OBJECT
public:
    Entwurfvorschau();

    QPointer<platform::RichTextBox> Entwurftext, EntwurfBetrag, EntwurfZusatz;
    QPointer<QTreeWidget> Artikel;
    QPointer<QLabel> Label1, Label2, Label4, Label3;
    QPointer<QPushButton> Command1; // "Daten übernehmen"
    QPointer<QPushButton> Command3; // "Entwurf löschen"
    QPointer<QPushButton> Command2; // "Beenden"
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> Datenübernahme, Enwurflöschen, Drucken;

    // Reads the draft file of `key` and shows it (the drafts list's "Vorschau").
    void EntwurfAnzeigen(const QString& key);
    QString schluessel() const { return schluessel_; }

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Enwurflöschen_Click();
    void Drucken_Click();

protected:
    void buildControls() override;
    void Form_Unload(bool& cancel) override;

private:
    QString schluessel_;
};
