/*
 * Searches the customers, shows the one picked with its open documents and starts what can be done
 * with it: hand over, edit, delete, print, write to. A search fills the result list; picking a row
 * reads that customer afresh from the database, fills the boxes and sets KundeGewaehlt, which many
 * of the commands require. The name box doubles as the search box, and the caption of Command1
 * tells whether the window is searching or showing a customer. The flag bearbeiten is shared with
 * the editor KDanlegen, which reads it to choose between creating and replacing.
 */
#include "customers/ui/kdsuchen.h"
#include "common/tabellen.h"

#include "auftraege/ui/auftragserfassung.h"

#include "common/belegwerk_ctrl.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "customers/kundenbelege.h"
#include "customers/kundendatenblatt.h"
#include "customers/kundenpost.h"
#include "customers/ui/kdanlegen.h"
#include "customers/ui/kundenuebergabe.h"
#include "documents/editor/ui/abrgform.h"
#include "kundenhistorie/ui/historienbefehle.h"
#include "offeneposten/ui/obsuche.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

using customers::Kunde;

KDsuchen::KDsuchen() {
    setObjectName(QStringLiteral("KDsuchen"));
}

// Builds the widgets once and wires them. The order matters: the shared customer boxes come first,
// because the layout, the widths and the list of detail widgets all refer to them.
void KDsuchen::buildControls() {
    setWindowTitle(QStringLiteral("Kunden suchen"));
    buildKundenfelder();
    KDName->setText(QStringLiteral("Firmenname / Vorname, Name"));
    KDNr->setText(QStringLiteral("KDNr"));
    // Never shown. It carries the creation date of the customer on view, which is not one of the
    // thirty numbered fields, until gezeigterKunde() needs it.
    Erfassdatum = common::makeControl<QLineEdit>(this, "Erfassdatum");
    Erfassdatum->hide();
    // A display: only the search box takes input; addresses and notes can be copied.
    // Disabled boxes keep their text readable.
    for (int n = 1; n <= 30; ++n) {
        // Field 2 is the name box, which serves as the search box and has to stay usable.
        if (n != 2)
            feldWidget(n)->setEnabled(false);
        common::lesbarGesperrt(feldWidget(n));
    }
    // Has to follow the loop above, which disables these boxes too. Enabled but read-only, they
    // let the text be selected.
    for (QLineEdit* e : {email.data(), Homepage.data()}) {
        e->setEnabled(true);
        e->setReadOnly(true);
    }
    Freitext->setEnabled(true);
    Freitext->setReadOnly(true);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    KundendatenDrucken = menuBar->addMenu(QStringLiteral("Kundendaten drucken"));
    KundendatenDrucken->setObjectName(QStringLiteral("KundendatenDrucken"));
    KDAdresse_Drucken = KundendatenDrucken->addAction(QStringLiteral("Adressdaten / Freitext"));
    KDAdresse_Drucken->setObjectName(QStringLiteral("KDAdresse_Drucken"));
    KDBelege_Drucken = KundendatenDrucken->addAction(QStringLiteral("Belegübersicht des Kunden"));
    KDBelege_Drucken->setObjectName(QStringLiteral("KDBelege_Drucken"));
    // Object names in the order of the actions passed below. The position, counted from 1, is the
    // contact person's number that AP_Click turns into a field number.
    const QString apNamen[] = {"AP1", "AP2", "AP33", "AP4", "AP5"};
    Briefschreiben =
        common::briefMenue(*this, menuBar, kein_Ansprechpartner, {{&AP1, &AP2, &AP33, &AP4, &AP5}}, apNamen,
                           true, [this](int k) { AP_Click(k); });
    KDneu = menuBar->addAction(QStringLiteral("Neu anlegen"));
    KDneu->setObjectName(QStringLiteral("KDneu"));
    Kdkill = menuBar->addAction(QStringLiteral("Kunde löschen"));
    Kdkill->setObjectName(QStringLiteral("Kdkill"));
    Kundenhistorie = menuBar->addAction(QStringLiteral("Kundenhistorie"));
    Kundenhistorie->setObjectName(QStringLiteral("Kundenhistorie"));
    // No customer is on view yet, so the entries that need one start disabled.
    setKundenMenues(false);

    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Ansprechpartner:"));
    Label2 = common::makeControl<QLabel>(this, "Label2", QStringLiteral("Durchwahl"));
    Label3 = common::makeControl<QLabel>(this, "Label3", QStringLiteral("Telefon"));
    Label4 = common::makeControl<QLabel>(this, "Label4", QStringLiteral("Fax"));
    Label5 = common::makeControl<QLabel>(this, "Label5", QStringLiteral("Email"));
    Label6 = common::makeControl<QLabel>(this, "Label6", QStringLiteral("Homepage"));
    Label7 = common::makeControl<QLabel>(this, "Label7", QStringLiteral("Freitext"));
    Label8 = common::makeControl<QLabel>(this, "Label8", QStringLiteral("Email"));
    Label9 = common::makeControl<QLabel>(this, "Label9", QStringLiteral("Suchergebnis:"));
    Label10 = common::makeControl<QLabel>(this, "Label10", QStringLiteral("KDNr."));
    Label11 = common::makeControl<QLabel>(this, "Label11", QStringLiteral("Mobil"));
    Label12 = common::makeControl<QLabel>(this, "Label12", QStringLiteral("Suchtext:"));
    Label13 = common::makeControl<QLabel>(this, "Label13", QStringLiteral("Offene Belege:"));
    Label14 = common::makeControl<QLabel>(this, "Label14", QStringLiteral("Rechnungen:"));
    Label15 = common::makeControl<QLabel>(this, "Label15", QStringLiteral("Lieferscheine:"));
    Label16 = common::makeControl<QLabel>(this, "Label16", QStringLiteral("Angebote:"));
    Label17 = common::makeControl<QLabel>(this, "Label17", QStringLiteral("Gesamt offen:"));
    // Labels 18 to 21 hold the totals of invoices, delivery notes, quotations and credit notes.
    // They stay empty until offeneBelegeZeigen writes them.
    Label18 = common::makeControl<QLabel>(this, "Label18", QString());
    Label19 = common::makeControl<QLabel>(this, "Label19", QString());
    Label20 = common::makeControl<QLabel>(this, "Label20", QString());
    Label21 = common::makeControl<QLabel>(this, "Label21", QString());
    Label22 = common::makeControl<QLabel>(this, "Label22", QStringLiteral("Gutschriften:"));
    for (QLabel* red : {Label13.data(), Label17.data(), Label18.data(), Label19.data()})
        red->setStyleSheet(QStringLiteral("color: red;"));
    Label21->setStyleSheet(QStringLiteral("color: blue;"));
    for (QLabel* l : {Label18.data(), Label19.data(), Label20.data(), Label21.data()})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Suchen"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Abbrechen"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Kunde übernehmen"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("bearbeiten"));
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Email"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("Email"));
    Command7 = common::makeControl<QPushButton>(this, "Command7", QStringLiteral("Email"));
    Command8 = common::makeControl<QPushButton>(this, "Command8", QStringLiteral("Email"));
    Command9 = common::makeControl<QPushButton>(this, "Command9", QStringLiteral("Email"));
    Command10 = common::makeControl<QPushButton>(this, "Command10", QStringLiteral("Email"));
    Command11 = common::makeControl<QPushButton>(this, "Command11", QStringLiteral("Öffnen"));
    Command12 = common::makeControl<QPushButton>(this, "Command12", QStringLiteral("offene Belege öffnen"));

    Suchergebnis =
        common::ergebnisListe(this, "Suchergebnis", {"KDNr", "Kundenname", "Straße", "Plz", "Wohnort"});
    Suchergebnis2 = common::ergebnisListe(
        this, "Suchergebnis2", {"Beleg Nr.", "Datum", "Betrag brutto", "bezahlt", "Restbetrag", "Mahndatum"});
    // Stays hidden: it only lends its rich text to the printing of the customer data.
    KundeRTF = common::makeControl<platform::RichTextBox>(this, "KundeRTF");
    KundeRTF->hide();
    StatusBar1 = new common::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Label12);
    searchRow->addWidget(KDName, 1);
    for (QPushButton* b : {Command1.data(), Command2.data(), Command3.data(), Command4.data()})
        searchRow->addWidget(b);
    root->addLayout(searchRow);
    root->addWidget(Label9);
    root->addWidget(Suchergebnis, 2);

    auto* detail = new QGridLayout;
    detail->addWidget(Label10, 0, 0);
    detail->addWidget(KDNr, 0, 1);
    detail->addWidget(Anrede, 0, 2);
    detail->addWidget(Straße, 1, 1, 1, 2);
    detail->addWidget(PLZ, 2, 1);
    detail->addWidget(Wohnort, 2, 2);
    detail->addWidget(Label3, 0, 3);
    detail->addWidget(Vorwahl1, 0, 4);
    detail->addWidget(Tel, 0, 5);
    detail->addWidget(Label4, 1, 3);
    detail->addWidget(Vorwahl2, 1, 4);
    detail->addWidget(Fax, 1, 5);
    detail->addWidget(Label11, 2, 3);
    detail->addWidget(Vorwahl3, 2, 4);
    detail->addWidget(Mobil, 2, 5);
    detail->addWidget(Label5, 3, 3);
    detail->addWidget(email, 3, 4, 1, 2);
    detail->addWidget(Command5, 3, 6);
    detail->addWidget(Label6, 4, 3);
    detail->addWidget(Homepage, 4, 4, 1, 2);
    detail->addWidget(Command11, 4, 6);
    detail->addWidget(Label1, 5, 0, 1, 2);
    detail->addWidget(Label2, 5, 2);
    detail->addWidget(Label8, 5, 3);
    // Same order as the contact persons, so that each button ends up beside the address it writes
    // to.
    QPushButton* mailButtons[] = {Command6, Command7, Command8, Command9, Command10};
    // Person k has the fields 11 + 3k to 13 + 3k and sits in grid row 5 + k: person 1 has 14 to 16
    // in row 6, person 5 has 26 to 28 in row 10. The notes follow from row 11.
    for (int k = 1; k <= 5; ++k) {
        detail->addWidget(box(11 + 3 * k), 5 + k, 0, 1, 2);
        detail->addWidget(box(12 + 3 * k), 5 + k, 2);
        detail->addWidget(box(13 + 3 * k), 5 + k, 3, 1, 3);
        detail->addWidget(mailButtons[k - 1], 5 + k, 6);
    }
    detail->addWidget(Label7, 11, 0);
    detail->addWidget(Freitext, 12, 0, 1, 7);
    auto* lower = new QHBoxLayout;
    lower->addLayout(detail, 3);

    auto* offen = new QGridLayout;
    offen->addWidget(Label13, 0, 0, 1, 2);
    offen->addWidget(Suchergebnis2, 1, 0, 6, 1);
    offen->addWidget(Label17, 1, 1, 1, 2);
    offen->addWidget(Label14, 2, 1);
    offen->addWidget(Label18, 2, 2);
    offen->addWidget(Label15, 3, 1);
    offen->addWidget(Label19, 3, 2);
    offen->addWidget(Label16, 4, 1);
    offen->addWidget(Label20, 4, 2);
    offen->addWidget(Label22, 5, 1);
    offen->addWidget(Label21, 5, 2);
    offen->addWidget(Command12, 6, 1, 1, 2);
    lower->addLayout(offen, 2);
    root->addLayout(lower, 3);
    root->addWidget(StatusBar1);

    // Room for whole values: every box for its longest value, the lists' columns for theirs.
    for (const auto& [n, wert] : laengsteWerte())
        common::breiteFuer(box(n), wert);
    // One sample per column, in the order of the column headings; the texts serve only for
    // measuring.
    common::spaltenBreiten(Suchergebnis,
                           {QStringLiteral("00000"), QStringLiteral("Bäckerei Müller Feinkost GmbH & Co. KG"),
                            QStringLiteral("Bahnhofstraße 123a"), QStringLiteral("00000"),
                            QStringLiteral("Frankfurt am Main")});
    common::spaltenBreiten(Suchergebnis2,
                           {QStringLiteral("Lieferschein 0000/0000"), QStringLiteral("00.00.0000"),
                            QStringLiteral("000000,00"), QStringLiteral("000000,00"),
                            QStringLiteral("000000,00"), QStringLiteral("00.00.0000")});
    // Room for about eight lines of text here and five in the list of open documents, however
    // small the window is made.
    Suchergebnis->setMinimumHeight(8 * Suchergebnis->fontMetrics().height());
    Suchergebnis2->setMinimumHeight(5 * Suchergebnis2->fontMetrics().height());
    // Large enough for the detail view from the start, so showing a customer neither grows nor
    // moves the window; it fits a 1280×1024 screen.
    resize(std::max(sizeHint().width(), 1180), std::max(sizeHint().height(), 860));

    // Collects what appears and disappears with a customer. The name box is left out because it
    // stays on view as the search box.
    for (int n = 1; n <= 30; ++n)
        if (n != 2)
            detail_.emplace_back(feldWidget(n));
    // Labels 9 and 12 belong to the search and stay visible. Labels 13 to 22 are left out because
    // they depend on whether the customer has open documents, not just on a customer being shown.
    for (QLabel* l : {Label1.data(), Label2.data(), Label3.data(), Label4.data(), Label5.data(),
                      Label6.data(), Label7.data(), Label8.data(), Label10.data(), Label11.data()})
        detail_.emplace_back(l);

    connect(Command1, &QPushButton::clicked, this, &KDsuchen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &KDsuchen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &KDsuchen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &KDsuchen::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &KDsuchen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &KDsuchen::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &KDsuchen::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &KDsuchen::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &KDsuchen::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &KDsuchen::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &KDsuchen::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &KDsuchen::Command12_Click);
    connect(KDneu, &QAction::triggered, this, &KDsuchen::KDneu_Click);
    connect(Kdkill, &QAction::triggered, this, &KDsuchen::Kdkill_Click);
    connect(KDAdresse_Drucken, &QAction::triggered, this, &KDsuchen::KDAdresse_Drucken_Click);
    connect(KDBelege_Drucken, &QAction::triggered, this, &KDsuchen::KDBelege_Drucken_Click);
    connect(Kundenhistorie, &QAction::triggered, this, &KDsuchen::Kundenhistorie_Click);
    connect(kein_Ansprechpartner, &QAction::triggered, this, &KDsuchen::kein_Ansprechpartner_Click);
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    connect(Suchergebnis, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis_DblClick(); });
    // Qt counts the sections from 0, Suchergebnis_ColumnClick counts columns from 1: a click on
    // "Straße" arrives as section 2 and is passed on as 3.
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    connect(Suchergebnis2, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis2_DblClick(); });
    // Lets eventFilter see the keys pressed in the result list.
    Suchergebnis->installEventFilter(this);
    // Enter in the search box searches like the button. While a customer is on view the box is
    // disabled and gets no keys, so Enter cannot start a search then.
    common::FocusWatcher::onEnter(KDName, [this] {
        SucheKunde();
        return true;
    });
}

