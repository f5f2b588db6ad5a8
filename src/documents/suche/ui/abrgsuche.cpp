/*
 * Runs the search window: a search reads the table of the chosen kind and fills Suchergebnis with
 * one item per hit, and the buttons then act on the current item. Preview and editing take the
 * number from that item and read the table again, so the option buttons must still show the kind
 * that was searched. ABRGauswahl opens the way to both, while ABRGbearbeiten and Zeilen are set
 * before the editor is created. Preview, note and editor windows are unloaded before they are
 * fetched again, so that they start without the previous document.
 */
#include "documents/suche/ui/abrgsuche.h"

#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "documents/editor/ui/abrgform.h"
#include "documents/suche/belegsuche.h"
#include "documents/suche/ui/abrgvorschau.h"
#include "documents/suche/vorschau.h"
#include "documents/suche/wiederoeffnen.h"
#include "documents/ui/notizform.h"
#include "platform/dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using documents::Belegtyp;
using documents::suche::Satzart;

namespace {

// Item data role on column 0 that holds the Satzart as an int. The visible columns do not carry
// it, and Command2_Click() and Command4_Click() need it to refuse certain rows.
constexpr int kSatzartRolle = Qt::UserRole + 1;

} // namespace

ABRGsuche::ABRGsuche() {
    setObjectName(QStringLiteral("ABRGsuche"));
}

