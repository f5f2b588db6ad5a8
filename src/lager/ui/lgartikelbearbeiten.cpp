#include "lager/ui/lgartikelbearbeiten.h"

#include "app/ui/startform.h"
#include "common/amount.h"
#include "common/auswahl.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/preisrechner.h"
#include "common/ui/lfrgform.h"
#include "common/ui/stammfenster.h"
#include "common/ui/verlassensmeldung.h"
#include "common/ui/widgets.h"
#include "common/vat.h"
#include "lager/lagerdatenblatt.h"
#include "lager/lagerspeichern.h"
#include "lager/ui/lgartikelsuche.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/widgets/nachvorn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::MsgButtons;
using platform::MsgResult;

namespace {
const QString kLagernummer = QStringLiteral("Lagernummer");
const QString kBestandKeineZahl = QStringLiteral("Bitte eine gültige Zahl angeben!");
} // namespace

LGArtikelbearbeiten::LGArtikelbearbeiten() {
    setObjectName(QStringLiteral("LGArtikelbearbeiten"));
    common::priceTargets().stock = this;
}

LGArtikelbearbeiten::~LGArtikelbearbeiten() {
    if (common::priceTargets().stock == this)
        common::priceTargets().stock = nullptr;
}

void LGArtikelbearbeiten::buildControls() {
    setWindowTitle(QStringLiteral("Lagerartikel bearbeiten"));
    buildLagerfelder();
    Label31 = common::makeControl<QLabel>(this, "Label31", QStringLiteral("% MWST"));
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Speichern"));
    Command7 = common::makeControl<QPushButton>(this, "Command7", QStringLiteral("Beenden"));
    Command8 = common::makeControl<QPushButton>(this, "Command8", QStringLiteral("Artikelsuche"));
    Command9 = common::makeControl<QPushButton>(this, "Command9", QStringLiteral("Margen - Rechner"));
    ArtikelRTF = common::makeControl<platform::RichTextBox>(this, "ArtikelRTF");
    ArtikelRTF->hide();
    StatusBar1 = new common::Statusleiste(this);
    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    Artikeldrucken = menuBar->addAction(QStringLiteral("Artikeldaten drucken"));
    Artikeldrucken->setObjectName(QStringLiteral("Artikeldrucken"));

    LagerNr->setText(kLagernummer);
    Kat->setMaxLength(3);
    ArtikelNr->setMaxLength(5);
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()})
        b->setValidator(new common::TypingLimit(47, b));
    // Article data are only shown here: they are changed in the article master.
    for (QWidget* w : std::initializer_list<QWidget*>{
             LagerNr, Kat, ArtikelNr, Mengeneinheit, Verpackungseinheit, Gewicht, Größe, Hersteller,
             Lieferant1, Lieferant2, Lieferant3, BestNr1, BestNr2, BestNr3, EK1, EK2, EK3, Einzel_Check}) {
        common::lesbarGesperrt(w);
        w->setEnabled(false);
    }
    common::lesbarGesperrt(Lagerbestand);
    common::breiteFuer(LagerNr, QStringLiteral("Lagernummer"));
    for (QLineEdit* e : {EANNr.data(), SerNr.data(), IMEINr.data()})
        common::breiteFuer(e, QStringLiteral("WWWWWWWWWWWWWWWWWW"));

    const auto beschriftung = [this](const QString& text) { return new QLabel(text, this); };
    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);

    auto* kopf = new QGridLayout;
    int spalte = 0;
    for (QLineEdit* box : suchfelder()) {
        kopf->addWidget(beschriftung(LagerMaske::beschriftung(box)), 0, spalte);
        kopf->addWidget(box, 1, spalte++);
    }
    kopf->setColumnStretch(3, 1);
    root->addLayout(kopf);

    auto* mitte = new QHBoxLayout;
    auto* links = new QGridLayout;
    int r = 0;
    for (QLineEdit* box : bestandsfelder()) {
        links->addWidget(beschriftung(LagerMaske::beschriftung(box)), r, 0);
        links->addWidget(box, r++, 1);
    }
    links->addWidget(Einzel_Check, r++, 1);
    links->addWidget(beschriftung(LagerMaske::beschriftung(B1)), r++, 0, 1, 2);
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()})
        links->addWidget(b, r++, 0, 1, 2);
    links->addWidget(beschriftung(LagerMaske::beschriftung(Notizen)), r++, 0, 1, 2);
    links->addWidget(Notizen, r++, 0, 1, 2);
    links->setRowStretch(r - 1, 1);
    mitte->addLayout(links, 1);

    auto* rechts = new QGridLayout;
    r = artikeldatenPlatzieren(rechts, 0, beschriftung);
    for (QLineEdit* box : {aktEK.data(), VK.data(), Brutto.data()}) {
        rechts->addWidget(beschriftung(LagerMaske::beschriftung(box)), r, 0, 1, 2, Qt::AlignRight);
        rechts->addWidget(box, r++, 2);
    }
    auto* mwst = new QHBoxLayout;
    mwst->addStretch();
    mwst->addWidget(MWST2_Check);
    mwst->addWidget(Label31);
    rechts->addLayout(mwst, r++, 0, 1, 3);
    rechts->setRowStretch(r, 1);
    mitte->addLayout(rechts);
    root->addLayout(mitte, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(Command9);
    knoepfe->addStretch();
    for (QPushButton* b : {Command5.data(), Command8.data(), Command7.data()})
        knoepfe->addWidget(b);
    root->addLayout(knoepfe);
    root->addWidget(StatusBar1);

    const QList<QWidget*> order{Bezeichnung, Lagerbestand, MindestMenge, SollMenge, LagerOrt, Lagerplatz,
                                EANNr,       SerNr,        IMEINr,       B1,        B2,       B3,
                                B4,          Notizen,      VK,           Brutto,    aktEK,    Command5,
                                Command8,    Command7,     MWST2_Check,  Command9};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Every change of a box, the notes or the VAT tick counts as a change of the position.
    for (QLineEdit* e : textfelder())
        connect(e, &QLineEdit::textChanged, this, [this] { bearbeitet = true; });
    for (QLineEdit* e : {MindestMenge.data(), SollMenge.data()})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (Einzel_Check->isChecked())
                MengenChange = true;
        });
    connect(Notizen, &QPlainTextEdit::textChanged, this, [this] { bearbeitet = true; });
    connect(MWST2_Check, &QCheckBox::toggled, this, &LGArtikelbearbeiten::MWST2_Check_Click);
    common::FocusWatcher::onLostFocus(Lagerbestand, [this] { Lagerbestand_LostFocus(); });
    // The refusal shows in the status line as well: a "... gespeichert!" of the last save would
    // tell of a position the boxes no longer hold.
    common::beimVerlassenMelden(Lagerbestand, [this] {
        const QString befund = LagerbestandBefund();
        if (!befund.isEmpty())
            setStatus(befund);
        return befund;
    });
    for (QLineEdit* p : {aktEK.data(), VK.data(), Brutto.data()})
        common::FocusWatcher::onLostFocus(p, [this, p] { Preis_LostFocus(p); });
    // A price typed owes the other one until it is worked out.
    connect(VK, &QLineEdit::textEdited, this,
            [this] { preise_.offenLassen(common::Preispaar::Quelle::Netto); });
    connect(Brutto, &QLineEdit::textEdited, this,
            [this] { preise_.offenLassen(common::Preispaar::Quelle::Brutto); });

    connect(Command5, &QPushButton::clicked, this, &LGArtikelbearbeiten::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &LGArtikelbearbeiten::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &LGArtikelbearbeiten::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &LGArtikelbearbeiten::Command9_Click);
    connect(Artikeldrucken, &QAction::triggered, this, &LGArtikelbearbeiten::Artikeldrucken_Click);
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

