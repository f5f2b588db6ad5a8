/*
 * Shows the positions below their minimum stock and, on a click or arrow key, the details of the
 * selected row, read afresh from the stock table. Auswahl2 records that the window is in detail
 * view and decides what the search, receipt, edit and delete commands do. Wareneingang and
 * bearbeiten are opposite modes: starting one ends the other, and the stock item editor receives
 * the record to work on. While a receipt question is open, wartet_ keeps a second receipt or an
 * edit from starting. Printouts take their values from the list and the boxes, not from the table.
 */
#include "mindestbestand/ui/mindestbestandsuche.h"

#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/listendruck.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "lager/lagersuche.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/positionsliste.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "lager/wareneingang.h"
#include "mindestbestand/bestandsdruck.h"
#include "mindestbestand/lagerpositionen.h"
#include "mindestbestand/wareneingang.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using mindestbestand::Bestandszeile;

namespace {

// Stand in for values that differ from piece to piece when one row represents several single
// items: the short one for the place, the long one for serial and IMEI number.
const QString kStrich7 = QStringLiteral("-------");
const QString kStrich15 = QStringLiteral("---------------");

// The columns of the position list: headings and the longest value each is made for; the last
// three are right-aligned.
const QStringList kKoepfe = {QStringLiteral("LagerNr"),     QStringLiteral("Art.Nr."),
                             QStringLiteral("Bezeichnung"), QStringLiteral("Hersteller"),
                             QStringLiteral("VK (Netto)"),  QStringLiteral("Mindestmenge"),
                             QStringLiteral("IST-Bestand")};
// One entry per heading in kKoepfe, in the same order. listeFuellen and listenzeilen rely on that
// order too, so a new column has to be added in all four places.
const QStringList kLaengste = {QStringLiteral("mehrere__"),
                               QStringLiteral("WWW00000__"),
                               QStringLiteral("Netzwerkkabel Cat6 S/FTP 5 m grau, Rolle"),
                               QStringLiteral("Hersteller Großhandel GmbH"),
                               QStringLiteral("99.999,00"),
                               QStringLiteral("Mindestmenge"),
                               QStringLiteral("IST-Bestand_")};

} // namespace

MindestbestandSuche::MindestbestandSuche() {
    setObjectName(QStringLiteral("MindestbestandSuche"));
}

// ---------------------------------------------------------------------------------------------
// Controls