// Pairs of field number and sample text for measuring the boxes, built once. Field 2 is missing
// because the search box stretches with its row, field 29 because the notes are a text area and
// not a single-line box.
const std::vector<std::pair<int, QString>>& KDsuchen::laengsteWerte() {
    static const std::vector<std::pair<int, QString>> werte = [] {
        std::vector<std::pair<int, QString>> w{
            {1, QStringLiteral("00000")},
            {3, QStringLiteral("Bahnhofstraße 123a")},
            {4, QStringLiteral("00000")},
            {5, QStringLiteral("Frankfurt am Main")},
            {6, QStringLiteral("+49 03765")},
            {7, QStringLiteral("1234567-890")},
            {8, QStringLiteral("+49 03765")},
            {9, QStringLiteral("1234567-890")},
            {10, QStringLiteral("+49 0171")},
            {11, QStringLiteral("1234567-890")},
            {12, QStringLiteral("buchhaltung@baeckerei-mueller.de")},
            {13, QStringLiteral("www.baeckerei-mueller-feinkost.de")},
            {30, QStringLiteral("Frau Dr.")},
        };
        // Counts from 0 here, so the bases are 14, 15 and 16: k = 0 gives fields 14 to 16, k = 4
        // gives 26 to 28.
        for (int k = 0; k < 5; ++k) {
            w.emplace_back(14 + 3 * k, QStringLiteral("Dr. Johanna Müller-Lüdenscheidt"));
            w.emplace_back(15 + 3 * k, QStringLiteral("12345"));
            w.emplace_back(16 + 3 * k, QStringLiteral("johanna.mueller@baeckerei-mueller.de"));
        }
        return w;
    }();
    return werte;
}

