/*
 * Builds a group's member selection by moving ticked rows between a result list and a selection
 * list. The text from KDName fills the result list, verschieben carries rows either way, and
 * Command3_Click hands the whole selection to the group window. The group set in
 * AuswahlVoranstellen travels back with it, so that the other window can tell whether it still
 * shows that group. A click on a row of either list puts its number into KDNr and looks the
 * customer up for the card. The lists exist only once the window is loaded, which is why
 * AuswahlVoranstellen does nothing before that.
 */
#include "gruppen/ui/gruppensuche.h"

#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/mitgliederliste.h"
#include "kunden/kundenpost.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

namespace B = Belegwerk_Ctrl;
using kunden::Kunde;

Gruppensuche::Gruppensuche() : KundenKarte(QStringLiteral("Gruppensuche")) {}

// The order matters: the calls that create the card come first because the layout below places its
// controls (Label12, KDName, Label7, Freitext), and the signals are connected last, when every
// button and list they name exists.
void Gruppensuche::buildControls() {
    setWindowTitle(QStringLiteral("Gruppenmitglieder (Kunden) suchen"));
    karteAnlegen();
    beschriftungen();
    Label13 = common::makeControl<QLabel>(this, QStringLiteral("Label13"), QStringLiteral("Ihre Auswahl:"));

    auto knopf = [this](const char* name, const QString& text) {
        return common::makeControl<QPushButton>(this, QString::fromLatin1(name), text);
    };
    Command1 = knopf("Command1", QStringLiteral("Suchen"));
    Command3 = knopf("Command3", QStringLiteral("Auwahl übernehmen"));
    Command2 = knopf("Command2", QStringLiteral("Abbrechen"));
    Command16 = knopf("Command16", QStringLiteral("alle markieren"));
    Command15 = knopf("Command15", QStringLiteral("alle demarkieren"));
    Command14 = knopf("Command14", QStringLiteral("alle markieren"));
    Command4 = knopf("Command4", QStringLiteral("alle demarkieren"));
    Command12 = knopf("Command12", QStringLiteral("<--"));
    Command13 = knopf("Command13", QStringLiteral("-->"));
    kartenKnoepfeAnlegen(QStringLiteral("..."));

    constexpr common::Zeilen zeilen{.wunsch = kZeilenWunsch, .kleinste = 8};
    Suchergebnis = gruppen::mitgliederListe(this, QStringLiteral("Suchergebnis"), zeilen);
    Auswahl = gruppen::mitgliederListe(this, QStringLiteral("Auswahl"), zeilen);
    StatusBar1 = new common::Statusleiste(this);

    // Giving the window to the outermost layout installs it there. The inner layouts are made
    // without a parent and get their owner through addLayout, so each one has to be added
    // somewhere.
    auto* root = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    // The card (and in search mode only the search box) on the left, the commands on the right. The
    // contacts' captions share the homepage's row and the free text stands beside the contacts, so
    // that the card needs few rows and leaves the lists their height. The contacts' e-mail addresses
    // reach under the captions of the telephone rows, so that the card is no wider than the contacts
    // and the telephone rows side by side need.
    auto* karte = kartenRaster();
    auto* suchzeile = common::reihe();
    suchzeile->addWidget(Label12);
    suchzeile->addWidget(KDName, 1);
    karte->addLayout(suchzeile, 0, 0, 1, 3);
    adressTeil(karte, 1);
    telefonTeil(karte, 0);
    ansprechpartnerTeil(karte, 4,
                        {.name = 0, .nameBreite = 1, .durchwahl = 1, .mail = 2, .mailBreite = 2, .knopf = 4});
    karte->addWidget(Label7, 5, 5);
    karte->addWidget(Freitext, 6, 5, 4, 2);
    oben->addLayout(karte, 1);
    auto* befehle = new QVBoxLayout;
    befehle->addWidget(Command1);
    befehle->addWidget(Command3);
    befehle->addWidget(Command2);
    befehle->addStretch();
    oben->addLayout(befehle);
    root->addLayout(oben);

    // Column 0 holds the selection, column 1 the arrows and column 2 the results, which is why
    // "<--" selects and "-->" puts back. Only columns 0 and 2 stretch, with equal weight: both
    // lists share extra width and the arrows keep theirs.
    auto* listen = new QGridLayout;
    auto* auswahlKopf = new QHBoxLayout;
    auswahlKopf->addWidget(Label13);
    auswahlKopf->addStretch();
    auswahlKopf->addWidget(Command14);
    auswahlKopf->addWidget(Command4);
    auto* ergebnisKopf = new QHBoxLayout;
    ergebnisKopf->addWidget(Label9);
    ergebnisKopf->addStretch();
    ergebnisKopf->addWidget(Command16);
    ergebnisKopf->addWidget(Command15);
    listen->addLayout(auswahlKopf, 0, 0);
    listen->addLayout(ergebnisKopf, 0, 2);
    listen->addWidget(Auswahl, 1, 0);
    auto* pfeile = new QVBoxLayout;
    pfeile->addStretch();
    pfeile->addWidget(Command12);
    pfeile->addWidget(Command13);
    pfeile->addStretch();
    listen->addLayout(pfeile, 1, 1);
    listen->addWidget(Suchergebnis, 1, 2);
    listen->setColumnStretch(0, 1);
    listen->setColumnStretch(2, 1);
    root->addLayout(listen, 1);
    root->addWidget(StatusBar1);

    kartenBreiten();
    common::notizZeilen(Freitext, 3, common::Notizhoehe::Mindestens);

    karteSammeln();
    // The card keeps its room while hidden, so that showing a customer moves neither the lists nor
    // the row a person clicked. The window opens at its layout's size, the lists as tall as the
    // screen allows.
    common::platzHaltenIn(karte);

    connect(Command1, &QPushButton::clicked, this, &Gruppensuche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Gruppensuche::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Gruppensuche::Command3_Click);
    connect(Command12, &QPushButton::clicked, this, &Gruppensuche::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &Gruppensuche::Command13_Click);
    connect(Command16, &QPushButton::clicked, this, &Gruppensuche::Command16_Click);
    connect(Command15, &QPushButton::clicked, this, &Gruppensuche::Command15_Click);
    connect(Command14, &QPushButton::clicked, this, &Gruppensuche::Command14_Click);
    connect(Command4, &QPushButton::clicked, this, &Gruppensuche::Command4_Click);
    common::beiKlickInListe(Suchergebnis, [this] { Suchergebnis_Click(); });
    common::beiKlickInListe(Auswahl, [this] { Auswahl_Click(); });
    // Qt counts header sections from 0, the handlers count columns from 1. A click on the third
    // header arrives as section 2, is passed on as 3, and sortieren turns it back into 2.
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    connect(Auswahl->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Auswahl_ColumnClick(section + 1); });
    suchtasten([this] { SucheMitglieder(); });
}

