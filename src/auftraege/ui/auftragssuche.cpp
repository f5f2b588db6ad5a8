/*
 * Lists stored orders in an eight-column table, finds them by number or text, and previews, edits
 * or deletes the row chosen there; it also begins new orders. Form_Load, the search and the
 * checkbox each clear the table and read the order data again. A row becomes usable in two steps:
 * a click sets Auftragsauswahl, and gewaehlteNummer then takes the number out of the row still
 * selected. The commands need both, because the flag alone can outlive a refilled list. Editing
 * and new orders are handed to Auftragserfassung, whose answer decides whether this window closes.
 */
#include "auftraege/ui/auftragssuche.h"

#include "auftraege/auftrag.h"
#include "auftraege/auftragsdruck.h"
#include "auftraege/auftragssuche.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragsvorschau.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "common/ui/zeilenliste.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The order is fixed by position elsewhere: gewaehlteNummer reads the number from column 0, the
// deletion question reads the name from column 1, and buildControls shares the spare width among
// columns 1, 2 and 4. Moving or adding a heading means changing those places, the column count and
// the colouring loop too.
const QStringList kSpalten{QStringLiteral("AuftragsNr"),   QStringLiteral("Name"),
                           QStringLiteral("Wohnort"),      QStringLiteral("Auftragsart"),
                           QStringLiteral("Beschreibung"), QStringLiteral("Erfasst am"),
                           QStringLiteral("Zuletzt am"),   QStringLiteral("Auftragstatus")};
} // namespace

Auftragssuche::Auftragssuche() {
    setObjectName(QStringLiteral("Auftragssuche"));
}

