/*
 * Runs a window with two states, told apart by `Auswahl`: searching, with three input boxes over a
 * result list, and showing, with the selected row's article read afresh from the table into the
 * same boxes and the detail view. Selecting a row leads into the second state, and the search
 * button leads back. Editing, copying, deleting and handing over work on the shown article and
 * mostly close the window once the other form has accepted. The document row being served lives in
 * `RGÜbernahme` and `Zeile`, which outlast closing and decide whether the take-over button is
 * visible.
 */
#include "artikel/ui/artikelsuchen.h"

#include "artikel/artikeldatenblatt.h"
#include "artikel/artikelliste.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/bestandsdruckdialog.h"
#include "artikel/ui/trefferliste.h"
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

Artikelsuchen::Artikelsuchen() {
    setObjectName(QStringLiteral("Artikelsuchen"));
}

// The order matters: `buildArtikelfelder` creates the boxes and fills `detail_`, which the loops
// below walk. Its first argument is false, so the key boxes, `Bezeichnung` and their captions are
// left unplaced, and the `suche` row takes them in.
void Artikelsuchen::buildControls() {
    setWindowTitle(QStringLiteral("Artikel suchen / bearbeiten"));
    QGridLayout* felder = buildArtikelfelder(false, Lieferantenwahl::Ohne, Anordnung::Breit);
    detail_.emplace_back(Label6);
    detail_.emplace_back(Label7);
    detail_.emplace_back(Einzelartikel);
    detail_.emplace_back(Mehrfachartikel);
    Label8->hide();
    // The article view only shows, its boxes as the stock windows' (common::anzeigefeld); the
    // search boxes take input in the search state.
    for (QWidget* w : detail_)
        common::lesbarGesperrt(w);
    for (QLineEdit* e : textfelder())
        if (e != Kat && e != ArtikelNr && e != Bezeichnung)
            common::anzeigefeld(e);
    Notizen->setReadOnly(true);
    for (QLineEdit* e : {Kat.data(), ArtikelNr.data(), Bezeichnung.data()})
        common::lesbarGesperrt(e);
    // These four stay enabled, so `setArtikel` can still set them from code, but neither mouse nor
    // keyboard reaches them and the user cannot alter what is shown.
    for (QWidget* w : {static_cast<QWidget*>(CheckLagerartikel), static_cast<QWidget*>(MWST2_Check),
                       static_cast<QWidget*>(Einzelartikel), static_cast<QWidget*>(Mehrfachartikel)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents), w->setFocusPolicy(Qt::NoFocus);

    knoepfeBauen(this, QStringLiteral("Artikel übernehmen"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("bearbeiten"));
    // Qt's default tab order follows creation, which would put `Command6` behind the buttons
    // already built; this moves it directly after `Command5`.
    setTabOrder(Command5, Command6);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // Joined only now, after the `lesbarGesperrt` loop, so it appears and vanishes with the
    // article view but is not styled as a display field.
    detail_.emplace_back(Command9);
    // The caption switches between "Suchen" and "Neue Suche"; reserving room for the longer one
    // keeps the button row from shifting.
    Command5->setMinimumWidth(common::noetigeBreite(Kat, QStringLiteral("Neue Suche")) + 16);
    // The list asks for sixteen rows: the window opens with them where the screen has room.
    Suchergebnis = artikel::trefferlisteBauen(this, {.wunsch = 16, .kleinste = 10});
    statusleisteBauen(this);

    menueBauen(this, QStringLiteral("Daten des aktuellen Artikels"));
    QAction* vorDrucken = Drucken->menuAction();
    Anlegen = common::untermenue(menuBar, QStringLiteral("Anlegen"), QStringLiteral("Neuen Artikel anlegen"),
                                 vorDrucken);
    LeereMaske = common::menueeintrag(Anlegen, QStringLiteral("LeereMaske"),
                                      QStringLiteral("Leere Artikelmaske"), [this] { LeereMaske_Click(); });
    Datenübernahme = common::menueeintrag(Anlegen, QStringLiteral("Datenübernahme"),
                                          QStringLiteral("Artikeldaten dieses Artikels übernehmen"),
                                          [this] { Datenübernahme_Click(); });
    löschen = common::menueeintrag(
        menuBar, QStringLiteral("löschen"), QStringLiteral("Artikel löschen"), [this] { löschen_Click(); },
        vorDrucken);
    kplArtikelstamm = common::menueeintrag(
        Drucken, QStringLiteral("kplArtikelstamm"), QStringLiteral("kompletter Artikelstamm"),
        [this] { kplArtikelstamm_Click(); }, Artikeldruck);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* suche = new QHBoxLayout;
    suche->addWidget(Label1);
    suche->addWidget(Kat);
    suche->addWidget(Label2);
    suche->addWidget(ArtikelNr);
    suche->addWidget(Label3);
    suche->addWidget(Bezeichnung, 1);
    root->addLayout(suche);
    root->addLayout(
        common::knopfleiste(Qt::Horizontal, {Command5, Command6, Command8, Command7}, {Command9}));
    root->addWidget(Suchergebnis, 1);
    root->addLayout(felder);
    root->addWidget(StatusBar1);
    // The article's details keep their room while hidden, so that showing an article moves neither
    // the list nor the row a person clicked.
    common::platzHaltenIn(felder);
    common::breiteFuer(Bezeichnung, common::laengste::Bezeichnung);

    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    // Qt counts header sections from 0 and the handler counts columns from 1, so a click on the
    // first header arrives as k = 1.
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    // `itemClicked` reports mouse clicks only; moving through the list by arrow key needs this to
    // refresh the article view too.
    common::beiPfeiltaste(Suchergebnis, [this] { Suchergebnis_Click(); });
    fertigstellen(this, {Kat, ArtikelNr, Bezeichnung});
}

void Artikelsuchen::Form_Load() {
    texteLeeren();
    detailZeigen(false);
    Label3->setText(QStringLiteral("Suchtext"));
    Auswahl = false;
    Datenübernahme->setEnabled(false);
    Artikeldruck->setEnabled(false);
    aktSuchergebnis->setEnabled(false);
    // A row forgotten while the window was closed has no hand-over either.
    Command8->setVisible(RGÜbernahme);
}

// Passing no value ends the service for a row. The callback does just that when the document
// editor drops the row, possibly while this window is closed, hence the null check on `Command8`.
// Its visibility is set after `zeileDienen`, from the state that call leaves behind.
void Artikelsuchen::zeileSetzen(std::optional<int> zeile) {
    zeileDienen(zeile, &forms::get<ABRGForm>(), this, [this] { zeileSetzen(std::nullopt); });
    if (Command8)
        Command8->setVisible(RGÜbernahme);
}

void Artikelsuchen::detailZeigen(bool an) {
    for (QWidget* w : detail_)
        if (w)
            w->setVisible(an);
    // Runs for showing as well as hiding, and after the loop, so purchase prices are hidden again
    // with each article shown until `Command9_Click` reveals them.
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data()})
        ek->hide();
}

