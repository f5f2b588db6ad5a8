#include "lieferanten/ui/lfsuchen.h"

#include "common/belegwerk_ctrl.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "kunden/kundenpost.h"
#include "lieferanten/lieferantenpost.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lieferantenuebergabe.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

using lieferanten::Lieferant;

LFsuchen::LFsuchen() : Suchdienst(this) {
    setObjectName(QStringLiteral("LFsuchen"));
}

void LFsuchen::buildControls() {
    setWindowTitle(QStringLiteral("Lieferanten suchen"));
    buildLieferantenfelder();
    breitenSetzen();
    Erfassdatum = common::makeControl<QLineEdit>(this, "Erfassdatum");
    Erfassdatum->hide();
    // A display: only the search box takes input.
    for (int n = 1; n <= 37; ++n) {
        if (n == 2)
            continue;
        QWidget* w = feldWidget(n);
        w->setEnabled(false);
        common::lesbarGesperrt(w);
    }
    for (int n : {31, 32, 33, 35, 36, 37}) {
        box(n)->setEnabled(true);
        box(n)->setReadOnly(true);
    }
    Freitext->setEnabled(true);
    Freitext->setReadOnly(true);
    // The search box shows the chosen supplier's name while it is locked: readable as the others.
    common::lesbarGesperrt(LFName);
    ZugPW->setEchoMode(QLineEdit::Password);
    PasswortZeigen = common::makeControl<QCheckBox>(this, "PasswortZeigen", QStringLiteral("anzeigen"));
    connect(PasswortZeigen, &QCheckBox::toggled, this,
            [this](bool an) { ZugPW->setEchoMode(an ? QLineEdit::Normal : QLineEdit::Password); });

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    LFneu = menuBar->addAction(QStringLiteral("Neu anlegen"));
    LFneu->setObjectName(QStringLiteral("LFneu"));
    LFkill = menuBar->addAction(QStringLiteral("Lieferant löschen"));
    LFkill->setObjectName(QStringLiteral("LFkill"));
    LFData_Druck = menuBar->addMenu(QStringLiteral("Lieferantendaten drucken"));
    LFData_Druck->setObjectName(QStringLiteral("LFData_Druck"));
    LFDaten_Druck = LFData_Druck->addAction(QStringLiteral("Adressdaten / Freitext"));
    LFDaten_Druck->setObjectName(QStringLiteral("LFDaten_Druck"));
    const QString apNamen[] = {"AP1", "AP2", "AP3", "AP4", "AP5"};
    Briefschreiben =
        common::briefMenue(*this, menuBar, kein_Ansprechpartner, {{&AP1, &AP2, &AP3, &AP4, &AP5}}, apNamen,
                           false, [this](int k) { AP_Click(k); });
    setMenues(false);

    common::suchBeschriftungen(this, {{&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                                       &Label9, &Label10, &Label11, &Label12}});
    const std::pair<QPointer<QLabel>*, const char*> labels[] = {
        {&Label13, "Passwort (Bestellsystem)"},
        {&Label14, "Bankverbindung"},
        {&Label15, "Kontonummer"},
        {&Label16, "Bankleitzahl"},
        {&Label17, "Zahlungsziel"},
        {&Label18, "Zugangsname (Bestellsystem)"},
        {&Label19, "Unsere Kundennummer"},
    };
    for (int i = 0; i < 7; ++i)
        *labels[i].first = common::makeControl<QLabel>(this, QStringLiteral("Label%1").arg(i + 13),
                                                       QString::fromUtf8(labels[i].second));

    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Suchen"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Abbrechen"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Lieferant übernehmen"));
    uebernahmeKnopf(Command3);
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("bearbeiten"));
    QPointer<QPushButton>* mails[] = {&Command5, &Command6, &Command7, &Command8, &Command9, &Command10};
    for (int i = 0; i < 6; ++i)
        *mails[i] = common::makeControl<QPushButton>(this, QStringLiteral("Command%1").arg(i + 5),
                                                     QStringLiteral("Email"));
    Command11 = common::makeControl<QPushButton>(this, "Command11", QStringLiteral("..."));

    // The list asks for sixteen rows: the window opens as tall as the screen allows them.
    Suchergebnis =
        common::ergebnisListe(this, "Suchergebnis", {"LFNr", "Lieferantenname", "Straße", "Plz", "Wohnort"},
                              {.wunsch = 16, .kleinste = 6});
    common::adressspalten(Suchergebnis);
    KundeRTF = common::makeControl<platform::RichTextBox>(this, "KundeRTF");
    KundeRTF->hide();
    StatusBar1 = new common::Statusleiste(this);

    auto linie = [this](const char* name) {
        auto* l = common::makeControl<QFrame>(this, name);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    QFrame* linien[] = {linie("Line1"), linie("Line2"), linie("Line3"), linie("Line4")};

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* d = new QGridLayout;
    d->addWidget(Label12, 0, 0, 1, 2);
    d->addWidget(Anrede, 1, 0);
    d->addWidget(Label10, 1, 1, Qt::AlignRight);
    d->addWidget(LFNr, 1, 2);
    d->addWidget(LFName, 2, 0, 1, 3);
    d->addWidget(Straße, 3, 0, 1, 3);
    d->addWidget(PLZ, 4, 0);
    d->addWidget(Wohnort, 4, 1, 1, 2);
    d->addWidget(Label3, 0, 3);
    d->addWidget(Vorwahl1, 0, 4);
    d->addWidget(Tel, 0, 5);
    d->addWidget(Label4, 1, 3);
    d->addWidget(Vorwahl2, 1, 4);
    d->addWidget(Fax, 1, 5);
    d->addWidget(Label11, 2, 3);
    d->addWidget(Vorwahl3, 2, 4);
    d->addWidget(Mobil, 2, 5);
    d->addWidget(Label5, 3, 3);
    d->addWidget(email, 3, 4, 1, 2);
    d->addWidget(Command5, 3, 6);
    d->addWidget(Label6, 4, 3);
    d->addWidget(Homepage, 4, 4, 1, 2);
    d->addWidget(Command11, 4, 6);
    d->addWidget(linien[0], 5, 0, 1, 7);
    d->addWidget(Label1, 6, 0, 1, 2);
    d->addWidget(Label2, 6, 2);
    d->addWidget(Label8, 6, 3, 1, 2);
    d->addWidget(Label7, 6, 7);
    QPushButton* mailButtons[] = {Command6, Command7, Command8, Command9, Command10};
    for (int k = 1; k <= 5; ++k) {
        d->addWidget(box(11 + 3 * k), 6 + k, 0, 1, 2);
        d->addWidget(box(12 + 3 * k), 6 + k, 2);
        d->addWidget(box(13 + 3 * k), 6 + k, 3, 1, 3);
        d->addWidget(mailButtons[k - 1], 6 + k, 6);
    }
    d->addWidget(Freitext, 7, 7, 5, 1);
    // These ask for no width of their own. The free text: its column is as wide as the commands
    // above it and takes what the window has to spare. The number and the extensions share the
    // column beside the contacts' names with room for their values (their caption's at most), so
    // that a name of wide letters costs the window no width and it leaves the order window beside
    // it in sight on a laptop screen.
    for (QWidget* e : std::initializer_list<QWidget*>{Freitext, LFNr, DW1, DW2, DW3, DW4, DW5}) {
        QSizePolicy knapp = e->sizePolicy();
        knapp.setHorizontalPolicy(QSizePolicy::Ignored);
        e->setSizePolicy(knapp);
    }
    d->addWidget(linien[1], 12, 0, 1, 8);
    d->addWidget(Label14, 13, 0);
    d->addWidget(Bank, 13, 1, 1, 2);
    d->addWidget(Label15, 14, 0);
    d->addWidget(KTO, 14, 1, 1, 2);
    d->addWidget(Label16, 15, 0);
    d->addWidget(BLZ, 15, 1, 1, 2);
    d->addWidget(Label17, 16, 0);
    d->addWidget(ZZiel, 16, 1, 1, 2);
    d->addWidget(Label19, 13, 3, 1, 2);
    d->addWidget(UKDNr, 13, 5);
    d->addWidget(Label18, 14, 3, 1, 2);
    d->addWidget(ZugName, 14, 5);
    d->addWidget(Label13, 15, 3, 1, 2);
    d->addWidget(ZugPW, 15, 5);
    d->addWidget(PasswortZeigen, 15, 6);
    d->addWidget(linien[2], 17, 0, 1, 8);
    // The commands above the free text, in the column it shares, so that the window leaves the order
    // window beside it in sight on a laptop screen.
    int zeile = 0;
    for (QPushButton* b : {Command1.data(), Command3.data(), Command4.data(), Command2.data()})
        d->addWidget(b, zeile++, 7);
    // Rows close together, so that the list below keeps a dozen suppliers in sight on a laptop screen.
    common::engeZeilen(d);
    root->addLayout(d);
    root->addWidget(linien[3]);
    root->addWidget(Label9);
    root->addWidget(Suchergebnis, 1);
    root->addWidget(StatusBar1);
    // The details keep their room while hidden, so that showing a supplier moves neither the list
    // nor the row a person clicked.
    common::platzHaltenIn(d);
    common::platzHalten(linien[3]);

    for (int n = 1; n <= 37; ++n)
        if (n != 2)
            detail_.emplace_back(feldWidget(n));
    for (QLabel* l :
         {Label1.data(), Label2.data(), Label3.data(), Label4.data(), Label5.data(), Label6.data(),
          Label7.data(), Label8.data(), Label10.data(), Label11.data(), Label13.data(), Label14.data(),
          Label15.data(), Label16.data(), Label17.data(), Label18.data(), Label19.data()})
        detail_.emplace_back(l);
    for (QFrame* l : linien)
        detail_.emplace_back(l);
    detail_.emplace_back(PasswortZeigen);

    connect(Command1, &QPushButton::clicked, this, &LFsuchen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LFsuchen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &LFsuchen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &LFsuchen::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, [this] { MailVerfassen(email->text()); });
    for (int k = 1; k <= 5; ++k)
        connect(mailButtons[k - 1], &QPushButton::clicked, this,
                [this, k] { MailVerfassen(box(13 + 3 * k)->text()); });
    connect(Command11, &QPushButton::clicked, this, &LFsuchen::Command11_Click);
    connect(LFneu, &QAction::triggered, this, &LFsuchen::LFneu_Click);
    connect(LFkill, &QAction::triggered, this, &LFsuchen::LFkill_Click);
    connect(LFDaten_Druck, &QAction::triggered, this, &LFsuchen::LFDaten_Druck_Click);
    connect(kein_Ansprechpartner, &QAction::triggered, this, &LFsuchen::kein_Ansprechpartner_Click);
    connect(Suchergebnis, &QTreeWidget::itemClicked, this, [this] { Suchergebnis_Click(); });
    connect(Suchergebnis, &QTreeWidget::itemDoubleClicked, this, [this] { Suchergebnis_DblClick(); });
    connect(Suchergebnis->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { Suchergebnis_ColumnClick(section + 1); });
    Suchergebnis->installEventFilter(this);
    common::FocusWatcher::onEnter(LFName, [this] {
        SucheLieferant();
        return true;
    });
}

