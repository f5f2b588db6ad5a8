/*
 * Runs the window in which an article is entered, changed, copied as a template or handed on to a
 * document line or the goods receipt. An empty gespeicherteArtNr_ makes the next save add an
 * article; otherwise it holds the stored key, and gelesen_ the article as last read, for the
 * comparison when it is replaced. The entry controls raise bearbeitet, which drives the question
 * before an article is left. preise_ remembers which price was typed and still owes its partner;
 * that is settled on leaving the box, on a rate change or before the save.
 */
#include "artikel/ui/artikelanlegen.h"
#include "lieferanten/ui/lfsuchen.h"

#include "artikel/artikeldatenblatt.h"
#include "artikel/artikelstamm.h"
#include "artikel/ui/artikelsuchen.h"
#include "belege/editor/ui/abrgform.h"
#include "common/amount.h"
#include "common/auswahl.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/preisrechner.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/lfrgform.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/widgets/nachvorn.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using platform::MsgButtons;
using platform::MsgResult;

namespace {

// A price box's text as an amount: rounded half to even to two places and padded, when it reads
// as a number.
std::optional<QString> betrag(const QString& text) {
    const auto d = common::zahlLesen(text);
    if (!d)
        return std::nullopt;
    return common::betragText(*d);
}
} // namespace

Artikelanlegen::Artikelanlegen() {
    setObjectName(QStringLiteral("Artikelanlegen"));
    common::priceTargets().article = this;
    // A slot waits for the article it was asked for: the next one in this window waits for none.
    connect(this, &forms::FormBase::aufgabeEndet, this, &Artikelanlegen::slotsFreigeben);
}

Artikelanlegen::~Artikelanlegen() {
    // Cleared only while it still points here: another editor that registered itself later keeps
    // its entry.
    if (common::priceTargets().article == this)
        common::priceTargets().article = nullptr;
}

