/*
 * Shows the open documents as rows with tick boxes and turns what is ticked into sums, button
 * captions and actions. Command1_Click reads the table into gelesen_, lets obSuchen choose and
 * colour the rows and fills the list; a tick then runs through angekreuzt() into the totals and,
 * by way of knopfregeln, into Command2 and Command5. The list is a snapshot that other windows can
 * outdate, so converting, opening payments and removing are checked against the table before
 * anything is taken over. While code sets ticks itself, fuellt_ has to be true, or every changed
 * row would start a recount.
 */
#include "offeneposten/ui/obsuche.h"

#include "belege/belegarten.h"
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/lfrgform.h"
#include "common/ui/widgets.h"
#include "offeneposten/obdruck.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "offeneposten/umwandlung.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QBrush>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

// Command2's height travels in twips between knopfstand(), knopfregeln and knoepfeSetzen();
// dividing by this gives pixels. The division is an integer one and drops the remainder: 375 twips
// are exactly 25 pixels, 650 twips become 43.
constexpr int kTwipsJePixel = 15;

// Command2's caption for a ticked invoice, the longest of the action column.
const QString kZahlungKnopf = QStringLiteral("Zahlungseingang und\nMahnungen");

// A table that cannot be read gives the same empty list as a table without lines. Callers that
// must tell the two apart have to look at the status themselves, as Drucken_Click does.
QStringList tabellenZeilen() {
    const common::Table t = common::Table::read(B::DBPath, tabellen::OffeneBelege);
    if (t.status() != common::Table::Status::Ok)
        return {};
    return t.lines();
}

} // namespace

OBsuche::OBsuche() {
    setObjectName(QStringLiteral("OBsuche"));
}

// Asked from the application palette at each call, so the colour follows the current theme. Rows
// already listed keep the brush they were built with until the next search.
QColor OBsuche::gemahntFarbe() {
    return QApplication::palette().color(QPalette::ButtonText);
}

