#include "belege/editor/ui/abrgform.h"

#include "belege/belegarten.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/ui/belegformneu.h"
#include "belege/editor/ui/zeilenrad.h"
#include "belege/speichern/speicherlauf.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/gdate.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/margenrechner.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using belege::Zeilenfeld;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

QLineEdit* textfeld(QWidget* parent, const char* name, int maxTippen = 0, bool rechts = false) {
    auto* e = common::makeControl<QLineEdit>(parent, name);
    if (maxTippen > 0)
        e->setValidator(new common::TypingLimit(maxTippen, e));
    if (rechts)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A locked box (the number, the customer number, a saved document) stays readable.
    common::lesbarGesperrt(e);
    return e;
}

QLabel* beschriftung(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

} // namespace

ABRGForm::ABRGForm() {
    setObjectName(QStringLiteral("ABRGForm"));
    common::priceTargets().document = this;
}

ABRGForm::~ABRGForm() {
    if (common::priceTargets().document == this)
        common::priceTargets().document = nullptr;
}

void ABRGForm::buildControls() {
    // Public variables start afresh with every load.
    ABRGFormneu = ABbearbeiten = ABübernahme = ABAngebotdbwrite = NewDatenbank = false;
    ScrollValue = aktZeile = 0;
    Zeilezufügen = BruttoNettoCancel = false;
    OBkill.clear();
    OBAngebotsartikel.clear();
    ausgangsbelege.clear();
    Fokuszeile.reset();
    zeilenUmbau_ = kopfPruefung_ = fokusZurueck_ = artGewechselt_ = false;

    setWindowTitle(QStringLiteral("Belege erstellen / bearbeiten"));
    auto* root = new QVBoxLayout(this);
    // Rows stand close, so that the window fits a laptop screen.
    common::engerRahmen(root);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    root->setMenuBar(menuBar);
    Datei = menuBar->addMenu(QStringLiteral("Entwurf"));
    Datei->setObjectName(QStringLiteral("Datei"));
    EntwurfLaden = Datei->addAction(QStringLiteral("Entwurf laden"));
    EntwurfLaden->setObjectName(QStringLiteral("EntwurfLaden"));
    EntwurfSpeichern = Datei->addAction(QStringLiteral("Entwurf speichern"));
    EntwurfSpeichern->setObjectName(QStringLiteral("EntwurfSpeichern"));

    // Header and address block.
    auto* kopf = new QGridLayout;
    common::engeZeilen(kopf);
    ComboABRG = common::makeControl<QComboBox>(this, "ComboABRG");
    ComboABRG->addItems(
        {QStringLiteral("Lieferschein / Rechnung"), QStringLiteral("Angebot"), QStringLiteral("Gutschrift")});
    ComboABRG->setCurrentIndex(-1);
    ABRGNR = textfeld(this, "ABRGNR", 9, true);
    ABRGNR->setText(QStringLiteral("????"));
    ABRGNR->setEnabled(false);
    Datum = textfeld(this, "Datum", 10, true);
    KDNr = textfeld(this, "KDNr", 5, true);
    KDNr->setEnabled(false);
    Anrede = textfeld(this, "Anrede");
    KDName = textfeld(this, "KDName");
    Ansprechpartner = textfeld(this, "Ansprechpartner");
    Straße = textfeld(this, "Straße");
    PLZ = textfeld(this, "PLZ", 5);
    Wohnort = textfeld(this, "Wohnort");
    UnsereZeichen = textfeld(this, "UnsereZeichen");
    IhreZeichen = textfeld(this, "IhreZeichen");
    BruttoButton = common::makeControl<QRadioButton>(this, "BruttoButton");
    NettoButton = common::makeControl<QRadioButton>(this, "NettoButton");
    NettoButton->setChecked(true);
    Label1 = common::makeControl<common::ClickLabel>(this, "Label1", QStringLiteral("Bruttobeleg"));
    Label2 = common::makeControl<common::ClickLabel>(this, "Label2", QStringLiteral("Nettobeleg"));
    LieferscheinNr = common::makeControl<QLabel>(this, "LieferscheinNr");
    Image2 = common::makeControl<common::ClickLabel>(this, "Image2", QStringLiteral("€ ⇄ €"));
    Image2->setFrameShape(QFrame::Box);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setMinimumSize(56, 40);
    Image2->setToolTip(QStringLiteral("Klicken Sie, um eine Brutto-/Netto-Umrechnung zu starten"));
    Image2->setFocusPolicy(Qt::NoFocus);

    auto* ort = common::reihe();
    PLZ->setMaximumWidth(70);
    ort->addWidget(PLZ);
    ort->addWidget(Wohnort, 1);
    int r = 0;
    kopf->addWidget(beschriftung(this, QStringLiteral("Belegart:")), r, 0);
    kopf->addWidget(ComboABRG, r, 1);
    kopf->addWidget(beschriftung(this, QStringLiteral("Belegnummer:")), r, 2);
    kopf->addWidget(ABRGNR, r, 3);
    kopf->addWidget(beschriftung(this, QStringLiteral("Datum")), r, 4);
    kopf->addWidget(Datum, r++, 5);
    kopf->addWidget(beschriftung(this, QStringLiteral("Kd. Nr.")), r, 0);
    kopf->addWidget(KDNr, r, 1);
    kopf->addWidget(beschriftung(this, QStringLiteral("Anrede")), r, 2);
    kopf->addWidget(Anrede, r, 3);
    auto* brutto = common::reihe();
    brutto->addWidget(BruttoButton);
    brutto->addWidget(Label1, 1);
    kopf->addLayout(brutto, r++, 5);
    kopf->addWidget(beschriftung(this, QStringLiteral("Name")), r, 0);
    kopf->addWidget(KDName, r, 1);
    kopf->addWidget(beschriftung(this, QStringLiteral("Unsere Zeichen")), r, 2);
    kopf->addWidget(UnsereZeichen, r, 3);
    auto* netto = common::reihe();
    netto->addWidget(NettoButton);
    netto->addWidget(Label2, 1);
    kopf->addLayout(netto, r++, 5);
    kopf->addWidget(beschriftung(this, QStringLiteral("Ansprechp.")), r, 0);
    kopf->addWidget(Ansprechpartner, r, 1);
    kopf->addWidget(beschriftung(this, QStringLiteral("Ihr Zeichen")), r, 2);
    kopf->addWidget(IhreZeichen, r, 3);
    kopf->addWidget(Image2, r, 5, 2, 1);
    ++r;
    kopf->addWidget(beschriftung(this, QStringLiteral("Straße")), r, 0);
    kopf->addWidget(Straße, r, 1);
    kopf->addWidget(beschriftung(this, QStringLiteral("LieferscheinNr : ")), r, 2);
    kopf->addWidget(LieferscheinNr, r++, 3);
    kopf->addWidget(beschriftung(this, QStringLiteral("PLZ / Ort")), r, 0);
    kopf->addLayout(ort, r, 1);
    kopf->addWidget(beschriftung(this, QStringLiteral("(Bild anklicken)")), r, 5);
    kopf->setColumnStretch(1, 2);
    kopf->setColumnStretch(3, 1);
    root->addLayout(kopf);

    // Remaining characters of the description, shown while a description has the focus, in the
    // header's last row over the descriptions.
    auto* zaehler = common::reihe();
    zaehler->addStretch();
    Label36 = common::makeControl<QLabel>(this, "Label36", QStringLiteral("Restliche Zeichen:"));
    Label37 = common::makeControl<QLabel>(this, "Label37", QString());
    Label37->setMinimumWidth(30);
    Label36->hide();
    Label37->hide();
    // Shown while a description has the focus: the window must not grow and jump meanwhile.
    common::platzHalten(Label36);
    common::platzHalten(Label37);
    zaehler->addWidget(Label36);
    zaehler->addWidget(Label37);
    kopf->addLayout(zaehler, r++, 2, 1, 2);

    // Column headings over the row grid, at the columns' positions.
    auto* koepfe = new QWidget(this);
    koepfe->setFixedSize(belege::kRasterBreite, 18);
    const struct {
        const char* text;
        int links;
    } spalten[] = {{"Pos.", belege::kSpalte.pos},           {"LagerNr.", belege::kSpalte.lgNr},
                   {"ArtikelNr.", belege::kSpalte.artNr},   {"Stck.", belege::kSpalte.s},
                   {"Beschreibung", belege::kSpalte.b},     {"Einzelpreis in €", belege::kSpalte.e},
                   {"Gesamtpreis in €", belege::kSpalte.g}, {"MWST2", belege::kSpalte.mwst2 - 10}};
    for (const auto& sp : spalten)
        beschriftung(koepfe, QString::fromUtf8(sp.text))->move(sp.links, 0);

    // The row grid: a clipping frame, the rows on a sheet that moves with the scroll bar.
    Frame1 = common::makeControl<QFrame>(this, "Frame1");
    Frame1->setFixedSize(belege::kRasterBreite, belege::kRasterHoehe);
    Zeilenflaeche = common::makeControl<QWidget>(Frame1, "Zeilenflaeche");
    Zeilenflaeche->setGeometry(0, 0, belege::kSpalte.scroll, belege::kZeilenAbstand);
    VScroll1 = common::makeControl<QScrollBar>(Frame1, "VScroll1", Qt::Vertical);
    VScroll1->setGeometry(belege::kSpalte.scroll, 0, belege::kRasterBreite - belege::kSpalte.scroll,
                          belege::kRasterHoehe - 4);
    VScroll1->setRange(0, 0);
    VScroll1->setPageStep(10);
    zeileAnlegen(0, false);

    Command10 = common::makeControl<QPushButton>(this, "Command10", QStringLiteral("+1S."));
    Command13 = common::makeControl<QPushButton>(this, "Command13", QStringLiteral("Zeile hinzufügen"));
    Command14 = common::makeControl<QPushButton>(this, "Command14", QStringLiteral("akt. Zeile löschen"));
    auto* raster = new QGridLayout;
    raster->addWidget(koepfe, 0, 0);
    raster->addWidget(Frame1, 1, 0);
    auto* zeilenKnoepfe = new QVBoxLayout;
    zeilenKnoepfe->addWidget(Command10);
    zeilenKnoepfe->addWidget(Command13);
    zeilenKnoepfe->addWidget(Command14);
    zeilenKnoepfe->addStretch();
    raster->addLayout(zeilenKnoepfe, 1, 1);
    root->addLayout(raster);

    // Terms and texts on the left, totals on the right.
    auto* fuss = new QGridLayout;
    common::engeZeilen(fuss);
    Label13 = common::makeControl<QLabel>(this, "Label13", QStringLiteral("Zahlungsweise:"));
    Zahlungsweise = textfeld(this, "Zahlungsweise");
    Text1 = textfeld(this, "Text1");
    Text2 = textfeld(this, "Text2");
    auto summenfeld = [this](const char* name) {
        auto* e = textfeld(this, name, 0, true);
        common::anzeigefeld(e);
        e->setMaximumWidth(120);
        return e;
    };
    Gesamt = summenfeld("Gesamt");
    MWST = summenfeld("MWST");
    MWST2 = summenfeld("MWST2");
    Betrag = summenfeld("Betrag");
    Label28 = common::makeControl<QLabel>(this, "Label28", QString());
    Label29 = common::makeControl<QLabel>(this, "Label29", QString());
    fuss->addWidget(Label13, 0, 0);
    fuss->addWidget(Zahlungsweise, 0, 1);
    fuss->addWidget(beschriftung(this, QStringLiteral("Text1:")), 1, 0);
    fuss->addWidget(Text1, 1, 1);
    fuss->addWidget(beschriftung(this, QStringLiteral("Text2:")), 2, 0);
    fuss->addWidget(Text2, 2, 1);
    fuss->addWidget(beschriftung(this, QStringLiteral("Gesamt")), 0, 2);
    fuss->addWidget(Gesamt, 0, 4);
    fuss->addWidget(beschriftung(this, QStringLiteral("MWST")), 1, 2);
    fuss->addWidget(Label28, 1, 3);
    fuss->addWidget(MWST, 1, 4);
    fuss->addWidget(beschriftung(this, QStringLiteral("MWST2")), 2, 2);
    fuss->addWidget(Label29, 2, 3);
    fuss->addWidget(MWST2, 2, 4);
    fuss->addWidget(beschriftung(this, QStringLiteral("Betrag")), 3, 2);
    fuss->addWidget(Betrag, 3, 4);
    fuss->setColumnStretch(1, 1);
    root->addLayout(fuss);

    auto* knoepfe = common::reihe();
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Speichern + Drucken"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Artikel löschen"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Beleg nachbearbeiten"));
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Angebot an neuen Kunden"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("Vorschau"));
    Command7 = common::makeControl<QPushButton>(this, "Command7", QStringLiteral("Neuer Kunde"));
    Command8 = common::makeControl<QPushButton>(this, "Command8", QStringLiteral("weiterer Beleg"));
    Command9 = common::makeControl<QPushButton>(this, "Command9", QStringLiteral("Notizen"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Beenden"));
    Command3->hide();
    Command5->hide();
    Command9->hide();
    for (auto* b : {Command3.data(), Command5.data(), Command9.data()})
        common::platzHalten(b);
    for (auto* b : {Command1.data(), Command2.data(), Command3.data(), Command5.data(), Command6.data(),
                    Command7.data(), Command8.data(), Command9.data(), Command4.data()})
        knoepfe->addWidget(b);
    root->addLayout(knoepfe);

    StatusBar1 = common::makeControl<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i)
        StatusBar1->addWidget(new QLabel(StatusBar1));
    statusPanel = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusPanel, 1);
    root->addWidget(StatusBar1);

    setTabOrder(ComboABRG, Datum);
    setTabOrder(Datum, Anrede);
    setTabOrder(Anrede, KDName);
    setTabOrder(KDName, Ansprechpartner);
    setTabOrder(Ansprechpartner, Straße);
    setTabOrder(Straße, PLZ);
    setTabOrder(PLZ, Wohnort);
    setTabOrder(Wohnort, UnsereZeichen);
    setTabOrder(UnsereZeichen, IhreZeichen);
    setTabOrder(IhreZeichen, BruttoButton);
    setTabOrder(BruttoButton, NettoButton);
    tabKetteAnschliessen(0);

    // The person's commands: none runs while the editor is at work, not even a click by code.
    const auto befehl = [this](void (ABRGForm::*handler)()) {
        return [this, handler] {
            if (!amArbeiten())
                (this->*handler)();
        };
    };
    connect(ComboABRG, &QComboBox::currentIndexChanged, this, [this] { ComboABRG_Click(); });
    // Choosing the entry that is selected already counts as a choice too.
    connect(ComboABRG, &QComboBox::activated, this, [this] {
        if (!artGewechselt_)
            ComboABRG_Click();
    });
    connect(ABRGNR, &QLineEdit::textChanged, this, [this] { ABRGNR_Change(); });
    common::FocusWatcher::onLostFocus(ABRGNR, [this] { kopfPruefungNachFokus(&ABRGForm::ABRGNR_LostFocus); });
    common::FocusWatcher::onLostFocus(Datum, [this] { kopfPruefungNachFokus(&ABRGForm::Datum_LostFocus); });
    connect(NettoButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            NettoButton_Click();
    });
    connect(BruttoButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BruttoButton_Click();
    });
    connect(Label1, &common::ClickLabel::clicked, this, [this] {
        if (BruttoButton->isEnabled() && !amArbeiten())
            BruttoButton->setChecked(true);
    });
    connect(Label2, &common::ClickLabel::clicked, this, [this] {
        if (NettoButton->isEnabled() && !amArbeiten())
            NettoButton->setChecked(true);
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Image2, &common::ClickLabel::clicked, this, befehl(&ABRGForm::Image2_Click));
    connect(EntwurfLaden, &QAction::triggered, this, befehl(&ABRGForm::EntwurfLaden_Click));
    connect(EntwurfSpeichern, &QAction::triggered, this, befehl(&ABRGForm::EntwurfSpeichern_Click));
    connect(Command1, &QPushButton::clicked, this, befehl(&ABRGForm::Command1_Click));
    connect(Command2, &QPushButton::clicked, this, befehl(&ABRGForm::Command2_Click));
    connect(Command3, &QPushButton::clicked, this, befehl(&ABRGForm::Command3_Click));
    connect(Command4, &QPushButton::clicked, this, befehl(&ABRGForm::Command4_Click));
    connect(Command5, &QPushButton::clicked, this, befehl(&ABRGForm::Command5_Click));
    connect(Command6, &QPushButton::clicked, this, befehl(&ABRGForm::Command6_Click));
    connect(Command7, &QPushButton::clicked, this, befehl(&ABRGForm::Command7_Click));
    connect(Command8, &QPushButton::clicked, this, befehl(&ABRGForm::Command8_Click));
    connect(Command9, &QPushButton::clicked, this, befehl(&ABRGForm::Command9_Click));
    connect(Command10, &QPushButton::clicked, this, befehl(&ABRGForm::Command10_Click));
    connect(Command13, &QPushButton::clicked, this, befehl(&ABRGForm::Command13_Click));
    connect(Command14, &QPushButton::clicked, this, befehl(&ABRGForm::Command14_Click));
}

