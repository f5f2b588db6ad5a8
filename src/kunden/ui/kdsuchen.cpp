#include "kunden/ui/kdsuchen.h"
#include "common/tabellen.h"

#include "auftraege/ui/auftragserfassung.h"

#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "kunden/kundenbelege.h"
#include "kunden/kundendatenblatt.h"
#include "kunden/kundenpost.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kundenuebergabe.h"
#include "kundenhistorie/ui/historienbefehle.h"
#include "offeneposten/ui/obsuche.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

using kunden::Kunde;

KDsuchen::KDsuchen() : KundenKarte(QStringLiteral("KDsuchen")), Suchdienst(this) {}

void KDsuchen::buildControls() {
    setWindowTitle(QStringLiteral("Kunden suchen"));
    karteAnlegen();
    KDName->setText(common::hinweise::kunde().Name);
    Erfassdatum = common::makeControl<QLineEdit>(this, "Erfassdatum");
    Erfassdatum->hide();

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    KDDrucken = menuBar->addMenu(QStringLiteral("Kundendaten drucken"));
    KDDrucken->setObjectName(QStringLiteral("KDDrucken"));
    KDAdresse_Drucken = KDDrucken->addAction(QStringLiteral("Adressdaten / Freitext"));
    KDAdresse_Drucken->setObjectName(QStringLiteral("KDAdresse_Drucken"));
    KDBelege_Drucken = KDDrucken->addAction(QStringLiteral("Belegübersicht des Kunden"));
    KDBelege_Drucken->setObjectName(QStringLiteral("KDBelege_Drucken"));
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
    setKundenMenues(false);

    beschriftungen();
    Label13 = common::makeControl<QLabel>(this, "Label13", QStringLiteral("Offene Belege:"));
    Label14 = common::makeControl<QLabel>(this, "Label14", QStringLiteral("Rechnungen:"));
    Label15 = common::makeControl<QLabel>(this, "Label15", QStringLiteral("Lieferscheine:"));
    Label16 = common::makeControl<QLabel>(this, "Label16", QStringLiteral("Angebote:"));
    Label17 = common::makeControl<QLabel>(this, "Label17", QStringLiteral("Gesamt offen:"));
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
    uebernahmeKnopf(Command3);
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("bearbeiten"));
    kartenKnoepfeAnlegen(QStringLiteral("Öffnen"));
    Command12 = common::makeControl<QPushButton>(this, "Command12", QStringLiteral("offene Belege öffnen"));

    Suchergebnis =
        common::ergebnisListe(this, "Suchergebnis", {"KDNr", "Kundenname", "Straße", "Plz", "Wohnort"},
                              {.wunsch = kZeilenWunsch, .kleinste = 6});
    Suchergebnis2 = common::ergebnisListe(
        this, "Suchergebnis2", {"Beleg Nr.", "Datum", "Betrag brutto", "bezahlt", "Restbetrag", "Mahndatum"},
        {.wunsch = kOffeneZeilen, .kleinste = kOffeneZeilen});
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
    // The result list over the whole width, so that number, name, street, postcode and town stand
    // whole side by side: the town tells firms of one name apart. The open documents of the shown
    // customer below it, the details under them.
    root->addWidget(Label9);
    root->addWidget(Suchergebnis, 1);

    // The address beside telephone, e-mail and homepage, the free text under the address beside the
    // customer's e-mail and homepage, so that the details need few rows.
    auto* detail = kartenRaster();
    adressTeil(detail, 0);
    telefonTeil(detail, 0);
    detail->addWidget(Label7, 3, 0, Qt::AlignRight);
    detail->addWidget(Freitext, 3, 1, 2, 2);
    // The contacts' extension under the telephone captions and their e-mail under the customer's,
    // so that the columns of the address keep the width of their own values.
    ansprechpartnerTeil(detail, 5,
                        {.name = 0, .nameBreite = 3, .durchwahl = 3, .mail = 4, .mailBreite = 2, .knopf = 6});

    // The open documents' list with the totals beside it, two a row, and the command under them:
    // a few rows high, so that the result list keeps its rows on a laptop screen.
    auto* offen = new QGridLayout;
    offen->addWidget(Label13, 0, 0);
    offen->addWidget(Suchergebnis2, 1, 0, 5, 1);
    offen->addWidget(Label17, 1, 1, 1, 4);
    offen->addWidget(Label14, 2, 1);
    offen->addWidget(Label18, 2, 2);
    offen->addWidget(Label15, 2, 3);
    offen->addWidget(Label19, 2, 4);
    offen->addWidget(Label16, 3, 1);
    offen->addWidget(Label20, 3, 2);
    offen->addWidget(Label22, 3, 3);
    offen->addWidget(Label21, 3, 4);
    offen->addWidget(Command12, 4, 1, 1, 2);
    offen->setRowStretch(5, 1);
    offen->setColumnStretch(5, 1);
    root->addLayout(offen);
    root->addLayout(detail);
    root->addWidget(StatusBar1);
    // The details and the open documents keep their room while hidden, so that showing a customer
    // moves neither the result list nor the row a person clicked, and a double-click lands on it.
    common::platzHaltenIn(detail);
    common::platzHaltenIn(offen);

    // Room for whole values: every box for its longest value, the lists' columns for theirs.
    kartenBreiten();
    common::adressspalten(Suchergebnis);
    common::spaltenBreiten(Suchergebnis2,
                           {QStringLiteral("Lieferschein 0000/0000"), QStringLiteral("00.00.0000"),
                            QStringLiteral("000000,00"), QStringLiteral("000000,00"),
                            QStringLiteral("000000,00"), QStringLiteral("00.00.0000")});
    common::spaltenZeigen(Suchergebnis2);
    // The free text shows a few lines; the height the window has beyond the details goes to the
    // result list.
    common::notizZeilen(Freitext, 3, common::Notizhoehe::Mindestens);

    karteSammeln();

    connect(Command1, &QPushButton::clicked, this, &KDsuchen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &KDsuchen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &KDsuchen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &KDsuchen::Command4_Click);
    connect(Command12, &QPushButton::clicked, this, &KDsuchen::Command12_Click);
    connect(KDneu, &QAction::triggered, this, &KDsuchen::KDneu_Click);
    connect(Kdkill, &QAction::triggered, this, &KDsuchen::Kdkill_Click);
    connect(KDAdresse_Drucken, &QAction::triggered, this, &KDsuchen::KDAdresse_Drucken_Click);
    connect(KDBelege_Drucken, &QAction::triggered, this, &KDsuchen::KDBelege_Drucken_Click);
    connect(Kundenhistorie, &QAction::triggered, this, &KDsuchen::Kundenhistorie_Click);
    connect(kein_Ansprechpartner, &QAction::triggered, this, &KDsuchen::kein_Ansprechpartner_Click);
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    connect(Suchergebnis, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis_DblClick(); });
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    connect(Suchergebnis2, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis2_DblClick(); });
    suchtasten([this] { SucheKunde(); });
}