// Creates the controls first, then the layout, and connects the signals last. The handlers use the
// controls without null checks in many places, so they rely on this method having run.
void ABRGsuche::buildControls() {
    setWindowTitle(QStringLiteral("Belege suchen"));
    menuBar = common::makeControl<QMenuBar>(this, QStringLiteral("menuBar"));
    Drucken = menuBar->addMenu(QStringLiteral("Drucken"));
    Drucken->setObjectName(QStringLiteral("Drucken"));
    aktSuchergebnis = Drucken->addAction(QStringLiteral("aktuelles Suchergebnis"));
    aktSuchergebnis->setObjectName(QStringLiteral("aktSuchergebnis"));
    SpezDruckoption = Drucken->addAction(QStringLiteral("spezielle Druckoptionen"));
    SpezDruckoption->setObjectName(QStringLiteral("SpezDruckoption"));
    ABRGNeu = menuBar->addAction(QStringLiteral("Neuen Beleg erstellen"));
    ABRGNeu->setObjectName(QStringLiteral("ABRGNeu"));

    Label1 = common::makeControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Belegnummer"));
    Label2 = common::makeControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("oder"));
    Label3 = common::makeControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Suchtext:"));
    Label4 = common::makeControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Anzeigen:"));
    Label5 = common::makeControl<QLabel>(this, QStringLiteral("Label5"),
                                         QStringLiteral("Liste der gewählen Belege:"));
    ABRGnummer = common::makeControl<QLineEdit>(this, QStringLiteral("ABRGnummer"));
    Suchtext = common::makeControl<QLineEdit>(this, QStringLiteral("Suchtext"));
    common::breiteFuer(ABRGnummer, QStringLiteral("0000/0000"));
    common::breiteFuer(Suchtext, QStringLiteral("Bäckerei Müller Feinkost GmbH"));
    AngeboteButton =
        common::makeControl<QRadioButton>(this, QStringLiteral("AngeboteButton"), QStringLiteral("Angebote"));
    RechnungenButton = common::makeControl<QRadioButton>(this, QStringLiteral("RechnungenButton"),
                                                         QStringLiteral("Rechnungen"));
    LieferscheinButton = common::makeControl<QRadioButton>(this, QStringLiteral("LieferscheinButton"),
                                                           QStringLiteral("Lieferscheine"));
    GutschriftenButton = common::makeControl<QRadioButton>(this, QStringLiteral("GutschriftenButton"),
                                                           QStringLiteral("Gutschriften"));
    // The group is a child of the first button and is deleted with it. A QButtonGroup is exclusive
    // by default, so choosing one kind releases the others.
    auto* gruppe = new QButtonGroup(AngeboteButton);
    for (QRadioButton* r : {AngeboteButton.data(), RechnungenButton.data(), LieferscheinButton.data(),
                            GutschriftenButton.data()})
        gruppe->addButton(r);
    // The starting choice matches the fallback of gewaehlteArt(), which also returns Rechnung when
    // no button is checked.
    RechnungenButton->setChecked(true);

    Command1 = common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Suchen"));
    Command2 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Bearbeiten"));
    Command4 = common::makeControl<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Vorschau"));
    Command3 = common::makeControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Abbruch"));
    Command5 = common::makeControl<QPushButton>(this, QStringLiteral("Command5"),
                                                QStringLiteral("Notizen zum Angebot"));
    // Wide enough for its second caption from the start.
    Command1->setMinimumWidth(Command1->fontMetrics().horizontalAdvance(QStringLiteral("Neue Suche")) + 24);
    common::platzHalten(Command5);

    Suchergebnis = common::makeControl<QTreeWidget>(this, QStringLiteral("Suchergebnis"));
    // The column order is fixed by its users: column 0 must hold the number and column 2 the
    // customer name, which preview and notes read back by index, and column 6 is the right-aligned
    // amount. A new column also needs the limit in Suchergebnis_ColumnClick() raised.
    Suchergebnis->setColumnCount(7);
    Suchergebnis->setHeaderLabels({QStringLiteral("Beleg Nr."), QStringLiteral("Datum"),
                                   QStringLiteral("Kundenname"), QStringLiteral("Straße"),
                                   QStringLiteral("Plz"), QStringLiteral("Wohnort"),
                                   QStringLiteral("Betrag (Brutto)")});
    Suchergebnis->headerItem()->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    Suchergebnis->setRootIsDecorated(false);
    Suchergebnis->setUniformRowHeights(true);
    Suchergebnis->setSelectionMode(QAbstractItemView::SingleSelection);
    Suchergebnis->header()->setSectionsClickable(true);
    common::spaltenBreiten(Suchergebnis, {QStringLiteral("0000/0000"), QStringLiteral("00.00.0000"),
                                          QStringLiteral("Datenbank Nummernupdate - Belegwerk-System"),
                                          QStringLiteral("Bahnhofstraße 123a"), QStringLiteral("00000"),
                                          QStringLiteral("Frankfurt am Main"), QStringLiteral("000000,00")});
    Suchergebnis->setMinimumHeight(14 * Suchergebnis->fontMetrics().height());
    StatusBar1 = new common::Statusleiste(this, common::Statusleiste::Anordnung::LeerDatumZeit);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* oben = new QHBoxLayout;
    auto* suche = new QGridLayout;
    suche->addWidget(Label1, 0, 0);
    suche->addWidget(ABRGnummer, 0, 1);
    suche->addWidget(Label2, 0, 2);
    suche->addWidget(Label3, 0, 3);
    suche->addWidget(Suchtext, 0, 4);
    suche->addWidget(Command1, 1, 0);
    suche->addWidget(Command2, 1, 1);
    suche->addWidget(Command4, 1, 3);
    suche->addWidget(Command3, 1, 4, Qt::AlignLeft);
    suche->addWidget(Command5, 2, 0, 1, 2, Qt::AlignLeft);
    oben->addLayout(suche);
    oben->addStretch();
    auto* arten = new QVBoxLayout;
    arten->addWidget(Label4);
    for (QRadioButton* r : {AngeboteButton.data(), RechnungenButton.data(), LieferscheinButton.data(),
                            GutschriftenButton.data()})
        arten->addWidget(r);
    oben->addLayout(arten);
    root->addLayout(oben);
    root->addWidget(Label5);
    root->addWidget(Suchergebnis, 1);
    root->addWidget(StatusBar1);
    // The size hint wins where it is larger: a hint of 1250 x 500 opens the window at 1250 x 620.
    resize(std::max(sizeHint().width(), 1100), std::max(sizeHint().height(), 620));

    connect(Command1, &QPushButton::clicked, this, &ABRGsuche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ABRGsuche::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ABRGsuche::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &ABRGsuche::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &ABRGsuche::Command5_Click);
    // clicked() comes from the user and not from setChecked(), so choosing a kind in code leaves
    // the list as it is.
    for (QRadioButton* r : {AngeboteButton.data(), RechnungenButton.data(), LieferscheinButton.data(),
                            GutschriftenButton.data()})
        connect(r, &QRadioButton::clicked, this, &ABRGsuche::ArtButton_Click);
    connect(ABRGNeu, &QAction::triggered, this, &ABRGsuche::ABRGNeu_Click);
    connect(aktSuchergebnis, &QAction::triggered, this, &ABRGsuche::aktSuchergebnis_Click);
    connect(SpezDruckoption, &QAction::triggered, this, &ABRGsuche::SpezDruckoption_Click);
    // The item and column passed by the signal are dropped; the handlers ask aktuelleZeile() or
    // the buttons instead.
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    connect(Suchergebnis, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis_DblClick(); });
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int k) { Suchergebnis_ColumnClick(k); });
    // Enter in either field starts the search just as the button does.
    for (QLineEdit* e : {ABRGnummer.data(), Suchtext.data()})
        common::FocusWatcher::onEnter(e, [this] {
            Command1_Click();
            return true;
        });
}