void ABRGForm::Form_Load() {
    Msg = new belege::ZeilenRad(Frame1, [this](int schritt) { Msg_Before(schritt > 0 ? 120 : -120); });
    Msg->beobachten(Frame1);
    Msg->beobachten(VScroll1);
    // A wheel turned anywhere over the window scrolls the rows, unless a control takes it.
    Msg->beobachten(this);
    // Over the kind list the wheel scrolls the rows too: a turn meant for the rows must not
    // switch the kind of the document (which resets its texts).
    Msg->beobachten(ComboABRG);

    BelegformNeu();

    if (B::ZeilenProSeite < 1)
        B::ZeilenProSeite = kZeilenJeSeite;
    int seite = 0;
    for (int i = 0; i + 1 < B::ZeilenProSeite; ++i) {
        ++seite;
        const bool stern = seite == kZeilenJeSeite;
        if (stern)
            seite = 0;
        zeileAnlegen(i + 1, stern);
    }
    tabKetteAnschliessen(1);

    VScroll1->setMinimum(0);
    scrollMaximumSetzen();
    VScroll1->setValue(0);
    ScrollValue = 0;

    if (Entwurfdialog_Entwurfload())
        EntwurfEinlesen();
}

void ABRGForm::Form_Unload(bool&) {
    ABRGFormneu = false;
    belegVorhanden_ = false;
    gespeichert_.reset();
    druckschuld_.reset();
    gelesen_.reset();
    entwurfStand_.reset();
    ausgangsentwurf_.reset();
    WordBeenden();
}

