#include "gruppen/ui/gruppensuche.h"

#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "customers/kundenpost.h"
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/mitgliederliste.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using customers::Kunde;

namespace {} // namespace

Gruppensuche::Gruppensuche() {
    setObjectName(QStringLiteral("Gruppensuche"));
}

void Gruppensuche::buildControls() {
    setWindowTitle(QStringLiteral("Gruppenmitglieder (Kunden) suchen"));
    buildKundenfelder();
    KDNr->setText(QStringLiteral("KDNr"));
    // The card only shows: addresses and notes can be copied, every other box is greyed but
    // readable.
    for (int n = 1; n <= 30; ++n) {
        if (n != 2)
            feldWidget(n)->setEnabled(false);
        common::lesbarGesperrt(feldWidget(n));
    }
    for (QLineEdit* e : {email.data(), Homepage.data()}) {
        e->setEnabled(true);
        e->setReadOnly(true);
    }
    Freitext->setEnabled(true);
    Freitext->setReadOnly(true);

    auto label = [this](const char* name, const QString& text) {
        return common::makeControl<QLabel>(this, QString::fromLatin1(name), text);
    };
    Label1 = label("Label1", QStringLiteral("Ansprechpartner:"));
    Label2 = label("Label2", QStringLiteral("Durchwahl"));
    Label3 = label("Label3", QStringLiteral("Telefon"));
    Label4 = label("Label4", QStringLiteral("Fax"));
    Label5 = label("Label5", QStringLiteral("Email"));
    Label6 = label("Label6", QStringLiteral("Homepage"));
    Label7 = label("Label7", QStringLiteral("Freitext"));
    Label8 = label("Label8", QStringLiteral("Email"));
    Label9 = label("Label9", QStringLiteral("Suchergebnis:"));
    Label10 = label("Label10", QStringLiteral("KDNr."));
    Label11 = label("Label11", QStringLiteral("Mobil"));
    Label12 = label("Label12", QStringLiteral("Suchtext:"));
    Label13 = label("Label13", QStringLiteral("Ihre Auswahl:"));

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
    Command5 = knopf("Command5", QStringLiteral("Email"));
    Command6 = knopf("Command6", QStringLiteral("Email"));
    Command7 = knopf("Command7", QStringLiteral("Email"));
    Command8 = knopf("Command8", QStringLiteral("Email"));
    Command9 = knopf("Command9", QStringLiteral("Email"));
    Command10 = knopf("Command10", QStringLiteral("Email"));
    Command11 = knopf("Command11", QStringLiteral("..."));

    Suchergebnis = gruppen::mitgliederListe(this, QStringLiteral("Suchergebnis"));
    Auswahl = gruppen::mitgliederListe(this, QStringLiteral("Auswahl"));
    StatusBar1 = new common::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    // The card (and in search mode only the search box) on the left, the commands on the right.
    auto* karte = new QGridLayout;
    karte->addWidget(Label12, 0, 0, 1, 3);
    karte->addWidget(Anrede, 1, 0);
    karte->addWidget(Label10, 1, 1, Qt::AlignRight);
    karte->addWidget(KDNr, 1, 2);
    karte->addWidget(KDName, 2, 0, 1, 3);
    karte->addWidget(Straße, 3, 0, 1, 3);
    karte->addWidget(PLZ, 4, 0);
    karte->addWidget(Wohnort, 4, 1, 1, 2);
    karte->addWidget(Label3, 1, 3);
    karte->addWidget(Vorwahl1, 1, 4);
    karte->addWidget(Tel, 1, 5);
    karte->addWidget(Label4, 2, 3);
    karte->addWidget(Vorwahl2, 2, 4);
    karte->addWidget(Fax, 2, 5);
    karte->addWidget(Label11, 3, 3);
    karte->addWidget(Vorwahl3, 3, 4);
    karte->addWidget(Mobil, 3, 5);
    karte->addWidget(Label5, 4, 3);
    karte->addWidget(email, 4, 4, 1, 2);
    karte->addWidget(Command5, 4, 6);
    karte->addWidget(Label6, 5, 3);
    karte->addWidget(Homepage, 5, 4, 1, 2);
    karte->addWidget(Command11, 5, 6);
    karte->addWidget(Label1, 6, 0);
    karte->addWidget(Label2, 6, 1);
    karte->addWidget(Label8, 6, 2);
    karte->addWidget(Label7, 6, 4);
    QPushButton* mails[] = {Command6, Command7, Command8, Command9, Command10};
    for (int k = 1; k <= 5; ++k) {
        karte->addWidget(box(11 + 3 * k), 6 + k, 0);
        karte->addWidget(box(12 + 3 * k), 6 + k, 1);
        karte->addWidget(box(13 + 3 * k), 6 + k, 2);
        karte->addWidget(mails[k - 1], 6 + k, 3);
    }
    karte->addWidget(Freitext, 7, 4, 5, 3);
    oben->addLayout(karte, 1);
    auto* befehle = new QVBoxLayout;
    befehle->addWidget(Command1);
    befehle->addWidget(Command3);
    befehle->addWidget(Command2);
    befehle->addStretch();
    oben->addLayout(befehle);
    root->addLayout(oben);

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

    common::breiteFuer(KDName, QStringLiteral("Bäckerei Müller Feinkost GmbH & Co. KG"));
    common::breiteFuer(Straße, QStringLiteral("Bahnhofstraße 123a"));
    common::breiteFuer(Wohnort, QStringLiteral("Frankfurt am Main"));
    common::breiteFuer(PLZ, QStringLiteral("00000"));
    common::breiteFuer(KDNr, QStringLiteral("00000"));
    common::breiteFuer(Anrede, QStringLiteral("Frau Dr."));
    for (QLineEdit* e : {Vorwahl1.data(), Vorwahl2.data(), Vorwahl3.data()})
        common::breiteFuer(e, QStringLiteral("+49 03765"));
    for (QLineEdit* e : {Tel.data(), Fax.data(), Mobil.data()})
        common::breiteFuer(e, QStringLiteral("1234567-890"));
    common::breiteFuer(email, QStringLiteral("buchhaltung@baeckerei-mueller.de"));
    common::breiteFuer(Homepage, QStringLiteral("www.baeckerei-mueller-feinkost.de"));
    for (int k = 1; k <= 5; ++k) {
        common::breiteFuer(box(11 + 3 * k), QStringLiteral("Dr. Johanna Müller-Lüdenscheidt"));
        common::breiteFuer(box(12 + 3 * k), QStringLiteral("12345"));
        common::breiteFuer(box(13 + 3 * k), QStringLiteral("johanna.mueller@baeckerei-mueller.de"));
    }
    Freitext->setMaximumHeight(6 * Freitext->fontMetrics().height());

    for (int n = 1; n <= 30; ++n)
        if (n != 2)
            karte_.emplace_back(feldWidget(n));
    for (QLabel* l : {Label1.data(), Label2.data(), Label3.data(), Label4.data(), Label5.data(),
                      Label6.data(), Label7.data(), Label8.data(), Label10.data(), Label11.data()})
        karte_.emplace_back(l);
    for (QPushButton* b : {Command5.data(), Command6.data(), Command7.data(), Command8.data(),
                           Command9.data(), Command10.data(), Command11.data()})
        karte_.emplace_back(b);
    // The card keeps its room while hidden, so the lists never jump.
    for (const auto& w : karte_)
        common::platzHalten(w);
    // No minimum of the window's own: the layout's keeps every control whole, and the caption is
    // shorter than the controls' row.

    connect(Command1, &QPushButton::clicked, this, &Gruppensuche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Gruppensuche::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Gruppensuche::Command3_Click);
    connect(Command12, &QPushButton::clicked, this, &Gruppensuche::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &Gruppensuche::Command13_Click);
    connect(Command16, &QPushButton::clicked, this, &Gruppensuche::Command16_Click);
    connect(Command15, &QPushButton::clicked, this, &Gruppensuche::Command15_Click);
    connect(Command14, &QPushButton::clicked, this, &Gruppensuche::Command14_Click);
    connect(Command4, &QPushButton::clicked, this, &Gruppensuche::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Gruppensuche::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Gruppensuche::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Gruppensuche::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Gruppensuche::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Gruppensuche::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Gruppensuche::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &Gruppensuche::Command11_Click);
    common::beiKlickInListe(Suchergebnis, [this] { Suchergebnis_Click(); });
    common::beiKlickInListe(Auswahl, [this] { Auswahl_Click(); });
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    connect(Auswahl->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Auswahl_ColumnClick(section + 1); });
    Suchergebnis->installEventFilter(this);
    common::FocusWatcher::onEnter(KDName, [this] {
        SucheMitglieder();
        return true;
    });
}