// With both flags false the first header click in each list sorts ascending. The card stays hidden
// until a customer is shown.
void Gruppensuche::Form_Load() {
    ergebnisSortiert_ = false;
    auswahlSortiert_ = false;
    karteVerbergen();
}

// ---------------------------------------------------------------------------------------------
// Lists

std::vector<gruppen::Mitglied> Gruppensuche::zeilen(const QTreeWidget* liste) {
    return gruppen::listenZeilen(liste);
}

// Each row is built anew and unticked, so a row that has been moved arrives without its tick. The
// rows are collected first and added in one call, after which the list owns them.
void Gruppensuche::anhaengen(QTreeWidget* liste, const std::vector<gruppen::Mitglied>& zeilen) {
    QList<QTreeWidgetItem*> neu;
    neu.reserve(qsizetype(zeilen.size()));
    for (const gruppen::Mitglied& m : zeilen)
        neu << gruppen::mitgliederZeile(m, true);
    liste->addTopLevelItems(neu);
}

// The rows go in at position 0 as one block: their own order is kept and rows already selected
// slide down behind them.
void Gruppensuche::AuswahlVoranstellen(const std::vector<gruppen::Mitglied>& mitglieder,
                                       const QWidget* fuer) {
    if (!isFormLoaded())
        return;
    // Kept for Command3_Click, which passes it back with the selection. It has to be set together
    // with the rows, since it says which group they belong to.
    gruppe_ = fuer;
    QList<QTreeWidgetItem*> neu;
    for (const gruppen::Mitglied& m : mitglieder)
        neu << gruppen::mitgliederZeile(m, true);
    Auswahl->insertTopLevelItems(0, neu);
}

void Gruppensuche::SucheMitglieder() {
    sucheOderNeueSuche([this] {
        // Gathered anew for each search from the selection as it stands now; ticked and unticked
        // rows count alike.
        QStringList gewaehlt;
        for (int i = 0; i < Auswahl->topLevelItemCount(); ++i)
            gewaehlt << Auswahl->topLevelItem(i)->text(0);
        // The view passed to the search owns no bytes, so this array has to live until the search
        // has returned its rows.
        const QByteArray tabelle = kunden::kundentabelle(B::DBPath);
        anhaengen(Suchergebnis, gruppen::sucheMitglieder(QByteArrayView(tabelle), KDName->text(), gewaehlt));
        // Cleared only after the search has read its text from this box.
        KDName->clear();
    });
}

void Gruppensuche::Command1_Click() {
    SucheMitglieder();
}

