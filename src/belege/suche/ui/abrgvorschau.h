#pragma once
// "Belegvorschau": one document shown read-only (header, positions, amounts, texts), with the
// reprint of its saved Word files, the way back into the editor and the notes of an offer.
#include "belege/suche/belegsuche.h"
#include "common/ui/statusleiste.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

namespace belege::suche {
struct Vorschau;
}

class ABRGvorschau : public forms::FormBase {
    Q_OBJECT
public:
    ABRGvorschau();

    // Set by an opening before the window loads; empty again after unloading.
    QString VorschauBeleg; // document key (RG0150/2007); empty for the editor's preview
    QString KDName;

    // What one opener gives the preview. Every opening sets all of it on a window loaded afresh,
    // so nothing of an earlier opener (its document, its customer, the buttons it hid) stays.
    struct Oeffnung {
        QString beleg;           // VorschauBeleg; empty: the editor's unsaved document
        QString kunde;           // KDName
        bool bearbeiten = false; // "Beleg bearbeiten": the shown document into the editor
        belege::suche::Satzart art = belege::suche::Satzart::Beleg; // the row's kind, for its refusal
        bool notizen = false;                                       // "Notizen" (an offer's notes)
        const QWidget* neben = nullptr; // opens beside this window, else over the opener
    };
    // Unloads the window (a preview shown before goes), sets the opener's values, shows the
    // window with the opener's buttons and writes the document into it. "Beleg drucken" is
    // offered exactly when a stored document is shown; the focus goes to "Beenden".
    void Oeffnen(const Oeffnung& o, const belege::suche::Vorschau& inhalt);

    QPointer<platform::RichTextBox> ABRGtext, ABRGBetrag, ABRGZusatz;
    QPointer<QTreeWidget> Artikel;
    QPointer<QLabel> Label1, Label2, Label4, Label3;
    QPointer<QPushButton> Command1; // "Beleg drucken"
    QPointer<QPushButton> Command2; // "Beenden"
    QPointer<QPushButton> Command3; // "Beleg bearbeiten"
    QPointer<QPushButton> Command4; // "Notizen"
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> Ok;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Ok_Click();
    QString statusText() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setStatus(const QString& text);
    void inhaltSchreiben(const belege::suche::Vorschau& v);

    // The document "Beleg bearbeiten" takes into the editor: the one shown, whatever the search
    // has selected since and whether it is still open.
    struct Bearbeitbar {
        belege::Belegtyp typ;
        QString nummer;
        belege::suche::Satzart art;
    };
    std::optional<Bearbeitbar> bearbeitbar_;
};