void LFsuchen::clearControlArrays() {
    detail_.clear();
}

void LFsuchen::Form_Load() {
    LieferantGewaehlt = false;
    dienstLaden();
    uebergeben_ = false;
    sortiert_ = false;
    detailVerbergen();
}

void LFsuchen::Form_Unload(bool& cancel) {
    (void)cancel;
    dienstEntladen();
    // Closed without a hand-over and without the editor: the article slots stop waiting.
    if (!uebergeben_ && !forms::isLoaded<LFanlegen>())
        lieferanten::ArtikelslotsFreigeben();
}

bool LFsuchen::eventFilter(QObject* o, QEvent* e) {
    if (common::pfeilLosgelassen(o, e, Suchergebnis))
        Suchergebnis_Click();
    return lieferanten::LieferantenMaske::eventFilter(o, e);
}

void LFsuchen::setStatus(const QString& text) {
    common::statusSetzen(StatusBar1, text);
}

QString LFsuchen::statusText() const {
    return common::statusVon(StatusBar1);
}

void LFsuchen::setMenues(bool enabled) {
    LFDaten_Druck->setEnabled(enabled);
    Briefschreiben->menuAction()->setEnabled(enabled);
}

Lieferant LFsuchen::gezeigterLieferant() const {
    return common::mitErfassdatum(lieferant(), Erfassdatum);
}