void LGArtikelbearbeiten::Form_Load() {
    oeffner_.reset();
    ArtikelNr->clear();
    for (QLineEdit* e : stammtexte().boxen())
        e->clear();
    Notizen->clear();
    for (QLineEdit* e : {aktEK.data(), VK.data(), Brutto.data()})
        e->clear();
    preise_.vergessen();
    MengenChange = false;
    Label31->setText(common::mwstLabel(Belegwerk_Ctrl::MWSTSatz2));
    Bezeichnung->setFocus();
}

void LGArtikelbearbeiten::Form_Unload(bool&) {
    // Nothing of this use may reach a later save of another position.
    bearbeitet = false;
    MengenChange = false;
    Einzelartikel = false;
    WE_vorhanden = false;
    modus_ = {};
    gelesen_.reset();
    preise_.vergessen();
}

void LGArtikelbearbeiten::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString LGArtikelbearbeiten::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// ---- Fields ----

void LGArtikelbearbeiten::Lagerbestand_LostFocus() {
    if (Lagerbestand && Lagerbestand->isEnabled() && LagerbestandBefund().isEmpty()) {
        bearbeitet = true;
        // A quantity refused before is now a number: its refusal is past.
        if (statusText() == kBestandKeineZahl)
            setStatus(QStringLiteral("Status"));
    }
}