// The helpers for search fields, kinds and result list have to run before the layout part, which
// places widgets such as Label1, ABRGnummer, AngeboteButton and Suchergebnis that are not created
// in this method. Signals are connected last, when every sender exists.
void OBsuche::buildControls() {
    setWindowTitle(QStringLiteral("Offene Belege suchen"));
    suchfelderBauen(QStringLiteral("Angebots- / Lieferschein- / Rechnungsnummer"),
                    QStringLiteral("Liste der offenen Belege:"));
    OBBelegkill = menuBar->addAction(QStringLiteral("Beleg(e) löschen"));
    OBBelegkill->setObjectName(QStringLiteral("OBBelegkill"));
    Belege_erledigt = menuBar->addAction(QStringLiteral("Beleg(e) als erledigt markieren"));
    Belege_erledigt->setObjectName(QStringLiteral("Belege_erledigt"));
    Drucken = menuBar->addAction(QStringLiteral("Belegliste drucken"));
    Drucken->setObjectName(QStringLiteral("Drucken"));

    Allbutton = common::makeControl<QRadioButton>(this, QStringLiteral("Allbutton"),
                                                  QStringLiteral("alle offenen Belege"));
    artenBauen({Allbutton});
    Allbutton->setChecked(true);

    Command4 = common::makeControl<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Vorschau"));
    Command2 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Zahlungseingang"));
    Command5 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command5"), QStringLiteral("Sammelrechnung"));
    Command3 = common::makeControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Abbruch"));
    Command6 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command6"), QStringLiteral("alle markieren"));
    Command7 = common::makeControl<QPushButton>(this, QStringLiteral("Command7"),
                                                QStringLiteral("alle demarkieren"));
    // The action column is as wide as its longest caption, the two-line one of Command2.
    const int knopfBreite = forms::knopfbreite(Command2, kZahlungKnopf);
    for (QPushButton* k : {Command4.data(), Command2.data(), Command5.data(), Command3.data()})
        k->setFixedWidth(knopfBreite);

    // The column order is a contract: Command1_Click fills the cells by position, and angekreuzt()
    // reads columns 0, 2, 5, 6 and 7 as number, name, gross amount, paid and balance. A column
    // moved or inserted here must be followed there and in Command4_Click, which takes the name
    // from column 2.
    ergebnislisteBauen({QStringLiteral("Beleg Nr."), QStringLiteral("Datum"), QStringLiteral("Kundenname"),
                        QStringLiteral("Plz"), QStringLiteral("Wohnort"), QStringLiteral("Betrag brutto"),
                        QStringLiteral("bezahlt"), QStringLiteral("Restbetrag"), QStringLiteral("Mahndatum")},
                       {QStringLiteral("[x] RG0000/0000"), QStringLiteral("00.00.0000"),
                        common::breitester(font(), common::laengste::Firmenname), QStringLiteral("00000"),
                        common::breitester(font(), common::laengste::Wohnort), QStringLiteral("-000000,00"),
                        QStringLiteral("000000,00"), QStringLiteral("-000000,00"),
                        QStringLiteral("00.00.0000")},
                       5, 16, {2, 4});
    // Every column whole, the dunning date included.
    common::spaltenZeigen(Suchergebnis);

    Label17 = common::makeControl<QLabel>(this, QStringLiteral("Label17"), QStringLiteral("Gesamt:"));
    QFont fett = Label17->font();
    fett.setBold(true);
    Label17->setFont(fett);
    Label14 = common::makeControl<QLabel>(this, QStringLiteral("Label14"), QStringLiteral("Betrag:"));
    Label15 = common::makeControl<QLabel>(this, QStringLiteral("Label15"), QStringLiteral("bezahlt:"));
    Label16 = common::makeControl<QLabel>(this, QStringLiteral("Label16"), QStringLiteral("Resbetrag:"));
    Label18 = common::makeControl<QLabel>(this, QStringLiteral("Label18"));
    Label19 = common::makeControl<QLabel>(this, QStringLiteral("Label19"));
    Label20 = common::makeControl<QLabel>(this, QStringLiteral("Label20"));
    for (QLabel* l : {Label18.data(), Label19.data(), Label20.data()}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The width is taken from a sample with seven digits before the comma, plus 8 pixels, so
        // that totals of ordinary size do not shift the labels beside them when the selection
        // changes.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-0000000,00")) + 8);
    }
    StatusBar1 = new common::Statusleiste(this, common::Statusleiste::Anordnung::LeerDatumZeit);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    // Narrow side margins, so that the list with a firm's name of 41 characters fits a 1280 screen.
    common::schmaleSeitenraender(root);
    auto* oben = new QHBoxLayout;
    auto* suche = new QGridLayout;
    suche->addWidget(Label1, 0, 0, 1, 2);
    suche->addWidget(ABRGnummer, 1, 0);
    suche->addWidget(Label2, 1, 1);
    suche->addWidget(Label3, 2, 0);
    suche->addWidget(Suchtext, 3, 0, 1, 2);
    suche->addWidget(Command1, 4, 0, Qt::AlignLeft);
    oben->addLayout(suche);
    oben->addSpacing(24);
    auto* artSpalte = new QVBoxLayout;
    artSpalte->addWidget(Label4);
    for (QRadioButton* r : {Allbutton.data(), AngeboteButton.data(), RechnungenButton.data(),
                            LieferscheinButton.data(), GutschriftenButton.data()})
        artSpalte->addWidget(r);
    artSpalte->addStretch();
    oben->addLayout(artSpalte);
    oben->addStretch();
    root->addLayout(oben);
    root->addWidget(Label5);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(Suchergebnis, 1);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(Command4);
    // Command2 may grow to two lines over the place of Command5.
    auto* aktion = new QWidget(this);
    // Worked out in integers from left to right: 2 * 650 / 15 is 86, half of it 43, plus 375 / 15
    // = 25, plus 12, which makes 80 pixels. The height is fixed, so Cancel and the buttons below
    // it stay in place when Command2 grows or one of the two buttons is hidden.
    aktion->setFixedHeight(2 * 650 / kTwipsJePixel / 2 + 375 / kTwipsJePixel + 12);
    auto* aktionLayout = new QVBoxLayout(aktion);
    aktionLayout->setContentsMargins(0, 0, 0, 0);
    aktionLayout->addWidget(Command2);
    aktionLayout->addWidget(Command5);
    aktionLayout->addStretch();
    knoepfe->addWidget(aktion);
    knoepfe->addWidget(Command3);
    knoepfe->addStretch();
    knoepfe->addWidget(Command6);
    knoepfe->addWidget(Command7);
    mitte->addLayout(knoepfe);
    root->addLayout(mitte, 1);

    auto* summen = new QHBoxLayout;
    summen->addWidget(Label17);
    summen->addSpacing(12);
    summen->addWidget(Label14);
    summen->addWidget(Label18);
    summen->addSpacing(12);
    summen->addWidget(Label15);
    summen->addWidget(Label19);
    summen->addSpacing(12);
    summen->addWidget(Label16);
    summen->addWidget(Label20);
    summen->addStretch();
    for (QLabel* l : {Label14.data(), Label15.data(), Label16.data(), Label17.data(), Label18.data(),
                      Label19.data(), Label20.data()})
        common::platzHalten(l);
    root->addLayout(summen);
    fertigstellen(root, 640);
    // A tick set with the keyboard counts like a click.
    connect(Suchergebnis, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int spalte) {
        // itemChanged is raised for any change of a cell, not just for ticks. Column 0 is the one
        // that carries the tick box, and fuellt_ keeps out the changes made by Command1_Click,
        // Command6_Click and Command7_Click, which bring sums and buttons up to date once at their
        // end.
        if (!fuellt_ && spalte == 0)
            Suchergebnis_Click();
    });
    connect(Command2, &QPushButton::clicked, this, &OBsuche::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &OBsuche::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &OBsuche::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &OBsuche::Command7_Click);
    connect(OBBelegkill, &QAction::triggered, this, &OBsuche::OBBelegkill_Click);
    connect(Belege_erledigt, &QAction::triggered, this, &OBsuche::Belege_erledigt_Click);
    connect(Drucken, &QAction::triggered, this, &OBsuche::Drucken_Click);
}