void MindestbestandSuche::buildControls() {
    // The order matters: boxes come first, then the captions that name them, then buttons, list
    // and menus, and last the layouts that take them up. A step moved forward would use a pointer
    // that is not set yet.
    setWindowTitle(QStringLiteral("Bestandsanzeige"));
    // The index is the number in the label's name, so 34 entries cover 0 to 33. Entries 0 and 30
    // stay null because no such label is created; a loop over the whole vector must test for that.
    labels.assign(34, nullptr);
    const auto beschriftung = [this](int n, const QString& text) {
        auto* l = common::makeControl<QLabel>(this, QStringLiteral("Label%1").arg(n), text);
        common::platzHalten(l);
        labels[size_t(n)] = l;
        return l;
    };

    // Creates the boxes that textfelder, suchfelder and detailfelder hand out, so it has to run
    // before the loops below.
    buildLagerfelder();
    for (QLineEdit* e : textfelder())
        common::platzHalten(e);
    Notizen->setReadOnly(true);
    common::notizZeilen(Notizen, 3, common::Notizhoehe::Genau);
    common::lesbarGesperrt(Notizen);
    common::platzHalten(Notizen);
    // The two check boxes stay out of sight but still take the flags of the shown position in
    // positionZeigen.
    Einzel_Check->hide();
    MWST2_Check->hide();

    // The search boxes take input until a position is shown; the detail boxes only show.
    for (QLineEdit* e : suchfelder())
        common::lesbarGesperrt(e);
    LagerNr->setAlignment(Qt::AlignRight);
    Kat->setValidator(new common::TypingLimit(3, Kat));
    ArtikelNr->setValidator(new common::TypingLimit(5, ArtikelNr));
    for (QLineEdit* e : detailfelder())
        common::anzeigefeld(e);
    for (QLineEdit* e : {Lagerbestand.data(), MindestMenge.data(), SollMenge.data()})
        e->setAlignment(Qt::AlignRight);
    // setMaxLength also applies to text set by the program: a longer description line is shown
    // with its first 47 characters.
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()})
        b->setMaxLength(47);
    common::breiteFuer(LagerNr, QStringLiteral("#00000__"));
    common::breiteFuer(Kat, QStringLiteral("WWW_"));
    common::breiteFuer(ArtikelNr, QStringLiteral("00000_"));

    // Captions: LabelN at the mask's box, with the mask's text; Label31 heads the list.
    const std::pair<int, QWidget*> beschriftet[] = {{1, Kat},
                                                    {2, Lagerbestand},
                                                    {3, Bezeichnung},
                                                    {4, MindestMenge},
                                                    {5, LagerNr},
                                                    {6, SollMenge},
                                                    {7, LagerOrt},
                                                    {8, Lagerplatz},
                                                    {9, EANNr},
                                                    {10, SerNr},
                                                    {11, IMEINr},
                                                    {12, B1},
                                                    {13, Mengeneinheit},
                                                    {14, Verpackungseinheit},
                                                    {15, Gewicht},
                                                    {16, Größe},
                                                    {17, Hersteller},
                                                    {18, Lieferant1},
                                                    {19, Lieferant2},
                                                    {20, Lieferant3},
                                                    {21, BestNr1},
                                                    {22, BestNr2},
                                                    {23, BestNr3},
                                                    {24, EK1},
                                                    {25, EK2},
                                                    {26, EK3},
                                                    {27, VK},
                                                    {28, Notizen},
                                                    {29, ArtikelNr},
                                                    {32, aktEK},
                                                    {33, Brutto}};
    // The caption text is looked up by box, so the box has to exist already. Layouts and show or
    // hide loops below address the captions by these numbers.
    for (const auto& [n, box] : beschriftet)
        beschriftung(n, LagerMaske::beschriftung(box));
    beschriftung(31, QStringLiteral("gefundene Posten im Lager"));
    // "Bezeichnung" and "Suchtext" take turns in the same place.
    labels[3]->setMinimumWidth(labels[3]->fontMetrics().horizontalAdvance(QStringLiteral("Bezeichnung__")));
    QFont fett = Lagerbestand->font();
    fett.setBold(true);
    Lagerbestand->setFont(fett);
    labels[2]->setFont(fett);
    // Copied from the bold font, so price and caption are bold as well as 9.75 points. The font is
    // set before the width is chosen, since the room a text needs depends on it.
    QFont preis = fett;
    preis.setPointSizeF(9.75);
    VK->setFont(preis);
    labels[27]->setFont(preis);
    common::breiteFuer(VK, QStringLiteral("999.999,00"));

    // Created before the layouts because three of those are constructed directly on these frames.
    Shape1 = common::makeControl<QFrame>(this, "Shape1");
    Shape2 = common::makeControl<QFrame>(this, "Shape2");
    Shape3 = common::makeControl<QFrame>(this, "Shape3");
    for (QFrame* f : {Shape1.data(), Shape2.data(), Shape3.data()}) {
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        common::platzHalten(f);
    }

    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Wareneingang"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("aktualisieren"));
    // Has to come before the lines that use Command5, Command8 and Command9, which are not created
    // in this method itself.
    knoepfeBauen(this, QStringLiteral("bearbeiten"));
    for (QPushButton* b : {Command8.data(), Command9.data()})
        common::platzHalten(b);
    Command5->hide();

    Suchergebnis2 = common::listeMitZeilen(this, QStringLiteral("Suchergebnis2"),
                                           {.wunsch = lager::kPositionszeilen, .kleinste = 8});
    QFont listenSchrift = Suchergebnis2->font();
    listenSchrift.setBold(true);
    Suchergebnis2->setFont(listenSchrift);
    // Red is set for the active and inactive window state; the disabled group keeps its own text
    // colour.
    QPalette rot = Suchergebnis2->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive})
        rot.setColor(g, QPalette::Text, Qt::red);
    Suchergebnis2->setPalette(rot);
    // Columns count from 0 here: 4, 5 and 6 are price, minimum quantity and stock.
    common::listeEinrichten(Suchergebnis2, kKoepfe, kLaengste, {4, 5, 6}, {2, 3});

    Suchergebnis = common::makeControl<QTreeWidget>(this, "Suchergebnis");
    Suchergebnis->hide();
    statusleisteBauen(this);
    menueBauen(this, QStringLiteral("Daten des aktuellen Artikels"));
    // Kept as a member because Suchergebnis2_Click hides the entry for a row that stands for
    // several items.
    LGArtikel_löschen = common::menueeintrag(
        menuBar, QStringLiteral("LGArtikel_löschen"), QStringLiteral("LagerArtikel löschen"),
        [this] { LGArtikel_löschen_Click(); }, Drucken->menuAction());

    // ---- Layout: search row and details on the left, buttons on the right, list below ----
    // Each caption beside its box and the frames side by side, so that the details take few rows
    // and the list keeps the height of the window.
    auto* root = new QVBoxLayout(this);
    // The menu bar is attached to the layout itself and takes no row among its items; menueBauen
    // must have created it before.
    root->setMenuBar(menuBar);
    auto* oben = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    auto* suche = new QGridLayout;
    common::engeZeilen(suche);
    common::beschriftetInRaster(
        suche, {{labels[5], LagerNr}, {labels[1], Kat}, {labels[29], ArtikelNr}, {labels[3], Bezeichnung}},
        4);
    // Four caption and box pairs fill columns 0 to 7, so column 7 is the Bezeichnung box, which
    // takes the spare width.
    suche->setColumnStretch(7, 1);
    links->addLayout(suche);

    // Stock values: the quantities in the first row, codes and place in the second.
    auto* bestand = new QGridLayout;
    common::engeZeilen(bestand);
    common::beschriftetInRaster(bestand,
                                {{labels[2], Lagerbestand},
                                 {labels[4], MindestMenge},
                                 {labels[6], SollMenge},
                                 {labels[7], LagerOrt},
                                 {labels[9], EANNr},
                                 {labels[10], SerNr},
                                 {labels[11], IMEINr},
                                 {labels[8], Lagerplatz}},
                                4);
    // The pairs end at column 7 here too. Column 8 is empty and takes the spare width, which keeps
    // the quantity boxes narrow.
    bestand->setColumnStretch(8, 1);
    links->addLayout(bestand);

    // Description, article data and prices side by side.
    auto* mitte = common::reihe();
    // Widgets added to a layout built on a frame become children of that frame. Hiding Shape1
    // therefore hides the description lines as well, and showing them takes both the frame and the
    // widgets being shown. The same holds for Shape2 and Shape3.
    auto* beschreibung = new QVBoxLayout(Shape1);
    common::engerRahmen(beschreibung);
    beschreibung->addWidget(labels[12]);
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()})
        beschreibung->addWidget(b);
    // Both frames have stretch 1 and share the spare width equally; the price column beside them
    // gets none.
    mitte->addWidget(Shape1, 1);

    auto* artikeldaten = new QGridLayout(Shape2);
    common::engerRahmen(artikeldaten);
    common::beschriftetInRaster(artikeldaten,
                                {{labels[13], Mengeneinheit},
                                 {labels[14], Verpackungseinheit},
                                 {labels[15], Gewicht},
                                 {labels[16], Größe},
                                 {labels[17], Hersteller}},
                                1);
    mitte->addWidget(Shape2, 1);

    auto* preise = new QGridLayout;
    common::engeZeilen(preise);
    common::beschriftetInRaster(preise, {{labels[27], VK}, {labels[33], Brutto}, {labels[32], aktEK}}, 1);
    // Three pairs, one per row, use rows 0 to 2; the empty row 3 takes the spare height and keeps
    // the prices at the top.
    preise->setRowStretch(3, 1);
    mitte->addLayout(preise);
    links->addLayout(mitte);

    // Each supplier in one row, its captions beside its boxes; the notes beside them.
    auto* unten = common::reihe();
    auto* lieferanten = new QGridLayout(Shape3);
    common::engerRahmen(lieferanten);
    common::beschriftetInRaster(lieferanten,
                                {{labels[18], Lieferant1},
                                 {labels[21], BestNr1},
                                 {labels[24], EK1},
                                 {labels[19], Lieferant2},
                                 {labels[22], BestNr2},
                                 {labels[25], EK2},
                                 {labels[20], Lieferant3},
                                 {labels[23], BestNr3},
                                 {labels[26], EK3}},
                                3);
    // With three pairs per row, column 1 holds the supplier names, so they grow rather than order
    // numbers or prices.
    lieferanten->setColumnStretch(1, 1);
    unten->addWidget(Shape3);
    auto* notizen = new QVBoxLayout;
    common::engeZeilen(notizen);
    notizen->addWidget(labels[28]);
    notizen->addWidget(Notizen);
    notizen->addStretch();
    unten->addLayout(notizen, 1);
    links->addLayout(unten);
    oben->addLayout(links, 1);
    // The search row and the details keep their room while hidden, so that showing a position
    // moves neither the list nor the row a person clicked.
    common::platzHaltenIn(links);

    oben->addLayout(common::knopfleiste(Qt::Vertical, {Command5, Command1, Command8, Command9}, {Command7}));
    root->addLayout(oben);

    auto* listenkopf = new QHBoxLayout;
    listenkopf->addWidget(Command2);
    listenkopf->addWidget(labels[31]);
    listenkopf->addStretch();
    root->addLayout(listenkopf);
    // The list has the stretch here, so it gets the height that the rows above leave over.
    root->addWidget(Suchergebnis2, 1);
    root->addWidget(Suchergebnis);
    root->addWidget(ArtikelRTF);
    root->addWidget(Einzel_Check);
    root->addWidget(MWST2_Check);
    root->addWidget(StatusBar1);

    connect(Command1, &QPushButton::clicked, this, &MindestbestandSuche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MindestbestandSuche::Command2_Click);
    common::beiKlickInListe(Suchergebnis2, [this] { Suchergebnis2_Click(); });
    // Qt counts header sections from 0, Suchergebnis2_ColumnClick from 1.
    connect(Suchergebnis2->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis2_ColumnClick(section + 1); });
    // Arrow up and down show the newly selected row; other keys move without showing.
    common::beiPfeiltaste(Suchergebnis2, [this] { Suchergebnis2_Click(); });
    fertigstellen(this, suchfelder());
}