void ABRGForm::clearControlArrays() {
    Pos.clear();
    LGNr.clear();
    LGNrSuche.clear();
    ArtNr.clear();
    ArtNrSuche.clear();
    S.clear();
    B.clear();
    E.clear();
    G.clear();
    MWST2_Check.clear();
    Fokuszeile.reset();
}

// ---- Kind of document ----

void ABRGForm::BelegartWaehlen(int index) {
    if (ComboABRG->currentIndex() == index)
        ComboABRG_Click();
    else
        ComboABRG->setCurrentIndex(index);
}

void ABRGForm::ComboABRG_Click() {
    if (!ComboABRG)
        return;
    const int art = ComboABRG->currentIndex();
    // A choice by the user also reports itself as activated right after the change.
    artGewechselt_ = true;
    QTimer::singleShot(0, this, [this] { artGewechselt_ = false; });
    if (art >= belege::kLieferscheinRechnung && art <= belege::kGutschrift) {
        Datei->setEnabled(art != belege::kGutschrift);
        Datei->menuAction()->setEnabled(art != belege::kGutschrift);
        if (art == belege::kLieferscheinRechnung) {
            ABRGNR->setText(belege::ohneNummer(Datum->text().right(4)));
            Label1->setText(QStringLiteral("Bruttobeleg"));
            Label2->setText(QStringLiteral("Nettobeleg"));
        }
        for (QWidget* w :
             {static_cast<QWidget*>(BruttoButton.data()), static_cast<QWidget*>(NettoButton.data()),
              static_cast<QWidget*>(Gesamt.data()), static_cast<QWidget*>(MWST.data()),
              static_cast<QWidget*>(Betrag.data()), static_cast<QWidget*>(Zahlungsweise.data()),
              static_cast<QWidget*>(Label13.data())})
            w->setVisible(true);
        const Belegtexte texte = *BelegtexteDerArt(art);
        Zahlungsweise->setText(texte.zahlungsweise);
        Text1->setText(texte.text1);
        Text2->setText(texte.text2);
        Berechnen();
    }
    ABRGNR_Change();
}