// Brings the window to its opening state: all kinds, empty search boxes, no ticks, no sums and no
// action buttons. neuLesen() runs it a second time on an open window, so everything set here must
// bear being repeated.
void OBsuche::Form_Load() {
    ABRGauswahl = false;
    sortiert_ = false;
    Allbutton->setChecked(true);
    setStatus(QStringLiteral("Status"));
    knoepfeVerbergen();
    // Command1_Click reads the number box, so the 0 has to stand there before the search runs and
    // may be cleared only afterwards. The user sees an empty box beside the filled list.
    ABRGnummer->setText(QStringLiteral("0"));
    Suchtext->clear();
    Command1_Click();
    ABRGnummer->clear();
    summenVerbergen();
}

// Goes through the whole Form_Load, so the kind filter returns to all documents and search texts
// and ticks are lost. A window that is not loaded is left alone, because it reads the table anyway
// when it opens.
void OBsuche::neuLesen() {
    if (isFormLoaded())
        Form_Load();
}

void OBsuche::Form_Unload(bool&) {
    // Command5_Click asks this flag first; cleared here, a selection of the closed window cannot
    // count as one in the next. The cancel argument is not touched, so this handler does not stop
    // the closing.
    ABRGauswahl = false;
}

QString OBsuche::gewaehlteArt() const {
    // No kind chosen means that Allbutton is set, and the search then gets the marker for all
    // kinds instead of a two-letter code.
    const auto typ = artDerKnoepfe();
    return typ ? belege::typdaten(*typ).kuerzel : offeneposten::kAlleArten;
}

namespace {

// A whole row: the first column and every column that holds a text.
void zeileFaerben(QTreeWidgetItem* item, int spalten, const QColor& farbe) {
    // Null and empty differ here: a cell that was never given a text is null and is passed over,
    // while a cell holding an empty string still takes the colour. Column 0 is coloured in either
    // case. Zeile::data() applies the same test, so both ways of colouring cover the same cells.
    for (int k = 0; k < spalten; ++k)
        if (k == 0 || !item->text(k).isNull())
            item->setForeground(k, farbe);
}

// A row of the list that holds its text colour once for the whole row (the first column and
// every column that holds a text) instead of once per cell; a colour given to one cell later goes
// before it. The brush is shared by all rows of a colour.
class Zeile : public QTreeWidgetItem {
public:
    // The brush is copied, but QBrush shares its data between copies, so thousands of rows of one
    // colour cost one set of brush data. The row does not depend on the brushes in Command1_Click
    // staying alive.
    Zeile(const QStringList& zellen, const QBrush& farbe) : QTreeWidgetItem(zellen), farbe_(farbe) {}