QString LGArtikelbearbeiten::LagerbestandBefund() const {
    // The save's own check reads the quantity the same way (lager::lagerzahlenPruefen).
    if (!Lagerbestand || !Lagerbestand->isEnabled() || common::zahlLesen(Lagerbestand->text()))
        return QString();
    return kBestandKeineZahl;
}

void LGArtikelbearbeiten::Preis_LostFocus(QLineEdit* box) {
    if (!box || box->text().isEmpty())
        return;
    const auto d = common::zahlLesen(box->text());
    if (!d)
        return;
    box->setText(common::betragText(*d));
    if (box == VK)
        BruttoBerechnen();
    else if (box == Brutto)
        NettoBerechnen();
}

// Leaving a box nobody typed into works nothing out. A price that cannot be worked out (no
// number, or a rate that is none) leaves the other box with its text, re-formatted where it is a
// number, and owed until the rate is there (preiseNachholen).
void LGArtikelbearbeiten::BruttoBerechnen() {
    if (VK)
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::NettoVerlassen);
}

void LGArtikelbearbeiten::NettoBerechnen() {
    if (Brutto)
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::BruttoVerlassen);
}

void LGArtikelbearbeiten::preiseNachholen() {
    if (VK)
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::Speichern);
}

void LGArtikelbearbeiten::SteuersaetzeGelesen() {
    if (!VK || !isFormLoaded() || amArbeiten())
        return;
    Label31->setText(common::mwstLabel(Belegwerk_Ctrl::MWSTSatz2));
    artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                           artikel::Preisanlass::SatzGeaendert);
}

void LGArtikelbearbeiten::MWST2_Check_Click() {
    bearbeitet = true;
    // The other rate: the partner of the price typed last worked out at it; where none was typed
    // (the item as read), the gross price from the net.
    if (!preise_.getippt()) {
        if (VK->text().isEmpty() || !common::zahlLesen(VK->text()))
            return;
        preise_.offenLassen(common::Preispaar::Quelle::Netto);
    }
    artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                           artikel::Preisanlass::SatzGeaendert);
}

// ---- The record ----

artikel::LagerArtikel LGArtikelbearbeiten::satz() const {
    artikel::LagerArtikel l = lagerfelder();
    l.ArtNr = Kat->text().toUpper() + ArtikelNr->text();
    return l;
}

