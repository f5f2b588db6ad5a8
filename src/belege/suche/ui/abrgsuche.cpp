/*
 * Searches the stored documents of one kind and starts what can be done with a found row: preview,
 * editing, and the notes of an offer. A search reads the table of the chosen kind and turns each
 * hit into a list row that carries its record kind as hidden data. The row handlers take the
 * number from the first column, the document kind from the option buttons and the record kind from
 * that hidden data. List and buttons must therefore agree, which is why changing the kind empties
 * the list. BelegBearbeiten is static and works without this window, so the preview can use it
 * too.
 */
#include "belege/suche/ui/abrgsuche.h"

#include "belege/editor/ui/abrgform.h"
#include "belege/suche/belegsuche.h"
#include "belege/suche/wiederoeffnen.h"
#include "belege/ui/notizform.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using belege::Belegtyp;
using belege::suche::Satzart;

namespace {

// Item data role on column 0 that holds the row's Satzart as an int. Command1_Click writes it, and
// preview and editing read it back.
constexpr int kSatzartRolle = Qt::UserRole + 1;

} // namespace

ABRGsuche::ABRGsuche() {
    setObjectName(QStringLiteral("ABRGsuche"));
}

void ABRGsuche::buildControls() {
    setWindowTitle(QStringLiteral("Belege suchen"));
    suchfelderBauen(QStringLiteral("Belegnummer"), QStringLiteral("Liste der gewählen Belege:"));
    Drucken = menuBar->addMenu(QStringLiteral("Drucken"));
    Drucken->setObjectName(QStringLiteral("Drucken"));
    aktSuchergebnis = Drucken->addAction(QStringLiteral("aktuelles Suchergebnis"));
    aktSuchergebnis->setObjectName(QStringLiteral("aktSuchergebnis"));
    SpezDruckoption = Drucken->addAction(QStringLiteral("spezielle Druckoptionen"));
    SpezDruckoption->setObjectName(QStringLiteral("SpezDruckoption"));
    ABRGNeu = menuBar->addAction(QStringLiteral("Neuen Beleg erstellen"));
    ABRGNeu->setObjectName(QStringLiteral("ABRGNeu"));
    artenBauen({});
    // Must follow artenBauen, and matches the fallback kind in gewaehlteArt.
    RechnungenButton->setChecked(true);

    Command2 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Bearbeiten"));
    Command4 = common::makeControl<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("Vorschau"));
    Command3 = common::makeControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Abbruch"));
    Command5 = common::makeControl<QPushButton>(this, QStringLiteral("Command5"),
                                                QStringLiteral("Notizen zum Angebot"));
    common::platzHalten(Command5);

    // The order of the columns matters beyond the display: the handlers read the number from
    // column 0 and the customer name from column 2, and the result printout reads all seven.
    ergebnislisteBauen({QStringLiteral("Beleg Nr."), QStringLiteral("Datum"), QStringLiteral("Kundenname"),
                        QStringLiteral("Straße"), QStringLiteral("Plz"), QStringLiteral("Wohnort"),
                        QStringLiteral("Betrag (Brutto)")},
                       {QStringLiteral("0000/0000"), QStringLiteral("00.00.0000"),
                        QStringLiteral("Datenbank Nummernupdate - Belegwerk-System"),
                        QStringLiteral("Bahnhofstraße 123a"), QStringLiteral("00000"),
                        QStringLiteral("Frankfurt am Main"), QStringLiteral("000000,00")},
                       6, 14, {2, 3, 5});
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
    fertigstellen(root, 620);
    // Connects only the handlers this class adds itself. Command1_Click, Command3_Click,
    // Command4_Click, ArtButton_Click and Suchergebnis_Click are overrides of the base window and
    // are not connected here.
    connect(Command2, &QPushButton::clicked, this, &ABRGsuche::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &ABRGsuche::Command5_Click);
    connect(ABRGNeu, &QAction::triggered, this, &ABRGsuche::ABRGNeu_Click);
    connect(aktSuchergebnis, &QAction::triggered, this, &ABRGsuche::aktSuchergebnis_Click);
    connect(SpezDruckoption, &QAction::triggered, this, &ABRGsuche::SpezDruckoption_Click);
}

// Each load starts with empty search fields and without the notes button, which appears only after
// a click on an offer row.
void ABRGsuche::Form_Load() {
    ABRGnummer->clear();
    Suchtext->clear();
    sortiert_ = false;
    Command5->hide();
    setStatus(QStringLiteral("Status"));
}

void ABRGsuche::Form_Unload(bool&) {
    ABRGauswahl = false;
}

// Without a pressed option button the kind is Rechnung, so callers always get a usable kind.
Belegtyp ABRGsuche::gewaehlteArt() const {
    return artDerKnoepfe().value_or(Belegtyp::Rechnung);
}