// "Notizen" belongs to offers whose number has its full length (also "????/" and the year).
void ABRGForm::ABRGNR_Change() {
    if (!Command9 || !ComboABRG)
        return;
    if (ComboABRG->currentIndex() == belege::kAngebot && ABRGNR->text().size() == 9) {
        Command9->setVisible(true);
        Command9->setText(QStringLiteral("Notizen"));
    } else {
        Command9->setVisible(false);
    }
}

// ---- Commands ----

void ABRGForm::Command1_Click() {
    SpeichernDrucken();
}
void ABRGForm::Command3_Click() {
    BelegNachbearbeiten();
}
void ABRGForm::Command5_Click() {
    AngebotAnNeuenKunden();
}
void ABRGForm::Command6_Click() {
    VorschauZeigen();
}
void ABRGForm::Command9_Click() {
    NotizenZeigen();
}
void ABRGForm::EntwurfLaden_Click() {
    EntwurfdialogZeigen();
}
void ABRGForm::EntwurfSpeichern_Click() {
    EntwurfSpeichernAusfuehren();
}

void ABRGForm::Command2_Click() {
    if (platform::MsgBox(QStringLiteral("Wollen Sie wirklich alle Artikelfelder löschen?"), MsgButtons::YesNo,
                         QStringLiteral("Artikelfelder löschen?")) != MsgResult::Yes)
        return;
    PositionenLeeren();
    fokusInFeld(Zeilenfeld::LGNr, 0);
    VScroll1->setValue(VScroll1->minimum());
}

