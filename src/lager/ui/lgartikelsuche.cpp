/*
 * Finds articles and stock positions by text or code, shows the chosen record in locked boxes and
 * passes it on to whatever the window was opened for. Suchen fills an article list and a stock
 * list; a click on a row reads its record again by key, and Auswahl (article) or Auswahl2
 * (position) remembers which kind is shown. Command8_Click then acts by mode: hand-over to a
 * document row, goods receipt, or edit in LGArtikelbearbeiten. The static openers load the window
 * first and set the mode after, because Form_Load resets it. Table contents are read at each use,
 * so results reflect what is stored at that moment.
 */
#include "lager/ui/lgartikelsuche.h"

#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "artikel/ui/bestandsdruckdialog.h"
#include "artikel/ui/trefferliste.h"
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "lager/lagerdatenblatt.h"
#include "lager/lagerspeichern.h"
#include "lager/lagersuche.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/positionsliste.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "lager/wareneingang.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/sound.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <array>
#include <functional>

using platform::MsgButtons;
using platform::MsgResult;

namespace {
const QString kFehlerTon = QStringLiteral("Fehler.wav");

void fehlerTon() {
    platform::sound().play(platform::findFile(platform::programFolder(), kFehlerTon));
}

// Called before a code lookup, so that a tone still playing from the last one does not run on into
// the next result.
void toeneSchliessen() {
    platform::sound().stopAll();
}

// The row `alt` takes the texts of `neu`, which goes.
void zeileErsetzen(QTreeWidgetItem* alt, QTreeWidgetItem* neu) {
    // Only the texts change: the old row object stays in the list, so its place and selection
    // survive a refresh. In the stock list each changed text also makes the model report a change,
    // which drops bestandsstand_.
    for (int k = 0; k < neu->columnCount(); ++k)
        alt->setText(k, neu->text(k));
    // The new row was built but not added to a list, so no list owns it and it has to be freed
    // here.
    delete neu;
}

// The order of the cells is a contract: it matches the captions set in buildControls,
// Command8_Click reads the article number from column 1, WieGespeichertZeigen takes the key from
// column 0, and aktSuchergebnis_Click reads all eight by index. The row is not inserted yet; the
// caller adds it.
QTreeWidgetItem* lagerItem(const QTreeWidget* liste, const lager::Lagerzeile& z) {
    return common::listenzeile(
        liste, {z.lagerNr, z.artNr, z.bezeichnung, z.hersteller, z.serNr, z.imeiNr, z.vk, z.bestand});
}

// Cuts a full record down to the row a search would give, so that rows made by EANSuche or
// WieGespeichertZeigen look like those of Suchen.
lager::Lagerzeile zeileAus(const artikel::LagerArtikel& l) {
    return {l.LagerNr, l.ArtNr, l.Bezeichnung, l.Hersteller, l.SerNr, l.IMEINr, l.VK, l.Lagerbestand};
}
} // namespace

LGArtikelSuche::LGArtikelSuche() {
    setObjectName(QStringLiteral("LGArtikelSuche"));
}