// buildControls only appends to this list. Without emptying it, building the window again would
// leave the entries of the former widgets in front of the new ones.
void KDsuchen::clearControlArrays() {
    detail_.clear();
}

// Puts the window into its search state: no customer chosen, no details on view. Lowering
// bearbeiten makes the next save in the editor create a customer until Command4_Click raises the
// flag again.
void KDsuchen::Form_Load() {
    KundeGewaehlt = false;
    sortiert_ = false; // the first column click sorts ascending
    detailVerbergen();
    bearbeiten = false;
}

// itemClicked comes from the mouse only, so moving through the list by keyboard is treated as a
// click here. The event is passed on in either case, and the list keeps its normal behaviour.
bool KDsuchen::eventFilter(QObject* o, QEvent* e) {
    if (common::pfeilLosgelassen(o, e, Suchergebnis))
        Suchergebnis_Click();
    return customers::KundenMaske::eventFilter(o, e);
}

void KDsuchen::setStatus(const QString& text) {
    common::statusSetzen(StatusBar1, text);
}

QString KDsuchen::statusText() const {
    return common::statusVon(StatusBar1);
}

// Covers the two print entries and the letter menu. Deleting and the customer history stay enabled
// and check KundeGewaehlt themselves.
void KDsuchen::setKundenMenues(bool enabled) {
    KDAdresse_Drucken->setEnabled(enabled);
    KDBelege_Drucken->setEnabled(enabled);
    // A menu is greyed out in the menu bar through its action.
    Briefschreiben->menuAction()->setEnabled(enabled);
}