void KDsuchen::Form_Load() {
    KundeGewaehlt = false;
    dienstLaden();
    sortiert_ = false; // the first column click sorts ascending
    karteVerbergen();
}

void KDsuchen::setKundenMenues(bool enabled) {
    KDAdresse_Drucken->setEnabled(enabled);
    KDBelege_Drucken->setEnabled(enabled);
    Briefschreiben->menuAction()->setEnabled(enabled);
}

Kunde KDsuchen::gezeigterKunde() const {
    return common::mitErfassdatum(kunde(), Erfassdatum);
}

void KDsuchen::karteVerbergen() {
    KundenKarte::karteVerbergen();
    for (QWidget* w :
         {static_cast<QWidget*>(Label13), static_cast<QWidget*>(Label14), static_cast<QWidget*>(Label15),
          static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17), static_cast<QWidget*>(Label18),
          static_cast<QWidget*>(Label19), static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
          static_cast<QWidget*>(Label22), static_cast<QWidget*>(Suchergebnis2),
          static_cast<QWidget*>(Command12)})
        w->hide();
}

void KDsuchen::nachSortierung() {
    if (sortiert_)
        Suchergebnis->sortItems(sortSpalte_, Qt::AscendingOrder);
}

void KDsuchen::SucheKunde() {
    KundeGewaehlt = false;
    sucheOderNeueSuche([this] {
        const QByteArray tabelle = kunden::kundentabelle(Belegwerk_Ctrl::DBPath);
        QString nr = KDNr->text();
        while (nr.size() < 5)
            nr.prepend(QLatin1Char('0'));
        KDNr->setText(nr);
        for (const QByteArrayView line : kunden::sucheKunden(QByteArrayView(tabelle), KDName->text()))
            common::ergebnisZeile(Suchergebnis, platform::decode1252(line.toByteArray()));
        nachSortierung();
        KDName->setText(QString());
    });
}