// The boxes exist only after buildLagerfelder, so whatever touches them comes later. While placing
// the widgets the method also collects them in detail_ (shown with a record) and lagerNur_ (shown
// with a stock position), the two lists detailZeigen switches. A new widget that should vanish
// with the details must be entered there.
void LGArtikelSuche::buildControls() {
    setWindowTitle(QStringLiteral("Lagerartikel suchen / bearbeiten"));
    // Both lists start empty, so that another build does not add its widgets to those of an
    // earlier one.
    detail_.clear();
    lagerNur_.clear();
    // A caption made through this helper is entered in detail_ and thus hides with the details.
    const auto beschriftung = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        detail_.emplace_back(l);
        return l;
    };
    buildLagerfelder();
    MWST2_Check->setText(QStringLiteral("MwSt.-Satz 2"));
    for (QCheckBox* c : {Einzel_Check.data(), MWST2_Check.data()}) {
        // The ticks only display. Closing them to mouse and keyboard focus prevents a change
        // without disabling them, so they are not drawn greyed out.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
    }
    Notizen->setReadOnly(true);
    // Notes of a few lines: the lists below take the height.
    common::notizZeilen(Notizen, 3, common::Notizhoehe::Genau);
    Label3 = common::makeControl<QLabel>(this, "Label3", QStringLiteral("Suchtext"));
    Label5 = common::makeControl<QLabel>(this, "Label5", QStringLiteral("Lagernummer"));
    Label30 =
        common::makeControl<QLabel>(this, "Label30", QStringLiteral("gefundene lagerbare Stammartikel"));
    Label31 = common::makeControl<QLabel>(this, "Label31", QStringLiteral("gefundene Posten im Lager"));
    Label32 = common::makeControl<QLabel>(this, "Label32", QStringLiteral("aktueller Einkaufspreis (Netto)"));
    Label33 = common::makeControl<QLabel>(this, "Label33", QStringLiteral("Bruttopreis"));
    knoepfeBauen(this, QStringLiteral("übernehmen"));
    setTabOrder(Command9, Command7);
    // The button changes between "Suchen" and "Neue Suche". Room for the longer caption, plus 16
    // pixels, keeps it from changing its width when a record is shown.
    Command5->setMinimumWidth(common::noetigeBreite(Kat, QStringLiteral("Neue Suche")) + 16);
    statusleisteBauen(this);

    // The detail boxes only show; the order numbers can be selected and copied.
    for (QLineEdit* e : detailfelder()) {
        if (e == BestNr1 || e == BestNr2 || e == BestNr3)
            continue;
        common::lesbarGesperrt(e);
        e->setEnabled(false);
    }
    for (QLineEdit* e : {BestNr1.data(), BestNr2.data(), BestNr3.data()})
        common::anzeigefeld(e);
    // Unlike the detail boxes, these are not disabled here: suchfelderSperren does that once a
    // record is shown, and Command5_Click enables them again.
    for (QLineEdit* e : suchfelder())
        common::lesbarGesperrt(e);
    // A validator limits what is typed but leaves text set by the program whole, where a maximum
    // length would cut that as well.
    Kat->setValidator(new common::TypingLimit(3, Kat));
    ArtikelNr->setValidator(new common::TypingLimit(5, ArtikelNr));
    // The box takes a code as well as a stock number (see Suchen), so its width is measured with a
    // 13-digit one.
    common::breiteFuer(LagerNr, QStringLiteral("4006381333931"));
    QFont fett = VK->font();
    fett.setBold(true);
    VK->setFont(fett);
    Lagerbestand->setFont(fett);

    // The menu bar, Drucken and Artikeldruck have to exist before the entries below, which are
    // placed with reference to them.
    menueBauen(this, QStringLiteral("Daten des akt. Artikels"));
    NEWArtikelanlegen = common::untermenue(menuBar, QStringLiteral("NEWArtikelanlegen"),
                                           QStringLiteral("Artikel anlegen"), Drucken->menuAction());
    LeereMaske = common::menueeintrag(NEWArtikelanlegen, QStringLiteral("LeereMaske"),
                                      QStringLiteral("Leere Artikelmaske"), [this] { LeereMaske_Click(); });
    Datenübernahme = common::menueeintrag(NEWArtikelanlegen, QStringLiteral("Datenübernahme"),
                                          QStringLiteral("Daten dieses Artikels übernehmen"),
                                          [this] { Datenübernahme_Click(); });
    // There is nothing to copy before a record is shown: auswahlBeginnen enables the entry, and a
    // new search in Command5_Click disables it again.
    Datenübernahme->setEnabled(false);
    LGArtikel_löschen = common::menueeintrag(
        menuBar, QStringLiteral("LGArtikel_löschen"), QStringLiteral("LagerArtikel löschen"),
        [this] { LGArtikel_löschen_Click(); }, Drucken->menuAction());
    kplLagerbestand = common::menueeintrag(
        Drucken, QStringLiteral("kplLagerbestand"), QStringLiteral("kompletter Lagerbestand"),
        [this] { kplLagerbestand_Click(); }, Artikeldruck);

    Suchergebnis = artikel::trefferlisteBauen(this);
    // The two lists' smallest heights together low enough that the whole centre fits a 1280×720
    // screen with a title bar.
    Suchergebnis->setMinimumHeight(80);
    Suchergebnis2 = common::listeMitZeilen(this, QStringLiteral("Suchergebnis2"),
                                           {.wunsch = lager::kPositionszeilen, .kleinste = 5});
    common::listeEinrichten(
        Suchergebnis2,
        {QStringLiteral("LagerNr"), QStringLiteral("Art.Nr."), QStringLiteral("Bezeichnung"),
         QStringLiteral("Hersteller"), QStringLiteral("Ser.Nr"), QStringLiteral("IMEI Nr"),
         QStringLiteral("VK (Netto)"), QStringLiteral("Bestand")},
        {QStringLiteral("#00000"), QStringLiteral("NET00000"), QStringLiteral("Bezeichnung eines Artikels"),
         QStringLiteral("Hersteller GmbH"), QStringLiteral("SN-000000000000"),
         QStringLiteral("350000000000000"), QStringLiteral("9.999,00"), QStringLiteral("Bestand")},
        {6, 7}, {2, 3});
    // Any other change of the stock list ends what a deletion knew of it.
    bestandsstand_.reset();
    // Filling, clearing and refreshing the list all go through its model, so listening here spares
    // each method from dropping the state itself. A method added later that changes rows is
    // covered too.
    const QAbstractItemModel* modell = Suchergebnis2->model();
    const auto vergessen = [this] { bestandsstand_.reset(); };
    connect(modell, &QAbstractItemModel::rowsInserted, this, vergessen);
    connect(modell, &QAbstractItemModel::rowsRemoved, this, vergessen);
    connect(modell, &QAbstractItemModel::modelReset, this, vergessen);
    connect(modell, &QAbstractItemModel::layoutChanged, this, vergessen);
    connect(modell, &QAbstractItemModel::dataChanged, this, vergessen);

    // ---- Layout ----
    // Captions beside their boxes where they can stand there and the frames side by side, so that
    // the details take few rows and the two lists keep the height of the window.
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* oben = new QHBoxLayout;
    auto* links = new QVBoxLayout;

    auto* suche = common::reihe();
    suche->addWidget(Label5);
    suche->addWidget(LagerNr);
    // The captions of the search row are plain labels kept out of detail_, because the search
    // boxes are there with and without a record.
    suche->addWidget(new QLabel(LagerMaske::beschriftung(Kat), this));
    suche->addWidget(Kat);
    suche->addWidget(new QLabel(LagerMaske::beschriftung(ArtikelNr), this));
    suche->addWidget(ArtikelNr);
    suche->addWidget(Label3);
    suche->addWidget(Bezeichnung, 1);
    suche->addWidget(Einzel_Check);
    // "Suchtext" and "Bezeichnung" take turns in the same place: the box beside them stays.
    Label3->setText(QStringLiteral("Bezeichnung"));
    Label3->setMinimumWidth(Label3->sizeHint().width());
    Label3->setText(QStringLiteral("Suchtext"));
    links->addLayout(suche);

    auto* preise = common::reihe();
    auto* vkLabel = beschriftung(LagerMaske::beschriftung(VK));
    vkLabel->setFont(fett);
    preise->addWidget(vkLabel);
    preise->addWidget(VK);
    preise->addSpacing(8);
    // Label33 was not made by the caption helper, so it is entered in detail_ by hand.
    detail_.emplace_back(Label33);
    preise->addWidget(Label33);
    preise->addWidget(Brutto);
    preise->addSpacing(8);
    // Label32 and aktEK stay out of detail_ on purpose: detailZeigen shows the caption for a stock
    // position only, and the box appears only through Command9_Click.
    preise->addWidget(Label32);
    preise->addWidget(aktEK);
    preise->addSpacing(8);
    preise->addWidget(MWST2_Check);
    preise->addStretch();
    links->addLayout(preise);

    const auto rahmen = [this](const char* name) {
        auto* f = common::makeControl<QFrame>(this, QString::fromLatin1(name));
        f->setFrameShape(QFrame::StyledPanel);
        detail_.emplace_back(f);
        return f;
    };
    // The frames' rows stand close, so that the window fits a laptop screen.
    Frame1 = rahmen("Frame1");
    auto* lagerGitter = new QGridLayout(Frame1);
    common::engerRahmen(lagerGitter);
    int spalte = 0;
    for (QLineEdit* box : bestandsfelder()) {
        auto* l = beschriftung(LagerMaske::beschriftung(box));
        if (box == Lagerbestand.data())
            l->setFont(fett);
        lagerGitter->addWidget(l, 0, spalte);
        lagerGitter->addWidget(box, 1, spalte++);
        detail_.emplace_back(box);
        // The EAN code is the one box of this row that an article fills too, so it stays visible
        // for an article while the other boxes are hidden.
        if (box != EANNr.data())
            lagerNur_.emplace_back(box);
        common::platzHalten(box);
    }
    links->addWidget(Frame1);

    auto* unten = common::reihe();
    // The description lines, the notes of a few lines beside their caption below them.
    Frame2 = rahmen("Frame2");
    auto* beschreibung = new QGridLayout(Frame2);
    common::engerRahmen(beschreibung);
    beschreibung->addWidget(beschriftung(LagerMaske::beschriftung(B1)), 0, 0, 1, 2);
    int zeile = 1;
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()}) {
        beschreibung->addWidget(b, zeile++, 0, 1, 2);
        detail_.emplace_back(b);
    }
    beschreibung->addWidget(beschriftung(LagerMaske::beschriftung(Notizen)), zeile, 0, Qt::AlignTop);
    beschreibung->addWidget(Notizen, zeile, 1);
    // The four description lines take rows 1 to 4, which leaves zeile at 5 for the notes. The
    // empty row 6 takes the spare height, so the lines above are not pulled apart.
    beschreibung->setRowStretch(zeile + 1, 1);
    beschreibung->setColumnStretch(1, 1);
    detail_.emplace_back(Notizen);
    unten->addWidget(Frame2, 1);

    // The article's units two pairs a row, each supplier in one row under the captions of its
    // order number and price.
    Frame3 = rahmen("Frame3");
    auto* einheiten = new QGridLayout(Frame3);
    common::engerRahmen(einheiten);
    const auto beschriftet = [&](QLineEdit* box) {
        return common::Beschriftet{beschriftung(LagerMaske::beschriftung(box)), box};
    };
    // Five pairs at two a row fill rows 0 to 2. The supplier grid therefore goes into row 3 below
    // and spans four columns, a caption and a box for each of the two pairs. Another pair still
    // fits row 2; a seventh would need the supplier grid moved down.
    common::beschriftetInRaster(einheiten,
                                {beschriftet(Mengeneinheit), beschriftet(Verpackungseinheit),
                                 beschriftet(Gewicht), beschriftet(Größe), beschriftet(Hersteller)},
                                2);
    auto* lieferanten = new QGridLayout;
    lieferanten->setContentsMargins(0, 0, 0, 0);
    common::engeZeilen(lieferanten);
    lieferanten->addWidget(beschriftung(LagerMaske::beschriftung(BestNr1)), 0, 2);
    lieferanten->addWidget(beschriftung(LagerMaske::beschriftung(EK1)), 0, 3);
    const std::array<std::array<QLineEdit*, 3>, 3> reihen{
        {{Lieferant1, BestNr1, EK1}, {Lieferant2, BestNr2, EK2}, {Lieferant3, BestNr3, EK3}}};
    // Row 0 holds the captions, so supplier r stands in row r + 1 and its box s in column s + 1.
    // EK2, for example, is reihen[1][2] and lands in row 2, column 3, under the caption made for
    // EK1.
    for (int r = 0; r < 3; ++r) {
        lieferanten->addWidget(beschriftung(LagerMaske::beschriftung(reihen[size_t(r)][0])), r + 1, 0);
        for (int s = 0; s < 3; ++s)
            lieferanten->addWidget(reihen[size_t(r)][size_t(s)], r + 1, s + 1);
    }
    lieferanten->setColumnStretch(1, 1);
    einheiten->addLayout(lieferanten, 3, 0, 1, 4);
    for (QLineEdit* box : {Mengeneinheit.data(), Verpackungseinheit.data(), Gewicht.data(), Größe.data(),
                           Hersteller.data(), Lieferant1.data(), BestNr1.data(), Lieferant2.data(),
                           BestNr2.data(), Lieferant3.data(), BestNr3.data()})
        detail_.emplace_back(box);
    // The purchase prices are left out of detail_, or showing a record would show them as well.
    // They only keep their room until Command9_Click shows them.
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data()})
        common::platzHalten(ek);
    unten->addWidget(Frame3);
    links->addLayout(unten);
    detail_.emplace_back(VK);
    detail_.emplace_back(Brutto);
    detail_.emplace_back(Command9);
    common::platzHalten(aktEK);
    common::platzHalten(Label32);
    for (QWidget* w :
         {static_cast<QWidget*>(VK), static_cast<QWidget*>(Brutto), static_cast<QWidget*>(Label33),
          static_cast<QWidget*>(vkLabel), static_cast<QWidget*>(Command9)})
        common::platzHalten(w);

    // The details keep their room while hidden, so that showing an article or a position moves
    // neither list nor the row a person clicked.
    common::platzHaltenIn(links);
    oben->addLayout(links, 1);
    oben->addLayout(common::knopfleiste(Qt::Vertical, {Command5, Command8, Command9}, {Command7}));
    root->addLayout(oben);
    root->addWidget(Label30);
    // The two lists share the height the details leave.
    root->addWidget(Suchergebnis, 1);
    root->addWidget(Label31);
    root->addWidget(Suchergebnis2, 1);
    root->addWidget(StatusBar1);

    setTabOrder(LagerNr, Kat);
    setTabOrder(Kat, ArtikelNr);
    setTabOrder(ArtikelNr, Bezeichnung);

    // ---- Handlers ----
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    connect(Suchergebnis2, &QTreeWidget::itemClicked, this, [this] { Suchergebnis2_Click(); });
    // The header counts its sections from 0 and the handlers count columns from 1: a click on the
    // first column arrives as 1.
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int s) { Suchergebnis_ColumnClick(s + 1); });
    connect(Suchergebnis2->header(), &QHeaderView::sectionClicked, this,
            [this](int s) { Suchergebnis2_ColumnClick(s + 1); });
    // Moving through a list with the arrow keys emits no itemClicked, so the click handlers are
    // called for the keys separately. The record shown thus follows the row either way.
    common::beiPfeiltaste(Suchergebnis, [this] { Suchergebnis_Click(); });
    common::beiPfeiltaste(Suchergebnis2, [this] { Suchergebnis2_Click(); });
    fertigstellen(this, {LagerNr, Kat, ArtikelNr, Bezeichnung});
}