// Builds the customer from the boxes on view, without reading the database again, and adds the
// creation date from its hidden box.
Kunde KDsuchen::gezeigterKunde() const {
    return common::mitErfassdatum(kunde(), Erfassdatum);
}

void KDsuchen::detailVerbergen() {
    common::detailVerbergen(detail_, KDName, Label12);
    // Without the details the result list takes the whole window.
    if (auto* root = qobject_cast<QBoxLayout*>(layout()))
        root->setStretchFactor(Suchergebnis, 10);
    // The area for open documents is not part of detail_ and has to be hidden separately.
    for (QWidget* w :
         {static_cast<QWidget*>(Label13), static_cast<QWidget*>(Label14), static_cast<QWidget*>(Label15),
          static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17), static_cast<QWidget*>(Label18),
          static_cast<QWidget*>(Label19), static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
          static_cast<QWidget*>(Label22), static_cast<QWidget*>(Suchergebnis2)})
        w->hide();
    // These buttons are not in detail_ either, so detailZeigen does not bring them back. The mail
    // and homepage buttons are left to adressRegeln, Command12 to offeneBelegeZeigen.
    for (QPushButton* b : {Command5.data(), Command6.data(), Command7.data(), Command8.data(),
                           Command9.data(), Command10.data(), Command11.data(), Command12.data()})
        b->hide();
}