// The boxes are built first, because the validators, the tab order and the connections further
// down all reach into them.
void Artikelanlegen::buildControls() {
    setWindowTitle(QStringLiteral("Artikel anlegen / bearbeiten"));
    QGridLayout* felder = buildArtikelfelder(true, Lieferantenwahl::Mit, Anordnung::Untereinander);
    // The three characters match ArtikelAlsVorlage, which cuts the category back out of a key as
    // its first three characters.
    Kat->setValidator(new common::TypingLimit(3, Kat));
    ArtikelNr->setValidator(new common::TypingLimit(5, ArtikelNr));
    // The same 47 stands in the starting text of Label37 and in RestZeichen; a new limit has to be
    // set in all of these places.
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()})
        b->setMaxLength(47);

    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Vorschlag"));
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Speichern"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("Speichern u. neu anlegen"));
    Command7 = common::makeControl<QPushButton>(this, "Command7", QStringLiteral("Beenden"));
    Command8 = common::makeControl<QPushButton>(this, "Command8", QStringLiteral("Artikelsuche"));
    Command9 = common::makeControl<QPushButton>(this, "Command9", QStringLiteral("Margen - Rechner"));
    Label36 = common::makeControl<QLabel>(this, "Label36", QStringLiteral("Restliche Zeichen:"));
    Label37 = common::makeControl<QLabel>(this, "Label37", QStringLiteral("47"));
    common::platzHalten(Command4);
    common::platzHalten(Label36);
    common::platzHalten(Label37);
    Label36->hide();
    Label37->hide();
    ArtikelRTF = common::makeControl<platform::RichTextBox>(this, "ArtikelRTF");
    // Hidden and in no layout: it only supplies the rich text that Artikeldruck_Click hands to the
    // printing.
    ArtikelRTF->hide();
    StatusBar1 = new common::Statusleiste(this);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    Anlegen = menuBar->addMenu(QStringLiteral("Neuen Artikel anlegen"));
    Anlegen->setObjectName(QStringLiteral("Anlegen"));
    Neuanlegen = Anlegen->addAction(QStringLiteral("Leere Artikelmaske"));
    Neuanlegen->setObjectName(QStringLiteral("Neuanlegen"));
    Neu_Datenübernahme = Anlegen->addAction(QStringLiteral("Daten dieses Artikels übernehmen"));
    Neu_Datenübernahme->setObjectName(QStringLiteral("Neu_Datenübernahme"));
    SpÜbernahme = menuBar->addAction(QStringLiteral("Speichern und übernehmen"));
    SpÜbernahme->setObjectName(QStringLiteral("SpÜbernahme"));
    Artikeldruck = menuBar->addAction(QStringLiteral("Artikeldaten drucken"));
    Artikeldruck->setObjectName(QStringLiteral("Artikeldruck"));

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* oben = new QHBoxLayout;
    oben->addLayout(felder, 1);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(Command4);
    knoepfe->addSpacing(12);
    for (QPushButton* b : {Command5.data(), Command6.data(), Command8.data(), Command7.data()})
        knoepfe->addWidget(b);
    knoepfe->addSpacing(12);
    knoepfe->addWidget(Command9);
    knoepfe->addStretch();
    knoepfe->addWidget(Label36);
    knoepfe->addWidget(Label37);
    oben->addLayout(knoepfe);
    root->addLayout(oben);
    root->addWidget(StatusBar1);

    QList<QWidget*> order{Kat,
                          ArtikelNr,
                          Command4,
                          Bezeichnung,
                          B1,
                          B2,
                          B3,
                          B4,
                          Mengeneinheit,
                          Verpackungseinheit,
                          Gewicht,
                          Größe,
                          Hersteller,
                          EANNr,
                          Lieferant1,
                          BestNr1,
                          EK1,
                          Lieferant2,
                          BestNr2,
                          EK2,
                          Lieferant3,
                          BestNr3,
                          EK3,
                          Notizen,
                          VK,
                          Brutto,
                          Command5,
                          Command6,
                          Command8,
                          Command7,
                          CheckLagerartikel,
                          Einzelartikel,
                          Mehrfachartikel,
                          Command1,
                          Command2,
                          Command3,
                          MWST2_Check,
                          Command9};
    // Qt builds the tab chain from pairs, so each pair begins with the widget the one before ended
    // with. The loop starts at 1 because the first widget has no predecessor.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Every change of an entry control counts as a change of the article (the EAN code too).
    for (QLineEdit* e : textfelder())
        connect(e, &QLineEdit::textChanged, this, [this] { bearbeitet = true; });
    // Notizen is no QLineEdit and so not covered by textfelder(). Like the line edits it also
    // signals when code sets its text, which is why ArtikelBearbeiten and neueMaske lower
    // bearbeitet after they have changed the boxes.
    connect(Notizen, &QPlainTextEdit::textChanged, this, [this] { bearbeitet = true; });
    for (QRadioButton* o : {Einzelartikel.data(), Mehrfachartikel.data()})
        connect(o, &QRadioButton::toggled, this, [this] { bearbeitet = true; });
    // The two check boxes raise bearbeitet in their own handlers, which have further work to do.
    connect(CheckLagerartikel, &QCheckBox::toggled, this, &Artikelanlegen::CheckLagerartikel_Click);
    connect(MWST2_Check, &QCheckBox::toggled, this, &Artikelanlegen::MWST2_Check_Click);
    connect(static_cast<common::ClickLabel*>(Label8.data()), &common::ClickLabel::clicked, this,
            &Artikelanlegen::Label8_Click);

    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()}) {
        connect(b, &QLineEdit::textChanged, this, &Artikelanlegen::RestZeichen);
        common::FocusWatcher::onGotFocus(b, [this, b] { B_GotFocus(b); });
        common::FocusWatcher::onLostFocus(b, [this] { B_LostFocus(); });
    }
    common::FocusWatcher::onLostFocus(Kat, [this] { Kat_LostFocus(); });
    common::FocusWatcher::onLostFocus(ArtikelNr, [this] { ArtikelNr_LostFocus(); });
    for (QLineEdit* b : {BestNr1.data(), BestNr2.data(), BestNr3.data()})
        common::FocusWatcher::onLostFocus(b, [this, b] { BestNr_LostFocus(b); });
    common::FocusWatcher::onLostFocus(EANNr, [this] { EANNr_LostFocus(); });
    for (QLineEdit* p : preisfelder())
        common::FocusWatcher::onLostFocus(p, [this, p] { Preis_LostFocus(p); });
    // A price typed owes the other one until it is worked out.
    connect(VK, &QLineEdit::textEdited, this,
            [this] { preise_.offenLassen(common::Preispaar::Quelle::Netto); });
    // textEdited, unlike textChanged, stays silent when setText fills the box. A gross price
    // worked out from the net is therefore not mistaken for one that was typed.
    connect(Brutto, &QLineEdit::textEdited, this,
            [this] { preise_.offenLassen(common::Preispaar::Quelle::Brutto); });

    connect(Command1, &QPushButton::clicked, this, &Artikelanlegen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Artikelanlegen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Artikelanlegen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Artikelanlegen::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Artikelanlegen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Artikelanlegen::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Artikelanlegen::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Artikelanlegen::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Artikelanlegen::Command9_Click);
    connect(Neuanlegen, &QAction::triggered, this, &Artikelanlegen::Neuanlegen_Click);
    connect(Neu_Datenübernahme, &QAction::triggered, this, &Artikelanlegen::Neu_Datenübernahme_Click);
    connect(SpÜbernahme, &QAction::triggered, this, &Artikelanlegen::SpÜbernahme_Click);
    connect(Artikeldruck, &QAction::triggered, this, &Artikelanlegen::Artikeldruck_Click);
    // The whole layout fits, and the caption is not cut.
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