// Puts the window into its search state: details hidden, neither kind of record selected, no mode.
// Because the modes are cleared here, an opener that set them before loading the window would lose
// them.
void LGArtikelSuche::Form_Load() {
    for (QLineEdit* e : textfelder())
        if (e != aktEK)
            e->clear();
    Notizen->clear();
    detailZeigen(false, false);
    Label3->setText(QStringLiteral("Suchtext"));
    Auswahl = false;
    Auswahl2 = false;
    modiSetzen({});
    aktSuchergebnis->setEnabled(false);
    Artikeldruck->setEnabled(false);
    // A flag left true would make Command8_Click return at once for the whole life of the window.
    wartet_ = false;
    LagerNr->setFocus();
}

void LGArtikelSuche::Form_Unload(bool&) {
    // The mode ends with the window, including its tie to a row of the document editor.
    modiSetzen({});
}

// The one place that sets all modes together, so that taking up one task ends the others; an empty
// Modi ends them all. The button line comes after zeileDienen, since it reads RGÜbernahme, which
// goes with the row handed over there. The callback lets the serving of a row be ended from
// outside by clearing every mode. Command8 is checked because the method also runs while the
// window is being unloaded.
void LGArtikelSuche::modiSetzen(const Modi& m) {
    Wareneingang = m.wareneingang;
    bearbeiten = m.bearbeiten;
    zeileDienen(m.zeile, &forms::get<ABRGForm>(), this, [this] { modiSetzen({}); });
    if (Command8)
        Command8->setVisible(Wareneingang || bearbeiten || RGÜbernahme);
}