void ABRGForm::Command4_Click() {
    // The close box's rule: asked only where entries would be lost (a posted, printed or
    // untouched document goes without a word).
    if (!aufgabeFreigeben())
        return;
    forms::unload<BruttoNetto>();
    WeitereFensterEntladen();
    Unload();
    B::ZeilenProSeite = kZeilenJeSeite;
}

void ABRGForm::Command7_Click() {
    neuStart(true);
}

void ABRGForm::Command8_Click() {
    neuStart(false);
}

void ABRGForm::neuStart(bool neuerKunde) {
    const QString frage =
        neuerKunde ? QStringLiteral("Wollen Sie wirklich einen Beleg an einen anderen Kunden erstellen?")
                   : QStringLiteral("Wollen Sie wirklich einen neuen Beleg an diesen Kunden erstellen?");
    const QString warnung =
        neuerKunde
            ? QStringLiteral("Sollte der aktuelle Beleg noch nicht gedruckt worden sein, gehen 'alle' Daten "
                             "des aktuellen Beleges verloren!")
            : QStringLiteral("Sollte der aktuelle Beleg noch nicht gedruckt worden sein, werden 'alle' "
                             "Artikeldaten des aktuellen Beleges verlöscht!");
    // A new document: nothing worked out for the shown one (the calculators) reaches it. Asked
    // only where the shown one holds entries that would be lost, or owes its print.
    if (!NeueAufgabe([&] {
            return (!ungespeicherterInhalt() ||
                    platform::MsgBox(frage + QLatin1Char('\n') + warnung, MsgButtons::YesNo,
                                     QStringLiteral("Neuen Beleg erstellen und aktuelle Daten löschen?")) ==
                        MsgResult::Yes) &&
                   (!druckGeschuldet() || DruckschuldFrage());
        }))
        return;
    // Nothing the shown document's run reported stays for the new one, nor its draft or its print.
    setStatus(QStringLiteral("Status"));
    ausgangsentwurf_.reset();
    druckschuld_.reset();
    belegVorhanden_ = false;
    gelesen_.reset();
    // Nor the open documents it was made from: the new document bills none of their rows.
    OBkill.clear();
    OBAngebotsartikel.clear();
    ausgangsbelege.clear();
    PositionenLeeren();
    if (neuerKunde)
        BelegformNeu();

    // Emptied before selecting, so that the selection runs the kind switch once.
    ComboABRG->setEnabled(true);
    {
        const QSignalBlocker still(ComboABRG);
        ComboABRG->clear();
        ComboABRG->addItems({QStringLiteral("Lieferschein / Rechnung"), QStringLiteral("Angebot"),
                             QStringLiteral("Gutschrift")});
        ComboABRG->setCurrentIndex(-1);
    }
    BelegartWaehlen(belege::kLieferscheinRechnung);
    ABbearbeiten = false;
    ABübernahme = false;

    for (QWidget* w : {static_cast<QWidget*>(Anrede.data()), static_cast<QWidget*>(KDName.data()),
                       static_cast<QWidget*>(Ansprechpartner.data()), static_cast<QWidget*>(Straße.data()),
                       static_cast<QWidget*>(PLZ.data()), static_cast<QWidget*>(Wohnort.data()),
                       static_cast<QWidget*>(Datum.data()), static_cast<QWidget*>(UnsereZeichen.data()),
                       static_cast<QWidget*>(IhreZeichen.data()), static_cast<QWidget*>(ComboABRG.data()),
                       static_cast<QWidget*>(BruttoButton.data()), static_cast<QWidget*>(NettoButton.data())})
        w->setEnabled(true);
    for (int i = 0; i < rowCount(); ++i) {
        for (QWidget* w :
             {static_cast<QWidget*>(LGNr[i].data()), static_cast<QWidget*>(LGNrSuche[i].data()),
              static_cast<QWidget*>(ArtNr[i].data()), static_cast<QWidget*>(ArtNrSuche[i].data()),
              static_cast<QWidget*>(S[i].data()), static_cast<QWidget*>(B[i].data()),
              static_cast<QWidget*>(E[i].data()), static_cast<QWidget*>(MWST2_Check[i].data())})
            w->setEnabled(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(Zahlungsweise.data()), static_cast<QWidget*>(Text1.data()),
                       static_cast<QWidget*>(Text2.data()), static_cast<QWidget*>(Command9.data()),
                       static_cast<QWidget*>(Command10.data()), static_cast<QWidget*>(Command13.data()),
                       static_cast<QWidget*>(Command14.data())})
        w->setEnabled(true);
    Command3->hide();
    Command5->hide();
    Command9->hide();
    // Open for changes again: worked out (empty) at the rates set, which the captions show.
    Berechnen();

    // Today's date and year, also in the old-year mode.
    Datum->setText(common::germanDate(platform::clock().today()));
    ABRGNR->setText(belege::ohneNummer(Datum->text().right(4)));

    if (neuerKunde) {
        KDsuchenZeigen();
    } else {
        LieferscheinNr->clear();
        VScroll1->setValue(VScroll1->minimum());
        fokusInFeld(Zeilenfeld::LGNr, 0);
    }
}