// The table is read afresh for each search, so the list shows what is stored at that moment. The
// notes button goes first because the row it was shown for is about to be replaced.
void ABRGsuche::Command1_Click() {
    Command5->hide();
    sucheBeginnen();
    const auto treffer = belege::suche::belegeSuchen(
        belege::suche::belegtabelleBytes(B::DBPath, gewaehlteArt()), ABRGnummer->text(), Suchtext->text());
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(treffer.size()));
    for (const auto& t : treffer) {
        auto* item = new QTreeWidgetItem(t.spalten());
        // The record kind is kept with the row so that the handlers need not derive it from the
        // visible text.
        item->setData(0, kSatzartRolle, int(t.art));
        items << item;
    }
    ergebnisZeigen(items);
    sucheBeendet();
}

// The rows found belong to the kind chosen before. If they stayed, a click would pair an old
// number with the new kind and could address a different document.
void ABRGsuche::ArtButton_Click() {
    Suchergebnis->clear();
    Command5->hide();
}

void ABRGsuche::Suchergebnis_Click() {
    ABRGauswahl = true;
    setStatus(QStringLiteral("Auswahl erfolgt"));
    // The notes button depends on the pressed option button and not on the row, which works
    // because the list holds only rows of that kind.
    Command5->setVisible(AngeboteButton->isChecked());
}

void ABRGsuche::Command3_Click() {
    Unload();
}

void ABRGsuche::Command4_Click() {
    QTreeWidgetItem* zeile = gewaehlteZeile();
    if (!zeile)
        return;
    // Only this record kind is turned away here. Others go on to the preview together with their
    // kind, so that editing from there can still refuse them.
    if (Satzart(zeile->data(0, kSatzartRolle).toInt()) == Satzart::ReservierungEntwurf) {
        platform::MsgBox(belege::suche::ablehnungstext(Satzart::ReservierungEntwurf));
        return;
    }
    // Nine characters are the length of a number such as 0150/2007; anything after it in the cell
    // is dropped. An empty number opens no preview.
    const QString nummer = GetWord(zeile->text(0), 1).left(9);
    if (!nummer.isEmpty())
        vorschauZeigen(gewaehlteArt(), nummer, zeile->text(2),
                       Satzart(zeile->data(0, kSatzartRolle).toInt()));
}

void ABRGsuche::Command2_Click() {
    QTreeWidgetItem* zeile = gewaehlteZeile();
    if (!zeile)
        return;
    // A refused row stays in the list; once the document went to the editor, or is no longer
    // stored, the search has done its work.
    if (BelegBearbeiten(gewaehlteArt(), zeile->text(0).left(9),
                        Satzart(zeile->data(0, kSatzartRolle).toInt())) != Bearbeitung::Abgelehnt)
        Unload();
}

// The checks run from the row to the editor: first the record kind, then whether the document is
// still stored, and last whether the editor is free. A missing document is thus reported even
// while the editor is in use.
ABRGsuche::Bearbeitung ABRGsuche::BelegBearbeiten(Belegtyp typ, const QString& nummer, Satzart art) {
    // An empty refusal text means that the record kind may be edited.
    const QString ablehnung = belege::suche::ablehnungstext(art);
    if (!ablehnung.isEmpty()) {
        platform::MsgBox(ablehnung);
        return Bearbeitung::Abgelehnt;
    }
    // The document is read from the table again and not taken from the list, because it may have
    // changed or gone since the search.
    const auto beleg = belege::suche::belegZumBearbeiten(
        belege::suche::zeilenMitNummer(belege::suche::belegtabelleBytes(B::DBPath, typ), nummer), nummer,
        typ);
    if (!beleg) {
        platform::MsgBox(
            QStringLiteral(
                "%1 Nr. %2 ist in der Belegtabelle nicht mehr vorhanden und kann nicht bearbeitet werden.")
                .arg(belege::typdaten(typ).name, nummer),
            platform::MsgButtons::OK, QStringLiteral("Beleg nicht gefunden"), platform::MsgIcon::Exclamation);
        return Bearbeitung::NichtGefunden;
    }
    if (!editorFrei())
        return Bearbeitung::Abgelehnt;
    // When the form does not take the document, the result is Abgelehnt, and both callers then
    // leave the search window open.
    return forms::get<ABRGForm>().GespeichertenBelegOeffnen(*beleg, typ) ? Bearbeitung::Geoeffnet
                                                                         : Bearbeitung::Abgelehnt;
}

void ABRGsuche::Command5_Click() {
    QTreeWidgetItem* zeile = aktuelleZeile();
    if (!zeile)
        return;
    // Passes the number without the kind, cut to nine characters, and the customer name from
    // column 2.
    Notizform::FuerBelegOeffnen(GetWord(zeile->text(0), 1).left(9), zeile->text(2), this);
}

// The search closes only if the editor really opened; otherwise the list stays for further use.
void ABRGsuche::ABRGNeu_Click() {
    if (openNewDocumentEditor())
        Unload();
}