// An empty result means that no row is chosen; the callers test for that before they look anything
// up.
QString LGArtikelSuche::schluessel(const QTreeWidget* liste) const {
    return common::gewaehlterSchluessel(liste);
}

// ---- Detail area ----

void LGArtikelSuche::detailZeigen(bool an, bool lagerFelder) {
    // Shows or hides the details in two passes. With an true and lagerFelder false, as for an
    // article, Lagerbestand is first shown by this pass and then hidden by the next, while EANNr
    // stays. The passes cannot be swapped, because the stock boxes are in both lists.
    for (QWidget* w : detail_)
        if (w)
            w->setVisible(an);
    for (QWidget* w : lagerNur_)
        if (w)
            w->setVisible(an && lagerFelder);
    // Purchase prices are hidden again with each record, so prices opened for one article do not
    // stay in sight for the next.
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data(), aktEK.data()})
        ek->hide();
    Label32->setVisible(an && lagerFelder);
    // Only the captions for a shown record are set here. The way back to "Suchtext" and "Suchen"
    // is up to the caller, as in Command5_Click.
    if (an) {
        Label3->setText(QStringLiteral("Bezeichnung"));
        Command5->setText(QStringLiteral("Neue Suche"));
    }
}

namespace {
void leeren(std::initializer_list<QLineEdit*> felder) {
    for (QLineEdit* e : felder)
        e->clear();
}
} // namespace

// The preparation of a shown record: the search boxes and the stock row emptied, the layout of
// its kind.
void LGArtikelSuche::anzeigeVorbereiten(bool lagerFelder) {
    // Emptied before the record is looked up. If a row's record is no longer stored, LagerNr stays
    // empty, and LGArtikel_löschen_Click then stops instead of deleting the position shown before.
    leeren({LagerNr, Kat, ArtikelNr, Bezeichnung, Lagerbestand, MindestMenge, SollMenge, LagerOrt, Lagerplatz,
            EANNr, SerNr, IMEINr});
    detailZeigen(true, lagerFelder);
}

// The common start of a click in either list. It sets exactly one of Auswahl and Auswahl2,
// prepares the boxes and returns the key of the chosen row. The flags are set even when the key is
// empty, so users of a flag still have to check the key.
QString LGArtikelSuche::auswahlBeginnen(bool lagerposition) {
    Datenübernahme->setEnabled(true);
    Auswahl = !lagerposition;
    Auswahl2 = lagerposition;
    anzeigeVorbereiten(lagerposition);
    Artikeldruck->setEnabled(true);
    return schluessel(lagerposition ? Suchergebnis2 : Suchergebnis);
}

// A shown record locks the search boxes.
void LGArtikelSuche::suchfelderSperren() {
    for (QLineEdit* e : {LagerNr.data(), Kat.data(), ArtikelNr.data(), Bezeichnung.data()})
        e->setEnabled(false);
}

// Fills only what an article has. The other stock boxes are not written and keep the empty state
// that anzeigeVorbereiten gave them.
void LGArtikelSuche::artikelZeigen(const artikel::Artikel& a) {
    artikelfelderZeigen(a);
    Einzel_Check->setChecked(a.Einzelartikel);
    setStatus(QStringLiteral("Artikel angelegt am: ") + a.Erfassdatum);
    suchfelderSperren();
}

void LGArtikelSuche::lagerZeigen(const artikel::LagerArtikel& l) {
    lagerfelderZeigen(l);
    bool zahl = false;
    // The flag is stored as text. "1" ticks the box and any other number clears it; text that is
    // no number leaves the tick as it stands.
    const int mwst = l.MWST2_Check.toInt(&zahl);
    if (zahl)
        MWST2_Check->setChecked(mwst == 1);
    Einzel_Check->setChecked(l.Einzel_Check);
    setStatus(QStringLiteral("Status des Artikels: ") + l.Artikelstatus);
    suchfelderSperren();
}

// ---- Search ----

void LGArtikelSuche::Command5_Click() {
    // One button with two tasks: with no record shown it searches, otherwise it empties the window
    // for a new search. A code lookup within Suchen can itself show a position and set Auswahl2,
    // so the press after it already starts over.
    if (!Auswahl && !Auswahl2) {
        Suchen();
        aktSuchergebnis->setEnabled(true);
        return;
    }
    Datenübernahme->setEnabled(false);
    // Showing a record disabled these boxes (suchfelderSperren); without enabling them again no
    // further search could be typed.
    for (QLineEdit* e : {LagerNr.data(), Kat.data(), ArtikelNr.data(), Bezeichnung.data()}) {
        e->clear();
        e->setEnabled(true);
    }
    leeren({Lagerbestand, MindestMenge, SollMenge, LagerOrt, Lagerplatz, EANNr, SerNr, IMEINr});
    detailZeigen(false, false);
    // detailZeigen leaves both captions alone when it hides the details, so they are put back
    // here.
    Label3->setText(QStringLiteral("Suchtext"));
    Command5->setText(QStringLiteral("Suchen"));
    Auswahl = false;
    Auswahl2 = false;
    Suchergebnis->clear();
    Suchergebnis2->clear();
    LagerNr->setFocus();
    aktSuchergebnis->setEnabled(false);
    Artikeldruck->setEnabled(false);
}

void LGArtikelSuche::Suchen() {
    setStatus(QStringLiteral("suche Stammartikel..."));
    Suchergebnis->clear();
    Suchergebnis2->clear();
    // The boxes are read once at the start, so both searches work with the same input even if a
    // box changes on the way.
    const lager::Suchfelder s{LagerNr->text(), Kat->text(), ArtikelNr->text(), Bezeichnung->text()};
    const QString db = Belegwerk_Ctrl::DBPath;
    // Articles carry no stock number, so text in LagerNr skips the article search and leaves that
    // list empty. With LagerNr empty and only Kat filled, both lists are searched.
    if (s.lagerNr.isEmpty()) {
        if (const auto treffer = lager::stammartikelSuchen(lager::artikelbytes(db), s)) {
            artikel::trefferlisteFuellen(Suchergebnis, *treffer);
            setStatus(QStringLiteral("Suche beendet."));
        }
    }
    setStatus(QStringLiteral("suche Lagerartikel..."));
    // LagerNr serves two purposes: text recognised as a code goes to the code lookup, which fills
    // the lists and sets the status itself, and the ordinary stock search is not run.
    if (lager::istCode(s.lagerNr)) {
        toeneSchliessen();
        EANSuche(s.lagerNr);
        return;
    }
    if (const auto treffer = lager::lagerSuchen(lager::lagerbytes(db), s)) {
        QList<QTreeWidgetItem*> items;
        for (const auto& z : *treffer)
            items << lagerItem(Suchergebnis2, z);
        // Added in one step, so the list handles one insertion instead of one per row.
        Suchergebnis2->addTopLevelItems(items);
    }
    // Also when nothing was typed to search by: the search is over either way.
    setStatus(QStringLiteral("Suche beendet."));
}