bool LGArtikelbearbeiten::LagerartikelUebernehmen(const artikel::LagerArtikel& l, Fuellung art, Oeffner von,
                                                  const QWidget* neben,
                                                  const std::optional<artikel::LagerArtikel>& gespeichert) {
    if (!AufgabeBeginnen())
        return false;
    ensureLoaded();
    oeffner_ = von;
    // The single-item tick first, so that the quantities below do not count as a change of
    // a single item's minimum.
    Einzel_Check->setChecked(l.Einzel_Check);
    Lagerbestand->setEnabled(!l.Einzel_Check);
    // What an earlier filling set never stays: each filling sets them for itself.
    const bool mengenGesperrt =
        l.Einzel_Check && art == Fuellung::Bearbeiten && von == Oeffner::Bestandsanzeige;
    MindestMenge->setEnabled(!mengenGesperrt);
    SollMenge->setEnabled(!mengenGesperrt);
    Command8->setVisible(von == Oeffner::Lagercenter);
    lagerfelderZeigen(l);
    preise_.vergessen();
    if (l.LagerNr.isEmpty())
        LagerNr->setText(kLagernummer);
    if (l.ArtNr.size() <= 3)
        ArtikelNr->clear();
    // The stored rate decides; the stored gross price stays as it is.
    {
        const QSignalBlocker still(MWST2_Check);
        MWST2_Check->setChecked(l.MWST2_Check == QLatin1String("1"));
    }
    MengenChange = false;
    WE_vorhanden = false;
    Einzelartikel = art == Fuellung::Einzeleingang;
    modus_ = {.wareneingang = art != Fuellung::Bearbeiten, .bearbeiten = art == Fuellung::Bearbeiten};
    gelesen_ = art == Fuellung::Bearbeiten ? std::optional(l) : gespeichert;
    setStatus(art == Fuellung::Bearbeiten ? l.Artikelstatus : QStringLiteral("Status"));
    if (neben)
        ShowNeben(neben);
    else
        Show();
    raise();
    activateWindow();
    bearbeitet = art != Fuellung::Bearbeiten;
    return true;
}

bool LGArtikelbearbeiten::schliessenFuer(Oeffner von) {
    if (!forms::isLoaded<LGArtikelbearbeiten>() || forms::get<LGArtikelbearbeiten>().oeffner_ != von)
        return true;
    return forms::schliessen<LGArtikelbearbeiten>();
}

bool LGArtikelbearbeiten::WareneingangUebernehmen(const artikel::LagerArtikel& l, Fuellung art, Oeffner von,
                                                  const std::optional<artikel::LagerArtikel>& gespeichert) {
    if (LagerartikelUebernehmen(l, art, von, nullptr, gespeichert))
        return true;
    platform::MsgBox(QStringLiteral("Der Wareneingang für den Artikel %1 wurde nicht gebucht: Der geöffnete "
                                    "Lagerartikel hat noch nicht gespeicherte Änderungen.\n"
                                    "Bitte speichern oder verwerfen Sie diese und erfassen Sie den "
                                    "Wareneingang danach erneut.")
                         .arg(l.ArtNr),
                     platform::MsgButtons::OK, QStringLiteral("Wareneingang nicht gebucht"));
    // The item the person kept is the one to save or drop now: in front, not behind the window
    // the notice returned to.
    if (isFormLoaded())
        forms::nachVorn(this);
    return false;
}

// ---- Saving and leaving ----

void LGArtikelbearbeiten::eingabeAbschliessen() {
    QWidget* f = focusWidget();
    for (QLineEdit* p : {aktEK.data(), VK.data(), Brutto.data()})
        if (p && f == p)
            Preis_LostFocus(p);
    // A price left while the rate was none is worked out now, at the rate set: never stored stale.
    preiseNachholen();
}