// cancel is left as it is, so this handler never holds the window open; the question about unsaved
// changes belongs to verlassenFragen.
void Artikelanlegen::Form_Unload(bool& cancel) {
    (void)cancel;
    slotsFreigeben();
}

void Artikelanlegen::Form_Load() {
    texteLeeren();
    preise_.vergessen();
    // Has to follow texteLeeren, since emptying a filled box raises the flag through textChanged.
    bearbeitet = false;
    WEingang = false;
    BelegzeileUebernehmen(std::nullopt);
    gespeicherteArtNr_.clear();
}

void Artikelanlegen::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString Artikelanlegen::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// Shows notices that arise while the focus is moving, once the event loop is reached again. The
// whole batch is shown in turn, and only then does the focus go to `fokus`, if one was given;
// without it the focus is left alone.
void Artikelanlegen::spaeterMelden(const QStringList& meldungen, QWidget* fokus) {
    if (meldungen.isEmpty() || meldet_)
        return;
    // Raised from the moment the batch is queued until its last box is closed. A message box takes
    // the focus itself and can set off further focus handlers; what they report meanwhile is
    // dropped instead of piling up.
    meldet_ = true;
    // With `this` as context the call lapses when the window is destroyed first, and the QPointer
    // turns null when only the box is gone.
    QTimer::singleShot(0, this, [this, meldungen, fokus = QPointer<QWidget>(fokus)] {
        for (const QString& m : meldungen)
            platform::MsgBox(m);
        // Lowered before the focus moves, so that a handler set off by that move can report again.
        meldet_ = false;
        if (fokus)
            fokus->setFocus();
    });
}

// ---- Field handlers ----

void Artikelanlegen::RestZeichen(const QString& text) {
    if (!Label37)
        return;
    // With 42 characters typed 5 remain and the count keeps its normal colour; the 43rd leaves 4
    // and turns it red.
    const int rest = 47 - int(text.size());
    Label37->setText(QString::number(rest));
    Label37->setStyleSheet(rest < 5 ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

void Artikelanlegen::B_GotFocus(QLineEdit* box) {
    Label36->show();
    Label37->show();
    // Entering a box changes no text, so textChanged does not fire and the label would still show
    // the count of the box used before.
    RestZeichen(box->text());
}

void Artikelanlegen::B_LostFocus() {
    if (!Label36)
        return;
    Label36->hide();
    Label37->hide();
}

// The box then shows the category as the key holds it; Artikeldruck_Click joins the two key boxes
// just as they stand.
void Artikelanlegen::Kat_LostFocus() {
    if (Kat)
        Kat->setText(Kat->text().toUpper());
}

void Artikelanlegen::ArtikelNr_LostFocus() {
    // A disabled box belongs to a stored article whose key is fixed, so the table need not be read
    // for it.
    if (!ArtikelNr || !ArtikelNr->isEnabled())
        return;
    const common::Table t = artikel::artikeltabelle(Belegwerk_Ctrl::DBPath);
    // The last argument is true once this window holds a stored article, whose own number would
    // otherwise be reported as taken.
    const auto p = artikel::nummerPruefen(t, Kat->text(), ArtikelNr->text(), !gespeicherteArtNr_.isEmpty());
    switch (p.befund) {
    case artikel::NummerBefund::Ok:
    case artikel::NummerBefund::Leer:
        return;
    // The number is cleared, but no box is passed on, so the focus stays where the person has
    // moved it. The two cases below bring it back to the number box.
    case artikel::NummerBefund::Vorhanden:
        ArtikelNr->clear();
        spaeterMelden({p.meldung});
        return;
    case artikel::NummerBefund::Raute:
    case artikel::NummerBefund::NichtNumerisch:
        // Emptied before the notice is shown: when the person leaves the box again without typing,
        // the check finds Leer and says nothing.
        ArtikelNr->clear();
        spaeterMelden({p.meldung}, ArtikelNr);
        return;
    }
}

void Artikelanlegen::BestNr_LostFocus(QLineEdit* box) {
    if (box->text().isEmpty())
        return;
    const auto w = artikel::bestNrWarnungen(artikel::artikeltabelle(Belegwerk_Ctrl::DBPath), box->text());
    // Handed over as one batch, because a second call would be dropped while the first is pending.
    // These are warnings only: the text stays in the box and does not hold back a save.
    spaeterMelden(QStringList(w.begin(), w.end()));
}

void Artikelanlegen::EANNr_LostFocus() {
    if (EANNr->text().isEmpty())
        return;
    const auto w = artikel::eanWarnungen(artikel::artikeltabelle(Belegwerk_Ctrl::DBPath), EANNr->text());
    spaeterMelden(QStringList(w.begin(), w.end()));
}

// Formats a price and works out its partner. Purchase prices are only formatted, while VK and
// Brutto each go on to the other. A text that is no number stays as typed, to be refused by the
// save. ArtikelSpeichern calls this directly for a price box that still has the focus.
void Artikelanlegen::Preis_LostFocus(QLineEdit* box) {
    if (!box || box->text().isEmpty())
        return;
    const auto b = betrag(box->text());
    if (!b)
        return;
    // Set by code, so textEdited does not fire and the formatting does not count as typing a
    // price.
    box->setText(*b);
    if (box == VK)
        BruttoAusNetto();
    else if (box == Brutto)
        NettoAusBrutto();
}

// Leaving a box nobody typed into works nothing out. A price that cannot be worked out (no
// number, or a rate that is none) leaves the other box with its text, re-formatted where it is a
// number, and owed until the rate is there (preiseNachholen).
void Artikelanlegen::BruttoAusNetto() {
    if (VK)
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::NettoVerlassen);
}

void Artikelanlegen::NettoAusBrutto() {
    if (Brutto)
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::BruttoVerlassen);
}

