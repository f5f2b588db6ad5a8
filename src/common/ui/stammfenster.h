#pragma once
// Pieces the windows of the master tables (customers, suppliers) share: the layout of the
// editor's address, telephone and contact parts, its hint boxes and its changed flag, and the
// helpers of the search window's detail view and result list.
#include "common/stammtabelle.h"
#include "common/ui/stammmaske.h"
#include "common/ui/zeilenliste.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <span>

namespace common {

// ---- Editor

// A box that shows a hint text (selected) while it is empty: its field and the hint (one of
// common::hinweise).
struct Hinweis {
    int feld;
    QString text;
};
QStringList hinweisTexte(std::span<const Hinweis> hinweise);
// The boxes of the hints filled with their hint; `markieren` selects each hint text. While a box
// shows its hint untouched, a click into it selects the hint (common::hinweisfeld).
void hinweiseSetzen(StammMaske& m, std::span<const Hinweis> hinweise, bool markieren);
// Fields 2 to `letztesFeld` emptied, then the hints set and selected.
void maskeLeeren(StammMaske& m, int letztesFeld, std::span<const Hinweis> hinweise);

// The editor's upper row: the address under `ueberschrift` (Anrede beside the number box,
// name, street, PLZ beside the town), the telephone, fax and mobile rows with e-mail and
// homepage, and the buttons in a column. `vorwahlSchmal` keeps the PLZ and dialling-code boxes
// narrow.
QHBoxLayout* editorKopf(StammMaske& m, const QString& ueberschrift, QLineEdit* nummer, QLineEdit* name,
                        std::initializer_list<QPushButton*> knoepfe, bool vorwahlSchmal);
// The contacts (name, extension, e-mail, five rows) with the notes box beside them.
QHBoxLayout* editorAnsprechpartner(StammMaske& m);
// The tab order's first part: address, telephone rows, contacts row by row, notes.
QList<QWidget*> editorTabfolge(StammMaske& m, QLineEdit* name);
void tabfolgeSetzen(StammMaske& m, const QList<QWidget*>& folge);
// Calls `geaendert` when a box of fields 2 to `letztesFeld` changes.
void beiAenderung(StammMaske& m, int letztesFeld, const std::function<void()>& geaendert);
// The question on closing the changed editor `fenster`, `frage`, asked with it in front: "Nein"
// saves first. False when the editor stays open: cancelled, or the save was refused.
bool beendenNachFrage(QWidget* fenster, const QString& frage, const std::function<bool()>& speichern);
// An editor `fenster` about to take another record or to close (its aufgabeFreigeben): where the
// shown one has changes not yet saved (`bearbeitet`), asked as when closing it; false when the
// person keeps it. "Ja" leaves the flag to what follows (an unload, the next record).
bool anderenSatzFreigeben(QWidget* fenster, bool bearbeitet, const QString& frage,
                          const std::function<bool()>& speichern);

// ---- Search window

// The captions Label1 to Label12 of the search windows (contacts, telephone, e-mail, homepage,
// notes, result list, number, search box), made in that order.
void suchBeschriftungen(QWidget* fenster, std::span<QPointer<QLabel>* const, 12> labels);
// The menu "Brief schreiben": "kein Ansprechpartner" (into `kein`), then an entry per contact k
// (1..5, into eintraege[k - 1], named namen[k - 1]) that calls waehlen(k). `verborgen` hides the
// contact entries until a record is shown.
QMenu* briefMenue(StammMaske& m, QMenuBar* leiste, QPointer<QAction>& kein,
                  std::span<QPointer<QAction>* const, 5> eintraege, std::span<const QString, 5> namen,
                  bool verborgen, const std::function<void(int)>& waehlen);
// The search state of the detail view: the detail controls hidden, the search box (`suchfeld`)
// empty and usable under the label "Suchtext:".
void detailVerbergen(std::span<const QPointer<QWidget>> detail, QLineEdit* suchfeld, QLabel* beschriftung);
// Fields 1 to `letztesFeld` and the hidden entry date emptied.
void felderLeeren(StammMaske& m, int letztesFeld, QLineEdit* erfassdatum);
// The record of the boxes with the entry date from its hidden box (empty without one).
template <class Satz> Satz mitErfassdatum(Satz satz, const QLineEdit* erfassdatum) {
    satz.Erfassdatum = erfassdatum ? erfassdatum->text() : QString();
    return satz;
}
// After a delete: a message box with the failure; else the list holds the records written back
// and the boxes of fields 1 to `letztesFeld` are empty. True for the latter.
bool nachLoeschen(StammMaske& m, QTreeWidget* liste, const Loeschergebnis& r, int letztesFeld);
// A result row: fields 1 to 5 of the record line.
void ergebnisZeile(QTreeWidget* liste, const QString& line);

// The result list: one selectable row per record, headers that sort on a click; with rows wished it
// asks for room for them (Zeilenliste), so that its window opens tall for them.
QTreeWidget* ergebnisListe(QWidget* parent, const QString& name, const QStringList& spalten,
                           Zeilen zeilen = {});
// The five columns of a customer or supplier result list (number, name, street, postcode, town)
// share its width as spaltenTeilen does, the room left to name, street and town; the list is never
// narrower than the five need for the longest values of their kinds (common::laengste), so that a
// town stays whole beside a long name and nothing has to be scrolled sideways.
void adressspalten(QTreeWidget* liste);
// Sorts by the column, ascending when the list is not sorted ascending yet, else descending;
// gives the new state (sorted ascending).
bool spalteSortieren(QTreeWidget* liste, int spalte, bool aufsteigend);
// An address box of the detail view: usable and its button shown only when it holds text.
void adressRegel(QLineEdit* box, QPushButton* knopf);
// The rule for e-mail, homepage and the five contacts' e-mail boxes.
void adressRegeln(StammMaske& m, QPushButton* mail, QPushButton* homepage,
                  std::span<QPushButton* const, 5> apMails);
// The letter menu's entries for the five contacts: shown for each named contact, with its name.
void ansprechpartnerEintraege(StammMaske& m, std::span<QAction* const, 5> eintraege);
// True for the release of the up or down key in `liste` (the selection moved by keyboard).
bool pfeilLosgelassen(QObject* o, QEvent* e, QObject* liste);

} // namespace common
