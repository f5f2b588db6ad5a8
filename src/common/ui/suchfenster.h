#pragma once
// What the search windows share (the article search, the stock centre and the minimum-stock
// window): the buttons "Suchen", "Abbrechen", the window's own command and "EK anzeigen", the
// "Drucken" menu with the printout of the list and of the shown record's data, the status bar,
// the hidden text box that data sheets are filled in, and the result lists' behaviour.
#include "common/listendruck.h"
#include "common/ui/statusleiste.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace common {

class Suchfenster {
public:
    // Command5 "Suchen" (the window turns it into "Neue Suche"), Command7 "Abbrechen", Command8
    // the window's own command, Command9 "EK anzeigen".
    QPointer<QPushButton> Command5, Command7, Command8, Command9;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> Drucken;
    // "aktuelles Suchergebnis" (first entry of "Drucken") and the shown record's data (last).
    QPointer<QAction> aktSuchergebnis, Artikeldruck;
    QPointer<Statusleiste> StatusBar1;
    QPointer<platform::RichTextBox> ArtikelRTF; // never shown: data sheets are filled in here

    virtual void Command5_Click() = 0;
    virtual void Command7_Click() = 0;
    virtual void Command8_Click() = 0;
    virtual void Command9_Click() = 0;
    virtual void aktSuchergebnis_Click() = 0;
    virtual void Artikeldruck_Click() = 0;

    QString statusText() const;

protected:
    Suchfenster() = default;
    virtual ~Suchfenster() = default;
    Suchfenster(const Suchfenster&) = delete;
    Suchfenster& operator=(const Suchfenster&) = delete;

    // The four buttons in the order 5, 7, 8, 9, each connected to its handler.
    void knoepfeBauen(QWidget* fenster, const QString& command8Text);
    // The menu bar with "Drucken": "aktuelles Suchergebnis" and `datenblatt` (Artikeldruck),
    // connected to their handlers. A window adds its own entries with `menueeintrag`.
    void menueBauen(QWidget* fenster, const QString& datenblatt);
    // The hidden text box for data sheets and the status bar.
    void statusleisteBauen(QWidget* fenster);
    // Enter in each of `suchboxen` runs "Suchen"; then the window's smallest size holds its layout
    // whole with the details shown and its caption uncut.
    void fertigstellen(QWidget* fenster, const std::vector<QLineEdit*>& suchboxen);

    void setStatus(const QString& text);
    // The status after a list printout; a failure is told in a message as well.
    void druckErgebnisZeigen(const Listenergebnis& e);
};

// An entry `name` with `text` in a menu or menu bar (before `vor` where given) that runs `klick`.
QAction* menueeintrag(QWidget* menue, const QString& name, const QString& text, std::function<void()> klick,
                      QAction* vor = nullptr);
// A menu `name` with `text` in the menu bar, before `vor` where given.
QMenu* untermenue(QMenuBar* leiste, const QString& name, const QString& text, QAction* vor = nullptr);
// A row of buttons (or a column with Qt::Vertical): `vorn` from the start, `hinten` at the end.
QBoxLayout* knopfleiste(Qt::Orientation richtung, std::initializer_list<QPushButton*> vorn,
                        std::initializer_list<QPushButton*> hinten);

// A result list: its headings (the columns in `rechts`, counted from 0, right-aligned), one row
// selected at a time, no tree lines, headings that sort on a click, columns first as wide as
// `laengste` (the longest value of each) in the list's font, then sharing the list's width by what
// they hold (spaltenTeilen: the columns `textspalten` take the room left over, without any the last).
void listeEinrichten(QTreeWidget* liste, const QStringList& koepfe, const QStringList& laengste,
                     std::initializer_list<int> rechts = {}, std::initializer_list<int> textspalten = {});
// A row for `liste`, each cell aligned as its column's heading.
QTreeWidgetItem* listenzeile(const QTreeWidget* liste, const QStringList& texte);
// Every row's texts, top to bottom.
std::vector<QStringList> listenTexte(const QTreeWidget* liste);
// Word 1 of the first column of the selected row; empty without one.
QString gewaehlterSchluessel(const QTreeWidget* liste);
// Sorts by column k (counted from 1), ascending and descending in turn; `absteigend` holds the
// next direction. False (nothing changed) for a column the list does not have.
bool spalteSortieren(QTreeWidget* liste, int k, bool& absteigend);
// Runs `f` when the arrow key up or down is released in the list (it shows the row it moved to).
void beiPfeiltaste(QAbstractItemView* liste, std::function<void()> f);

// "<was> <key> wirklich löschen?" under "<was> wirklich löschen?": true for Yes.
bool loeschenBestaetigt(const QString& was, const QString& key);
// A refused deletion's message, with "Es wurde nichts gelöscht." below it.
void nichtsGeloeschtZeigen(const QString& fehler);
// The deletion of `key` after the question above: `loeschen` runs after Yes, and a result whose
// `fehler` is set is shown as refused. None without a key, after No and after a refusal.
template <class Loeschen>
auto nachFrageLoeschen(const QString& was, const QString& key, Loeschen loeschen)
    -> std::optional<decltype(loeschen())> {
    if (key.isEmpty() || !loeschenBestaetigt(was, key))
        return std::nullopt;
    auto e = loeschen();
    if (!e.fehler.isEmpty()) {
        nichtsGeloeschtZeigen(e.fehler);
        return std::nullopt;
    }
    return e;
}

} // namespace common