// Works on the same preise_ as the focus handlers, with the save as the occasion, so a price they
// could not work out is taken up here and not lost.
void Artikelanlegen::preiseNachholen() {
    if (VK)
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::Speichern);
}

// Unlike MWST2_Check_Click this marks no price as owing first, so what is worked out depends on
// what preise_ already holds. Nothing is touched while the window is not loaded or amArbeiten()
// reports work in progress.
void Artikelanlegen::SteuersaetzeGelesen() {
    if (VK && isFormLoaded() && !amArbeiten())
        artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                               artikel::Preisanlass::SatzGeaendert);
}

// toggled fires on every change of state, not only on a click, so takeSalesPrice and
// ArtikelAlsVorlage come through here as well when they switch the rate.
void Artikelanlegen::MWST2_Check_Click() {
    bearbeitet = true;
    // The other rate: the partner of the price typed last worked out at it; where none was typed
    // (the article as read), the gross price from the net.
    if (!preise_.getippt())
        preise_.offenLassen(common::Preispaar::Quelle::Netto);
    artikel::preiseRechnen(preise_, VK, Brutto, MWST2_Check->isChecked(),
                           artikel::Preisanlass::SatzGeaendert);
}

// The choice between single piece and quantity is offered only for a stocked article. Hiding the
// radio buttons does not change which one is set, so the choice is back when the box is ticked
// again.
void Artikelanlegen::CheckLagerartikel_Click() {
    bearbeitet = true;
    const bool an = CheckLagerartikel->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8),
          static_cast<QWidget*>(Einzelartikel), static_cast<QWidget*>(Mehrfachartikel)})
        w->setVisible(an);
}

void Artikelanlegen::Label8_Click() {
    platform::MsgBox(
        QStringLiteral("Einzelartikel sind Artikel, welche bsp. eine Serien oder IMEI-Nr besitzen.\n"
                       "Beim Wareneingang wird für diesen Artikel eine extra Lagernummer vergeben!\n"
                       "Wird der Artikel mit der extra Lagernummer verkauft, wird die Lagernummer\n"
                       "aus der Lagerdatenbank entfernt!\n"
                       "\n"
                       "Mehrfachartikel hingegen haben keine Serien / IMEI-Nr..\n"
                       "Beim Verkauf wird die Stückzahl des Lagerartikels entsprechend reduziert.\n"
                       "Die Lagernummer des Artikels jedoch bleibt auf jeden Fall erhalten!"));
}

// ---- Number proposal ----

void Artikelanlegen::Command4_Click() {
    if (Kat->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte Kategorie eintragen (max 3 Stellen)"));
        Kat->setFocus();
        return;
    }
    // Repeated here so that the proposal looks for the category in capitals, whether or not
    // Kat_LostFocus has run before.
    Kat->setText(Kat->text().toUpper());
    // The number offered is not reserved. It is taken only when the save writes the line, and
    // artikelAnlegen tests the key again under the lock, so two workstations may be offered the
    // same number but only the first save gets it.
    const auto v = artikel::nummerVorschlagen(artikel::artikeltabelle(Belegwerk_Ctrl::DBPath), Kat->text());
    if (!v.meldung.isEmpty()) {
        platform::MsgBox(v.meldung);
        Kat->setFocus();
        return;
    }
    ArtikelNr->setText(v.nummer);
    Bezeichnung->setFocus();
}