QString Artikelsuchen::gewaehlterSchluessel() const {
    return common::gewaehlterSchluessel(Suchergebnis);
}

// ---- Search ----

void Artikelsuchen::Command5_Click() {
    // With an article shown, the click only returns to the empty search state; a second click then
    // runs a search.
    if (Auswahl) {
        for (QLineEdit* e : {Kat.data(), ArtikelNr.data(), Bezeichnung.data()}) {
            e->clear();
            e->setEnabled(true);
        }
        detailZeigen(false);
        Label3->setText(QStringLiteral("Suchtext"));
        Command5->setText(QStringLiteral("Suchen"));
        Suchergebnis->clear();
        Kat->setFocus();
        Datenübernahme->setEnabled(false);
        Artikeldruck->setEnabled(false);
        aktSuchergebnis->setEnabled(false);
        Auswahl = false;
        return;
    }
    aktSuchergebnis->setEnabled(true);
    Artikeldruck->setEnabled(false);
    SucheArtikel();
}

void Artikelsuchen::SucheArtikel() {
    setStatus(QStringLiteral("suchen..."));
    Suchergebnis->clear();
    const auto treffer = artikel::artikelSuchen(artikel::artikeltabelle(Belegwerk_Ctrl::DBPath), Kat->text(),
                                                ArtikelNr->text(), Bezeichnung->text());
    // No result means the search failed, which differs from zero hits; the list, already cleared,
    // stays empty.
    if (!treffer)
        return;
    artikel::trefferlisteFuellen(Suchergebnis, *treffer);
    setStatus(QStringLiteral("Suche beendet."));
}