// Counterpart of detailVerbergen, but without the open documents and the buttons, whose visibility
// depends on the customer's data.
void KDsuchen::detailZeigen() {
    for (const auto& w : detail_)
        if (w)
            w->show();
    // The box beside this label now holds the customer's name and no longer a search text.
    Label12->setText(QStringLiteral("Kundenadresse:"));
    // Back to the share given in buildControls, 2 against 3 for the lower part, so that the
    // details get their room.
    if (auto* root = qobject_cast<QBoxLayout*>(layout()))
        root->setStretchFactor(Suchergebnis, 2);
}

// Brings newly filled rows into the order chosen last. Only an ascending order is repeated; when
// sortiert_ is not set, nothing is sorted here.
void KDsuchen::nachSortierung() {
    if (sortiert_)
        Suchergebnis->sortItems(sortSpalte_, Qt::AscendingOrder);
}

// Does one of two things, depending on the caption of Command1. In both cases no customer is
// chosen afterwards, so KundeGewaehlt and bearbeiten are lowered first.
void KDsuchen::SucheKunde() {
    setStatus(QStringLiteral("Suchen..."));
    KundeGewaehlt = false;
    bearbeiten = false;
    // The caption is the state: Suchergebnis_Click sets "Neue Suche" when it shows a customer.
    // Both "Suchen" from the start and "Suche" from later on lead to the search, so only this one
    // text is compared, and it must match the text set there.
    if (Command1->text() == QLatin1String("Neue Suche")) {
        // Back to the search state; nothing is searched.
        Suchergebnis->clear();
        Command1->setText(QStringLiteral("Suche"));
        detailVerbergen();
        KDName->setFocus();
    } else {
        Suchergebnis->clear();
        // Must stay alive through the loop below, because the lines found are views into these
        // bytes and not copies.
        const QByteArray tabelle = customers::kundentabelle(Belegwerk_Ctrl::DBPath);
        QString nr = KDNr->text();
        // Pads to the five digits of a customer number: "123" becomes "00123", an empty box
        // "00000". Longer texts stay as they are. The search itself goes by the name box alone.
        while (nr.size() < 5)
            nr.prepend(QLatin1Char('0'));
        KDNr->setText(nr);
        // The table is searched as raw bytes; only the lines found are decoded from Windows-1252
        // for display.
        for (const QByteArrayView line : customers::sucheKunden(QByteArrayView(tabelle), KDName->text()))
            common::ergebnisZeile(Suchergebnis, platform::decode1252(line.toByteArray()));
        // The rows arrive in the order of the search, so a column order chosen earlier has to be
        // applied again.
        nachSortierung();
        // Emptied after use, ready for the next search text.
        KDName->setText(QString());
    }
    setStatus(QStringLiteral("Suchen beendet!"));
}