// ---- Saving ----

bool Artikelanlegen::Speichern() {
    // Said first: while a rate is none the gross price cannot be worked out, so nothing is stored
    // and what was typed stays.
    if (!common::SteuersaetzeGueltig(this)) {
        setStatus(QStringLiteral("Nichts gespeichert!"));
        return false;
    }
    // Tests the form of the key only; whether it is already taken is decided in artikelAnlegen, on
    // the table as read under the lock.
    const QString meldung = artikel::schluesselPruefen(Kat->text(), ArtikelNr->text());
    if (!meldung.isEmpty()) {
        platform::MsgBox(meldung);
        ArtikelNr->setFocus();
        return false;
    }
    ArtikelSpeichern();
    // After a refusal the key boxes are left as they were, so a new article can still be given
    // another number.
    if (!speichernOk_)
        return false;
    // The key of a saved article is not changed in this window.
    Kat->setEnabled(false);
    ArtikelNr->setEnabled(false);
    Command4->hide();
    return true;
}

// Settles the prices, writes the article table and then offers to carry the change to the stock
// lines. speichernOk_ is lowered first and raised once the article table is written, so trouble
// with the stock lines afterwards still counts as a saved article.
void Artikelanlegen::ArtikelSpeichern() {
    speichernOk_ = false;
    // A price box the focus is still in (the close box, "Speichern" by its key) is left first,
    // so that the gross price stored is the one worked out from what was typed.
    if (QWidget* f = focusWidget())
        for (QLineEdit* p : preisfelder())
            if (f == p)
                Preis_LostFocus(p);
    // A price left while the rate was none is worked out now, at the rate set: never stored stale.
    preiseNachholen();
    setStatus(QStringLiteral("speichern... Bitte warten!"));
    // Taken from the window only after both price steps; read earlier, it would carry the gross
    // price from before them.
    artikel::Artikel a = artikel();
    const QString db = Belegwerk_Ctrl::DBPath;
    // An article this editor holds as stored is replaced under its key; any other is added.
    const bool neu = gespeicherteArtNr_.isEmpty();
    // The key as stored, not one put together again from the boxes, since the change finds its
    // lines by exact equality.
    if (!neu)
        a.ArtNr = gespeicherteArtNr_;
    const artikel::Speicherergebnis e = neu ? artikel::artikelAnlegen(db, a, platform::clock().today())
                                            : artikel::artikelAendern(db, a, gelesen_);
    // bearbeitet, gespeicherteArtNr_ and gelesen_ stay as they were, so the entries still count as
    // unsaved and the next attempt again adds or replaces as this one did.
    if (!e.geschrieben) {
        setStatus(QStringLiteral("Nichts gespeichert!"));
        platform::MsgBox(e.fehler);
        // A price that is no number: the box it stands in, to correct it.
        if (QLineEdit* box = e.fehlerfeld.isEmpty() ? nullptr : findChild<QLineEdit*>(e.fehlerfeld))
            forms::zumFeld(box);
        return;
    }
    setStatus(e.status);
    speichernOk_ = true;
    preise_.vergessen();
    // From here on the window holds a stored article: after a first save the next one replaces
    // this line instead of adding a second.
    gespeicherteArtNr_ = a.ArtNr;
    // The article as its written line reads, not `a`: the next save compares it with the table and
    // refuses on a difference, taking it for a change made at another workstation.
    gelesen_ = e.gespeichert;
    // neu was fixed before gespeicherteArtNr_ was set above, so it still tells whether this save
    // added or replaced.
    if (!neu) {
        // The change may be carried to the stock lines of the article.
        artikel::Lagerplan plan = artikel::lagerPlanen(db, a, artikel::einzelKennung(a));
        // The article itself is already written at this point; the notice concerns the stock lines
        // alone.
        if (!plan.lesbar) {
            platform::MsgBox(plan.fehler + QStringLiteral("\nDie Lagerartikel wurden nicht geändert."));
        } else if (plan.schluesselKommtVor) {
            // The plan made so far only decides whether to ask. The question may stay open for
            // long, and nothing of that plan is written.
            const auto antwort = platform::MsgBox(
                QStringLiteral(
                    "Sollen die geänderten Daten in den bereits eingelagerten Lagerartikeln übernommen "
                    "werden?\n\nAchtung: Es werden ´alle´ Felder aus diesem Formular bei den "
                    "eingelagerten Artikeln neu gesetzt!\n\nAusnahme:\nHier durchgeführe Änderungen im "
                    "Notizfeld werden ´nicht´ übernommen und bleiben bei den Lagerartikeln erhalten!"),
                MsgButtons::YesNo, QStringLiteral("Änderungen auch bei LagerArtikeln durchführen?"));
            if (antwort == MsgResult::No) {
                setStatus(QStringLiteral("Keine Änderungen bei den LagerArtikeln durchgeführt!"));
            } else if (const auto einzel = artikel::einzelKennung(a)) {
                // Planned again under the lock: the stock lines may have changed during the question.
                plan = artikel::lagerUebertragen(db, a, *einzel);
                if (plan.lesbar)
                    setStatus(QStringLiteral(
                        "Änderungen des Artikelstamms auch bei den LagerArtikeln durchgeführt!"));
                else
                    platform::MsgBox(plan.fehler +
                                     QStringLiteral("\nDie Lagerartikel wurden nicht geändert."));
            }
        }
    }
    // Reached whatever became of the stock lines, since the entries of this window are stored. An
    // open question about them must not make the article count as changed.
    bearbeitet = false;
}