// Clearing sortiert_ means that the first search shows its hits in the order of the table and that
// the first click on a header sorts ascending.
void ABRGsuche::Form_Load() {
    ABRGnummer->clear();
    Suchtext->clear();
    ABRGbearbeiten = false;
    sortiert_ = false;
    Command5->hide();
    setStatus(QStringLiteral("Status"));
}

// Both flags end with the window, which is also how ABRGbearbeiten is cleared after a document was
// handed to the editor. The cancel argument is unnamed and stays untouched, so this handler does
// not hold up closing.
void ABRGsuche::Form_Unload(bool&) {
    ABRGauswahl = false;
    ABRGbearbeiten = false;
}

// StatusBar1 is null until buildControls() has created it; a text set before that is dropped.
void ABRGsuche::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString ABRGsuche::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// The null checks allow a call before the controls exist, which then yields Rechnung.
Belegtyp ABRGsuche::gewaehlteArt() const {
    if (AngeboteButton && AngeboteButton->isChecked())
        return Belegtyp::Angebot;
    if (LieferscheinButton && LieferscheinButton->isChecked())
        return Belegtyp::Lieferschein;
    if (GutschriftenButton && GutschriftenButton->isChecked())
        return Belegtyp::Gutschrift;
    return Belegtyp::Rechnung;
}

// ABRGauswahl stays set when a new search or a change of kind empties the list, so it does not
// prove that a row exists. The callers therefore need this result as well and stop on nullptr.
QTreeWidgetItem* ABRGsuche::aktuelleZeile() const {
    if (!Suchergebnis)
        return nullptr;
    QTreeWidgetItem* item = Suchergebnis->currentItem();
    return item && Suchergebnis->indexOfTopLevelItem(item) >= 0 ? item : nullptr;
}

// Replaces the hits of the previous search. The input fields are read before they are cleared
// further down, so the next search starts with empty criteria; searching again at once lists the
// whole table of the kind.
void ABRGsuche::Command1_Click() {
    Command5->hide();
    Suchergebnis->clear();
    setStatus(QStringLiteral("Suche...."));
    const auto treffer = documents::suche::belegeSuchen(
        documents::suche::belegtabelleBytes(B::DBPath, gewaehlteArt()), ABRGnummer->text(), Suchtext->text());
    // The items are collected and inserted with one call, which spares the view an update per row.
    // From then on the tree owns them, and its clear() deletes them.
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(treffer.size()));
    for (const auto& t : treffer) {
        auto* item = new QTreeWidgetItem(t.spalten());
        item->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, kSatzartRolle, int(t.art));
        items << item;
    }
    Suchergebnis->addTopLevelItems(items);
    // A list left sorted ascending stays sorted for the new rows.
    if (sortiert_)
        Suchergebnis->sortItems(sortSpalte_, Qt::AscendingOrder);
    // The caption stays like this until the controls are built again; the button does the same
    // under both names.
    Command1->setText(QStringLiteral("Neue Suche"));
    ABRGnummer->clear();
    Suchtext->clear();
    setStatus(QStringLiteral("Suche beendet!"));
}

// The rows must go because they belong to the kind chosen before. Preview and editing combine the
// row's number with gewaehlteArt(), so a row left over would be looked up in the wrong table.
void ABRGsuche::ArtButton_Click() {
    Suchergebnis->clear();
    Command5->hide();
}

// Notes are offered for offers only, so the button follows the chosen kind each time a row is
// clicked.
void ABRGsuche::Suchergebnis_Click() {
    ABRGauswahl = true;
    setStatus(QStringLiteral("Auswahl erfolgt"));
    Command5->setVisible(AngeboteButton->isChecked());
}

// Sets ABRGauswahl itself, since Command4_Click() returns without it.
void ABRGsuche::Suchergebnis_DblClick() {
    ABRGauswahl = true;
    setStatus(QStringLiteral("Vorschau"));
    Command4_Click();
}