    // The view asks this for every cell it paints. The stored value is fetched first and wins,
    // which is how a later setForeground() on a single cell overrides the row colour. The call to
    // text() comes back here with the display role, not the foreground role, and therefore does
    // not recurse any further.
    QVariant data(int spalte, int rolle) const override {
        QVariant wert = QTreeWidgetItem::data(spalte, rolle);
        // A default-made brush has the style NoBrush; a row built with it answers with the invalid
        // value, and the view falls back to its normal text colour.
        if (rolle == Qt::ForegroundRole && !wert.isValid() && farbe_.style() != Qt::NoBrush &&
            (spalte == 0 || !text(spalte).isNull()))
            return farbe_;
        return wert;
    }

private:
    QBrush farbe_;
};

} // namespace

// Reads the table anew for each search and keeps its lines in gelesen_, because entfernen() later
// compares what was listed with what the table holds by then. Rows are built completely before
// ergebnisZeigen() gets them as one batch, and the old selection's buttons and sums go last. An
// unreadable table ends in an empty list without a notice.
void OBsuche::Command1_Click() {
    sucheBeginnen();
    gelesen_ = tabellenZeilen();
    const auto treffer = offeneposten::obSuchen(gelesen_, gewaehlteArt(), ABRGnummer->text(),
                                                Suchtext->text(), platform::clock().today());
    // Set before the list is touched and cleared only after ergebnisZeigen(), so that no change
    // during the filling is taken for a tick by the user. Painting is held back over the same
    // stretch.
    fuellt_ = true;
    Suchergebnis->setUpdatesEnabled(false);
    const QBrush ueberfaellig(ueberfaelligFarbe()), gemahnt(gemahntFarbe()), standard;
    // Hands out references to the three brushes made above, so one search creates each colour once
    // however many rows it finds. Standard leaves the switch and gets the default brush, which
    // Zeile treats as no colour of its own.
    const auto pinsel = [&](offeneposten::Zeilenfarbe farbe) -> const QBrush& {
        switch (farbe) {
        case offeneposten::Zeilenfarbe::Ueberfaellig:
            return ueberfaellig;
        case offeneposten::Zeilenfarbe::Gemahnt:
            return gemahnt;
        case offeneposten::Zeilenfarbe::Standard:
            break;
        }
        return standard;
    };
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(treffer.size()));
    for (const auto& t : treffer) {
        // The document's identifier becomes column 0 and the remaining cells follow in the order
        // of the headings. Both the tick box and the later reading of kind and number depend on
        // the identifier being first.
        QStringList zellen{t.kennung};
        zellen << t.spalten;
        auto* item = new Zeile(zellen, pinsel(t.farbe));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state has to be set explicitly: an item without a check state shows no tick box,
        // even if its flags allow ticking.
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    ergebnisZeigen(items);
    fuellt_ = false;
    Suchergebnis->setUpdatesEnabled(true);
    // A new list has nothing ticked: no action and no sums of an earlier selection stay.
    knoepfeVerbergen();
    summenVerbergen();
    sucheBeendet();
}

void OBsuche::lvw_SetColor(QTreeWidget* lvw, const QColor& lColor, int lColumn, int lRow) {
    if (!lvw)
        return;
    // Columns and rows count from 1 here but from 0 in Qt: lColumn 3 with lRow 5 colours column
    // index 2 of top-level item 4. A column below 0 or beyond the last one matches neither branch
    // and changes nothing.
    const auto faerben = [&](QTreeWidgetItem* item) {
        if (lColumn == 0) {
            zeileFaerben(item, lvw->columnCount(), lColor);
        } else if (lColumn >= 1 && lColumn <= lvw->columnCount()) {
            item->setForeground(lColumn - 1, lColor);
        }
    };
    if (lRow >= 1) {
        if (lRow > lvw->topLevelItemCount())
            return;
        faerben(lvw->topLevelItem(lRow - 1));
    } else {
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            faerben(lvw->topLevelItem(i));
    }
    lvw->viewport()->update();
}

// Changing the kind starts a fresh search that ignores a number typed earlier, since 0 replaces it
// before Command1_Click reads the box. The text in Suchtext stays and still narrows the result.
void OBsuche::ArtButton_Click() {
    Suchergebnis->clear();
    ABRGnummer->setText(QStringLiteral("0"));
    Command1_Click();
    ABRGnummer->clear();
}

void OBsuche::Command3_Click() {
    // The count for the display is taken from the table after the window has closed, not from the
    // rows listed, which may have been filtered or be out of date.
    Unload();
    common::OffeneBelegeAnzeigen(offeneposten::offeneBelegeZaehlen(B::DBPath));
}

// ---- Selection, sums and action buttons ----