void Auftragssuche::buildControls() {
    setWindowTitle(QStringLiteral("Auftragssuche"));
    Auftragsnummer = common::makeControl<QLineEdit>(this, "Auftragsnummer");
    Suchtext = common::makeControl<QLineEdit>(this, "Suchtext");
    erledigt_Check = common::makeControl<QCheckBox>(this, "erledigt_Check",
                                                    QStringLiteral("erledigte Aufträge ausblenden"));
    Suchergebnis = common::listeMitZeilen(this, QStringLiteral("Suchergebnis"), {});
    Suchergebnis->setRootIsDecorated(false);
    Suchergebnis->setColumnCount(8);
    Suchergebnis->setHeaderLabels(kSpalten);
    Suchergebnis->setSelectionMode(QAbstractItemView::SingleSelection);
    Suchergebnis->setAllColumnsShowFocus(true);
    // The header emits sectionClicked only for clickable sections, and the sorting hangs on that
    // signal.
    Suchergebnis->header()->setSectionsClickable(true);
    Suchergebnis->header()->setSortIndicatorShown(false); // shown from the first header click
    // Name, town and short description share the room the other columns leave.
    common::spaltenTeilen(Suchergebnis, {1, 2, 4});
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Suchen"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Vorschau"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Bearbeiten"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Abbruch"));
    // Command1_Click later changes the caption to the longer "Neue Suche"; reserving its width
    // plus 32 pixels now keeps the button column from growing after the first search.
    Command1->setMinimumWidth(Command1->fontMetrics().horizontalAdvance(QStringLiteral("Neue Suche")) + 32);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    AuftragNeu = menuBar->addMenu(QStringLiteral("Neuen Auftrag anlegen"));
    AuftragNeu->setObjectName(QStringLiteral("AuftragNeu"));
    AKunde = AuftragNeu->addAction(QStringLiteral("Auftrag Kunde"));
    AKunde->setObjectName(QStringLiteral("AKunde"));
    ALieferant = AuftragNeu->addAction(QStringLiteral("Auftrag Lieferant"));
    ALieferant->setObjectName(QStringLiteral("ALieferant"));
    Alöschen = menuBar->addAction(QStringLiteral("Auftrag löschen"));
    Alöschen->setObjectName(QStringLiteral("Alöschen"));
    StatusBar1 = new common::Statusleiste(this, common::Statusleiste::Anordnung::LeerDatumZeit);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* oben = new QHBoxLayout;
    auto* felder = new QGridLayout;
    felder->addWidget(new QLabel(QStringLiteral("Auftragsnummer :"), this), 0, 0);
    felder->addWidget(Auftragsnummer, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("führende Nullen werden vom Programm ersetzt !"), this), 0,
                      2);
    felder->addWidget(erledigt_Check, 0, 3);
    felder->addWidget(new QLabel(QStringLiteral("oder"), this), 1, 0);
    felder->addWidget(new QLabel(QStringLiteral("Suchtext:"), this), 2, 0);
    felder->addWidget(Suchtext, 2, 1, 1, 2);
    felder->setColumnStretch(2, 1);
    common::breiteFuer(Auftragsnummer, QStringLiteral("00000000"));
    oben->addLayout(felder, 1);
    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* b : {Command1.data(), Command4.data(), Command2.data(), Command3.data()})
        knoepfe->addWidget(b);
    oben->addLayout(knoepfe);
    root->addLayout(oben);
    root->addWidget(new QLabel(QStringLiteral("Liste der Aufträge:"), this));
    root->addWidget(Suchergebnis, 1);
    root->addWidget(StatusBar1);
    setTabOrder(Auftragsnummer, Suchtext);
    setTabOrder(Suchtext, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command2);
    setTabOrder(Command2, Command3);
    resize(1180, 560);

    connect(Command1, &QPushButton::clicked, this, &Auftragssuche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Auftragssuche::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Auftragssuche::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Auftragssuche::Command4_Click);
    connect(AKunde, &QAction::triggered, this, &Auftragssuche::AKunde_Click);
    connect(ALieferant, &QAction::triggered, this, &Auftragssuche::ALieferant_Click);
    connect(Alöschen, &QAction::triggered, this, &Auftragssuche::Alöschen_Click);
    // clicked fires for the person's action but not for a setChecked from code, so setting the box
    // in code would not refill the list.
    connect(erledigt_Check, &QCheckBox::clicked, this, &Auftragssuche::erledigt_Check_Click);
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, &Auftragssuche::Suchergebnis_Click);
    connect(Suchergebnis, &QTreeWidget::itemDoubleClicked, this, &Auftragssuche::Suchergebnis_DblClick);
    // The header counts sections from 0 and the handler from 1: a click on "Name", section 1,
    // arrives as 2 and is turned back into 1 there.
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int i) { Suchergebnis_ColumnClick(i + 1); });
    // Enter in either box searches; the key goes on to the box.
    for (QLineEdit* e : {Auftragsnummer.data(), Suchtext.data()})
        common::FocusWatcher::onEnter(e, [this] {
            Command1_Click();
            return true;
        });
}

// Needs the controls of buildControls, as the boxes are cleared without a null check. The first
// list includes completed orders.
void Auftragssuche::Form_Load() {
    Auftragsauswahl = false;
    sortiert_ = false;
    Auftragsnummer->clear();
    Suchtext->clear();
    fuellen(false);
}

void Auftragssuche::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Auftragssuche::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// Appends one row, with each entry of z.spalten becoming the column of the same index. With
// `faerben` the whole row takes the colour of its status; a status without a colour keeps the
// default text colour. The tree owns the item from addTopLevelItem on, so a later clear() deletes
// it.
void Auftragssuche::zeileAnfuegen(const auftraege::Listenzeile& z, bool faerben) {
    auto* item = new QTreeWidgetItem(z.spalten);
    if (faerben)
        if (const auto farbe = auftraege::statusFarbe(z.status()))
            for (int c = 0; c < 8; ++c)
                item->setForeground(c, *farbe);
    Suchergebnis->addTopLevelItem(item);
}