// ---------------------------------------------------------------------------------------------
// Loading, closing and the list

void MindestbestandSuche::Form_Load() {
    // Returns the window to its starting state: boxes emptied and hidden, modes cleared, then the
    // list filled from the table.
    for (QLineEdit* e : suchfelder())
        e->clear();
    detailsLeeren();
    for (QLineEdit* e : suchfelder())
        e->hide();
    for (QLineEdit* e : detailfelder())
        e->hide();
    Notizen->hide();
    for (size_t n = 1; n < labels.size(); ++n)
        if (labels[n] && n != 31)
            labels[n]->hide();
    Command5->hide();
    Command9->hide();
    for (QFrame* f : {Shape1.data(), Shape2.data(), Shape3.data()})
        f->hide();
    Auswahl2 = false;
    bearbeiten = false;
    // Reset before the list is filled, since listeFuellen would otherwise apply the sorting of an
    // earlier use.
    sortiert_ = false;
    sortSpalte_ = 0;
    positionsstatus_.clear();
    unterschreitungenZeigen();
    // There is no position to print until a row has been shown; Suchergebnis2_Click enables the
    // entry.
    Artikeldruck->setEnabled(false);
}

void MindestbestandSuche::Form_Unload(bool&) {
    // The close box leaves the editor open: it goes on saving the filling it shows.
    Wareneingang = false;
}