// Works in three steps: copy the ticked rows, append the copies to the target, then clear the
// source by comparing it with the target. The last step looks at numbers and not at ticks, so it
// runs even when nothing is ticked and also removes rows that the target held before.
void Gruppensuche::verschieben(QTreeWidget* von, QTreeWidget* nach) {
    std::vector<gruppen::Mitglied> markiert;
    for (int i = 0; i < von->topLevelItemCount(); ++i) {
        // Only the four texts are copied, in the column order of the list. The target therefore
        // gets rows of its own, and the source rows can be deleted afterwards.
        const QTreeWidgetItem* it = von->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            markiert.push_back({it->text(0), it->text(1), it->text(2), it->text(3)});
    }
    anhaengen(nach, markiert);
    // Every source row whose number holds one in the target goes, moved or not.
    QStringList ziel;
    // Collected after the append, so that the numbers just moved are among them. Collected
    // earlier, the moved rows would stay in the source as well.
    for (int i = 0; i < nach->topLevelItemCount(); ++i)
        ziel << nach->topLevelItem(i)->text(0);
    const gruppen::Teiltexttest test(ziel);
    // Runs from the bottom up because taking a row out shifts the ones below it: with row 3 gone,
    // rows 0 to 2 keep their index. takeTopLevelItem gives the row to the caller, so it has to be
    // deleted here.
    for (int i = von->topLevelItemCount() - 1; i >= 0; --i)
        if (test.enthaeltEinen(von->topLevelItem(i)->text(0)))
            delete von->takeTopLevelItem(i);
}

void Gruppensuche::Command12_Click() {
    verschieben(Suchergebnis, Auswahl);
}

void Gruppensuche::Command13_Click() {
    verschieben(Auswahl, Suchergebnis);
}

void Gruppensuche::alleHaken(QTreeWidget* liste, bool an) {
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        liste->topLevelItem(i)->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
}

void Gruppensuche::Command16_Click() {
    alleHaken(Suchergebnis, true);
}
void Gruppensuche::Command15_Click() {
    alleHaken(Suchergebnis, false);
}
void Gruppensuche::Command14_Click() {
    alleHaken(Auswahl, true);
}
void Gruppensuche::Command4_Click() {
    alleHaken(Auswahl, false);
}

// The flag belongs to the list and not to the column: a first click on column 2 sorts ascending, a
// following click on column 3 sorts descending. A column outside 1 to 4 changes neither the rows
// nor the flag. Sorting the selection also changes the order in which its members are handed over,
// since the rows are read from top to bottom.
void Gruppensuche::sortieren(QTreeWidget* liste, bool& sortiert, int k) {
    if (k < 1 || k > 4)
        return;
    liste->sortItems(k - 1, sortiert ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortiert = !sortiert;
}

void Gruppensuche::Suchergebnis_ColumnClick(int k) {
    sortieren(Suchergebnis, ergebnisSortiert_, k);
}

void Gruppensuche::Auswahl_ColumnClick(int k) {
    sortieren(Auswahl, auswahlSortiert_, k);
}

// Hands over all rows of the selection, ticked or not; ticks matter only for moving. The window
// closes only after the group window has accepted the rows. On either refusal it stays open with
// the selection intact.
void Gruppensuche::Command3_Click() {
    if (!forms::isLoaded<Gruppenaktion>()) {
        platform::MsgBox(
            QStringLiteral("Das Fenster Gruppenaktionseinstellungen ist nicht mehr geöffnet: die "
                           "Auswahl kann nicht übernommen werden."));
        return;
    }
    // The selection belongs to the group shown when this window was opened for it.
    if (!forms::get<Gruppenaktion>().AuswahlUebernehmen(zeilen(Auswahl), gruppe_))
        return;
    Unload();
}

// Closes without handing anything over, so the member list of the group window stays as it was.
void Gruppensuche::Command2_Click() {
    Unload();
}

// ---------------------------------------------------------------------------------------------
// The card

void Gruppensuche::zeilenKlick(QTreeWidget* liste) {
    // The selected row, not the current one: after Tab into the list the first row is current
    // with nothing selected, and a click beside the rows shows no one's card.
    if (const QList<QTreeWidgetItem*> gewaehlt = liste->selectedItems(); !gewaehlt.isEmpty())
        KDNr->setText(GetWord(gewaehlt.first()->text(0), 1));
    // This text is left in KDNr by a failed lookup. Without the return, a click that selects no
    // row would search for it as if it were a customer number.
    if (KDNr->text() == common::hinweise::kOhneKundennummer)
        return;
    // The customer is read from the table again on each click, so the card shows what is stored
    // now and not what the row held when it was listed.
    const std::optional<Kunde> k = kunden::findeKundeIn(B::DBPath, KDNr->text());
    if (!k) {
        // Another customer's card must not stay on view under this number.
        const QString nr = KDNr->text();
        if (kartenModus()) {
            // Field 2 is the customer's name, and its box KDName also takes the search text, so it
            // keeps its content.
            for (int n = 1; n <= 30; ++n)
                if (n != 2)
                    setFeldText(n, QString());
            Command1->setText(QStringLiteral("Suche"));
            karteVerbergen();
        }
        // Overwrites the number so that the check above stops the next click that selects no row.
        // The number was copied to nr beforehand because clearing the fields, and this line, would
        // lose it for the notice.
        KDNr->setText(common::hinweise::kOhneKundennummer);
        kundeFehlt(nr);
        return;
    }
    kundeZeigen(*k);
}

void Gruppensuche::Suchergebnis_Click() {
    zeilenKlick(Suchergebnis);
}

void Gruppensuche::Auswahl_Click() {
    zeilenKlick(Auswahl);
}
