#pragma once
// What the two windows that list documents by number and text share ("Belege suchen" and
// "Offene Belege suchen"): the search boxes with their captions, the kind buttons, the search
// button, the result list (a header click sorts it, amounts stand right), the status bar, the
// preview of the clicked row and the check that the editor is free. Each window lays the
// controls out and fills the list itself.
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/belegsuche.h"
#include "common/ui/statusleiste.h"
#include "platform/widgets/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <initializer_list>
#include <optional>
#include <vector>

namespace belege::suche {

class Belegsuchfenster : public forms::FormBase {
    Q_OBJECT
public:
    // ---- Public variables ----
    bool ABRGauswahl = false; // a row was clicked or double-clicked since the window was loaded

    QPointer<QLineEdit> ABRGnummer, Suchtext;
    QPointer<QRadioButton> AngeboteButton, RechnungenButton, LieferscheinButton, GutschriftenButton;
    QPointer<QPushButton> Command1; // "Suchen" / "Neue Suche"
    QPointer<QPushButton> Command3; // "Abbruch"
    QPointer<QPushButton> Command4; // "Vorschau"
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5;
    QPointer<QMenuBar> menuBar;
    QPointer<common::Statusleiste> StatusBar1;

    // ---- Handlers each window has ----
    virtual void Command1_Click() = 0; // the search
    virtual void Command3_Click() = 0;
    virtual void Command4_Click() = 0;
    virtual void ArtButton_Click() = 0;
    virtual void Suchergebnis_Click() = 0;
    // The preview of the row.
    void Suchergebnis_DblClick();
    // Sorts by column k (from 0), ascending and descending in turn; a column beyond the list
    // changes nothing.
    void Suchergebnis_ColumnClick(int k);

    QString statusText() const;

protected:
    // ---- Building (in the order of the window's controls) ----
    // menuBar, the captions Label1 to Label5 and the boxes ABRGnummer and Suchtext.
    void suchfelderBauen(const QString& nummerText, const QString& listenText);
    // The four kind buttons after the ones the window made before (`davor`), all in one group, then
    // Command1.
    void artenBauen(std::initializer_list<QRadioButton*> davor);
    // Suchergebnis: one selectable row per document, first sized for the widest values
    // `breiteste`, then its columns sharing its width by what they hold (`textspalten` take the room
    // left over), the columns from `rechtsAb` standing right, at least `zeilen` rows of text high.
    void ergebnislisteBauen(const QStringList& spalten, const QStringList& breiteste, int rechtsAb,
                            int zeilen, std::initializer_list<int> textspalten);
    // The last step: the status bar below the rest of `fenster`, the window at least 1100 pixels
    // wide and `hoehe` high, and the handlers above connected (Command1, Command3, Command4, every
    // kind button, the list's click, double click and header, Enter in the two boxes: the search).
    void fertigstellen(QVBoxLayout* fenster, int hoehe);

    // ---- Working ----
    void setStatus(const QString& text);
    // The search starts: the list empty, "Suche....".
    void sucheBeginnen();
    // The found rows into the list; a list left sorted ascending sorts them too.
    void ergebnisZeigen(const QList<QTreeWidgetItem*>& zeilen);
    // The search ends: Command1 reads "Neue Suche", the boxes are empty, "Suche beendet!".
    void sucheBeendet();
    // The list's current row; none outside the list.
    QTreeWidgetItem* aktuelleZeile() const;
    // The row a preview or an edit takes: an open preview is closed first; a row only once one was
    // clicked since the window was loaded.
    QTreeWidgetItem* gewaehlteZeile();
    // The kind of the checked kind button; none when another button is checked.
    std::optional<Belegtyp> artDerKnoepfe() const;
    // The preview of document `nummer` of the kind, for the customer `kunde`; "Beleg bearbeiten"
    // only where the window can edit it (`bearbeiten`: the kind of the row, whose refusal it
    // keeps), "Notizen" for offers.
    static void vorschauZeigen(Belegtyp typ, const QString& nummer, const QString& kunde,
                               std::optional<Satzart> bearbeiten);
    // The editor can take a document: it is not open (else a message says so), a hidden one is
    // discarded so that it is built afresh.
    static bool editorFrei();

    bool sortiert_ = false; // sorted ascending by the last header click
    int sortSpalte_ = 0;

private:
    std::vector<QPointer<QRadioButton>> arten_;
};

} // namespace belege::suche