void LFsuchen::detailVerbergen() {
    common::detailVerbergen(detail_, LFName, Label12);
    for (QPushButton* b : {Command5.data(), Command6.data(), Command7.data(), Command8.data(),
                           Command9.data(), Command10.data(), Command11.data()})
        b->hide();
}

void LFsuchen::SucheLieferant() {
    setStatus(QStringLiteral("Suchen..."));
    LieferantGewaehlt = false;
    Suchergebnis->clear();
    if (Command1->text() == QLatin1String("Neue Suche")) {
        Command1->setText(QStringLiteral("Suche"));
        detailVerbergen();
        LFName->setFocus();
    } else {
        const auto treffer = lieferanten::sucheLieferantenZeilen(
            lieferanten::lieferantenBytes(Belegwerk_Ctrl::DBPath), LFName->text());
        QList<QTreeWidgetItem*> zeilen;
        zeilen.reserve(qsizetype(treffer.size()));
        for (const QStringList& t : treffer)
            zeilen << new QTreeWidgetItem(t);
        Suchergebnis->addTopLevelItems(zeilen);
        LFName->setText(QString());
    }
    setStatus(QStringLiteral("Suchen beendet!"));
}

void LFsuchen::Command1_Click() {
    SucheLieferant();
    setMenues(false);
}