void MindestbestandSuche::unterschreitungenZeigen() {
    // Reads the table each time, so the list follows changes made in other windows once it is
    // filled again.
    listeFuellen(mindestbestand::unterMindestbestandListe(B::DBPath));
}

void MindestbestandSuche::listeFuellen(const std::vector<Bestandszeile>& zeilen) {
    // Deletes the rows and with them the selection. A QTreeWidgetItem pointer taken before this
    // call must not be used afterwards.
    Suchergebnis2->clear();
    QList<QTreeWidgetItem*> items;
    // The rows are collected first and added in one call, so the tree is not updated for each of
    // them.
    items.reserve(qsizetype(zeilen.size()));
    for (const Bestandszeile& z : zeilen)
        items.append(common::listenzeile(Suchergebnis2, {z.LagerNr, z.ArtNr, z.Bezeichnung, z.Hersteller,
                                                         z.VK, z.MindestMenge, z.IstBestand}));
    Suchergebnis2->addTopLevelItems(items);
    // A list sorted ascending stays sorted when it is filled again.
    if (sortiert_)
        Suchergebnis2->sortItems(sortSpalte_, Qt::AscendingOrder);
}

std::vector<Bestandszeile> MindestbestandSuche::listenzeilen() const {
    // Reads the rows back from the tree, so a printout has the order on screen, including a
    // sorting by the user. The seven texts must match the order in which listeFuellen sets them.
    std::vector<Bestandszeile> zeilen;
    for (const QStringList& t : common::listenTexte(Suchergebnis2))
        zeilen.push_back({t[0], t[1], t[2], t[3], t[4], t[5], t[6]});
    return zeilen;
}