void ABRGForm::Image2_Click() {
    // The picture takes no focus: the row worked in last is still the one named.
    const auto zeile = Fokuszeile;
    // Side by side, neither hiding the other, where they hide least of the editor: the row they
    // fill (its price box first) left in sight, and the editor's buttons (ShowBeiseite).
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    const bool mitZeile = zeile.has_value() && *zeile < rowCount();
    std::vector<const QWidget*> inSicht;
    if (mitZeile)
        inSicht = {E[*zeile], LGNr[*zeile], MWST2_Check[*zeile]};
    forms::FormBase::ShowBeiseite({&bn, &mr}, this, inSicht);
    if (!bn.isFormLoaded() || !mr.isFormLoaded())
        return;
    std::optional<int> ziel;
    bool zweiterSatz = false;
    if (mitZeile) {
        ziel = *zeile;
        zweiterSatz = MWST2_Check[*zeile]->isChecked();
    }
    bn.ZielzeileSetzen(ziel, zweiterSatz, this);
    mr.ZielzeileSetzen(ziel, zweiterSatz, this);
}

// ---- Services ----

bool ABRGForm::priceTargetVisible() const {
    return isFormLoaded() && isVisible();
}

bool ABRGForm::nettoSelected() const {
    return NettoButton && NettoButton->isChecked();
}