void Artikelanlegen::Command5_Click() {
    // The result is not needed: the window stays open either way, and Speichern has already shown
    // the outcome.
    Speichern();
}

// Turns the window back to entering a new article: it unlocks what a save or ArtikelBearbeiten has
// locked and drops the stored key. WEingang is not touched here, so the callers reset it
// themselves.
void Artikelanlegen::neueMaske() {
    texteLeeren();
    preise_.vergessen();
    Kat->setEnabled(true);
    ArtikelNr->setEnabled(true);
    Command4->show();
    bearbeitet = false;
    Kat->setFocus();
    gespeicherteArtNr_.clear();
}

void Artikelanlegen::Command6_Click() {
    // Another article in the same window: nothing worked out for the saved one reaches it.
    if (!Speichern() || !NeueAufgabe([] { return true; }))
        return;
    // The next article no longer belongs to a goods receipt, so Command7_Click will simply close
    // the window.
    WEingang = false;
    neueMaske();
}

// The return value says whether the article may be left; that is also true when the person chooses
// to leave it unsaved. `gespeichert` tells the two apart and stays false when no save was run or
// the save was refused.
bool Artikelanlegen::verlassenFragen(const QString& frage, bool* gespeichert) {
    bool ok = false;
    const bool weiter =
        common::anderenSatzFreigeben(this, bearbeitet, frage, [this, &ok] { return ok = Speichern(); });
    if (gespeichert)
        *gespeichert = ok;
    return weiter;
}

// Closes the window, and with WEingang set leads on to the stock centre. Without a save it returns
// to the article search there; after one it offers to start the goods receipt for this article at
// once.
void Artikelanlegen::Command7_Click() {
    bool gespeichert = false;
    if (!verlassenFragen(QStringLiteral("Artikel wurde geändert. Ohne speichern beenden?"), &gespeichert))
        return;
    slotsFreigeben();
    if (!WEingang) {
        Unload();
        return;
    }
    // True only when the question above led to a save.
    if (!gespeichert) {
        Unload();
        LGArtikelSucheWareneingang();
        return;
    }
    // Copied out of the boxes before another window is opened, so the receipt gets the key that
    // was just saved.
    const QString kat = Kat->text(), nr = ArtikelNr->text();
    const bool direkt =
        platform::MsgBox(QStringLiteral("Wollen Sie nun direkt den Wareneingang durchführen?"),
                         MsgButtons::YesNo,
                         QStringLiteral("Wareneingang direkt durchführen?")) == MsgResult::Yes;
    if (direkt) {
        LGArtikelSucheWareneingang();
        LGArtikelSucheDirekterWareneingang(kat, nr);
    }
    Unload();
}

void Artikelanlegen::Command8_Click() {
    if (!verlassenFragen(QStringLiteral("Artikel wurde geändert. Ohne speichern beenden?")))
        return;
    forms::get<Artikelsuchen>().Show();
    Unload();
}

void Artikelanlegen::Neuanlegen_Click() {
    // The question is handed over as the condition for letting the article go; on a refusal the
    // method ends before any box is emptied.
    if (!NeueAufgabe([this] {
            return verlassenFragen(
                QStringLiteral("Artikel wurde geändert. Ohne speichern die Felder löschen?"));
        }))
        return;
    WEingang = false;
    neueMaske();
}

// Starts a new article from the one in the window. Unlike neueMaske it empties only the number and
// leaves WEingang as it is; category, texts and prices stay.
void Artikelanlegen::Neu_Datenübernahme_Click() {
    if (!NeueAufgabe([this] {
            return verlassenFragen(
                QStringLiteral("Dieser Artikel wurde geändert. Ohne speichern die Daten übernehmen?"));
        }))
        return;
    Kat->setEnabled(true);
    ArtikelNr->clear();
    ArtikelNr->setEnabled(true);
    Command4->show();
    bearbeitet = false;
    Kat->setFocus();
    // Without this the next save would replace the article the data came from instead of adding
    // one.
    gespeicherteArtNr_.clear();
}