std::vector<offeneposten::Auswahlzeile> OBsuche::angekreuzt() const {
    std::vector<offeneposten::Auswahlzeile> z;
    if (!Suchergebnis)
        return z;
    for (int i = 0; i < Suchergebnis->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Suchergebnis->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        // The amounts are passed on as the texts shown, so summenBilden works on exactly what the
        // user sees. Column 1 (date), 3 and 4 (town) and 8 (dunning date) play no part in sums or
        // button rules.
        z.push_back({item->text(0), item->text(2), item->text(5), item->text(6), item->text(7)});
    }
    return z;
}

void OBsuche::summenZeigen(const std::vector<offeneposten::Auswahlzeile>& zeilen) {
    const offeneposten::Auswahlsummen s = offeneposten::summenBilden(zeilen);
    Label18->setText(s.betrag);
    Label19->setText(s.bezahlt);
    Label20->setText(s.rest);
    for (QLabel* l : {Label14.data(), Label15.data(), Label16.data(), Label17.data(), Label18.data(),
                      Label19.data(), Label20.data()})
        l->show();
}

void OBsuche::summenVerbergen() {
    // The labels are checked for null here, unlike in summenZeigen(), which runs only after a
    // ticked row was found and so needs a built window.
    for (QLabel* l : {Label14.data(), Label15.data(), Label16.data(), Label17.data(), Label18.data(),
                      Label19.data(), Label20.data()})
        if (l)
            l->hide();
}

// Describes the two buttons as they are now, for knopfregeln to work out the next state from. It
// is the counterpart of knoepfeSetzen(), and the two must undo each other's changes to caption and
// height.
offeneposten::Knopfstand OBsuche::knopfstand() const {
    offeneposten::Knopfstand k;
    // isVisible() would be false for every button while the window itself is not on screen.
    // isVisibleTo() answers whether the button would be seen if the window were shown, which is
    // what the rules need.
    k.zeige2 = Command2->isVisibleTo(this);
    k.zeige5 = Command5->isVisibleTo(this);
    // The line break in kZahlungKnopf is a matter of display only. Turned back into a blank, the
    // caption reads as one line again, as the rules and the comparison in knoepfeSetzen() expect
    // it.
    k.text2 = Command2->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    k.text5 = Command5->text();
    // Taken from the member, because the pixel height cannot be turned back: knoepfeSetzen()
    // rounds down and adds a margin.
    k.hoehe2 = hoehe2_;
    return k;
}

void OBsuche::knoepfeSetzen(const offeneposten::Knopfstand& k) {
    // The two-line caption breaks after its second word.
    Command2->setText(k.text2 == offeneposten::kZahlungseingangText ? kZahlungKnopf : k.text2);
    hoehe2_ = k.hoehe2;
    // The margin depends on the height in twips: 375 gives 25 + 2 = 27 pixels, 650 gives 43 + 6 =
    // 49. The limit of 500 separates the one-line button from the two-line one.
    Command2->setFixedHeight(k.hoehe2 / kTwipsJePixel + (k.hoehe2 > 500 ? 6 : 2));
    Command5->setText(k.text5);
    Command2->setVisible(k.zeige2);
    Command5->setVisible(k.zeige5);
}

void OBsuche::knoepfeVerbergen() {
    if (Command2)
        Command2->hide();
    if (Command5)
        Command5->hide();
}

// Shared by a tick of the user and by Command6_Click. The rules get the present button state as
// well as the rows, so knopfstand() has to be read before knoepfeSetzen() changes anything.
bool OBsuche::auswahlZeigen() {
    const auto zeilen = angekreuzt();
    if (zeilen.empty()) {
        knoepfeVerbergen();
        summenVerbergen();
        return false;
    }
    summenZeigen(zeilen);
    knoepfeSetzen(offeneposten::knopfregeln(zeilen, knopfstand()));
    return true;
}

void OBsuche::Suchergebnis_Click() {
    // Command5_Click does nothing until this flag is set. It is set even when the click removed
    // the last tick; the status text, in contrast, changes only if something is still ticked.
    ABRGauswahl = true;
    if (auswahlZeigen())
        setStatus(QStringLiteral("Auswahl erfolgt"));
}

void OBsuche::Command6_Click() {
    // Without the flag each setCheckState() would come back through itemChanged and count the
    // whole list again, for 1000 rows a thousand times. One call of auswahlZeigen() at the end
    // does the work instead.
    fuellt_ = true;
    for (int i = 0; i < Suchergebnis->topLevelItemCount(); ++i)
        Suchergebnis->topLevelItem(i)->setCheckState(0, Qt::Checked);
    fuellt_ = false;
    // The actions follow what is ticked now, not the last click.
    auswahlZeigen();
}