void LFsuchen::neueSucheBeginnen() {
    if (Command1->text() == QLatin1String("Neue Suche"))
        Command1_Click();
}

void LFsuchen::Suchergebnis_ColumnClick(int k) {
    if (k < 1 || k > 5)
        return;
    sortiert_ = common::spalteSortieren(Suchergebnis, k - 1, sortiert_);
}

void LFsuchen::Suchergebnis_Click() {
    const QList<QTreeWidgetItem*> selected = Suchergebnis->selectedItems();
    if (selected.isEmpty())
        return;
    const QString nr = GetWord(selected.first()->text(0), 1);
    if (nr.isEmpty())
        return;
    lieferantLesen(nr);
}

void LFsuchen::lieferantLesen(const QString& nr) {
    // The line is kept as read: the editor's save compares it with the stored one.
    gezeigteZeile_ = lieferanten::lieferantendb().zeileZu(Belegwerk_Ctrl::DBPath, nr);
    const std::optional<Lieferant> found =
        gezeigteZeile_.isEmpty() ? std::nullopt
                                 : std::optional<Lieferant>(Lieferant::fromLine(gezeigteZeile_));
    if (!found) {
        // Another supplier's data must not stay on view under this number.
        common::felderLeeren(*this, 37, Erfassdatum);
        LieferantGewaehlt = false;
        setMenues(false);
        detailVerbergen();
        if (Command1->text() == QLatin1String("Neue Suche"))
            Command1->setText(QStringLiteral("Suche"));
        setStatus(
            QStringLiteral("Lieferant %1 ist nicht mehr in der Lieferantendatenbank vorhanden!").arg(nr));
        return;
    }
    setMenues(true);
    for (int n = 1; n <= 37; ++n)
        setFeldText(n, found->feld(n));
    for (const auto& w : detail_)
        if (w)
            w->show();
    LFName->setEnabled(false);
    common::adressRegeln(*this, Command5, Command11, {{Command6, Command7, Command8, Command9, Command10}});
    PasswortZeigen->setChecked(false);
    Erfassdatum->setText(found->Erfassdatum);
    setStatus(QStringLiteral("Lieferant angelegt am: ") + found->Erfassdatum);
    Label12->setText(QStringLiteral("Lieferantenadresse:"));
    Command1->setText(QStringLiteral("Neue Suche"));

    common::ansprechpartnerEintraege(*this, {{AP1, AP2, AP3, AP4, AP5}});
    LieferantGewaehlt = true;
    Command4->setText(QStringLiteral("bearbeiten"));
}