int ABRGForm::rowCount() const {
    return static_cast<int>(E.size());
}

bool ABRGForm::setRowPrice(int row, const QString& price, bool mwst2) {
    if (!uebergabeFrei())
        return false;
    if (row < 0 || row >= rowCount())
        return false;
    E[row]->setText(price);
    MWST2_Check[row]->setChecked(mwst2);
    return true;
}

void ABRGForm::setStatus(const QString& text) {
    if (statusPanel)
        statusPanel->setText(text);
}

QString ABRGForm::statusText() const {
    return statusPanel ? statusPanel->text() : QString();
}

void ABRGForm::Berechnen() {
    if (!isFormLoaded() || !NettoButton)
        return;
    // A document closed for changes keeps the totals it was stored with, and one at work the
    // totals its run stores.
    if (fuerAenderungenGeschlossen() || amArbeiten())
        return;
    // No total with a rate that is none: the rows stay as typed, the totals as they stand.
    if (!B::Satzbefund().ungueltig.empty()) {
        setStatus(belege::kKeinSteuersatz);
        return;
    }
    if (statusText() == belege::kKeinSteuersatz)
        setStatus(QStringLiteral("Status"));
    // The rates the totals are worked out with are the ones shown beside them, and so stored and
    // printed with them.
    const belege::Steuersaetze saetze{B::MWSTSatz, B::MWSTSatz2};
    std::vector<belege::Positionsbetrag> zeilen;
    zeilen.reserve(E.size());
    for (int i = 0; i < rowCount(); ++i)
        zeilen.push_back({S[i]->text(), E[i]->text(), G[i]->text(), MWST2_Check[i]->isChecked()});
    const auto summen = belege::Berechnen(zeilen, saetze.satz1, saetze.satz2, !NettoButton->isChecked());
    // Only changed texts are written, so a field being edited keeps its cursor.
    auto schreiben = [](QLineEdit* feld, const QString& text) {
        if (feld->text() != text)
            feld->setText(text);
    };
    for (int i = 0; i < rowCount(); ++i) {
        schreiben(E[i], zeilen[i].E);
        schreiben(G[i], zeilen[i].G);
    }
    schreiben(Gesamt, summen.Gesamt);
    schreiben(MWST, summen.MWST);
    schreiben(MWST2, summen.MWST2);
    schreiben(Betrag, summen.Betrag);
    saetzeZeigen(saetze);
}