void LGArtikelSuche::Suchergebnis_ColumnClick(int k) {
    // Each list has its own sort state (sortiert1_, sortiert2_), so sorting one does not turn the
    // order of the other.
    common::spalteSortieren(Suchergebnis, k, sortiert1_);
}

void LGArtikelSuche::Suchergebnis2_ColumnClick(int k) {
    common::spalteSortieren(Suchergebnis2, k, sortiert2_);
}

// ---- Showing a record ----

void LGArtikelSuche::Suchergebnis_Click() {
    // The row serves only for its key; the record itself is read from the table, since a row holds
    // just a few of its fields. When the article is gone, the prepared boxes simply stay empty.
    const QString key = auswahlBeginnen(false);
    if (!key.isEmpty())
        if (const auto a = lager::artikelFinden(lager::artikeltabelle(Belegwerk_Ctrl::DBPath), key))
            artikelZeigen(*a);
}

void LGArtikelSuche::Suchergebnis2_Click() {
    const QString key = auswahlBeginnen(true);
    if (!key.isEmpty())
        if (const auto l = lager::positionFinden(lager::lagertabelle(Belegwerk_Ctrl::DBPath), key))
            lagerZeigen(*l);
}

void LGArtikelSuche::Command9_Click() {
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data()})
        ek->show();
    // aktEK belongs to a stored position. For an article its caption Label32 is hidden as well.
    if (Auswahl2)
        aktEK->show();
}

// ---- Code lookup ----

void LGArtikelSuche::EANSuche(const QString& code) {
    const QString db = Belegwerk_Ctrl::DBPath;
    // The stock table is passed as a function, so it is read only if the lookup asks for it.
    // Wareneingang goes along because a receipt is looked up differently from a plain search.
    const lager::Codefund fund = lager::codeSuchen(
        lager::artikeltabelle(db), [&db] { return lager::lagertabelle(db); }, code, Wareneingang);
    for (const auto& a : fund.artikel) {
        anzeigeVorbereiten(true);
        // setCurrentItem below emits no itemClicked, so the article is shown directly instead of
        // through Suchergebnis_Click.
        artikelZeigen(a);
        Suchergebnis->addTopLevelItem(artikel::trefferItem(Suchergebnis, artikel::trefferzeile(a.toLine())));
        Suchergebnis->setCurrentItem(Suchergebnis->topLevelItem(0));
    }
    if (fund.keinLagerartikel) {
        fehlerTon();
        platform::MsgBox(QStringLiteral("Artikel mit diesem EAN-Code ist kein LagerArtikel!"));
        // LagerNr is a QPointer and reads null if the boxes went away while the notice was open.
        if (LagerNr) {
            LagerNr->clear();
            // Showing the article has locked the box. It is emptied and enabled so that the next
            // code can be entered at once.
            LagerNr->setEnabled(true);
            LagerNr->setFocus();
        }
        return;
    }
    // In a receipt a code that names an article leads straight on, as if the person had chosen the
    // row and pressed "übernehmen". Auswahl has to be set for that, since Command8_Click decides
    // by it, and the positions found are not listed.
    if (Wareneingang && !fund.artikel.empty()) {
        Auswahl = true;
        Suchergebnis->setCurrentItem(Suchergebnis->topLevelItem(0));
        Command8_Click();
        return;
    }
    setStatus(QStringLiteral("suche Lagerartikel..."));
    if (fund.nichtGefunden()) {
        fehlerTon();
        setStatus(QStringLiteral("Keinen Artikel bzw. Lagerartikel mit dieser EAN-Nr. gefunden!"));
        // The code is selected, so that the next one typed or scanned replaces it.
        if (LagerNr->isEnabled()) {
            LagerNr->setFocus();
            LagerNr->selectAll();
        }
        return;
    }
    Suchergebnis2->clear();
    for (const auto& t : fund.positionen) {
        anzeigeVorbereiten(true);
        if (t.einzelstueck) {
            // lagerZeigen sets the tick from the position. The state before it, which comes from
            // the article where one was found, is put back afterwards.
            const bool einzel = Einzel_Check->isChecked();
            lagerZeigen(t.satz);
            Einzel_Check->setChecked(einzel);
        }
        Auswahl = false;
        Auswahl2 = true;
        Suchergebnis2->addTopLevelItem(lagerItem(Suchergebnis2, zeileAus(t.satz)));
    }
    // Selects the position added last. Without positions the index is -1, topLevelItem returns
    // null and no row becomes current.
    Suchergebnis2->setCurrentItem(Suchergebnis2->topLevelItem(Suchergebnis2->topLevelItemCount() - 1));
    // A receipt gets this far only when the code matched no article but a stock position; the row
    // just selected then goes to positionEingang.
    if (Wareneingang)
        Command8_Click();
}

// ---- "übernehmen" ----

QStringList LGArtikelSuche::angeboteneEK() const {
    return {EK1->text(), EK2->text(), EK3->text()};
}

void LGArtikelSuche::Command8_Click() {
    // One receipt at a time: a second "übernehmen" while a dialog waits would take its result.
    if (wartet_)
        return;
    // A document row comes first and ends the command in each case, so neither a receipt nor an
    // edit can follow it. With no stock row chosen nothing happens. A chosen row while an article
    // is shown gives the notice, because the hand-over takes its data from the boxes and not from
    // the row.
    if (RGÜbernahme) {
        if (schluessel(Suchergebnis2).isEmpty())
            return;
        if (!Auswahl2) {
            platform::MsgBox(QStringLiteral("Bitte erst einen Lagerartikel auswählen!"));
            return;
        }
        lagerUebergeben();
        return;
    }
    if (Wareneingang) {
        if (Auswahl) {
            const QString key = schluessel(Suchergebnis);
            // True means the receipt was dealt with, which includes a cancelled dialog. False
            // means that no article line suited, and the command goes on to the checks below.
            if (key.isEmpty() || artikelEingang(key))
                return;
        }
        if (Auswahl2) {
            const QString key = schluessel(Suchergebnis2);
            if (key.isEmpty())
                return;
            // Column 1 of the stock list is the article number (see lagerItem). Taking the first
            // selected row relies on the key check above, which has ruled out an empty selection.
            const QList<QTreeWidgetItem*> gewaehlt = Suchergebnis2->selectedItems();
            if (positionEingang(key, gewaehlt.first()->text(1)))
                return;
        }
    }
    // Only a stored position can be edited; with an article shown nothing happens here.
    if (bearbeiten && Auswahl2) {
        const QString key = schluessel(Suchergebnis2);
        if (!key.isEmpty())
            positionBearbeiten(key);
    }
}