void Artikelsuchen::Suchergebnis_ColumnClick(int k) {
    common::spalteSortieren(Suchergebnis, k, sortiert_);
}

void Artikelsuchen::Suchergebnis_Click() {
    Auswahl = true;
    Kat->clear();
    ArtikelNr->clear();
    Bezeichnung->clear();
    detailZeigen(true);
    Label3->setText(QStringLiteral("Bezeichnung"));
    Command5->setText(QStringLiteral("Neue Suche"));
    // Dropped before the lookup, so that a row whose record cannot be found leaves no earlier
    // article for `Command6_Click` to edit.
    gezeigt_.reset();
    const QString key = gewaehlterSchluessel();
    if (key.isEmpty())
        return;
    // `setArtikel` refills the boxes cleared above, e.g. key "ABC00012" becomes "ABC" in `Kat` and
    // "00012" in `ArtikelNr`. They are locked only when a record was found.
    if (const auto a = artikel::artikelFinden(artikel::artikeltabelle(Belegwerk_Ctrl::DBPath), key)) {
        gezeigt_ = a;
        setArtikel(*a);
        erfassZeile_ = QStringLiteral("Artikel angelegt am: ") + a->Erfassdatum;
        setStatus(erfassZeile_);
        Kat->setEnabled(false);
        ArtikelNr->setEnabled(false);
        Bezeichnung->setEnabled(false);
    }
    // `Kat` is still empty here if the lookup found nothing, and then there is no article to copy
    // from.
    Datenübernahme->setEnabled(!Kat->text().isEmpty());
    Artikeldruck->setEnabled(true);
}

void Artikelsuchen::Command9_Click() {
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data()})
        ek->show();
}

// ---- Editing and hand-over ----

void Artikelsuchen::Command6_Click() {
    if (!Auswahl || gewaehlterSchluessel().isEmpty())
        return;
    // The record as read when it was shown: the editor's save compares the table with it.
    if (!gezeigt_ || gezeigt_->ArtNr != Kat->text() + ArtikelNr->text())
        return;
    // A refusal by the editor leaves this window open with the article still shown.
    if (!forms::get<Artikelanlegen>().ArtikelBearbeiten(*gezeigt_))
        return;
    Unload();
}

void Artikelsuchen::Datenübernahme_Click() {
    if (!Auswahl)
        return;
    auto& editor = forms::get<Artikelanlegen>();
    // The template comes from the boxes, whereas `Command6_Click` passes the stored record. The
    // row is handed on only after the editor has accepted, and `Zeile` counts only while
    // `RGÜbernahme` is set.
    if (!editor.ArtikelAlsVorlage(artikel()))
        return;
    editor.BelegzeileUebernehmen(RGÜbernahme ? std::optional<int>(Zeile) : std::nullopt);
    Unload();
}

void Artikelsuchen::Command7_Click() {
    Unload();
}

void Artikelsuchen::Command8_Click() {
    if (gewaehlterSchluessel().isEmpty() || !RGÜbernahme)
        return;
    if (!Auswahl) {
        platform::MsgBox(QStringLiteral("Bitte erst einen Artikel auswählen!"));
        return;
    }
    artikel::Artikel a = artikel();
    // `artikel()` puts the category in capitals; this restores the key as the boxes show it, so
    // "Ab100012" does not become "AB100012".
    a.ArtNr = Kat->text() + ArtikelNr->text();
    if (forms::get<ABRGForm>().ArtikelInZeileUebernehmen(a, Zeile) != ABRGForm::Artikeluebergabe::Uebernommen)
        return;
    Unload();
    // A row is served once: after a successful hand-over it is forgotten, while a refusal above
    // keeps both window and row.
    zeileSetzen(std::nullopt);
}