// Nothing can be ticked after the loop, so buttons and sums are hidden directly, with no need to
// count the rows.
void OBsuche::Command7_Click() {
    fuellt_ = true;
    for (int i = 0; i < Suchergebnis->topLevelItemCount(); ++i)
        Suchergebnis->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    fuellt_ = false;
    knoepfeVerbergen();
    summenVerbergen();
}

// ---- Marking done and deleting ----

void OBsuche::nachAenderungSuchen() {
    Suchtext->setText(QStringLiteral("0"));
    Command1_Click();
    knoepfeVerbergen();
}

// Collects the ticked documents, notes how they were listed, asks once or twice and only then has
// the table rewritten. Cancel and No differ: Cancel leaves list and ticks as they are, No asks for
// a new choice and searches again, which removes the ticks. With nothing ticked no question
// appears.
void OBsuche::entfernen(bool erledigt) {
    if (!erledigt)
        setStatus(QStringLiteral("Auswahl durchsuchen...."));
    const auto zeilen = angekreuzt();
    if (zeilen.empty())
        return;
    QStringList schluessel;
    QString auswahl;
    bool lieferschein = false;
    for (const auto& z : zeilen) {
        // Column 0 may hold more than the identifier, so its first word serves as the key, both
        // for finding the listed lines and for the enumeration in the questions.
        const QString kennung = GetWord(z.text, 1);
        schluessel << kennung;
        auswahl += kennung + QStringLiteral("\r\n");
        // One delivery note among the ticked rows is enough to bring up the second question, for
        // the whole selection.
        lieferschein = lieferschein || offeneposten::zeilenart(z.text) == QLatin1String("LS");
    }
    // What the list showed, to be looked at again when the tables are rewritten.
    const std::vector<offeneposten::GelisteterBeleg> gelistet =
        offeneposten::gelisteteBelege(B::DBPath, gelesen_, schluessel);
    // Both rounds of questions end with the same enumeration of the documents, set off by a blank
    // line, so the user decides on what is named there and not on the ticks behind the box.
    const auto frage = [&](const QStringList& zeilenText, const QString& titel) {
        return platform::MsgBox(zeilenText.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") +
                                    auswahl,
                                MsgButtons::YesNoCancel, titel);
    };
    const QString erneut = erledigt ? QStringLiteral("Wählen Sie erneut die zu erledigenden Belege aus!")
                                    : QStringLiteral("Wählen Sie erneut die zu löschenden Belege aus!");

    const MsgResult erste =
        erledigt ? frage({QStringLiteral("Wollen Sie wirklich ´alle´ unteren Belege"),
                          QStringLiteral("als ´erledigt´ markieren?")},
                         QStringLiteral("Wirklich alle Belege erledigt markieren?"))
                 : frage({QStringLiteral("Wollen Sie wirklich ´alle´ unteren Belege ´löschen´?"),
                          QStringLiteral("Beim erneuten Ausdrucken einer dieser Belege,"),
                          QStringLiteral("wird dieser wieder in die offene Belegeliste aufgenommen!")},
                         QStringLiteral("Wirklich alle Belege löschen?"));
    if (erste == MsgResult::Cancel) {
        if (!erledigt)
            setStatus(QStringLiteral("Abbruch durch den Benutzer...."));
        return;
    }
    if (erste == MsgResult::No) {
        if (!erledigt)
            setStatus(QStringLiteral("Abbruch durch den Benutzer...."));
        platform::MsgBox(erneut);
        nachAenderungSuchen();
        if (!erledigt)
            setStatus(QStringLiteral("Status"));
        return;
    }
    // A delivery note that has not been invoiced yet is lost for a later invoice once it leaves
    // the table, hence a second confirmation with its own Cancel and No.
    if (lieferschein) {
        const MsgResult zweite =
            erledigt
                ? frage({QStringLiteral("In Ihrer Auswahl wurden Lieferscheine entdeckt,"),
                         QStringLiteral("die noch nicht in Rechnung gestellt wurden!"),
                         QStringLiteral("Lieferscheine, welche als erledigt markiert wurden,"),
                         QStringLiteral("können nicht mehr in eine Rechnung umgewandelt werden!"),
                         QStringLiteral(
                             "Sollen ´alle´ aufgelisteten Belege wirklich als ´erledigt´ markiert werden?")},
                        QStringLiteral("Wirklich alle Belege als erledigt setzen?"))
                : frage(
                      {QStringLiteral("In Ihrer Auswahl wurden Lieferscheine entdeckt,"),
                       QStringLiteral("die noch nicht in Rechnung gestellt wurden!"),
                       QStringLiteral("Sollen ´alle´ aufgelisteten Belege wirklich als ´gelöscht´ werden?")},
                      QStringLiteral("Wirklich alle Belege löschen?"));
        if (zweite == MsgResult::Cancel)
            return;
        if (zweite == MsgResult::No) {
            platform::MsgBox(erneut);
            nachAenderungSuchen();
            return;
        }
    } else if (!erledigt) {
        setStatus(QStringLiteral("Belege löschen...."));
    }

    // Only what is still open as listed is taken out; the notice names the others and what took them.
    const offeneposten::Entfernergebnis e =
        offeneposten::gelisteteEntfernen(B::DBPath, gelistet, Suchergebnis->topLevelItemCount(), erledigt);
    // On a failure the list is not searched again and the ticks stay, so the user can repeat the
    // action. If the table was locked, the error text stands alone; otherwise it is followed by
    // the remark that nothing was changed.
    if (!e.fehler.isEmpty()) {
        platform::MsgBox(e.gesperrt ? e.fehler : e.fehler + QStringLiteral("\nEs wurde nichts geändert."));
        setStatus(QStringLiteral("Status"));
        return;
    }
    // The search comes before the notice, so the list behind the message box already shows the new
    // state while the user reads what was removed.
    nachAenderungSuchen();
    platform::MsgBox(offeneposten::entfernenMeldung(e, erledigt));
    setStatus(QStringLiteral("Status"));
    Command7_Click();
}