void KDsuchen::Command1_Click() {
    SucheKunde();
    setKundenMenues(false);
}

void KDsuchen::neueSucheBeginnen() {
    if (kartenModus())
        Command1_Click();
}

void KDsuchen::Suchergebnis_ColumnClick(int k) {
    if (k < 1 || k > 5)
        return;
    sortSpalte_ = k - 1;
    sortiert_ = common::spalteSortieren(Suchergebnis, sortSpalte_, sortiert_);
}

void KDsuchen::Suchergebnis_Click() {
    const QList<QTreeWidgetItem*> selected = Suchergebnis->selectedItems();
    if (!selected.isEmpty())
        KDNr->setText(GetWord(selected.first()->text(0), 1));
    kundeLesen(!selected.isEmpty());
}

void KDsuchen::kundeLesen(bool zeileGewaehlt) {
    if (KDNr->text() == common::hinweise::kOhneKundennummer)
        return;

    // The line is kept as read: the editor's save compares it with the stored one.
    gezeigteZeile_ = kunden::kundendb().zeileZu(Belegwerk_Ctrl::DBPath, KDNr->text());
    const std::optional<Kunde> found =
        gezeigteZeile_.isEmpty() ? std::nullopt : std::optional<Kunde>(Kunde::fromLine(gezeigteZeile_));
    if (!found) {
        // No row and no customer on view: the box holds only what a search or a deletion left
        // there ("0KDNr", "00000"), which names no customer.
        if (!zeileGewaehlt && !KundeGewaehlt)
            return;
        // Another customer's data must not stay on view under this number.
        const QString nr = KDNr->text();
        common::felderLeeren(*this, 30, Erfassdatum);
        KDNr->setText(common::hinweise::kOhneKundennummer);
        KundeGewaehlt = false;
        setKundenMenues(false);
        karteVerbergen();
        if (kartenModus())
            Command1->setText(QStringLiteral("Suche"));
        kundeFehlt(nr);
        return;
    }

    setKundenMenues(true);
    kundeZeigen(*found);
    Erfassdatum->setText(found->Erfassdatum);

    common::ansprechpartnerEintraege(*this, {{AP1, AP2, AP33, AP4, AP5}});
    KundeGewaehlt = true;
    Command4->setText(QStringLiteral("bearbeiten"));
    offeneBelegeZeigen();
}

void KDsuchen::offeneBelegeZeigen() {
    Suchergebnis2->clear();
    const platform::TextRead r =
        platform::readTextFile(platform::findFile(Belegwerk_Ctrl::DBPath, tabellen::OffeneBelege));
    const QString text = r.ok() ? r.text : QString();
    const kunden::Kundenbelege belege =
        kunden::offeneBelegeDesKunden(platform::splitCrLfViews(text), KDNr->text());
    for (const auto& z : belege.zeilen) {
        auto* item = new QTreeWidgetItem(Suchergebnis2);
        const QString cols[] = {z.beleg, z.datum, z.betrag, z.bezahlt, z.rest, z.mahndatum};
        for (int c = 0; c < 6; ++c)
            item->setText(c, cols[c]);
    }
    const bool any = !belege.zeilen.empty();
    if (any) {
        Label18->setText(belege.rechnungen);
        Label19->setText(belege.lieferscheine);
        Label20->setText(belege.angebote);
        Label21->setText(belege.gutschriften);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(Label13), static_cast<QWidget*>(Label14), static_cast<QWidget*>(Label15),
          static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17), static_cast<QWidget*>(Label18),
          static_cast<QWidget*>(Label19), static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label21),
          static_cast<QWidget*>(Label22), static_cast<QWidget*>(Suchergebnis2),
          static_cast<QWidget*>(Command12)})
        w->setVisible(any);
}

void KDsuchen::Suchergebnis_DblClick() {
    // A double click hands the customer over only where the search offers "Kunde übernehmen":
    // opened to look customers up, it hands nothing to a window that happens to be open.
    if (KundeGewaehlt && uebergibtBeiDoppelklick())
        Command3_Click();
}

void KDsuchen::Suchergebnis2_DblClick() {
    const QList<QTreeWidgetItem*> selected = Suchergebnis2->selectedItems();
    if (selected.isEmpty())
        return;
    // The preview opens beside this window, so that another row can be double-clicked.
    kundenhistorie::OffenenBelegZeigen(selected.first()->text(0), KDName->text(), this);
}