// A single item of the article: its dialog, then the editor filled. True: the command ends.
static bool einzelEingang(LGArtikelSuche& s, const artikel::Artikel& a, bool& wartet) {
    // wartet is the window's wartet_, passed by reference: while it is set, Command8_Click turns
    // away a second press.
    const auto daten = WareneingangSerNr::Abfragen(
        s.EANNr->text(), {s.EK1->text(), s.EK2->text(), s.EK3->text()}, wartet, {s.Command8});
    // Cancelling counts as handled: false would send Command8_Click on to its other cases.
    if (!daten)
        return true;
    // Read after the dialog, so that the quantities are those stored now and not those from before
    // the wait.
    const lager::Mengen mengen =
        lager::mengenDesArtikels(lager::lagertabelle(Belegwerk_Ctrl::DBPath), a.ArtNr);
    forms::get<LGArtikelbearbeiten>().WareneingangUebernehmen(lager::einzelstueck(a, *daten, mengen),
                                                              LGArtikelbearbeiten::Fuellung::Einzeleingang,
                                                              LGArtikelbearbeiten::Oeffner::Lagercenter);
    return true;
}

// The stored position a quantity goes into, found in the stock table as it is after the dialog;
// none for the first quantity of an article.
using Mengenziel = std::function<std::optional<artikel::LagerArtikel>(const lager::Lesetabelle& jetzt)>;

// A quantity: the dialog, then the position raised or a new one. The stock table is read after
// the wait, once: the stored quantity may have changed meanwhile.
static bool mengenEingang(LGArtikelSuche& s, const artikel::Artikel& a, const Mengenziel& ziel,
                          bool& wartet) {
    // The prices offered come from the boxes, so the article or position must still be shown when
    // this is called.
    const auto menge =
        WareneingangStück::Abfragen({s.EK1->text(), s.EK2->text(), s.EK3->text()}, wartet, {s.Command8});
    if (!menge)
        return true;
    const auto& [stueck, ek] = *menge;
    // ziel may refer to locals of the method that made it, because it is called before that method
    // returns. Its result decides what follows: a position is raised by the quantity, an empty one
    // starts a new position from the article.
    const auto position = ziel(lager::lagertabelle(Belegwerk_Ctrl::DBPath));
    // The editor saves the raised quantity against the position as read here.
    forms::get<LGArtikelbearbeiten>().WareneingangUebernehmen(
        position ? lager::mengeInPosition(*position, stueck, ek) : lager::ersteMenge(a, stueck, ek),
        LGArtikelbearbeiten::Fuellung::Mengeneingang, LGArtikelbearbeiten::Oeffner::Lagercenter, position);
    return true;
}

bool LGArtikelSuche::artikelEingang(const QString& artNr) {
    const lager::Lesetabelle artikel = lager::artikeltabelle(Belegwerk_Ctrl::DBPath);
    // Goes through the lines with this article number until one is a single-item or a quantity
    // article. A line that is neither is passed over for a later one of the same number, and false
    // is returned when none is left. Lines are compared by their number field first, so only
    // matching ones are parsed in full.
    for (const QStringView z : artikel.zeilen) {
        if (z.isEmpty() || common::feldAnsicht(z, 1) != artNr)
            continue;
        const artikel::Artikel a = artikel::Artikel::fromLine(z.toString());
        if (a.Einzelartikel)
            return einzelEingang(*this, a, wartet_);
        if (!a.Mehrfachartikel)
            continue;
        // The article's first position, as the last line of its number reads.
        return mengenEingang(
            *this, a,
            [&a](const lager::Lesetabelle& jetzt) {
                // If the article has no position yet, both values are empty and mengenEingang
                // creates the first one.
                const auto erste = lager::erstePositionDesArtikels(jetzt, a.ArtNr);
                const auto letzte = erste ? lager::positionFinden(jetzt, erste->LagerNr) : std::nullopt;
                return letzte ? letzte : erste;
            },
            wartet_);
    }
    return false;
}

bool LGArtikelSuche::positionEingang(const QString& lagerNr, const QString& artNr) {
    // Like artikelEingang, but with a position chosen. For a single-item article that position
    // does not matter, as each receipt is a new item; for a quantity article it is the one to be
    // raised.
    const lager::Lesetabelle artikel = lager::artikeltabelle(Belegwerk_Ctrl::DBPath);
    for (const QStringView z : artikel.zeilen) {
        if (z.isEmpty() || common::feldAnsicht(z, 1) != artNr)
            continue;
        const artikel::Artikel a = artikel::Artikel::fromLine(z.toString());
        if (a.Einzelartikel) {
            bearbeiten = false;
            return einzelEingang(*this, a, wartet_);
        }
        if (!a.Mehrfachartikel)
            continue;
        // The selected position must be stored for its dialog; the quantity goes into it as it is
        // after the dialog (as it was, when it went meanwhile).
        const auto vorher = lager::positionFinden(lager::lagertabelle(Belegwerk_Ctrl::DBPath), lagerNr);
        // When the selected position is no longer stored, no dialog is opened and the method ends
        // with false unless a later line of the article is a single item.
        if (!vorher)
            continue;
        return mengenEingang(
            *this, a,
            [&](const lager::Lesetabelle& jetzt) {
                const auto p = lager::positionFinden(jetzt, lagerNr);
                return p ? p : vorher;
            },
            wartet_);
    }
    return false;
}

bool LGArtikelSuche::positionBearbeiten(const QString& lagerNr) {
    // Only the position of exactly this number: never another one that mentions it.
    const auto l = lager::positionFinden(lager::lagertabelle(Belegwerk_Ctrl::DBPath), lagerNr);
    // The editor is filled from the table and not from the boxes, so it starts from what is stored
    // now.
    if (!l)
        return false;
    // The editor may decline when it holds unsaved changes the person wants to keep. True
    // therefore says that the position was found, not that it was taken over.
    forms::get<LGArtikelbearbeiten>().LagerartikelUebernehmen(*l, LGArtikelbearbeiten::Fuellung::Bearbeiten,
                                                              LGArtikelbearbeiten::Oeffner::Lagercenter);
    return true;
}

void LGArtikelSuche::lagerUebergeben() {
    // The record is built from the boxes, which is why Command8_Click insists on a shown stock
    // position first.
    const artikel::LagerArtikel l = lagerfelder();
    // If the document editor does not take the position, the window stays open and another one can
    // be chosen.
    if (!forms::get<ABRGForm>().LagerpositionUebernehmen(l, Zeile))
        return;
    Unload(); // the hand-over ends with the window
}

// ---- Leaving, new articles ----

void LGArtikelSuche::Command7_Click() {
    // The stock item editor this window filled closes with it, asking first where it holds
    // changes (kept, both stay as they are); an item the minimum-stock window filled stays.
    if (!LGArtikelbearbeiten::schliessenFuer(LGArtikelbearbeiten::Oeffner::Lagercenter))
        return;
    // Reached only when the editor has closed or was not filled from here, so a person who keeps
    // unsaved changes also keeps this window and its mode.
    modiSetzen({});
    Unload();
}