void MindestbestandSuche::Command2_Click() {
    // Replaces the list alone: the details on view and Auswahl2 stay, while the selection is gone.
    unterschreitungenZeigen();
}

void MindestbestandSuche::Command9_Click() {
    // Purchase prices are hidden whenever a row is shown, so they have to be asked for again for
    // each position.
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data()})
        ek->show();
    // The current purchase price belongs to a position and appears only in detail view.
    if (Auswahl2)
        aktEK->show();
}

void MindestbestandSuche::Command7_Click() {
    // The stock item editor this window filled closes with it, asking first where it holds changes
    // (kept, both stay as they are): neither mode outlives them. An item the stock centre filled
    // stays.
    if (!LGArtikelbearbeiten::schliessenFuer(LGArtikelbearbeiten::Oeffner::Bestandsanzeige))
        return;
    bearbeiten = false;
    Wareneingang = false;
    // Reached only once the editor has agreed to close, so a refusal leaves this window and both
    // modes untouched.
    Unload();
}

void MindestbestandSuche::Suchergebnis2_ColumnClick(int k) {
    // k counts from 1 and sortSpalte_ from 0: a click on the price heading arrives as 5 and is
    // stored as 4. The column is remembered only when spalteSortieren returns true; listeFuellen
    // sorts by it again.
    if (common::spalteSortieren(Suchergebnis2, k, sortiert_))
        sortSpalte_ = k - 1;
}

// ---------------------------------------------------------------------------------------------
// Search

void MindestbestandSuche::Command5_Click() {
    // One button with two meanings, matching its caption: in detail view it goes back to empty
    // search boxes, otherwise it runs the search.
    if (Auswahl2) {
        neueSuche();
        return;
    }
    Suchen();
    Artikeldruck->setEnabled(false);
}

void MindestbestandSuche::neueSuche() {
    // positionZeigen disabled these boxes; without enabling them here no new search text could be
    // typed.
    for (QLineEdit* e : suchfelder()) {
        e->clear();
        e->setEnabled(true);
    }
    const std::vector<QLineEdit*> bestandsfelder = {Lagerbestand, MindestMenge, SollMenge, LagerOrt,
                                                    Lagerplatz,   EANNr,        SerNr,     IMEINr};
    for (QLineEdit* e : bestandsfelder)
        e->clear();
    for (QLineEdit* e : detailfelder())
        e->hide();
    Notizen->hide();
    labels[2]->hide();
    // The Bezeichnung box serves as the free text box during a search, so its caption changes with
    // the mode.
    labels[3]->setText(QStringLiteral("Suchtext"));
    labels[4]->hide();
    labels[5]->show();
    // Captions 1, 3, 5 and 29 are left out because they belong to the four search boxes, and 31
    // because it heads the list.
    for (int n :
         {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 32, 33})
        labels[size_t(n)]->hide();
    Command9->hide();
    for (QFrame* f : {Shape1.data(), Shape2.data(), Shape3.data()})
        f->hide();
    Command5->setText(QStringLiteral("Suchen"));
    Auswahl2 = false;
    // Cleared with the position, so that a later sheet does not carry the status of an article no
    // longer shown.
    positionsstatus_.clear();
    Artikeldruck->setEnabled(true);
}