void Artikelanlegen::SpÜbernahme_Click() {
    // A refused save hands nothing over.
    if (!Speichern())
        return;
    // A waiting document line comes first; when it is served, the goods receipt below is not
    // started as well. With neither waiting, the window stays open on the saved article.
    if (RGÜbernahme) {
        // When the document editor does not take the article, the window stays open and the line
        // stays bound, so the command can be given again. The article is already saved by then.
        if (forms::get<ABRGForm>().ArtikelInZeileUebernehmen(artikel(), Zeile) !=
            ABRGForm::Artikeluebergabe::Uebernommen)
            return;
        Unload();
        BelegzeileUebernehmen(std::nullopt);
        return;
    }
    if (WEingang) {
        LGArtikelSucheDirekterWareneingang(Kat->text(), ArtikelNr->text());
        Unload();
    }
}

void Artikelanlegen::Artikeldruck_Click() {
    artikel::Artikelblatt b;
    b.artikel = artikel();
    // Joined from the boxes, so an article that has not been saved yet is printed with the key it
    // shows.
    b.artikel.ArtNr = Kat->text() + ArtikelNr->text();
    b.lagerartikel = CheckLagerartikel->isChecked();
    b.einzelartikel = Einzelartikel->isChecked();
    b.erfassdatum = statusText();
    setStatus(artikel::ArtikeldatenDrucken(ArtikelRTF->richText(), b));
}

// ---- Supplier slots and margin calculator ----

void Artikelanlegen::lieferantSlot(int n) {
    // A search already open serves the slot that opened it. Raising a second flag now would make
    // LieferantUebernehmen put one supplier into two boxes.
    if (LFsuchenSichtbar()) {
        common::bereitsGeoeffnet(QStringLiteral("Das Fenster zum Lieferanten suchen ist bereits geöffnet!"),
                                 &forms::get<LFsuchen>());
        return;
    }
    (n == 1 ? LFübernahme1 : n == 2 ? LFübernahme2 : LFübernahme3) = true;
    LFsuchenZeigen();
}

void Artikelanlegen::Command1_Click() {
    lieferantSlot(1);
}
void Artikelanlegen::Command2_Click() {
    lieferantSlot(2);
}
void Artikelanlegen::Command3_Click() {
    lieferantSlot(3);
}

// The supplier goes to the box whose slot is waiting, and the slots are then released. With no
// slot waiting, as after the article has changed, it is dropped and no box is altered.
void Artikelanlegen::LieferantUebernehmen(const QString& lieferant) {
    ensureLoaded();
    if (LFübernahme1)
        Lieferant1->setText(lieferant);
    if (LFübernahme2)
        Lieferant2->setText(lieferant);
    if (LFübernahme3)
        Lieferant3->setText(lieferant);
    slotsFreigeben();
}

void Artikelanlegen::slotsFreigeben() {
    LFübernahme1 = LFübernahme2 = LFübernahme3 = false;
}

void Artikelanlegen::Command9_Click() {
    // The sales price it fills and the purchase prices it starts from left in sight.
    if (artikel::margenrechnerZeigen(*this, {VK, EK1, EK2, EK3}, QString(), EK1->text(), EK2->text(),
                                     EK3->text(),
                                     MWST2_Check->isChecked()) == artikel::Rechnerstart::Abgebrochen)
        setStatus(QStringLiteral("Abbruch durch den Benutzer"));
}

bool Artikelanlegen::priceTargetVisible() const {
    return isFormLoaded() && isVisible();
}

void Artikelanlegen::takeSalesPrice(const QString& vkNetto, bool mwst2) {
    if (!isFormLoaded())
        return;
    VK->setText(vkNetto);
    MWST2_Check->setChecked(mwst2);
    VK->setFocus();
    // The old gross price belongs to the former net price. With the focus now in VK, leaving that
    // box works out the new one.
    Brutto->clear();
    // The gross price belongs to this net price, also where the save comes before VK is left.
    preise_.offenLassen(common::Preispaar::Quelle::Netto);
}

// ---- Openers ----

bool Artikelanlegen::aufgabeFreigeben() {
    return verlassenFragen(QStringLiteral("Artikel wurde geändert. Ohne speichern beenden?"));
}