void OBsuche::Belege_erledigt_Click() {
    entfernen(true);
}

void OBsuche::OBBelegkill_Click() {
    entfernen(false);
}

// ---- Printout and preview ----

void OBsuche::Drucken_Click() {
    // No printer choice means the user cancelled, and the table is not read at all. Reading after
    // the dialog also picks up changes made while it was open.
    const std::optional<platform::PrintChoice> wahl = common::Druckerdialog();
    if (!wahl) {
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    // The status is checked here instead of going through tabellenZeilen(), because an unreadable
    // table must not be printed as an empty list. The printout gets all lines of the table; search
    // boxes, kind filter and ticks have no influence on it.
    const common::Table t = common::Table::read(B::DBPath, tabellen::OffeneBelege);
    if (t.status() != common::Table::Status::Ok) {
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    setStatus(offeneposten::offeneBelegeDrucken(t.lines(), *wahl).status);
}

void OBsuche::Command4_Click() {
    // The preview follows the row from gewaehlteZeile(), not the ticks, so it works with nothing
    // ticked.
    QTreeWidgetItem* zeile = gewaehlteZeile();
    if (!zeile)
        return;
    const QString wort = GetWord(zeile->text(0), 1);
    // The first word joins a two-letter kind and a number of nine characters: RG0012/0034 splits
    // into RG and 0012/0034. A kind that typAusKuerzel does not know opens no preview.
    const QString nummer = wort.right(9);
    const auto typ = belege::typAusKuerzel(wort.left(2));
    if (!nummer.isEmpty() && typ)
        vorschauZeigen(*typ, nummer, zeile->text(2), std::nullopt);
}

// ---- Into an invoice, collective invoice, payments ----

namespace {

// Gathers date, tax rates, payment terms and texts at the moment of a conversion, so settings
// changed while the list was open already apply. Single and collective invoices share it and so
// start from the same values.
offeneposten::Rechnungsvorgaben vorgaben() {
    offeneposten::Rechnungsvorgaben v;
    v.heute = platform::clock().today();
    v.mwstSatz = B::MWSTSatz;
    v.mwstSatz2 = B::MWSTSatz2;
    v.zahlungsweise = B::RGZahlungsweise;
    v.text1 = B::RGText1;
    v.text2 = B::RGText2;
    return v;
}

} // namespace

// Acts on the first ticked row alone and branches by its kind: RG opens the payments window, AB
// and LS are converted into an invoice in the editor, any other kind does nothing. The window
// closes only after the editor has taken the document over; each refusal on the way leaves list
// and ticks standing.
void OBsuche::Command2_Click() {
    const auto zeilen = angekreuzt();
    if (zeilen.empty())
        return;
    const QString kennung = zeilen.front().text;
    const QString art = offeneposten::zeilenart(kennung);
    if (art == QLatin1String("RG")) {
        // The payments window holds one invoice at a time. Filling it again while it is visible
        // would overwrite entries the user has not stored yet.
        if (forms::isVisible<Zahlungseingang>()) {
            common::bereitsGeoeffnet(
                QStringLiteral("Das Fenster für den Zahlungseingang ist bereits geöffnet!"),
                &forms::get<Zahlungseingang>());
            return;
        }
        // The last line of the invoice, as the list showed it; none: nothing to open.
        const QString nummer = kennung.right(9);
        std::optional<belege::OBDatensatz> rechnung;
        // The table is read again instead of using gelesen_, so payments stored since the search
        // are included. The loop has no break on purpose of the result: if a number occurs twice,
        // the later line replaces the earlier one.
        for (const QString& z : tabellenZeilen())
            if (!z.isEmpty() && common::feldAnsicht(z, 1) == QLatin1String("RG") &&
                common::feldAnsicht(z, 2) == nummer)
                rechnung = belege::OBDatensatz::fromLine(z);
        if (rechnung) {
            forms::get<Zahlungseingang>().RechnungZeigen(*rechnung);
            return;
        }
        // Gone since the list was read (settled, deleted or played back meanwhile): said, and the
        // list shows the table as it is.
        platform::MsgBox(QStringLiteral("Die Rechnung RG") + nummer +
                         QStringLiteral(" steht nicht mehr in den offenen Belegen."));
        neuLesen();
        return;
    }
    if (art != QLatin1String("AB") && art != QLatin1String("LS"))
        return;
    // Gross prices are made net with the rates: not without them.
    if (!editorFrei() || !common::SteuersaetzeGueltig(this))
        return;
    offeneposten::Umwandlung u = offeneposten::belegUmwandeln(B::DBPath, kennung, vorgaben());
    if (u.gefunden) {
        // Checked after the conversion is worked out but before the editor opens, so a document
        // that has vanished leaves neither an empty editor nor changed settings behind.
        if (!nochOffen(u))
            return;
        // Set before the editor is shown and filled, so that it finds the lines per page belonging
        // to this document.
        B::ZeilenProSeite = u.zeilenProSeite;
        auto& editor = forms::get<ABRGForm>();
        editor.Show();
        if (!editor.OffeneBelegeUebernehmen(u))
            return;
        forms::get<LFRGForm>().LFRGNr = belege::druckwahl::NurRechnung;
    }
    Unload();
}

bool OBsuche::nochOffen(const offeneposten::Umwandlung& u) {
    // Compares the sources of the conversion with a fresh reading of the table. The result names
    // the missing document for the notice; no result means that every source is still there. A
    // table that cannot be read counts as one without lines.
    const auto fehlt = offeneposten::nichtMehrOffen(u, tabellenZeilen());
    if (!fehlt)
        return true;
    // Gone since the list was read (invoiced, marked done or deleted meanwhile): said, nothing is
    // taken, and the list shows the table as it is.
    platform::MsgBox(QStringLiteral("Der Beleg ") + *fehlt +
                     QStringLiteral(" steht nicht mehr in den offenen Belegen."));
    neuLesen();
    return false;
}

void OBsuche::Command5_Click() {
    // Depends on a selection made in this window since it was loaded; Form_Load and Form_Unload
    // reset the flag, Suchergebnis_Click sets it.
    if (!ABRGauswahl)
        return;
    QStringList kennungen;
    // The identifiers go in list order, since angekreuzt() walks the list from top to bottom.
    for (const auto& z : angekreuzt())
        kennungen << z.text;
    if (!editorFrei() || !common::SteuersaetzeGueltig(this))
        return;
    // From here on the path is that of Command2_Click: work out, check the sources against the
    // table, set the lines per page, show the editor, hand over, close. If the editor declines,
    // this window stays open with its ticks.
    offeneposten::Umwandlung u = offeneposten::sammelrechnung(B::DBPath, kennungen, vorgaben());
    if (!nochOffen(u))
        return;
    B::ZeilenProSeite = u.zeilenProSeite;
    auto& editor = forms::get<ABRGForm>();
    editor.Show();
    if (!editor.OffeneBelegeUebernehmen(u))
        return;
    Unload();
}