void Artikelsuchen::LeereMaske_Click() {
    auto& editor = forms::get<Artikelanlegen>();
    if (!editor.AufgabeBeginnen())
        return;
    editor.Show();
    editor.BelegzeileUebernehmen(RGÜbernahme ? std::optional<int>(Zeile) : std::nullopt);
    editor.bearbeitet = false;
    Unload();
}

void Artikelsuchen::löschen_Click() {
    if (!Auswahl)
        return;
    const QString key = Kat->text() + ArtikelNr->text();
    const auto e = common::nachFrageLoeschen(QStringLiteral("Artikel"), key, [&key] {
        return artikel::artikelLoeschen(Belegwerk_Ctrl::DBPath, key);
    });
    if (!e)
        return;
    // The list is refilled from the returned rows even if nothing was written; only the success
    // message depends on `geschrieben`.
    artikel::trefferlisteFuellen(Suchergebnis, e->liste);
    if (e->geschrieben)
        setStatus(QStringLiteral("Artikel ") + key + QStringLiteral("ordnungsgemäß gelöscht!"));
}

void Artikelsuchen::Artikeldruck_Click() {
    artikel::Artikelblatt b;
    b.artikel = artikel();
    b.artikel.ArtNr = Kat->text() + ArtikelNr->text();
    b.lagerartikel = CheckLagerartikel->isChecked();
    b.einzelartikel = Einzelartikel->isChecked();
    b.erfassdatum = erfassZeile_;
    setStatus(artikel::ArtikeldatenDrucken(ArtikelRTF->richText(), b));
}

// Prints the rows the list holds now, without searching the table again.
void Artikelsuchen::aktSuchergebnis_Click() {
    druckErgebnisZeigen(common::Listendruck(artikel::suchergebnisListe(
        artikel::trefferzeilen(Suchergebnis), common::Listendatum(), common::Listenzeit())));
}

void Artikelsuchen::kplArtikelstamm_Click() {
    // Borrows the stock print dialog: controls that do not apply are hidden and the first two
    // `Combo1` entries renamed, so index 0 means sorted.
    auto* offen = forms::optionenFragen<BestandsdruckDialog>(this, [](BestandsdruckDialog& d) {
        d.Check1->hide();
        d.Label5->hide();
        d.Label6->hide();
        d.Combo1->setItemText(0, QStringLiteral("sortierter Ausdruck"));
        d.Combo1->setItemText(1, QStringLiteral("unsortierter Ausdruck"));
    });
    if (!offen)
        return;
    auto& dialog = *offen;
    artikel::Stammdruckoptionen o;
    o.sortiert = dialog.Combo1->currentIndex() == 0;
    o.komplett = dialog.Combo2->currentIndex() != 0;
    o.mitEK = dialog.Option1->isChecked();
    // The choices are copied into `o` first, because `dialog` refers to a form that is gone after
    // this call.
    forms::unload<BestandsdruckDialog>();
    // This window may have been closed while the dialog was open; its controls must not be used
    // then.
    if (!isFormLoaded())
        return;

    // Nothing is printed from a table that is missing or cannot be read.
    const common::Table t = artikel::artikeltabelle(Belegwerk_Ctrl::DBPath);
    if (t.status() != common::Table::Status::Ok) {
        platform::MsgBox(
            t.status() == common::Table::Status::Missing
                ? QStringLiteral("Die Artikeltabelle %1 wurde nicht gefunden.\nEs wird nichts gedruckt.")
                      .arg(t.fileName())
                : t.errorMessage());
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    druckErgebnisZeigen(
        common::Listendruck(artikel::artikelstammListe(t, o, common::Listendatum(), common::Listenzeit())));
}

// ---- Openers ----

void Artikelsuchen::OhneUebernahmeZeigen() {
    // Opened for no row: a row it served before gets nothing from this opening.
    ensureLoaded();
    // Comes after `ensureLoaded`, so `Command8` exists and gets its visibility even if the window
    // was already open for a row.
    zeileSetzen(std::nullopt);
    Show();
    raise();
    activateWindow();
}

void Artikelsuchen::FuerZeileZeigen(int zeile) {
    ensureLoaded();
    zeileSetzen(zeile); // "Artikel übernehmen" also where an opening without a row hid it
    Show();
    raise();
    activateWindow();
}