// Binds the window to a line of the document editor, or with no value releases it. The callback
// leads back here without a line, so that zeileDienen can have the binding released in the same
// way.
void Artikelanlegen::BelegzeileUebernehmen(std::optional<int> zeile) {
    zeileDienen(zeile, &forms::get<ABRGForm>(), this, [this] { BelegzeileUebernehmen(std::nullopt); });
}

bool Artikelanlegen::NeuenArtikelAnlegen() {
    auto& editor = forms::get<Artikelanlegen>();
    // Comes before any state is changed: on a refusal the window keeps the article it holds.
    if (!editor.AufgabeBeginnen())
        return false;
    editor.BelegzeileUebernehmen(std::nullopt);
    editor.bearbeitet = false;
    editor.gespeicherteArtNr_.clear();
    editor.Show();
    // Showing a window that is already open does not bring it to the front, so it is raised and
    // activated as well.
    editor.raise();
    editor.activateWindow();
    return true;
}

bool Artikelanlegen::ArtikelBearbeiten(const artikel::Artikel& a) {
    if (!AufgabeBeginnen())
        return false;
    // Has to come before setArtikel, because Form_Load empties the boxes and the stored key; a
    // load after the filling would wipe the article out.
    ensureLoaded();
    setArtikel(a);
    // After setArtikel, since a switched tax box runs MWST2_Check_Click, which marks the net price
    // as owing. A stored article starts with no price owed.
    preise_.vergessen();
    gespeicherteArtNr_ = a.ArtNr;
    // The state artikelAendern compares with the table, so it has to be the article as read and
    // not what the boxes make of it.
    gelesen_ = a;
    Kat->setEnabled(false);
    ArtikelNr->setEnabled(false);
    Command4->hide();
    Show();
    // Lowered last, because filling the boxes has raised it.
    bearbeitet = false;
    return true;
}

// Fills a new article from an existing one. The number, EAN code, order numbers, prices and notes
// are not taken over. The stored key is emptied, so the save adds an article and leaves the
// template as it is.
bool Artikelanlegen::ArtikelAlsVorlage(const artikel::Artikel& a) {
    if (!AufgabeBeginnen())
        return false;
    // Shown before the boxes are filled, since loading the form empties them.
    Show();
    // Lowered before the filling here, not after it: the texts taken over raise it again, so a
    // template that is closed unsaved brings up the question.
    bearbeitet = false;
    gespeicherteArtNr_.clear();
    // A key such as "ABC00012" gives the category "ABC"; the number has to be entered or proposed
    // anew.
    Kat->setText(a.ArtNr.left(3));
    ArtikelNr->clear();
    // A new article needs its key boxes, also after the editor last held a stored one.
    Kat->setEnabled(true);
    ArtikelNr->setEnabled(true);
    Command4->show();
    Bezeichnung->setText(a.Bezeichnung);
    B1->setText(a.B1);
    B2->setText(a.B2);
    B3->setText(a.B3);
    B4->setText(a.B4);
    Mengeneinheit->setText(a.Mengeneinheit);
    Gewicht->setText(a.Gewicht);
    Verpackungseinheit->setText(a.Verpackungseinheit);
    Größe->setText(a.Größe);
    Hersteller->setText(a.Hersteller);
    Lieferant1->setText(a.Lieferant1);
    Lieferant2->setText(a.Lieferant2);
    Lieferant3->setText(a.Lieferant3);
    CheckLagerartikel->setChecked(a.CheckLagerartikel == QLatin1String("1"));
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so either case
    // switches on the button it needs and the other one goes off by itself.
    if (a.Einzelartikel)
        Einzelartikel->setChecked(true);
    else
        Mehrfachartikel->setChecked(true);
    MWST2_Check->setChecked(a.MWST2_Check == QLatin1String("1"));
    return true;
}

// ---- The supplier search and the stock centre ----

bool Artikelanlegen::LFsuchenSichtbar() const {
    return forms::isVisible<LFsuchen>();
}

void Artikelanlegen::LFsuchenZeigen() {
    // The search hands its supplier in through LieferantUebernehmen.
    forms::get<LFsuchen>().Bedienen(this);
}

// Opens the search without a category or number. Command7_Click uses it both as the way back when
// nothing was saved and as the first step before the direct goods receipt.
void Artikelanlegen::LGArtikelSucheWareneingang() {
    // The stock centre in goods-receipt mode ("Wareneingang - Artikelsuche").
    common::LagerWareneingang(QString(), QString(), false, true);
}

// Both callers come here only after a successful save, so the search can find the article in the
// table.
void Artikelanlegen::LGArtikelSucheDirekterWareneingang(const QString& kat, const QString& artikelNr) {
    // The stock centre in goods-receipt mode searches category and number, shows the first
    // master article found and starts its goods receipt.
    common::LagerWareneingang(kat, artikelNr, true, false);
}