// Whichever way SucheKunde went, no customer is on view now, so the entries that need one are
// disabled.
void KDsuchen::Command1_Click() {
    SucheKunde();
    setKundenMenues(false);
}

// Takes the column counted from 1 and ignores anything outside 1 to 5. The previous direction goes
// into spalteSortieren and the new one comes back, which is how repeated clicks can alternate.
void KDsuchen::Suchergebnis_ColumnClick(int k) {
    if (k < 1 || k > 5)
        return;
    sortSpalte_ = k - 1;
    sortiert_ = common::spalteSortieren(Suchergebnis, sortSpalte_, sortiert_);
}

// Shows the customer of the selected row, or, with no row selected, the one whose number is in the
// box. This is the only place that sets KundeGewaehlt to true.
void KDsuchen::Suchergebnis_Click() {
    const QList<QTreeWidgetItem*> selected = Suchergebnis->selectedItems();
    if (!selected.isEmpty())
        KDNr->setText(GetWord(selected.first()->text(0), 1));
    // The box still holds its caption, so there is no number to look up.
    if (KDNr->text() == QLatin1String("KDNr"))
        return;

    // Looked up again instead of being taken from the row: the list has only five columns, and the
    // customer may have been changed or deleted since the search.
    const std::optional<Kunde> found = customers::findeKundeIn(Belegwerk_Ctrl::DBPath, KDNr->text());
    if (!found) {
        // No row and no customer on view: the box holds only what a search or a deletion left
        // there ("0KDNr", "00000"), which names no customer.
        if (selected.isEmpty() && !KundeGewaehlt)
            return;
        // Another customer's data must not stay on view under this number.
        const QString nr = KDNr->text();
        common::felderLeeren(*this, 30, Erfassdatum);
        // The caption marks the box as holding no number, which the check further up relies on.
        // The old number was put aside in nr for the message.
        KDNr->setText(QStringLiteral("KDNr"));
        KundeGewaehlt = false;
        setKundenMenues(false);
        detailVerbergen();
        // Otherwise the next press of the button would only reset the window instead of searching.
        if (Command1->text() == QLatin1String("Neue Suche"))
            Command1->setText(QStringLiteral("Suche"));
        setStatus(QStringLiteral("Kunde %1 ist nicht mehr in der Kundendatenbank vorhanden!").arg(nr));
        return;
    }

    setKundenMenues(true);
    // Also fills the number and the name box, so the search text gives way to the customer's name.
    for (int n = 1; n <= 30; ++n)
        setFeldText(n, found->feld(n));
    // The box now displays a name and must not be taken for search input.
    KDName->setEnabled(false);
    // Comes after the boxes are filled, since it works on this window's fields and the buttons
    // that belong to them.
    common::adressRegeln(*this, Command5, Command11, {{Command6, Command7, Command8, Command9, Command10}});
    Erfassdatum->setText(found->Erfassdatum);
    setStatus(QStringLiteral("Kunde angelegt am: ") + found->Erfassdatum);
    detailZeigen();
    Command1->setText(QStringLiteral("Neue Suche"));

    // The letter menu has to follow the contact persons of the customer now on view.
    common::ansprechpartnerEintraege(*this, {{AP1, AP2, AP33, AP4, AP5}});
    KundeGewaehlt = true;
    Command4->setText(QStringLiteral("bearbeiten"));
    // Relies on the number box, which has been filled above.
    offeneBelegeZeigen();
}