void ABRGForm::saetzeZeigen(const belege::Steuersaetze& saetze) {
    Label28->setText(belege::MwstProzent(saetze.satz1));
    Label29->setText(belege::MwstProzent(saetze.satz2));
}

void ABRGForm::summenSaetzeZeigen(const belege::Steuersaetze& vorzug) {
    saetzeZeigen(belege::SaetzeDerSummen(belegAusMaske(), vorzug));
}

void ABRGForm::SteuersaetzeGelesen() {
    if (!isFormLoaded() || !NettoButton)
        return;
    // Rates read while the editor is at work reach the document once the work has ended.
    if (amArbeiten()) {
        saetzeNachzuholen_ = true;
        return;
    }
    saetzeNachzuholen_ = false;
    if (!B::Satzbefund().ungueltig.empty())
        return;
    const bool ohneStatus = statusText() == belege::kKeinSteuersatz;
    if (!ohneStatus && Label28->text() == belege::MwstProzent(B::MWSTSatz) &&
        Label29->text() == belege::MwstProzent(B::MWSTSatz2))
        return;
    // A stored document's rates and totals are its own: not computed again with another rate.
    if (fuerAenderungenGeschlossen()) {
        if (ohneStatus)
            setStatus(QStringLiteral("Status"));
        return;
    }
    Berechnen();
}

// ---- Windows above the editor, reached through the steps the program installs at start ----

void ABRGForm::LGArtikelSucheFuerZeile(int zeile) {
    common::LagerFuerZeile(zeile);
}
void ABRGForm::ArtikelsuchenFuerZeile(int zeile) {
    common::ArtikelsucheFuerZeile(zeile);
}
void ABRGForm::KDsuchenZeigen() {
    common::KundensucheZeigen(this);
}
bool ABRGForm::KDsuchenSichtbar() {
    return common::KundensucheSichtbar();
}

bool openNewDocumentEditor() {
    // The hub guards against an open customer search before it calls this.
    auto& editor = forms::get<ABRGForm>();
    // The customer chosen goes into a new document, never into a stored one the editor holds,
    // whose next save it would change: that one gives way first.
    if (!editor.NeuemBelegWeichen())
        return false;
    // The editor and the search open together, side by side as far as the screen allows.
    editor.KDsuchenZeigen();
    return true;
}