// Lists the orders with neither number nor text in the request, so completed ones are the sole
// thing it can filter out.
void Auftragssuche::fuellen(bool ohneErledigte) {
    Suchergebnis->clear();
    auftraege::Suchanfrage a;
    a.ohneErledigte = ohneErledigte;
    for (const auto& z : auftraege::auftraegeSuchen(auftraege::auftragsbytes(Belegwerk_Ctrl::DBPath), a))
        zeileAnfuegen(z, true);
}

// A number takes precedence: if both boxes are filled, the text is ignored, yet both are emptied
// at the end. With both empty the request carries an empty text and the checkbox state.
// Auftragsauswahl is left alone; the cleared list has no selected row, so the row commands stop at
// an empty number until a row is selected again.
void Auftragssuche::Command1_Click() {
    Suchergebnis->clear();
    setStatus(QStringLiteral("Suche...."));
    auftraege::Suchanfrage a;
    a.ohneErledigte = erledigt_Check->isChecked();
    if (!Auftragsnummer->text().isEmpty()) {
        Auftragsnummer->setText(auftraege::nummerAuffuellen(Auftragsnummer->text()));
        a.nummer = Auftragsnummer->text();
    } else {
        a.text = Suchtext->text();
    }
    for (const auto& z : auftraege::auftraegeSuchen(auftraege::auftragsbytes(Belegwerk_Ctrl::DBPath), a))
        zeileAnfuegen(z, true);
    Command1->setText(QStringLiteral("Neue Suche"));
    Auftragsnummer->clear();
    Suchtext->clear();
    setStatus(QStringLiteral("Suche beendet!"));
}

// While a box holds input, the new state waits for the next search, which reads it. A finished
// search has emptied both boxes, so ticking afterwards replaces its hits with the full list.
void Auftragssuche::erledigt_Check_Click() {
    if (!Auftragsnummer->text().isEmpty() || !Suchtext->text().isEmpty())
        return;
    fuellen(erledigt_Check->isChecked());
}

QString Auftragssuche::gewaehlteNummer(bool kuerzen) const {
    const QTreeWidgetItem* item = Suchergebnis ? Suchergebnis->currentItem() : nullptr;
    // The current row need not be selected: Qt can make a row current when the list merely gains
    // focus, and Ctrl+click can deselect a row that stays current. Such a row counts as no choice.
    if (!item || !item->isSelected())
        return QString();
    const QString nummer = ::GetWord(item->text(0), 1);
    // The shortened form keeps at most seven characters: "12345678" gives "1234567", while a
    // shorter number is returned unchanged.
    return kuerzen ? nummer.left(7) : nummer;
}

void Auftragssuche::Suchergebnis_Click() {
    Auftragsauswahl = true;
    setStatus(QStringLiteral("Auftragsauswahl"));
}

void Auftragssuche::Suchergebnis_DblClick() {
    Auftragsauswahl = true;
    // Set before the preview starts, so that the message about a missing template can replace it.
    setStatus(QStringLiteral("Auftragsvorschau"));
    Command4_Click();
}