void LFsuchen::Suchergebnis_DblClick() {
    // A double click hands the supplier over only where the search offers its hand-over: opened
    // to look suppliers up, it hands nothing to a window that happens to be open.
    if (uebergibtBeiDoppelklick())
        Command3_Click();
}

void LFsuchen::Command2_Click() {
    // The editor this search opened closes with it, asking first where it holds changes; kept,
    // both stay. An editor it did not open stays as it is, unasked.
    if (editorGeoeffnet().dientNoch() && !forms::schliessen<LFanlegen>())
        return;
    Unload();
}

void LFsuchen::Command3_Click() {
    if (!LieferantGewaehlt)
        return;
    // Set before: a hand-over that serves a window closes this one. A refused one is none.
    uebergeben_ = true;
    if (!lieferanten::LieferantUebernehmen(gezeigterLieferant(), lieferanten::Quelle::Suche, Empfaenger))
        uebergeben_ = false;
}

void LFsuchen::Command4_Click() {
    if (!LieferantGewaehlt)
        return;
    // A changed supplier the editor shows is asked about first; the editor then holds this one.
    if (!forms::get<LFanlegen>().AufgabeBeginnen())
        return;
    // The supplier as stored now, not as it was shown: a save since then (the editor's own, one
    // at another workstation) is neither shown nor written back as it was.
    lieferantLesen(feldText(1));
    if (!LieferantGewaehlt)
        return;
    forms::get<LFanlegen>().LieferantBearbeiten(*this, gezeigteZeile_, Empfaenger);
    editorOeffnet(&forms::get<LFanlegen>());
}

void LFsuchen::LFneu_Click() {
    if (forms::isVisible<LFanlegen>()) {
        common::bereitsGeoeffnet(
            QStringLiteral("Das Fenster um Lieferanten neu anzulegen ist bereits geöffnet!"),
            &forms::get<LFanlegen>());
        return;
    }
    LieferantGewaehlt = false;
    LFanlegen::NeuenLieferantenAnlegen(Empfaenger);
    Unload();
}

void LFsuchen::LFkill_Click() {
    if (!LieferantGewaehlt || LFNr->text().isEmpty())
        return;
    const QString nr = LFNr->text();
    const auto answer = platform::MsgBox(
        QStringLiteral("Lieferant ") + LFName->text() + QStringLiteral(" mit der LieferantenNr. ") + nr +
            QStringLiteral(" wirklich löschen?"),
        platform::MsgButtons::YesNo, QStringLiteral("Lieferant wirklich löschen?"));
    if (answer == platform::MsgResult::Yes) {
        const lieferanten::Loeschergebnis r =
            lieferanten::lieferantendb().loeschen(Belegwerk_Ctrl::DBPath, nr);
        if (common::nachLoeschen(*this, Suchergebnis, r, 37)) {
            if (r.entfernt == 1)
                setStatus(QStringLiteral("Lieferant ordnungsgemäß gelöscht!"));
        }
    }
    LieferantGewaehlt = false;
}

void LFsuchen::LFDaten_Druck_Click() {
    const Lieferant l = gezeigterLieferant();
    bool mitPasswort = false;
    if (!l.ZugPW.isEmpty())
        mitPasswort =
            platform::MsgBox(QStringLiteral("Soll das Passwort für das Bestellsystem mitgedruckt werden?"),
                             platform::MsgButtons::YesNo,
                             QStringLiteral("Passwort drucken?")) == platform::MsgResult::Yes;
    setStatus(lieferanten::LieferantendatenDrucken(KundeRTF->richText(), l, mitPasswort));
}

void LFsuchen::kein_Ansprechpartner_Click() {
    BriefAnsprechpartner.clear();
    lieferanten::BriefErstellen(gezeigterLieferant(), BriefAnsprechpartner);
}

void LFsuchen::AP_Click(int k) {
    if (QLineEdit* name = box(11 + 3 * k))
        BriefAnsprechpartner = name->text();
    lieferanten::BriefErstellen(gezeigterLieferant(), BriefAnsprechpartner);
}

void LFsuchen::MailVerfassen(const QString& adresse) {
    kunden::MailVerfassenOderMelden(adresse);
}

void LFsuchen::Command11_Click() {
    kunden::HomepageOeffnenOderMelden(Homepage->text());
}