bool LGArtikelbearbeiten::LagerartikelSpeichern() {
    // While a rate is none the gross price cannot be worked out: nothing stored, the input kept.
    if (!common::SteuersaetzeGueltig(this))
        return false;
    eingabeAbschliessen();
    lager::Speicherauftrag a;
    a.satz = satz();
    a.einzelartikel = Einzelartikel;
    a.mengenChange = MengenChange;
    a.modus = modus_;
    a.heute = platform::clock().today();
    a.gelesen = gelesen_;
    setStatus(QStringLiteral("speichern... Bitte warten!"));
    const lager::Speicherergebnis e = lager::lagerartikelSpeichern(Belegwerk_Ctrl::DBPath, a);
    aktEK->setText(e.aktEK);
    if (!e.fehler.isEmpty()) {
        setStatus(QStringLiteral("Nichts gespeichert!"));
        QLineEdit* box = e.fehlerfeld.isEmpty() ? nullptr : findChild<QLineEdit*>(e.fehlerfeld);
        // This notice names the box; the one of leaving it is not given as well.
        const common::VerlassensmeldungPause pause;
        platform::MsgBox(e.fehler);
        if (isFormLoaded())
            forms::zumFeld(box);
        return false;
    }
    LagerNr->setText(e.lagerNr);
    if (e.gespeichert)
        gelesen_ = e.gespeichert;
    for (const QString& s : e.status)
        setStatus(s);
    Einzelartikel = e.einzelartikel;
    MengenChange = e.mengenChange;
    WE_vorhanden = false;
    if (!e.geschrieben) {
        if (e.status.isEmpty())
            setStatus(QStringLiteral("Nichts gespeichert!"));
        return false;
    }
    bearbeitet = false;
    preise_.vergessen();
    forms::get<StartForm>().MindestbestandZaehlen();
    LGArtikelSuche::Gespeichert();
    return true;
}

void LGArtikelbearbeiten::Command5_Click() {
    LagerartikelSpeichern();
}

bool LGArtikelbearbeiten::OhneSpeichernFrage() {
    // A refused or failed save keeps the window with its input.
    return common::anderenSatzFreigeben(
        this, bearbeitet, QStringLiteral("Lagerartikel wurde geändert. Ohne speichern beenden?"),
        [this] { return LagerartikelSpeichern(); });
}

void LGArtikelbearbeiten::Command7_Click() {
    if (!OhneSpeichernFrage())
        return;
    Unload();
}

void LGArtikelbearbeiten::Command8_Click() {
    if (!OhneSpeichernFrage())
        return;
    LGArtikelSuche::ZurueckZeigen(modus_);
    Unload();
}

// ---- Margin calculator and data sheet ----

void LGArtikelbearbeiten::Command9_Click() {
    // The sales price it fills and the purchase prices it starts from left in sight.
    if (artikel::margenrechnerZeigen(*this, {VK, aktEK, EK1, EK2, EK3}, aktEK->text(), EK1->text(),
                                     EK2->text(), EK3->text(),
                                     MWST2_Check->isChecked()) == artikel::Rechnerstart::Abgebrochen)
        setStatus(QStringLiteral("Abbruch durch den Benutzer"));
}

bool LGArtikelbearbeiten::priceTargetVisible() const {
    return isFormLoaded() && isVisible();
}

void LGArtikelbearbeiten::takeSalesPrice(const QString& vkNetto, bool mwst2) {
    if (!isFormLoaded())
        return;
    VK->setText(vkNetto);
    MWST2_Check->setChecked(mwst2);
    Brutto->clear();
    VK->setFocus();
    // The gross price belongs to this net price, also where the save comes before VK is left.
    preise_.offenLassen(common::Preispaar::Quelle::Netto);
}

void LGArtikelbearbeiten::Artikeldrucken_Click() {
    lager::Lagerblatt b;
    b.satz = satz();
    b.kat = Kat->text();
    b.artikelNr = ArtikelNr->text();
    b.status = statusText();
    setStatus(lager::LagerdatenDrucken(ArtikelRTF->richText(), b));
}