// One direction flag serves all columns: after loading, the first click sorts ascending and the
// second descending, even if it hits another column. `spalte` counts from 1.
void Auftragssuche::Suchergebnis_ColumnClick(int spalte) {
    sortiert_ = !sortiert_;
    Suchergebnis->header()->setSortIndicatorShown(true);
    Suchergebnis->sortItems(spalte - 1, sortiert_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    Suchergebnis->header()->setSortIndicator(spalte - 1,
                                             sortiert_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void Auftragssuche::Command2_Click() {
    if (!Auftragsauswahl)
        return;
    const QString nummer = gewaehlteNummer(true);
    if (nummer.isEmpty())
        return;
    // The window also closes when the order was not found, once that message is confirmed; it
    // stays open only if the person kept the order being edited.
    if (AuftragBearbeiten(nummer) != Bearbeitung::Abgelehnt)
        Unload();
}

Auftragssuche::Bearbeitung Auftragssuche::AuftragBearbeiten(const QString& nummer) {
    // The order window asks about its unsaved changes itself, once, and only for an order that can
    // open; Cancel keeps them.
    if (Auftragserfassung::AuftragOeffnen(nummer))
        return Bearbeitung::Geoeffnet;
    // AuftragOeffnen returns false both for a cancelled question and for a missing order. A line
    // still in the table means the person cancelled, so no message is shown.
    if (auftraege::auftragszeile(Belegwerk_Ctrl::DBPath, nummer))
        return Bearbeitung::Abgelehnt;
    platform::MsgBox(QStringLiteral("Der Auftrag Nr. %1 ist in der Auftragstabelle nicht mehr vorhanden und "
                                    "kann nicht bearbeitet werden.")
                         .arg(nummer),
                     platform::MsgButtons::OK, QStringLiteral("Auftrag nicht gefunden"),
                     platform::MsgIcon::Exclamation);
    return Bearbeitung::NichtGefunden;
}

void Auftragssuche::Command3_Click() {
    Unload();
}

void Auftragssuche::Command4_Click() {
    // Comes before the selection checks, so an open preview closes even when no row is chosen.
    forms::unload<Auftragsvorschau>();
    if (!Auftragsauswahl)
        return;
    const QString nummer = gewaehlteNummer(true);
    if (nummer.isEmpty())
        return;
    // The preview gets the line as the table holds it now, not the row's texts, which date from
    // the last fill.
    const auto zeile = auftraege::auftragszeile(Belegwerk_Ctrl::DBPath, nummer);
    if (!zeile)
        return;
    auto& vorschau = forms::get<Auftragsvorschau>();
    if (!vorschau.AuftragZeigen(nummer, *zeile))
        setStatus(QStringLiteral("Die Vorlage %1 fehlt im Datenordner.").arg(auftraege::kAuftragsdokument));
}

void Auftragssuche::AKunde_Click() {
    // Side by side where this window stood; it stays where the order shown is kept.
    if (Auftragserfassung::NeuFuerPartei(Auftragserfassung::Partei::Kunde, this))
        Unload();
}

void Auftragssuche::ALieferant_Click() {
    // Must precede Unload, since the new windows are placed over this one.
    if (Auftragserfassung::NeuFuerPartei(Auftragserfassung::Partei::Lieferant, this))
        Unload();
}

void Auftragssuche::Alöschen_Click() {
    if (!Auftragsauswahl)
        return;
    // Deletion passes on the complete first word of the column, where editing and preview cut it
    // to seven characters.
    const QString nummer = gewaehlteNummer(false);
    if (nummer.isEmpty())
        return;
    // Not null here: a non-empty number came from this same current item.
    const QTreeWidgetItem* item = Suchergebnis->currentItem();
    if (platform::MsgBox(QStringLiteral("Sind Sie wirklich sicher, dass Sie den Auftrag:\r\n Nr.: ") +
                             nummer + QStringLiteral(" an ") + item->text(1) +
                             QStringLiteral(" löschen wollen?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Auftrag wirklich löschen?")) != platform::MsgResult::Yes)
        return;
    const auftraege::Loeschung l = auftraege::auftragLoeschen(Belegwerk_Ctrl::DBPath, nummer);
    // After a failed write the list and the selection stay, so the deletion can be tried again.
    if (!l.geschrieben) {
        platform::MsgBox(l.fehler + QStringLiteral("\nDer Auftrag wurde nicht gelöscht."),
                         platform::MsgButtons::OK, QStringLiteral("Auftrag nicht gelöscht"),
                         platform::MsgIcon::Exclamation);
        return;
    }
    // Rebuilt from the lines the deletion returned, without reading the table again; no search or
    // checkbox filter applies and the rows stay uncoloured.
    Suchergebnis->clear();
    for (const QString& zeile : l.verbleibend)
        zeileAnfuegen(auftraege::listenzeile(zeile), false);
    // A successful write may have removed nothing, and then no success is reported.
    if (l.entfernt > 0)
        setStatus(QStringLiteral("Auftrag ordnungsgemäß gelöscht!"));
    // The rows are new, so the next command needs a fresh click.
    Auftragsauswahl = false;
}
