#pragma once
// What the customer search and the group member search share: the customer card (the record's
// boxes as a display, the labels of its parts, the e-mail buttons beside the customer's and the
// five contacts' addresses and the homepage button, each with its handler) and the search that
// switches between it and the search box (the search button, the result list, the keys).
#include "common/ui/statusleiste.h"
#include "kunden/ui/kundenmaske.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace kunden {

class KundenKarte : public KundenMaske {
    Q_OBJECT
public:
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12;
    QPointer<QPushButton> Command5, Command6, Command7, Command8, Command9, Command10, Command11;
    // Each window makes and places these three itself.
    QPointer<QPushButton> Command1; // "Suchen"; "Neue Suche" while a customer is on the card
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<common::Statusleiste> StatusBar1;

    // The customer of the result list's row on the card.
    virtual void Suchergebnis_Click() = 0;
    // Card mode: the search button reads "Neue Suche".
    bool kartenModus() const;

    void MailVerfassen(const QString& adresse);
    void Command5_Click(); // e-mail to the customer
    void Command6_Click(); // e-mail to contact 1 .. 5
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click(); // homepage

    QString statusText() const;

protected:
    explicit KundenKarte(const QString& objektName);

    // The record's boxes (the number box captioned "KDNr"), as a card that only shows.
    void karteAnlegen();
    // The card only shows: every box but the search box greyed but readable; the addresses and
    // the notes can be copied.
    void karteAlsAnzeige();
    // Label1 to Label12: the captions of the card and of the search.
    void beschriftungen();
    // Command5 to Command10 ("Email") and Command11 (the homepage, captioned `homepageText`), each
    // with its handler.
    void kartenKnoepfeAnlegen(const QString& homepageText);
    std::array<QPushButton*, 7> kartenKnoepfe() const;

    // The card's grid: its rows close together, so that the lists keep their height on a laptop
    // screen.
    static QGridLayout* kartenRaster();
    // The number (captioned beside it) and the salutation, under them the street, then postcode and
    // town: rows `zeile` to `zeile + 2`, columns 0 to 2.
    void adressTeil(QGridLayout* raster, int zeile);
    // The telephone, fax and mobile rows, then e-mail and homepage with their buttons: rows
    // `zeile` to `zeile + 4`, columns 3 to 6.
    void telefonTeil(QGridLayout* raster, int zeile);
    // Where the contacts' columns stand: name, extension and e-mail (name and e-mail over
    // `nameBreite` and `mailBreite` columns), the e-mail button (at the left of its column).
    struct Kontaktspalten {
        int name, nameBreite, durchwahl, mail, mailBreite, knopf;
    };
    // The captions in row `zeile`, one row per contact below.
    void ansprechpartnerTeil(QGridLayout* raster, int zeile, Kontaktspalten s);
    // Every box of laengsteWerte() at least as wide as its value.
    void kartenBreiten();
    // The rows a result list wishes when the window opens (common::Zeilenliste).
    static constexpr int kZeilenWunsch = 20;

    // The card's boxes (all but the search box) and labels, for showing and hiding them together;
    // filled once the window has placed them.
    void karteSammeln();
    const std::vector<QPointer<QWidget>>& kartenTeile() const { return karte_; }
    void clearControlArrays() override;

    // The search state: the card and its buttons hidden, the search box empty and usable under
    // "Suchtext:". A window that shows more beside the card hides that too.
    virtual void karteVerbergen();
    // The customer on the card: its fields in the boxes, the search box locked, the card shown with
    // the buttons of the addresses it has, its entry date in the status bar; the search button
    // reads "Neue Suche".
    void kundeZeigen(const Kunde& k);
    // The status when the number of a row names no customer any more.
    void kundeFehlt(const QString& kdnr);

    void setStatus(const QString& text);

    // The search button's command, with the status "Suchen..." before and "Suchen beendet!" after
    // it: the result list emptied, then on the card ("Neue Suche") back to the search state (the
    // button reading "Suche", karteVerbergen(), the focus in the search box) without a search,
    // else `suchen`.
    void sucheOderNeueSuche(const std::function<void()>& suchen);
    // Enter in the search box runs `suchen`; Up or Down released in the result list shows the
    // customer of the new row.
    void suchtasten(const std::function<void()>& suchen);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::vector<QPointer<QWidget>> karte_;
};

} // namespace kunden