// Fills the list and the totals for the number in the box and shows the whole area only when there
// is something in it.
void KDsuchen::offeneBelegeZeigen() {
    Suchergebnis2->clear();
    const platform::TextRead r =
        platform::readTextFile(platform::findFile(Belegwerk_Ctrl::DBPath, tabellen::OffeneBelege));
    // A file that cannot be read counts as empty, so the customer then appears without open
    // documents. The text needs a name of its own because the lines split from it are views into
    // it.
    const QString text = r.ok() ? r.text : QString();
    const customers::Kundenbelege belege =
        customers::offeneBelegeDesKunden(platform::splitCrLfViews(text), KDNr->text());
    for (const auto& z : belege.zeilen) {
        auto* item = new QTreeWidgetItem(Suchergebnis2);
        // Same order as the column headings given in buildControls; the loop below expects exactly
        // six.
        const QString cols[] = {z.beleg, z.datum, z.betrag, z.bezahlt, z.rest, z.mahndatum};
        for (int c = 0; c < 6; ++c)
            item->setText(c, cols[c]);
    }
    const bool any = !belege.zeilen.empty();
    // Without open documents the labels keep their former totals, which does not show because they
    // are hidden below.
    if (any) {
        Label18->setText(belege.rechnungen);
        Label19->setText(belege.lieferscheine);
        Label20->setText(belege.angebote);
        Label21->setText(belege.gutschriften);
    }
    // The list, its labels and the button appear or disappear together.
    for (QWidget* w :
         {static_cast<QWidget*>(Label13), static_cast<QWidget*>(Label14), static_cast<QWidget*>(Label15),
          static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17), static_cast<QWidget*>(Label18),
          static_cast<QWidget*>(Label19), static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
          static_cast<QWidget*>(Label22), static_cast<QWidget*>(Suchergebnis2),
          static_cast<QWidget*>(Command12)})
        w->setVisible(any);
}

// The first click of the double click has already run Suchergebnis_Click. If that found no
// customer, there is nothing to hand over.
void KDsuchen::Suchergebnis_DblClick() {
    if (KundeGewaehlt)
        Command3_Click();
}

void KDsuchen::Suchergebnis2_DblClick() {
    const QList<QTreeWidgetItem*> selected = Suchergebnis2->selectedItems();
    if (selected.isEmpty())
        return;
    kundenhistorie::OffenenBelegZeigen(selected.first()->text(0), KDName->text());
}

void KDsuchen::KDBelege_Drucken_Click() {
    if (!KundeGewaehlt)
        return;
    // The customer on view when the command is given is the one printed.
    const QString status = kundenhistorie::BelegeDrucken(KDNr->text(), KDName->text());
    // The window may have been closed by the time printing returns, so it is checked before its
    // status bar is used. An empty text leaves the current status in place.
    if (!status.isEmpty() && isFormLoaded())
        setStatus(status);
}

// This entry is never greyed out, so it has to check for a customer itself.
void KDsuchen::Kundenhistorie_Click() {
    if (!KundeGewaehlt)
        return;
    kundenhistorie::HistorieAnzeigen(KDNr->text(), KDName->text());
}

// Leaving the search closes the customer editor along with it.
void KDsuchen::Command2_Click() {
    KundeGewaehlt = false;
    Unload();
    forms::unload<KDanlegen>();
}

// When a window was waiting, the hand-over closes this one, so nothing may follow the call. When
// none waits, the customer simply stays on view.
void KDsuchen::Command3_Click() {
    if (!KundeGewaehlt)
        return;
    customers::KundeUebernehmen(*this, customers::Quelle::Suche);
}

void KDsuchen::Command4_Click() {
    if (!KundeGewaehlt)
        return;
    // Raised before the editor is loaded: its Form_Load then skips the reset, and its Speichern
    // replaces the customer instead of creating one.
    bearbeiten = true;
    forms::get<KDanlegen>().KundeBearbeiten(*this);
}