void MindestbestandSuche::Suchen() {
    // Emptied before the search, so old rows are never taken for its result.
    Suchergebnis2->clear();
    setStatus(QStringLiteral("suche Lagerartikel..."));
    const auto treffer = mindestbestand::lagerSuchen(
        B::DBPath, {LagerNr->text(), Kat->text(), ArtikelNr->text(), Bezeichnung->text()});
    // No result means that no box was filled. A search without a hit returns an empty vector
    // instead and goes on below.
    if (!treffer)
        return;
    listeFuellen(*treffer);
    setStatus(QStringLiteral("Suche beendet."));
}

// ---------------------------------------------------------------------------------------------
// The shown position

QTreeWidgetItem* MindestbestandSuche::gewaehlteZeile() const {
    // The list pointer is null before the controls are built or after they are gone; callers get
    // null then, as they do when no row is selected.
    if (!Suchergebnis2)
        return nullptr;
    const QList<QTreeWidgetItem*> gewaehlt = Suchergebnis2->selectedItems();
    return gewaehlt.isEmpty() ? nullptr : gewaehlt.first();
}

QString MindestbestandSuche::gewaehlterSchluessel() const {
    return common::gewaehlterSchluessel(Suchergebnis2);
}

void MindestbestandSuche::detailsLeeren() {
    // Leaves the search boxes alone; Form_Load and Suchergebnis2_Click clear those themselves.
    for (QLineEdit* e : detailfelder())
        e->clear();
    Notizen->clear();
    Einzel_Check->setChecked(false);
    MWST2_Check->setChecked(false);
}

void MindestbestandSuche::positionZeigen(const artikel::LagerArtikel& p) {
    lagerfelderZeigen(p);
    // The two flags have different types in the record: MWST2_Check is a text in which "1" means
    // set, Einzel_Check is already a bool.
    MWST2_Check->setChecked(p.MWST2_Check == QLatin1String("1"));
    Einzel_Check->setChecked(p.Einzel_Check);
    // Kept apart from the status bar, whose text later messages replace; the data sheet prints
    // this copy.
    positionsstatus_ = QStringLiteral("Status des Artikels: ") + p.Artikelstatus;
    setStatus(positionsstatus_);
    // While a position is shown these boxes display its key values, so they take no input until
    // neueSuche enables them.
    for (QLineEdit* e : suchfelder())
        e->setEnabled(false);
}

artikel::LagerArtikel MindestbestandSuche::positionAusMaske() const {
    artikel::LagerArtikel p = lagerfelder();
    // Expects bare line feeds, as Qt text boxes return them, and turns each into CR LF: two lines
    // "a" and "b" become "a", CR LF, "b".
    p.Notizen.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return p;
}