// sortiert_ is true while the list stands in ascending order, and it is shared by all columns. A
// first click on column 0 sorts ascending, and a following click on column 2 sorts descending and
// sets the flag back to false; a search after that keeps the order of the table.
void ABRGsuche::Suchergebnis_ColumnClick(int k) {
    if (k < 0 || k > 6)
        return;
    sortSpalte_ = k;
    Suchergebnis->sortItems(k, sortiert_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    sortiert_ = !sortiert_;
}

void ABRGsuche::Command3_Click() {
    Unload();
}

// Shows the current row's document in a fresh preview. An open preview is closed first, even if no
// row is selected and nothing new appears.
void ABRGsuche::Command4_Click() {
    forms::unload<ABRGvorschau>();
    if (!ABRGauswahl)
        return;
    QTreeWidgetItem* zeile = aktuelleZeile();
    if (!zeile)
        return;
    // Only this kind of row is refused here, whereas Command2_Click() refuses each kind for which
    // ablehnungstext() has a text.
    if (Satzart(zeile->data(0, kSatzartRolle).toInt()) == Satzart::ReservierungEntwurf) {
        platform::MsgBox(documents::suche::ablehnungstext(Satzart::ReservierungEntwurf));
        return;
    }
    // A number such as "0012/2026" has nine characters; anything after them in the cell is cut off
    // before the lookup.
    const QString nummer = GetWord(zeile->text(0), 1).left(9);
    if (nummer.isEmpty())
        return;
    const Belegtyp typ = gewaehlteArt();
    // The number is prefixed with the short form of its kind, so the preview is told both in one
    // text.
    const QString kennung = documents::typdaten(typ).kuerzel + nummer;
    auto& vorschau = forms::get<ABRGvorschau>();
    vorschau.VorschauBeleg = kennung;
    vorschau.KDName = zeile->text(2);
    const QStringList zeilen =
        documents::suche::zeilenMitNummer(documents::suche::belegtabelleBytes(B::DBPath, typ), nummer);
    // VorschauBeleg and KDName are set before the window is shown, its controls and contents only
    // afterwards.
    vorschau.Show();
    vorschau.Command4->setVisible(typ == Belegtyp::Angebot);
    vorschau.VorschauAnzeigen(documents::suche::vorschauFuellen(zeilen, nummer, typ == Belegtyp::Rechnung));
}

// Hands the current row's document to the editor and closes the search. The checks run from cheap
// to costly: selection, row and record kind are settled before the table is read.
void ABRGsuche::Command2_Click() {
    forms::unload<ABRGvorschau>();
    if (!ABRGauswahl)
        return;
    QTreeWidgetItem* zeile = aktuelleZeile();
    if (!zeile)
        return;
    const QString ablehnung =
        documents::suche::ablehnungstext(Satzart(zeile->data(0, kSatzartRolle).toInt()));
    if (!ablehnung.isEmpty()) {
        platform::MsgBox(ablehnung);
        return;
    }
    // From here on, an exit that keeps the search window open has to take the flag back, as the
    // two returns below do. The normal way out clears it through Form_Unload().
    ABRGbearbeiten = true;
    const QString nummer = zeile->text(0).left(9);
    const Belegtyp typ = gewaehlteArt();
    const auto beleg = documents::suche::belegZumBearbeiten(
        documents::suche::zeilenMitNummer(documents::suche::belegtabelleBytes(B::DBPath, typ), nummer),
        nummer, typ);
    if (beleg) {
        // Must be set before the editor is fetched, because the editor builds its rows from this
        // number.
        Zeilen = beleg->editorZeilen;
        if (forms::isVisible<ABRGForm>()) {
            platform::MsgBox(QStringLiteral("Das Fenster zum Belege schreiben ist bereits geöffnet!\n"
                                            "Bitte Fenster schließen und erneut versuchen."));
            ABRGbearbeiten = false;
            return;
        }
        // A hidden editor is built afresh with the rows this document needs.
        if (!forms::unload<ABRGForm>()) {
            // The unload can be refused. The old editor then stays, and the search window remains
            // open for another try.
            ABRGbearbeiten = false;
            return;
        }
        auto& editor = forms::get<ABRGForm>();
        editor.Show();
        editor.GespeichertenBelegZeigen(*beleg, typ);
    }
    // Closing comes last, so ABRGbearbeiten and Zeilen keep their values while the editor is built
    // and filled. This line is also reached when belegZumBearbeiten() returned nothing.
    Unload();
}

// Needs a current row but not ABRGauswahl. Number and customer travel through the Belegwerk_Ctrl
// variables, which are set after the old note window is unloaded and before the new one is
// fetched.
void ABRGsuche::Command5_Click() {
    QTreeWidgetItem* zeile = aktuelleZeile();
    if (!zeile)
        return;
    forms::unload<Notizform>();
    B::NotizBelegNr = GetWord(zeile->text(0), 1).left(9);
    B::NotizKunde = zeile->text(2);
    auto& notiz = forms::get<Notizform>();
    notiz.Show();
    if (notiz.Notiztext)
        notiz.Notiztext->setFocus();
}

// The editor is requested first and the search window closed afterwards.
void ABRGsuche::ABRGNeu_Click() {
    openNewDocumentEditor();
    Unload();
}