// For callers that only want to look customers up. The button is hidden after Show(), when the
// widgets are sure to exist.
void KDsuchen::OhneUebernahmeZeigen() {
    Show();
    Command3->hide();
}

void KDsuchen::KDneu_Click() {
    if (!isFormLoaded())
        return;
    // Refused because an editor is already open; the search window and the customer on view then
    // stay as they are.
    if (!KDanlegen::NeuenKundenAnlegen())
        return;
    KundeGewaehlt = false;
    Unload();
}

void KDsuchen::Kdkill_Click() {
    if (!KundeGewaehlt || KDNr->text().isEmpty())
        return;
    // Copied before the question is asked, so that the number named there is the one deleted,
    // whatever happens to the box in between.
    const QString nr = KDNr->text();
    const auto answer =
        platform::MsgBox(QStringLiteral("Kunde ") + KDName->text() + QStringLiteral(" mit der KundenNr. ") +
                             nr + QStringLiteral(" wirklich löschen?"),
                         platform::MsgButtons::YesNo, QStringLiteral("Kunde wirklich löschen?"));
    if (answer == platform::MsgResult::Yes) {
        const customers::Loeschergebnis r = customers::kundeLoeschen(Belegwerk_Ctrl::DBPath, nr);
        // The remaining steps run only when the helper reports true: the list is put back into its
        // order and the focus returns to the search box.
        if (common::nachLoeschen(*this, Suchergebnis, r, 30)) {
            nachSortierung();
            KDName->setFocus();
            // Success is reported only when exactly one customer was removed.
            if (r.entfernt == 1)
                setStatus(QStringLiteral("Kunde ordnungsgemäß gelöscht!"));
        }
    }
    KundeGewaehlt = false;
}

// Changes over to the open documents: the order window and the document editor are closed first,
// the other search window is shown, and both customer windows close last.
void KDsuchen::Command12_Click() {
    AuftragserfassungSchliessen();
    forms::unload<ABRGForm>(); // a document being entered is dropped
    OBsucheZeigen();
    Unload();
    forms::unload<KDanlegen>();
}

void KDsuchen::AuftragserfassungSchliessen() {
    // Closed without its question, as any other window closes it.
    forms::unload<Auftragserfassung>();
}

void KDsuchen::OBsucheZeigen() {
    forms::get<OBsuche>().Show();
}

// Prints what is on view. The status line shows the text that the printing returns.
void KDsuchen::KDAdresse_Drucken_Click() {
    setStatus(customers::KundendatenDrucken(KundeRTF->richText(), gezeigterKunde()));
}

void KDsuchen::kein_Ansprechpartner_Click() {
    // Drops the name left by an earlier letter, so that this one is addressed to no particular
    // person.
    BriefAnsprechpartner.clear();
    BriefErstellen();
}

// k counts the contact persons from 1, so their names come from the fields 14, 17, 20, 23 and 26.
// The name is kept in the member that BriefErstellen reads.
void KDsuchen::AP_Click(int k) {
    if (QLineEdit* name = box(11 + 3 * k))
        BriefAnsprechpartner = name->text();
    BriefErstellen();
}

// Both letter commands end here, after setting BriefAnsprechpartner. The address comes from the
// boxes on view.
void KDsuchen::BriefErstellen() {
    customers::BriefErstellen(gezeigterKunde(), BriefAnsprechpartner);
}

// Common path of the six mail buttons, which differ only in the box they read.
void KDsuchen::MailVerfassen(const QString& adresse) {
    customers::MailVerfassenOderMelden(adresse);
}

void KDsuchen::Command5_Click() {
    MailVerfassen(email->text());
}
// Command6 to Command10 belong to the contact persons 1 to 5, matching the rows laid out in
// buildControls.
void KDsuchen::Command6_Click() {
    MailVerfassen(APemail1->text());
}
void KDsuchen::Command7_Click() {
    MailVerfassen(APemail2->text());
}
void KDsuchen::Command8_Click() {
    MailVerfassen(APemail3->text());
}
void KDsuchen::Command9_Click() {
    MailVerfassen(APemail4->text());
}
void KDsuchen::Command10_Click() {
    MailVerfassen(APemail5->text());
}

void KDsuchen::Command11_Click() {
    customers::HomepageOeffnen(Homepage->text());
}