void MindestbestandSuche::Suchergebnis2_Click() {
    // Switches to detail view before the row is examined. Boxes are emptied and shown first and
    // filled last, so a row that cannot be read leaves empty boxes rather than the values of its
    // predecessor.
    Auswahl2 = true;
    // Nothing of the position shown before stays, also where the new one has no value.
    for (QLineEdit* e : suchfelder())
        e->clear();
    detailsLeeren();
    positionsstatus_.clear();
    for (QLineEdit* e : detailfelder())
        e->show();
    Notizen->show();
    // Must follow the loop that shows the detail boxes, because that loop shows these four as
    // well. Their values are still filled in; Command9 makes them visible.
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data(), aktEK.data()})
        ek->hide();
    for (QLineEdit* e : suchfelder())
        e->show();
    // The loop stops at 29 because there is no label 30; 31 is visible throughout, and 32 and 33
    // follow by hand.
    for (int n = 1; n <= 29; ++n)
        labels[size_t(n)]->show();
    labels[32]->show();
    labels[33]->show();
    labels[3]->setText(QStringLiteral("Bezeichnung"));
    Command9->show();
    for (QFrame* f : {Shape1.data(), Shape2.data(), Shape3.data()})
        f->show();
    Command5->setText(QStringLiteral("Neue Suche"));

    const QTreeWidgetItem* zeile = gewaehlteZeile();
    const QString key = gewaehlterSchluessel();
    // Without a row or a key there is nothing to look up, and the boxes stay empty.
    if (!zeile || key.isEmpty())
        return;
    if (key != mindestbestand::kMehrere) {
        Command8->show();
        LGArtikel_löschen->setVisible(true);
        // The row supplies just the key; the values come from the table. A position deleted since
        // the list was filled therefore leaves the boxes empty.
        if (const auto p = mindestbestand::positionLesen(B::DBPath, key))
            positionZeigen(*p);
    } else {
        // The single items of one article: the last of them stands for all, with their number
        // as the stock and the values that differ from piece to piece dashed out.
        Command8->hide();
        LGArtikel_löschen->setVisible(false);
        // "mehrere" is no stock number that could be looked up, so the pieces are found by the
        // article number in the second column.
        const mindestbestand::Artikelstuecke s = mindestbestand::stueckeLesen(B::DBPath, zeile->text(1));
        positionZeigen(s.letzte);
        // These lines must follow positionZeigen, which fills the same boxes from the last piece.
        // With three pieces in the table the stock box ends up showing 3.
        LagerNr->setText(mindestbestand::kMehrere);
        Lagerbestand->setText(QString::number(s.anzahl));
        LagerOrt->setText(kStrich7);
        Lagerplatz->setText(kStrich7);
        SerNr->setText(kStrich15);
        IMEINr->setText(kStrich15);
    }
    Artikeldruck->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Goods receipt and editing in the stock item editor

void MindestbestandSuche::Command1_Click() {
    // The mode is set even if no receipt starts below, because no row is selected or a question is
    // already open.
    Wareneingang = true;
    bearbeiten = false;
    if (wartet_)
        return;
    if (Auswahl2) {
        const QTreeWidgetItem* zeile = gewaehlteZeile();
        // Auswahl2 can be true without a selected row, for instance after Command2 has refilled
        // the list.
        if (zeile)
            eingangAusZeile(*zeile);
    }
}

bool MindestbestandSuche::eingangAusZeile(const QTreeWidgetItem& zeile) {
    // The row is read completely here. The questions below wait for an answer, and the list may be
    // refilled meanwhile, which deletes the row; after them only fall may be used, not zeile. The
    // purchase prices are taken from their boxes even while these are hidden.
    const mindestbestand::Eingangsfall fall = mindestbestand::eingangsfallFinden(
        B::DBPath, GetWord(zeile.text(0), 1), zeile.text(1), {EK1->text(), EK2->text(), EK3->text()});
    switch (fall.art) {
    case mindestbestand::Eingangsfall::Art::Keiner:
        // Nothing to receive counts as done; false is returned only when a question was closed
        // without an answer or this window closed meanwhile.
        return true;
    case mindestbestand::Eingangsfall::Art::Einzel: {
        const auto daten = WareneingangSerNr::Abfragen(fall.artikel.EANNr, fall.ekVorschlaege, wartet_,
                                                       {Command1, Command8});
        // Closed, or this window closed meanwhile: its receipt mode is over.
        if (!daten || !isFormLoaded())
            return false;
        // Read after the question was answered, so the new piece is built with the quantities
        // stored at that moment.
        const lager::Mengen mengen =
            lager::mengenDesArtikels(lager::lagertabelle(B::DBPath), fall.artikel.ArtNr);
        forms::get<LGArtikelbearbeiten>().WareneingangUebernehmen(
            lager::einzelstueck(fall.artikel, *daten, mengen), LGArtikelbearbeiten::Fuellung::Einzeleingang,
            LGArtikelbearbeiten::Oeffner::Bestandsanzeige);
        return true;
    }
    case mindestbestand::Eingangsfall::Art::Menge: {
        const auto menge = WareneingangStück::Abfragen(fall.ekVorschlaege, wartet_, {Command1, Command8});
        if (!menge || !isFormLoaded())
            return false;
        const auto& [stueck, ek] = *menge;
        // The stored quantity as it is now, after the wait.
        const auto jetzt = mindestbestand::positionLesen(B::DBPath, fall.position.LagerNr);
        // Works from the record just read, falling back to the one found before the question if
        // the position is gone. If stock was 10 when the question opened and is 8 now, the receipt
        // starts from 8. The record as read goes along as the last argument, empty if there was
        // none.
        forms::get<LGArtikelbearbeiten>().WareneingangUebernehmen(
            mindestbestand::mehrMenge(jetzt ? *jetzt : fall.position, stueck, ek),
            LGArtikelbearbeiten::Fuellung::Mengeneingang, LGArtikelbearbeiten::Oeffner::Bestandsanzeige,
            jetzt);
        return true;
    }
    }
    return true;
}