void Gruppensuche::clearControlArrays() {
    karte_.clear();
}

void Gruppensuche::Form_Load() {
    ergebnisSortiert_ = false;
    auswahlSortiert_ = false;
    karteVerbergen();
}

bool Gruppensuche::eventFilter(QObject* o, QEvent* e) {
    if (o == Suchergebnis && e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            Suchergebnis_Click();
    }
    return customers::KundenMaske::eventFilter(o, e);
}

void Gruppensuche::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Gruppensuche::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

bool Gruppensuche::kartenModus() const {
    return Command1 && Command1->text() == QLatin1String("Neue Suche");
}

void Gruppensuche::karteVerbergen() {
    for (const auto& w : karte_)
        if (w)
            w->hide();
    Label12->setText(QStringLiteral("Suchtext:"));
    KDName->clear();
    KDName->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Lists

std::vector<gruppen::Mitglied> Gruppensuche::zeilen(const QTreeWidget* liste) {
    return gruppen::listenZeilen(liste);
}

void Gruppensuche::anhaengen(QTreeWidget* liste, const std::vector<gruppen::Mitglied>& zeilen) {
    QList<QTreeWidgetItem*> neu;
    neu.reserve(qsizetype(zeilen.size()));
    for (const gruppen::Mitglied& m : zeilen)
        neu << gruppen::mitgliederZeile(m, true);
    liste->addTopLevelItems(neu);
}

void Gruppensuche::AuswahlVoranstellen(const std::vector<gruppen::Mitglied>& mitglieder) {
    if (!isFormLoaded())
        return;
    QList<QTreeWidgetItem*> neu;
    for (const gruppen::Mitglied& m : mitglieder)
        neu << gruppen::mitgliederZeile(m, true);
    Auswahl->insertTopLevelItems(0, neu);
}

void Gruppensuche::SucheMitglieder() {
    setStatus(QStringLiteral("Suchen..."));
    if (kartenModus()) {
        Suchergebnis->clear();
        Command1->setText(QStringLiteral("Suche"));
        karteVerbergen();
        KDName->setFocus();
    } else {
        Suchergebnis->clear();
        QStringList gewaehlt;
        for (int i = 0; i < Auswahl->topLevelItemCount(); ++i)
            gewaehlt << Auswahl->topLevelItem(i)->text(0);
        const QByteArray tabelle = customers::kundentabelle(B::DBPath);
        anhaengen(Suchergebnis, gruppen::sucheMitglieder(QByteArrayView(tabelle), KDName->text(), gewaehlt));
        KDName->clear();
    }
    setStatus(QStringLiteral("Suchen beendet!"));
}

void Gruppensuche::Command1_Click() {
    SucheMitglieder();
}

void Gruppensuche::verschieben(QTreeWidget* von, QTreeWidget* nach) {
    std::vector<gruppen::Mitglied> markiert;
    for (int i = 0; i < von->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = von->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked)
            markiert.push_back({it->text(0), it->text(1), it->text(2), it->text(3)});
    }
    anhaengen(nach, markiert);
    // Every source row whose number holds one in the target goes, moved or not.
    QStringList ziel;
    for (int i = 0; i < nach->topLevelItemCount(); ++i)
        ziel << nach->topLevelItem(i)->text(0);
    const gruppen::Teiltexttest test(ziel);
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

void Gruppensuche::Command3_Click() {
    if (!forms::isLoaded<Gruppenaktion>()) {
        platform::MsgBox(
            QStringLiteral("Das Fenster Gruppenaktionseinstellungen ist nicht mehr geöffnet: die "
                           "Auswahl kann nicht übernommen werden."));
        return;
    }
    forms::get<Gruppenaktion>().MitgliederUebernehmen(zeilen(Auswahl));
    Unload();
}

void Gruppensuche::Command2_Click() {
    Unload();
}

// ---------------------------------------------------------------------------------------------
// The card

void Gruppensuche::adressRegel(QLineEdit* box, QPushButton* button) {
    const bool gefuellt = !box->text().isEmpty();
    box->setEnabled(gefuellt);
    box->setReadOnly(true);
    button->setVisible(gefuellt);
}

void Gruppensuche::zeilenKlick(QTreeWidget* liste) {
    if (const QTreeWidgetItem* zeile = liste->currentItem())
        KDNr->setText(GetWord(zeile->text(0), 1));
    if (KDNr->text() == QLatin1String("KDNr"))
        return;
    const std::optional<Kunde> k = customers::findeKundeIn(B::DBPath, KDNr->text());
    if (!k) {
        // Another customer's card must not stay on view under this number.
        const QString nr = KDNr->text();
        if (kartenModus()) {
            for (int n = 1; n <= 30; ++n)
                if (n != 2)
                    setFeldText(n, QString());
            Command1->setText(QStringLiteral("Suche"));
            karteVerbergen();
        }
        KDNr->setText(QStringLiteral("KDNr"));
        setStatus(QStringLiteral("Kunde %1 ist nicht mehr in der Kundendatenbank vorhanden!").arg(nr));
        return;
    }
    for (int n = 1; n <= 30; ++n)
        setFeldText(n, k->feld(n));
    KDName->setEnabled(false);
    for (const auto& w : karte_)
        if (w)
            w->show();
    adressRegel(email, Command5);
    adressRegel(Homepage, Command11);
    QPushButton* mails[] = {Command6, Command7, Command8, Command9, Command10};
    for (int n = 1; n <= 5; ++n)
        adressRegel(box(13 + 3 * n), mails[n - 1]);
    setStatus(QStringLiteral("Kunde angelegt am: ") + k->Erfassdatum);
    Label12->setText(QStringLiteral("Kundenadresse:"));
    Command1->setText(QStringLiteral("Neue Suche"));
}

void Gruppensuche::Suchergebnis_Click() {
    zeilenKlick(Suchergebnis);
}

void Gruppensuche::Auswahl_Click() {
    zeilenKlick(Auswahl);
}

void Gruppensuche::MailVerfassen(const QString& adresse) {
    if (!customers::MailVerfassen(adresse))
        platform::MsgBox(
            QStringLiteral("Die E-Mail an %1 konnte nicht an das E-Mail-Programm übergeben werden.")
                .arg(adresse));
}

void Gruppensuche::Command5_Click() {
    MailVerfassen(email->text());
}
void Gruppensuche::Command6_Click() {
    MailVerfassen(APemail1->text());
}
void Gruppensuche::Command7_Click() {
    MailVerfassen(APemail2->text());
}
void Gruppensuche::Command8_Click() {
    MailVerfassen(APemail3->text());
}
void Gruppensuche::Command9_Click() {
    MailVerfassen(APemail4->text());
}
void Gruppensuche::Command10_Click() {
    MailVerfassen(APemail5->text());
}

void Gruppensuche::Command11_Click() {
    customers::HomepageOeffnen(Homepage->text());
}