namespace {
bool centerVerlassen() {
    return platform::MsgBox(
               QStringLiteral("Wollten Sie nun das Lager-Center verlassen, um einen neuen Artikel "
                              "anzulegen?"),
               MsgButtons::YesNo, QStringLiteral("Lagercenter verlassen?")) == MsgResult::Yes;
}
} // namespace

void LGArtikelSuche::LeereMaske_Click() {
    if (!centerVerlassen())
        return;
    // When this is refused, the stock centre stays open as it is. The tick and WEingang are set
    // only after it succeeded, so that they apply to the new article and not to one already in the
    // editor.
    if (!Artikelanlegen::NeuenArtikelAnlegen())
        return;
    auto& editor = forms::get<Artikelanlegen>();
    editor.CheckLagerartikel->setChecked(true);
    editor.WEingang = true;
    Unload();
}

void LGArtikelSuche::Datenübernahme_Click() {
    if (!centerVerlassen())
        return;
    // The template is collected from the boxes before the article editor is opened. ArtNr gets
    // only the category, so a record of category NET gives "NET" and the new article still needs
    // its number. EAN code, order numbers, prices and notes are not carried over.
    artikel::Artikel a;
    a.ArtNr = Kat->text();
    a.Bezeichnung = Bezeichnung->text();
    a.B1 = B1->text();
    a.B2 = B2->text();
    a.B3 = B3->text();
    a.B4 = B4->text();
    a.Mengeneinheit = Mengeneinheit->text();
    a.Gewicht = Gewicht->text();
    a.Verpackungseinheit = Verpackungseinheit->text();
    a.Größe = Größe->text();
    a.Hersteller = Hersteller->text();
    a.Lieferant1 = Lieferant1->text();
    a.Lieferant2 = Lieferant2->text();
    a.Lieferant3 = Lieferant3->text();
    // These three are fixed and not copied: the new article starts as a stocked quantity article
    // even when the record shown is a single item.
    a.CheckLagerartikel = QStringLiteral("1");
    a.Einzelartikel = false;
    a.Mehrfachartikel = true;
    a.MWST2_Check = MWST2_Check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (!Artikelanlegen::NeuenArtikelAnlegen())
        return;
    auto& editor = forms::get<Artikelanlegen>();
    editor.ArtikelAlsVorlage(a);
    editor.WEingang = true;
    Unload();
}

// ---- Deletion and printing ----

void LGArtikelSuche::LGArtikel_löschen_Click() {
    // The menu entry deletes stock positions only; with an article shown it explains where
    // articles are deleted.
    if (Auswahl) {
        platform::MsgBox(
            QStringLiteral("Bitte wählen Sie eine Lagerposition aus. Sollten Sie einen Stammartikel\n"
                           "löschen wollen, dann löschen Sie diesen im Artikel-Center!"));
        return;
    }
    if (!Auswahl2)
        return;
    // The number comes from the box, which is locked while a position is shown and so cannot have
    // been typed over. It is empty when the selected row had no stored record.
    const QString nr = LagerNr->text();
    if (nr.isEmpty())
        return;
    if (common::loeschenBestaetigt(QStringLiteral("LagerArtikel"), nr))
        LagerpositionLoeschen(nr);
}

void LGArtikelSuche::LagerpositionLoeschen(const QString& nr) {
    // bestandsstand_ tells the deletion whether the list still shows the table as the last
    // deletion left it. Only then can the result name the rows to drop (entfallen); otherwise it
    // brings all remaining positions in liste.
    const lager::Loeschergebnis e = lager::positionLoeschen(Belegwerk_Ctrl::DBPath, nr, bestandsstand_);
    if (!e.fehler.isEmpty()) {
        common::nichtsGeloeschtZeigen(e.fehler);
        return;
    }
    // Every remaining position. A list that shows the table as the last deletion left it loses
    // only the rows of this number, and stands as if filled anew: nothing selected, at the top.
    Suchergebnis2->setUpdatesEnabled(false);
    if (e.entfallen) {
        // The rows are removed from the back, so the indexes still to come stay right. With rows 2
        // and 5, taking 5 first leaves 2 in place; the other way round the second row would have
        // moved to 4. takeTopLevelItem gives up ownership, hence the delete.
        for (auto it = e.entfallen->rbegin(); it != e.entfallen->rend(); ++it)
            delete Suchergebnis2->takeTopLevelItem(int(*it));
        Suchergebnis2->clearSelection();
        Suchergebnis2->selectionModel()->clearCurrentIndex();
        Suchergebnis2->scrollToTop();
    } else {
        Suchergebnis2->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(e.liste.size()));
        for (const auto& z : e.liste)
            items << lagerItem(Suchergebnis2, z);
        Suchergebnis2->addTopLevelItems(items);
    }
    Suchergebnis2->setUpdatesEnabled(true);
    // Set only after the rows have changed: each change above fires the model signals that reset
    // bestandsstand_, and a value stored earlier would be lost.
    bestandsstand_ = e.stand;
    setStatus(QStringLiteral("Lagerartikel ") + nr + QStringLiteral("ordnungsgemäß gelöscht!"));
}

void LGArtikelSuche::aktSuchergebnis_Click() {
    std::vector<lager::Lagerzeile> zeilen;
    // Prints the rows as listed, without reading the table again. The eight cells go into
    // Lagerzeile in the column order of lagerItem.
    for (const QStringList& t : common::listenTexte(Suchergebnis2))
        zeilen.push_back({t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]});
    druckErgebnisZeigen(
        common::Listendruck(lager::fundliste(zeilen, common::Listendatum(), common::Listenzeit())));
}