void KDsuchen::KDBelege_Drucken_Click() {
    if (!KundeGewaehlt)
        return;
    // The customer on view when the command is given is the one printed.
    const QString status = kundenhistorie::BelegeDrucken(KDNr->text(), KDName->text(), this);
    if (!status.isEmpty() && isFormLoaded())
        setStatus(status);
}

void KDsuchen::Kundenhistorie_Click() {
    if (!KundeGewaehlt)
        return;
    kundenhistorie::HistorieAnzeigen(KDNr->text(), KDName->text(), this);
}

void KDsuchen::Command2_Click() {
    // The editor this search opened closes with it, asking first where it holds changes; kept,
    // both stay. An editor it did not open stays as it is, unasked.
    if (editorGeoeffnet().dientNoch() && !forms::schliessen<KDanlegen>())
        return;
    KundeGewaehlt = false;
    Unload();
}

void KDsuchen::Command3_Click() {
    if (!KundeGewaehlt)
        return;
    kunden::KundeUebernehmen(*this, kunden::Quelle::Suche, Empfaenger);
}

void KDsuchen::Command4_Click() {
    if (!KundeGewaehlt)
        return;
    // A changed customer the editor shows is asked about first; the editor then holds this one.
    if (!forms::get<KDanlegen>().AufgabeBeginnen())
        return;
    // The customer as stored now, not as it was shown: a save since then (the editor's own, one
    // at another workstation) is neither shown nor written back as it was.
    kundeLesen(true);
    if (!KundeGewaehlt)
        return;
    forms::get<KDanlegen>().KundeBearbeiten(*this, gezeigteZeile_, Empfaenger);
    editorOeffnet(&forms::get<KDanlegen>());
}

void KDsuchen::Form_Unload(bool&) {
    dienstEntladen();
}

void KDsuchen::KDneu_Click() {
    if (!isFormLoaded())
        return;
    if (!KDanlegen::NeuenKundenAnlegen(Empfaenger))
        return;
    KundeGewaehlt = false;
    Unload();
}

void KDsuchen::Kdkill_Click() {
    if (!KundeGewaehlt || KDNr->text().isEmpty())
        return;
    const QString nr = KDNr->text();
    const auto answer =
        platform::MsgBox(QStringLiteral("Kunde ") + KDName->text() + QStringLiteral(" mit der KundenNr. ") +
                             nr + QStringLiteral(" wirklich löschen?"),
                         platform::MsgButtons::YesNo, QStringLiteral("Kunde wirklich löschen?"));
    if (answer == platform::MsgResult::Yes) {
        const kunden::Loeschergebnis r = kunden::kundendb().loeschen(Belegwerk_Ctrl::DBPath, nr);
        if (common::nachLoeschen(*this, Suchergebnis, r, 30)) {
            nachSortierung();
            KDName->setFocus();
            if (r.entfernt == 1)
                setStatus(QStringLiteral("Kunde ordnungsgemäß gelöscht!"));
        }
    }
    KundeGewaehlt = false;
}

void KDsuchen::Command12_Click() {
    // Unsaved work goes only on the question of its own window; kept, nothing closes and nothing
    // opens. The editor is asked first: its question only asks, while the order window's and the
    // customer editor's No saves. An editor at work is not asked about: the person is told.
    auto& editor = forms::get<ABRGForm>();
    if (editor.ArbeitMelden() || !editor.VerwerfenFreigeben())
        return;
    if (!AuftragserfassungSchliessen() || !forms::schliessen<KDanlegen>())
        return;
    if (!forms::unload<ABRGForm>())
        return;
    OBsucheZeigen();
    Unload();
}

bool KDsuchen::AuftragserfassungSchliessen() {
    if (!forms::isLoaded<Auftragserfassung>())
        return true;
    if (!forms::get<Auftragserfassung>().AbgebenFrage())
        return false;
    return forms::unload<Auftragserfassung>();
}

void KDsuchen::OBsucheZeigen() {
    forms::get<OBsuche>().Show();
}

void KDsuchen::KDAdresse_Drucken_Click() {
    setStatus(kunden::KundendatenDrucken(KundeRTF->richText(), gezeigterKunde()));
}

void KDsuchen::kein_Ansprechpartner_Click() {
    BriefAnsprechpartner.clear();
    BriefErstellen();
}

void KDsuchen::AP_Click(int k) {
    if (QLineEdit* name = box(11 + 3 * k))
        BriefAnsprechpartner = name->text();
    BriefErstellen();
}

void KDsuchen::BriefErstellen() {
    kunden::BriefErstellen(gezeigterKunde(), BriefAnsprechpartner);
}
