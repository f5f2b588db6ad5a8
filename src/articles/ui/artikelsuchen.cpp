/*
 * Runs the window that finds articles and shows, prints, deletes or hands over the chosen one. It
 * has two states, told apart by Auswahl: while searching, the three upper boxes take the search
 * terms; after a click on a hit they hold that article's key and name and are locked. The selected
 * row supplies the key for the lookup, and the later actions then read the article back from the
 * boxes. Command5 starts a search in the first state and leads back from the second. Handing an
 * article to a document line also needs RGÜbernahme and Zeile, which FuerZeileZeigen sets.
 */
#include "articles/ui/artikelsuchen.h"

#include "articles/artikeldatenblatt.h"
#include "articles/artikelliste.h"
#include "articles/ui/artikelanlegen.h"
#include "articles/ui/bestandsdruckdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "documents/editor/ui/abrgform.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

Artikelsuchen::Artikelsuchen() {
    setObjectName(QStringLiteral("Artikelsuchen"));
}

void Artikelsuchen::buildControls() {
    setWindowTitle(QStringLiteral("Artikel suchen / bearbeiten"));
    // Has to come first, because it creates the boxes and captions used below. With false the key
    // boxes and Bezeichnung stay out of the grid; they go into the search row further down.
    QGridLayout* felder = buildArtikelfelder(false);
    // Members of detail_ are shown and hidden together by detailZeigen, so these four appear only
    // with an article.
    detail_.emplace_back(Label6);
    detail_.emplace_back(Label7);
    detail_.emplace_back(Einzelartikel);
    detail_.emplace_back(Mehrfachartikel);
    Label8->hide();
    // The article view only shows: the search boxes take input in the search state.
    for (QWidget* w : detail_)
        common::lesbarGesperrt(w);
    // Read-only boxes still let the user select and copy their text. The three excepted ones must
    // accept search terms.
    for (QLineEdit* e : textfelder())
        if (e != Kat && e != ArtikelNr && e != Bezeichnung)
            e->setReadOnly(true);
    for (QLineEdit* e : {Kat.data(), ArtikelNr.data(), Bezeichnung.data()})
        common::lesbarGesperrt(e);
    Notizen->setReadOnly(true);
    // Check boxes and radio buttons have no read-only mode in Qt. Without mouse and focus the user
    // cannot switch them, while the code still can.
    for (QWidget* w : {static_cast<QWidget*>(CheckLagerartikel), static_cast<QWidget*>(MWST2_Check),
                       static_cast<QWidget*>(Einzelartikel), static_cast<QWidget*>(Mehrfachartikel)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents), w->setFocusPolicy(Qt::NoFocus);

    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Suchen"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("bearbeiten"));
    Command7 = common::makeControl<QPushButton>(this, "Command7", QStringLiteral("Abbrechen"));
    Command8 = common::makeControl<QPushButton>(this, "Command8", QStringLiteral("Artikel übernehmen"));
    Command9 = common::makeControl<QPushButton>(this, "Command9", QStringLiteral("EK anzeigen"));
    // Added after the loop that locks the members of detail_, so the button is shown with the
    // article but stays usable.
    detail_.emplace_back(Command9);
    // Wide enough for the longer of its two captions, so that the change from "Suchen" to "Neue
    // Suche" does not cut the text.
    Command5->setMinimumWidth(common::noetigeBreite(Kat, QStringLiteral("Neue Suche")) + 16);

    Suchergebnis = common::makeControl<QTreeWidget>(this, "Suchergebnis");
    Suchergebnis->setColumnCount(4);
    Suchergebnis->setHeaderLabels({QStringLiteral("KAT | ArtikelNr"), QStringLiteral("Bezeichnung"),
                                   QStringLiteral("Hersteller"), QStringLiteral("VK (Netto)")});
    Suchergebnis->setRootIsDecorated(false);
    // Lets the tree take one row's height for all rows, which helps with long results; it requires
    // that no row is taller than the others.
    Suchergebnis->setUniformRowHeights(true);
    // gewaehlterSchluessel looks at the first selected row only, so there must never be more than
    // one.
    Suchergebnis->setSelectionMode(QAbstractItemView::SingleSelection);
    Suchergebnis->header()->setSectionsClickable(true);
    Suchergebnis->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    common::spaltenBreiten(Suchergebnis,
                           {QStringLiteral("KAT | ArtikelNr"),
                            QStringLiteral("Bezeichnung eines Artikels mit langem Namen"),
                            QStringLiteral("Hersteller Großhandel GmbH"), QStringLiteral("99.999,00")});
    Suchergebnis->setMinimumHeight(160);

    ArtikelRTF = common::makeControl<platform::RichTextBox>(this, "ArtikelRTF");
    ArtikelRTF->hide();
    StatusBar1 = new common::Statusleiste(this);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    Anlegen = menuBar->addMenu(QStringLiteral("Neuen Artikel anlegen"));
    Anlegen->setObjectName(QStringLiteral("Anlegen"));
    LeereMaske = Anlegen->addAction(QStringLiteral("Leere Artikelmaske"));
    LeereMaske->setObjectName(QStringLiteral("LeereMaske"));
    Datenübernahme = Anlegen->addAction(QStringLiteral("Artikeldaten dieses Artikels übernehmen"));
    Datenübernahme->setObjectName(QStringLiteral("Datenübernahme"));
    löschen = menuBar->addAction(QStringLiteral("Artikel löschen"));
    löschen->setObjectName(QStringLiteral("löschen"));
    Drucken = menuBar->addMenu(QStringLiteral("Drucken"));
    Drucken->setObjectName(QStringLiteral("Drucken"));
    aktSuchergebnis = Drucken->addAction(QStringLiteral("aktuelles Suchergebnis"));
    aktSuchergebnis->setObjectName(QStringLiteral("aktSuchergebnis"));
    kplArtikelstamm = Drucken->addAction(QStringLiteral("kompletter Artikelstamm"));
    kplArtikelstamm->setObjectName(QStringLiteral("kplArtikelstamm"));
    Artikeldruck = Drucken->addAction(QStringLiteral("Daten des aktuellen Artikels"));
    Artikeldruck->setObjectName(QStringLiteral("Artikeldruck"));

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
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {Command5.data(), Command6.data(), Command8.data(), Command7.data()})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(Command9);
    root->addLayout(knoepfe);
    root->addWidget(Suchergebnis, 1);
    root->addLayout(felder);
    root->addWidget(StatusBar1);
    common::breiteFuer(Bezeichnung, QStringLiteral("Bezeichnung eines Artikels mit langem Namen"));

    connect(Command5, &QPushButton::clicked, this, &Artikelsuchen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Artikelsuchen::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Artikelsuchen::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Artikelsuchen::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Artikelsuchen::Command9_Click);
    connect(LeereMaske, &QAction::triggered, this, &Artikelsuchen::LeereMaske_Click);
    connect(Datenübernahme, &QAction::triggered, this, &Artikelsuchen::Datenübernahme_Click);
    connect(löschen, &QAction::triggered, this, &Artikelsuchen::löschen_Click);
    connect(aktSuchergebnis, &QAction::triggered, this, &Artikelsuchen::aktSuchergebnis_Click);
    connect(kplArtikelstamm, &QAction::triggered, this, &Artikelsuchen::kplArtikelstamm_Click);
    connect(Artikeldruck, &QAction::triggered, this, &Artikelsuchen::Artikeldruck_Click);
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    // Qt numbers the sections from 0, the handler its columns from 1.
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    // itemClicked reports the mouse only; the arrow keys reach the handler through eventFilter.
    Suchergebnis->installEventFilter(this);
    // Enter in a search box does the same as a click on Command5.
    for (QLineEdit* e : {Kat.data(), ArtikelNr.data(), Bezeichnung.data()})
        common::FocusWatcher::onEnter(e, [this] {
            Command5_Click();
            return true;
        });
    // The whole layout fits, and the caption is not cut.
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

// Puts the window into the search state. RGÜbernahme and Zeile are not touched here;
// FuerZeileZeigen sets them after its call of Show.
void Artikelsuchen::Form_Load() {
    texteLeeren();
    detailZeigen(false);
    Label3->setText(QStringLiteral("Suchtext"));
    bearbeiten = false;
    Auswahl = false;
    Datenübernahme->setEnabled(false);
    Artikeldruck->setEnabled(false);
    aktSuchergebnis->setEnabled(false);
}

bool Artikelsuchen::eventFilter(QObject* o, QEvent* e) {
    // The release is used, not the press: by then the tree has handled the press and the selection
    // stands on the new row. The event still goes on to the base class.
    if (o == Suchergebnis && e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            Suchergebnis_Click();
    }
    return articles::ArtikelMaske::eventFilter(o, e);
}

void Artikelsuchen::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Artikelsuchen::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// The members of detail_ are guarded pointers that turn null when their widget is deleted, hence
// the test. The purchase prices are hidden last and whatever `an` says, so each newly shown
// article starts with them covered until Command9 is pressed.
void Artikelsuchen::detailZeigen(bool an) {
    for (QWidget* w : detail_)
        if (w)
            w->setVisible(an);
    for (QLineEdit* ek : {EK1.data(), EK2.data(), EK3.data()})
        ek->hide();
}

QString Artikelsuchen::gewaehlterSchluessel() const {
    if (!Suchergebnis)
        return QString();
    const QList<QTreeWidgetItem*> gewaehlt = Suchergebnis->selectedItems();
    // The key is the first word of column 0, so the text put there by listeFuellen has to begin
    // with it. No selected row gives an empty key, which the callers take as nothing chosen.
    return gewaehlt.isEmpty() ? QString() : GetWord(gewaehlt.first()->text(0), 1);
}

// The rows are built apart from the tree and added in one call, so the view is not updated for
// each of them. The tree then owns the items, and clear deletes the previous ones.
void Artikelsuchen::listeFuellen(const std::vector<articles::Trefferzeile>& zeilen) {
    Suchergebnis->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(zeilen.size()));
    for (const auto& z : zeilen) {
        auto* item = new QTreeWidgetItem(QStringList{z.artNr, z.bezeichnung, z.hersteller, z.vk});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    Suchergebnis->addTopLevelItems(items);
}

// ---- Search ----

void Artikelsuchen::Command5_Click() {
    // With an article on show this click only returns to the search state and empties the list;
    // the search itself takes a second click.
    if (Auswahl) {
        for (QLineEdit* e : {Kat.data(), ArtikelNr.data(), Bezeichnung.data()}) {
            e->clear();
            e->setEnabled(true);
        }
        detailZeigen(false);
        Label3->setText(QStringLiteral("Suchtext"));
        Command5->setText(QStringLiteral("Suchen"));
        Suchergebnis->clear();
        // Works only because the boxes were enabled above: a disabled widget cannot take the
        // focus.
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
    const auto treffer = articles::artikelSuchen(articles::artikeltabelle(Belegwerk_Ctrl::DBPath),
                                                 Kat->text(), ArtikelNr->text(), Bezeichnung->text());
    // No value is not the same as no hits: an empty result still goes on, fills the list with
    // nothing and reports the end of the search.
    if (!treffer)
        return;
    listeFuellen(*treffer);
    setStatus(QStringLiteral("Suche beendet."));
}

// One direction flag serves all four columns and flips with every valid click. If the first click
// on column 2 sorts ascending, a following click on column 4 sorts descending.
void Artikelsuchen::Suchergebnis_ColumnClick(int k) {
    if (k < 1 || k > 4)
        return;
    Suchergebnis->sortItems(k - 1, sortiert_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortiert_ = !sortiert_;
}

void Artikelsuchen::Suchergebnis_Click() {
    // Set before it is known whether a row is selected or the record is found. This is why the
    // other handlers test the key as well as Auswahl.
    Auswahl = true;
    // Emptied before the lookup, so that a key that is not found does not leave the previous
    // article's key standing in the boxes.
    Kat->clear();
    ArtikelNr->clear();
    Bezeichnung->clear();
    detailZeigen(true);
    Label3->setText(QStringLiteral("Bezeichnung"));
    Command5->setText(QStringLiteral("Neue Suche"));
    const QString key = gewaehlterSchluessel();
    if (key.isEmpty())
        return;
    // The record is read from the table again at each click; the list holds only four texts of it.
    if (const auto a = articles::artikelFinden(articles::artikeltabelle(Belegwerk_Ctrl::DBPath), key)) {
        setArtikel(*a);
        // Kept in a member as well, because the status bar may show something else by the time the
        // data sheet is printed.
        erfassZeile_ = QStringLiteral("Artikel angelegt am: ") + a->Erfassdatum;
        setStatus(erfassZeile_);
        // Locked while they show a record, so key and name cannot be altered before an action
        // reads them. Command5_Click unlocks them.
        Kat->setEnabled(false);
        ArtikelNr->setEnabled(false);
        Bezeichnung->setEnabled(false);
    }
    // Kat was emptied above, so text in it means that a record has been loaded.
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
    bearbeiten = true;
    articles::Artikel a = artikel();
    // artikel() puts the category in capitals. The key is therefore set again from the boxes, to
    // pass it on as it was loaded: "abc" and "00012" give "abc00012", not "ABC00012".
    a.ArtNr = Kat->text() + ArtikelNr->text();
    forms::get<Artikelanlegen>().ArtikelBearbeiten(a);
    // Comes last: the article has been copied out of the boxes and handed to the editor before
    // this window goes.
    Unload();
}

void Artikelsuchen::Datenübernahme_Click() {
    if (!Auswahl)
        return;
    auto& editor = forms::get<Artikelanlegen>();
    // Here the key keeps the form artikel() gives it, unlike in Command6_Click, since the data
    // serve as a template and not as the record to be changed.
    editor.ArtikelAlsVorlage(artikel());
    // Passed on because this window is unloaded next and its own flag would no longer be at hand.
    editor.RGÜbernahme = RGÜbernahme;
    Unload();
}

void Artikelsuchen::Command7_Click() {
    bearbeiten = false;
    Unload();
}

void Artikelsuchen::Command8_Click() {
    // Without a selected row, or when the window was not opened for a document line, the click
    // does nothing and gives no message.
    if (gewaehlterSchluessel().isEmpty() || !RGÜbernahme)
        return;
    if (!Auswahl) {
        platform::MsgBox(QStringLiteral("Bitte erst einen Artikel auswählen!"));
        return;
    }
    articles::Artikel a = artikel();
    a.ArtNr = Kat->text() + ArtikelNr->text();
    // Any other outcome keeps the window open with RGÜbernahme and Zeile unchanged, so the user
    // can choose again for the same line.
    if (forms::get<ABRGForm>().ArtikelInZeileUebernehmen(a, Zeile) != ABRGForm::Artikeluebergabe::Uebernommen)
        return;
    Unload();
    RGÜbernahme = false;
}

void Artikelsuchen::LeereMaske_Click() {
    // Needs no chosen article, unlike Datenübernahme_Click, so it also works in the search state.
    auto& editor = forms::get<Artikelanlegen>();
    editor.Show();
    editor.RGÜbernahme = RGÜbernahme;
    editor.bearbeitet = false;
    Unload();
}

void Artikelsuchen::löschen_Click() {
    if (!Auswahl)
        return;
    // Taken from the boxes, not from the list, so the article deleted is the one on show. It is
    // empty when the last click found no record.
    const QString key = Kat->text() + ArtikelNr->text();
    if (key.isEmpty())
        return;
    if (platform::MsgBox(QStringLiteral("Artikel ") + key + QStringLiteral(" wirklich löschen?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Artikel wirklich löschen?")) != platform::MsgResult::Yes)
        return;
    const articles::Loeschergebnis e = articles::artikelLoeschen(Belegwerk_Ctrl::DBPath, key);
    // On an error the list and the boxes stay as they are.
    if (!e.fehler.isEmpty()) {
        platform::MsgBox(e.fehler + QStringLiteral("\nEs wurde nichts gelöscht."));
        return;
    }
    // The hits shown so far give way to the list that came back with the deletion. The status line
    // reports success only if the table was really written.
    listeFuellen(e.liste);
    if (e.geschrieben)
        setStatus(QStringLiteral("Artikel ") + key + QStringLiteral("ordnungsgemäß gelöscht!"));
}

void Artikelsuchen::Artikeldruck_Click() {
    articles::Artikelblatt b;
    b.artikel = artikel();
    // As in Command6_Click, the key is printed as loaded, without the change to capitals.
    b.artikel.ArtNr = Kat->text() + ArtikelNr->text();
    b.lagerartikel = CheckLagerartikel->isChecked();
    b.einzelartikel = Einzelartikel->isChecked();
    b.erfassdatum = erfassZeile_;
    // ArtikelRTF is never shown to the user; its text is handed over for building the sheet. The
    // returned text goes to the status bar.
    setStatus(articles::ArtikeldatenDrucken(ArtikelRTF->richText(), b));
}

namespace {
// The status text after a list printout; a failure is also told in a message.
QString druckStatus(const common::Listenergebnis& e) {
    if (e.art == common::Listenergebnis::Art::Fehlgeschlagen && !e.fehler.isEmpty())
        platform::MsgBox(e.fehler);
    // The status is returned in every case; the message box comes on top of it for a failure that
    // has a text.
    return e.status;
}
} // namespace

void Artikelsuchen::aktSuchergebnis_Click() {
    // Read from the list on screen and not searched again, so the printout has the same rows in
    // the order last sorted by the user.
    std::vector<articles::Trefferzeile> zeilen;
    for (int i = 0; i < Suchergebnis->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Suchergebnis->topLevelItem(i);
        zeilen.push_back({it->text(0), it->text(1), it->text(2), it->text(3)});
    }
    const common::Liste liste =
        articles::suchergebnisListe(zeilen, common::Listendatum(), common::Listenzeit());
    setStatus(druckStatus(common::Listendruck(liste)));
}

void Artikelsuchen::kplArtikelstamm_Click() {
    auto& dialog = forms::get<BestandsdruckDialog>();
    dialog.Show();
    // The dialog is fitted to this list: controls it does not need are hidden and the first two
    // entries of Combo1 renamed. Their order matters, because index 0 is read as "sorted" below.
    dialog.Check1->hide();
    dialog.Label5->hide();
    dialog.Label6->hide();
    dialog.Combo1->setItemText(0, QStringLiteral("sortierter Ausdruck"));
    dialog.Combo1->setItemText(1, QStringLiteral("unsortierter Ausdruck"));
    const auto warten = platform::waitUntil([&dialog] { return dialog.OKPress || dialog.CancelPress; });
    // The end of the program and a dialog that is no longer loaded count like Cancel. The dialog
    // is unloaded here too, so its altered captions do not stay open.
    if (warten == platform::WaitResult::ProgramEnding || dialog.CancelPress || !dialog.isFormLoaded()) {
        forms::unload<BestandsdruckDialog>();
        return;
    }
    // The choices are copied before the dialog is unloaded, as its controls must not be read
    // afterwards.
    articles::Stammdruckoptionen o;
    o.sortiert = dialog.Combo1->currentIndex() == 0;
    o.komplett = dialog.Combo2->currentIndex() != 0;
    o.mitEK = dialog.Option1->isChecked();
    forms::unload<BestandsdruckDialog>();
    // This window may itself have been closed during the wait; then there is no status bar left to
    // report to.
    if (!isFormLoaded())
        return;

    // Nothing is printed from a table that is missing or cannot be read.
    const common::Table t = articles::artikeltabelle(Belegwerk_Ctrl::DBPath);
    if (t.status() != common::Table::Status::Ok) {
        platform::MsgBox(
            t.status() == common::Table::Status::Missing
                ? QStringLiteral("Die Artikeltabelle %1 wurde nicht gefunden.\nEs wird nichts gedruckt.")
                      .arg(t.fileName())
                : t.errorMessage());
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    const common::Liste liste =
        articles::artikelstammListe(t, o, common::Listendatum(), common::Listenzeit());
    setStatus(druckStatus(common::Listendruck(liste)));
}

// ---- Openers ----

void Artikelsuchen::OhneUebernahmeZeigen() {
    Show();
    // Command8 hands the article to a document line, and this way of opening names none.
    Command8->hide();
    raise();
    activateWindow();
}

void Artikelsuchen::FuerZeileZeigen(int zeile) {
    Show();
    // Command8_Click refuses to work without this flag and passes Zeile on unchanged as the target
    // line.
    RGÜbernahme = true;
    Zeile = zeile;
    // Brings the window to the front if it was already open behind others.
    raise();
    activateWindow();
}