void LGArtikelSuche::kplLagerbestand_Click() {
    // A null result means that there are no options to print with, and nothing is printed.
    auto* offen = forms::optionenFragen<BestandsdruckDialog>(this, [](BestandsdruckDialog&) {});
    if (!offen)
        return;
    auto& dialog = *offen;
    // The choices are copied out before the dialog is unloaded, because its boxes must not be read
    // after that.
    lager::Bestandsoptionen o;
    o.nachArtikelnummer = dialog.Combo1->currentIndex() == 1;
    o.kurz = dialog.Combo2->currentIndex() == 0;
    o.mitEK = dialog.Option1->isChecked();
    o.ortUndPlatz = dialog.Check1->isChecked();
    forms::unload<BestandsdruckDialog>();
    // The stock centre itself may have been closed while the dialog was open; there is then no
    // window left to report the result in.
    if (!isFormLoaded())
        return;
    const lager::Lesetabelle t = lager::lagertabelle(Belegwerk_Ctrl::DBPath);
    // An unreadable table is reported and ends the command, so that it is not printed as an empty
    // stock.
    if (!t.lesbar) {
        platform::MsgBox(t.fehler);
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    druckErgebnisZeigen(
        common::Listendruck(lager::bestandsliste(t, o, common::Listendatum(), common::Listenzeit())));
}

void LGArtikelSuche::Artikeldruck_Click() {
    // The sheet is made from the boxes and the status line, so it shows the record as it stands on
    // screen, including the creation date or item status written there.
    lager::Lagerblatt b;
    b.satz = lagerfelder();
    b.kat = Kat->text();
    b.artikelNr = ArtikelNr->text();
    b.status = statusText();
    setStatus(lager::LagerdatenDrucken(ArtikelRTF->richText(), b));
}

// ---- What is stored ----

void LGArtikelSuche::WieGespeichertZeigen() {
    // Brings both lists and the shown record in line with the tables after a save or before the
    // window is shown again. Rows whose record is gone are removed and no new ones are added, so
    // the result of the last search keeps its scope.
    if (!isFormLoaded())
        return;
    const QString db = Belegwerk_Ctrl::DBPath;
    // Read from the bottom, so that a row leaving the list moves none still to be read.
    const auto neuLesen = [](QTreeWidget* liste,
                             const std::function<QTreeWidgetItem*(const QString&)>& zeile) {
        for (int i = liste->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem* alt = liste->topLevelItem(i);
            // The first word of column 0 is the key of a row in both lists. The callback returns a
            // fresh row for it, or null when the record is no longer stored.
            if (QTreeWidgetItem* neu = zeile(GetWord(alt->text(0), 1)))
                zeileErsetzen(alt, neu);
            else
                delete liste->takeTopLevelItem(i);
        }
    };
    // A table that cannot be read leaves its list and record as they are.
    if (const lager::Lesetabelle t = lager::artikeltabelle(db); t.lesbar) {
        neuLesen(Suchergebnis, [&](const QString& key) -> QTreeWidgetItem* {
            const auto a = lager::artikelFinden(t, key);
            return a ? artikel::trefferItem(Suchergebnis, artikel::trefferzeile(a->toLine())) : nullptr;
        });
        // The shown article is found again by the key in the boxes, category and number joined. If
        // it is gone, the boxes keep their last content.
        if (Auswahl)
            if (const auto a = lager::artikelFinden(t, Kat->text() + ArtikelNr->text()))
                artikelZeigen(*a);
    }
    if (const lager::Lesetabelle t = lager::lagertabelle(db); t.lesbar) {
        neuLesen(Suchergebnis2, [&](const QString& key) -> QTreeWidgetItem* {
            const auto l = lager::positionFinden(t, key);
            return l ? lagerItem(Suchergebnis2, zeileAus(*l)) : nullptr;
        });
        if (Auswahl2)
            if (const auto l = lager::positionFinden(t, LagerNr->text()))
                lagerZeigen(*l);
    }
}

void LGArtikelSuche::Gespeichert() {
    // Saving an item while the stock centre is closed needs no refresh, and the check keeps it
    // from being loaded just for that.
    if (forms::isLoaded<LGArtikelSuche>())
        forms::get<LGArtikelSuche>().WieGespeichertZeigen();
}

// ---- Openers ----

void LGArtikelSuche::bearbeitungsLayout() {
    // Editing and the hand-over to a document row work with stored positions only, so the article
    // list is of no use there.
    Suchergebnis->hide();
    Label30->hide();
}

// Loaded first, so that the opener sets its modes (and with them "übernehmen") before the window
// is shown.
LGArtikelSuche& LGArtikelSuche::geladen(bool nurLagerliste) {
    auto& s = forms::get<LGArtikelSuche>();
    // Still open from an earlier opening: shown as stored now.
    if (s.isFormLoaded())
        s.WieGespeichertZeigen();
    s.ensureLoaded();
    if (nurLagerliste)
        s.bearbeitungsLayout();
    return s;
}

void LGArtikelSuche::nachVorn() {
    raise();
    activateWindow();
}

void LGArtikelSuche::WareneingangOeffnen() {
    auto& s = geladen(false);
    s.setWindowTitle(QStringLiteral("Wareneingang - Artikelsuche"));
    // A hand-over of an earlier opening from the document editor ends here.
    s.modiSetzen({.wareneingang = true, .bearbeiten = false, .zeile = std::nullopt});
    s.Show();
    s.nachVorn();
}

void LGArtikelSuche::BearbeitenOeffnen() {
    auto& s = geladen(true);
    s.modiSetzen({.wareneingang = false, .bearbeiten = true, .zeile = std::nullopt});
    s.Show();
    s.nachVorn();
}

void LGArtikelSuche::FuerZeileOeffnen(int zeile) {
    auto& s = geladen(true);
    // Neither a receipt nor an edit of an earlier opening goes on here.
    s.modiSetzen({.wareneingang = false, .bearbeiten = false, .zeile = zeile});
    s.Show();
    s.nachVorn();
}

void LGArtikelSuche::EANFuerZeileOeffnen(const QString& code, int zeile) {
    auto& s = geladen(true);
    s.modiSetzen({.wareneingang = false, .bearbeiten = false, .zeile = zeile});
    s.Show();
    // The code is put in and searched for at once. Suchen is called directly because
    // Command5_Click would empty the window instead of searching if a record from an earlier
    // opening were still shown.
    s.LagerNr->setText(code);
    s.nachVorn();
    s.Suchen();
}

void LGArtikelSuche::ArtikelWareneingang(const QString& kat, const QString& artikelNr, bool direkt,
                                         bool mitTitel) {
    auto& s = geladen(false);
    // A receipt: neither an edit nor a document row of an earlier opening goes on here.
    s.modiSetzen({.wareneingang = true, .bearbeiten = false, .zeile = std::nullopt});
    s.Show();
    if (mitTitel)
        s.setWindowTitle(QStringLiteral("Wareneingang - Artikelsuche"));
    s.nachVorn();
    if (!direkt)
        return;
    // The rest does by program what a person would do by hand: search for the article, choose the
    // first hit, show it and press "übernehmen".
    s.Kat->setText(kat);
    s.ArtikelNr->setText(artikelNr);
    s.Suchen();
    if (s.Suchergebnis->topLevelItemCount() > 0)
        s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    // Called explicitly, since setting the current row emits no itemClicked. Without a hit no key
    // is chosen, so no record is shown and Command8_Click returns without a receipt.
    s.Suchergebnis_Click();
    s.Command8_Click();
}

void LGArtikelSuche::ZurueckZeigen(const lager::Lagermodus& modus) {
    auto& s = forms::get<LGArtikelSuche>();
    // A closed window is reopened for the task the editor was filled for, as told by modus. One
    // that is still open keeps its own mode, because it may be serving another task by now. With
    // neither mode set the window is simply shown.
    if (!s.isFormLoaded()) {
        if (modus.bearbeiten) {
            BearbeitenOeffnen();
            return;
        }
        if (modus.wareneingang) {
            WareneingangOeffnen();
            return;
        }
    }
    // Still open: in the task it serves now, showing what is stored now.
    s.WieGespeichertZeigen();
    s.Show();
    s.nachVorn();
}