void MindestbestandSuche::Command8_Click() {
    // The counterpart of Command1_Click: the mode changes first, even if no editor is opened
    // because no position is shown or a receipt question is still waiting.
    bearbeiten = true;
    Wareneingang = false;
    if (!Auswahl2 || wartet_)
        return;
    // Only the position of exactly the selected number, never another line that mentions it.
    const QString key = gewaehlterSchluessel();
    const auto p = key.isEmpty() ? std::nullopt : mindestbestand::positionLesen(B::DBPath, key);
    // Beside this window, which stays open and unchanged; an item with unsaved changes there is
    // kept where the person says so.
    if (p)
        forms::get<LGArtikelbearbeiten>().LagerartikelUebernehmen(
            *p, LGArtikelbearbeiten::Fuellung::Bearbeiten, LGArtikelbearbeiten::Oeffner::Bestandsanzeige,
            this);
}

// ---------------------------------------------------------------------------------------------
// Deletion and printouts

void MindestbestandSuche::LGArtikel_löschen_Click() {
    if (!Auswahl2)
        return;
    // The key comes from the box and not from the selection, so the position on view is deleted
    // even if the list has been refilled since.
    const QString key = LagerNr->text();
    const auto e = common::nachFrageLoeschen(QStringLiteral("LagerArtikel"), key, [&key] {
        return mindestbestand::positionLoeschen(B::DBPath, key);
    });
    // Without a result the list and the status bar stay as they are.
    if (!e)
        return;
    // The rows come from the same read as the deletion. They are all remaining positions with a
    // stock number, not just those below their minimum; Command2 brings the shorter list back.
    listeFuellen(e->liste);
    if (!e->geschrieben)
        return;
    setStatus(QStringLiteral("Lagerartikel ") + key + QStringLiteral("ordnungsgemäß gelöscht!"));
    // The control centre's figure follows the table.
    if (forms::isLoaded<StartForm>())
        forms::get<StartForm>().MindestbestandZaehlen();
}

void MindestbestandSuche::aktSuchergebnis_Click() {
    // Prints the rows now in the list, whether they came from the minimum-stock check, a search or
    // a deletion.
    druckErgebnisZeigen(common::Listendruck(
        mindestbestand::unterschreitungsDruck(listenzeilen(), common::Listendatum(), common::Listenzeit())));
}

void MindestbestandSuche::Artikeldruck_Click() {
    lager::Lagerblatt b;
    // Taken from the boxes, so for a row of several items the sheet carries their number and the
    // dashes as shown, not the values of the last piece.
    b.satz = positionAusMaske();
    b.kat = Kat->text();
    b.artikelNr = ArtikelNr->text();
    b.status = positionsstatus_;
    const mindestbestand::Blattergebnis e = mindestbestand::LagerdatenDrucken(ArtikelRTF->richText(), b);
    // A value of -1 means that the marker was not found or the template not loaded; Zeile then
    // keeps its earlier value.
    if (e.zeile >= 0)
        Zeile = e.zeile;
    setStatus(e.status);
}
