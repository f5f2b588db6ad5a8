/*
 * Runs the window in which a supplier is entered or changed, saved and handed over to a waiting
 * window. The boxes hold what the person sees, while gespeicherteNr_ decides what a save does:
 * empty adds a supplier, filled replaces the one under that number, checked against the line in
 * gelesen_. The flag bearbeitet tells whether there is anything to save, so code that fills the
 * boxes resets it afterwards. Loading clears all of this state, which is why an opener loads the
 * window first and sets record and recipient after that.
 */
#include "lieferanten/ui/lfanlegen.h"

#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "lieferanten/ui/lfsuchen.h"
#include "lieferanten/ui/lieferantenuebergabe.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using lieferanten::Lieferant;

namespace {
const QString kNichtsGeaendert = QStringLiteral("Keine Änderung feststellbar. Nichts gespeichert!");

// Field number and hint text. Building, clearing and hinweisTexte() share this table, so a hint
// changed here changes for all three.
const common::Hinweis kHinweise[] = {{30, common::hinweise::lieferant().Anrede},
                                     {2, common::hinweise::lieferant().Name},
                                     {3, common::hinweise::lieferant().Strasse},
                                     {4, common::hinweise::lieferant().PLZ},
                                     {5, common::hinweise::lieferant().Wohnort}};
} // namespace

LFanlegen::LFanlegen() {
    setObjectName(QStringLiteral("LFanlegen"));
}

const QStringList& LFanlegen::hinweisTexte() {
    static const QStringList texts = common::hinweisTexte(kHinweise);
    return texts;
}

void LFanlegen::buildControls() {
    setWindowTitle(QStringLiteral("Lieferant anlegen / bearbeiten"));
    buildLieferantenfelder();
    breitenSetzen();
    common::hinweiseSetzen(*this, kHinweise, false);
    LFNr->setText(common::hinweise::kOhneLieferantennummer);
    LFNr->setEnabled(false);
    common::lesbarGesperrt(LFNr);
    LFNr->setAlignment(Qt::AlignRight);
    PLZ->setMaxLength(5);
    for (QLineEdit* dw : {DW1.data(), DW2.data(), DW3.data(), DW4.data(), DW5.data()})
        dw->setAlignment(Qt::AlignRight);
    ZugPW->setEchoMode(QLineEdit::Password);
    PasswortZeigen = common::makeControl<QCheckBox>(this, "PasswortZeigen", QStringLiteral("anzeigen"));
    connect(PasswortZeigen, &QCheckBox::toggled, this,
            [this](bool an) { ZugPW->setEchoMode(an ? QLineEdit::Normal : QLineEdit::Password); });

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    SpÜbernahme = menuBar->addAction(QStringLiteral("Speichern und übernehmen"));
    SpÜbernahme->setObjectName(QStringLiteral("SpÜbernahme"));

    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Speichern"));
    Command3 = common::makeControl<QPushButton>(this, "Command3",
                                                QStringLiteral("Speichern + neuen\nLieferant anlegen"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Suche"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Beenden"));
    StatusBar1 = new common::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    root->addLayout(common::editorKopf(*this, QStringLiteral("Lieferantenenadresse:"), LFNr, LFName,
                                       {Command1, Command3, Command4, Command2}, false));
    root->addLayout(common::editorAnsprechpartner(*this));

    auto* unten = new QHBoxLayout;
    auto* bank = new QGridLayout;
    const std::pair<const char*, QLineEdit*> bankzeilen[] = {
        {"Bankverbindung", Bank}, {"Kontonummer", KTO}, {"Bankleitzahl", BLZ}, {"Zahlungsziel", ZZiel}};
    int r = 0;
    for (const auto& [label, b] : bankzeilen) {
        bank->addWidget(new QLabel(QString::fromUtf8(label), this), r, 0);
        // r goes up only after the box is placed, so label and box share a row: Bankverbindung in
        // row 0, Zahlungsziel in row 3.
        bank->addWidget(b, r++, 1);
    }
    unten->addLayout(bank);
    auto* rahmen = new QGroupBox(this);
    auto* bestell = new QGridLayout(rahmen);
    bestell->addWidget(new QLabel(QStringLiteral("Unsere Kundennummer"), rahmen), 0, 0);
    bestell->addWidget(UKDNr, 0, 1);
    bestell->addWidget(new QLabel(QStringLiteral("Zugangsname (Bestellsystem)"), rahmen), 1, 0);
    bestell->addWidget(ZugName, 1, 1);
    bestell->addWidget(new QLabel(QStringLiteral("Passwort (Bestellsystem)"), rahmen), 2, 0);
    bestell->addWidget(ZugPW, 2, 1);
    bestell->addWidget(PasswortZeigen, 2, 2);
    unten->addWidget(rahmen);
    unten->addStretch();
    root->addLayout(unten);
    root->addWidget(StatusBar1);

    // Tab order: address, telephone rows, contacts row by row, notes, bank, ordering system.
    QList<QWidget*> order = common::editorTabfolge(*this, LFName);
    order << Bank << KTO << BLZ << ZZiel << UKDNr << ZugName << ZugPW << PasswortZeigen << Command1
          << Command3 << Command4 << Command2;
    common::tabfolgeSetzen(*this, order);

    // Watches the fields up to 37. What sets the flag here decides whether Command1_Click saves
    // and whether closing asks first.
    common::beiAenderung(*this, 37, [this] { bearbeitet = true; });
    connect(Command1, &QPushButton::clicked, this, &LFanlegen::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &LFanlegen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &LFanlegen::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &LFanlegen::Command2_Click);
    connect(SpÜbernahme, &QAction::triggered, this, &LFanlegen::SpÜbernahme_Click);
}

void LFanlegen::Form_Load() {
    uebergeben_ = false;
    // Every load starts a new supplier; "bearbeiten" fills in a stored one afterwards.
    gespeicherteNr_.clear();
    gelesen_.vergessen();
    // The recipient is lost on every load, so NeuenLieferantenAnlegen sets it after Show() and
    // LieferantBearbeiten after ensureLoaded().
    empfaenger_ = nullptr;
    leeren();
    // Comes last, so that the clearing above does not count as a change by the person.
    bearbeitet = false;
}

// Leaves `cancel` untouched, so closing is not refused here; the question about unsaved changes
// belongs to the button handlers, before they call Unload().
void LFanlegen::Form_Unload(bool& cancel) {
    (void)cancel;
    // Closed without a hand-over and without the search window: nobody serves the article
    // slots that wait for a supplier any more.
    if (!uebergeben_ && !forms::isLoaded<LFsuchen>())
        lieferanten::ArtikelslotsFreigeben();
}

// Empties the boxes only. Form_Load and Command3_Click also clear gespeicherteNr_ and gelesen_;
// with the number left standing, the next save would replace the old supplier with the new
// entries.
void LFanlegen::leeren() {
    LFNr->setText(common::hinweise::kOhneLieferantennummer);
    common::maskeLeeren(*this, 37, kHinweise);
    if (PasswortZeigen)
        PasswortZeigen->setChecked(false);
}

void LFanlegen::setStatus(const QString& text) {
    common::statusSetzen(StatusBar1, text);
}

QString LFanlegen::statusText() const {
    return common::statusVon(StatusBar1);
}

bool LFanlegen::Speichern() {
    setStatus(QStringLiteral("speichern... Bitte warten!"));
    Lieferant l = lieferant();
    // A supplier this editor holds as stored is replaced under its number; any other is added.
    const bool neu = gespeicherteNr_.isEmpty();
    if (!neu)
        l.LFNr = gespeicherteNr_;
    const lieferanten::Schreibergebnis r =
        neu ? lieferanten::lieferantendb().anlegen(Belegwerk_Ctrl::DBPath, l, platform::clock().today())
            : lieferanten::lieferantendb().ersetzen(Belegwerk_Ctrl::DBPath, l, gelesen_.zeile());
    // A refusal leaves number, stored line and changed flag as they were, so the person can
    // correct the input and save again in the same mode.
    if (!r.geschrieben) {
        setStatus(QStringLiteral("Nichts gespeichert!"));
        platform::MsgBox(r.fehler);
        return false;
    }
    // From here on the supplier counts as stored: a first save adds it, a second one in the same
    // window replaces it. The line just written becomes the one to compare with, otherwise the
    // second save would be checked against an outdated line.
    gespeicherteNr_ = l.LFNr;
    gelesen_ = common::WieGelesen(r.zeile);
    // `neu` was fixed before the save; gespeicherteNr_ is filled by now and could no longer tell
    // the two cases apart.
    if (neu) {
        LFNr->setText(l.LFNr);
        setStatus(l.LFName + QStringLiteral(" / LFNr. ") + l.LFNr + QStringLiteral(" gespeichert!"));
    } else {
        setStatus(QStringLiteral("Änderungen des Lieferanten ") + l.LFName + QStringLiteral(" / LFNr. ") +
                  l.LFNr + QStringLiteral(" gespeichert!"));
    }
    bearbeitet = false;
    return true;
}

void LFanlegen::Command1_Click() {
    if (!bearbeitet) {
        setStatus(kNichtsGeaendert);
        return;
    }
    // The result is not needed, since Speichern() has already shown success or refusal.
    Speichern();
}

void LFanlegen::Command3_Click() {
    if (Anrede->text() == QLatin1String("Anrede")) {
        setStatus(kNichtsGeaendert);
        return;
    }
    if (!bearbeitet)
        setStatus(kNichtsGeaendert);
    else if (!Speichern())
        return; // a refused save keeps the input for correction
    // Reached after a successful save or when nothing was changed. Forgetting number and line
    // turns the next save into an adding one.
    gespeicherteNr_.clear();
    gelesen_.vergessen();
    setStatus(QStringLiteral("Status"));
    leeren();
    Anrede->setFocus();
    // With the hint selected, the first key typed replaces it.
    Anrede->selectAll();
    bearbeitet = false;
}

void LFanlegen::Command4_Click() {
    // Changes not yet saved go only on the editor's question; kept, the search does not open.
    if (!aufgabeFreigeben())
        return;
    // The search serves the window this editor served; where it served none, it opens to look up.
    forms::get<LFsuchen>().Bedienen(empfaenger_);
    // Unloading comes after the search is opened, so that Form_Unload finds it loaded and keeps
    // the waiting article slots reserved.
    Unload();
}

void LFanlegen::Command2_Click() {
    if (bearbeitet) {
        // The save is passed in so that the question can offer it; a false result keeps the window
        // open with its input.
        if (!common::beendenNachFrage(this,
                                      QStringLiteral("Lieferant wurde geändert. Ohne speichern beenden?"),
                                      [this] { return Speichern(); }))
            return;
        // Needed where the changes are given up, because then no save has reset the flag.
        bearbeitet = false;
    }
    Unload();
}

void LFanlegen::SpÜbernahme_Click() {
    if (!isFormLoaded())
        return;
    // An unchanged supplier does not end the click: one opened from the search and left as it is
    // gets handed over without a new save.
    if (!bearbeitet)
        setStatus(kNichtsGeaendert);
    else if (!Speichern())
        return; // a refused supplier is not handed over
    // Nothing typed and nothing saved: the boxes hold hints and no number, which no order and no
    // article slot takes.
    if (gespeicherteNr_.isEmpty()) {
        setStatus(QStringLiteral("Kein Lieferant gespeichert. Nichts übernommen!"));
        return;
    }
    Lieferant l = lieferant();
    // The stored number is authoritative, not the text in the box, just as in Speichern().
    l.LFNr = gespeicherteNr_;
    // Set before: a hand-over that serves a window closes this one. A refused one is none.
    uebergeben_ = true;
    // After a refusal the flag drops again, so that closing the window later can still release the
    // article slots.
    if (!lieferanten::LieferantUebernehmen(l, lieferanten::Quelle::Editor, empfaenger_))
        uebergeben_ = false;
}

bool LFanlegen::aufgabeFreigeben() {
    // True lets the shown supplier be replaced. Command4_Click asks through this as well before it
    // opens the search.
    return common::anderenSatzFreigeben(this, bearbeitet,
                                        QStringLiteral("Lieferant wurde geändert. Ohne speichern beenden?"),
                                        [this] { return Speichern(); });
}

void LFanlegen::LieferantBearbeiten(const lieferanten::LieferantenMaske& quelle,
                                    const QString& gespeicherteZeile, const common::Dienst& fuer) {
    // Must come before the filling: a load that ran later, on Show(), would empty the boxes and
    // forget the number again.
    ensureLoaded();
    // Names each field from 1 to 37 once, with 30 moved to the front. A new field has to be added
    // here, or it would not be carried over from the search.
    for (int n : {30, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                  19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37})
        setFeldText(n, quelle.feldText(n));
    // Field 1 is the supplier's number. Keeping it makes the next save replace this supplier
    // instead of adding a copy.
    gespeicherteNr_ = quelle.feldText(1);
    gelesen_ = common::WieGelesen(gespeicherteZeile);
    empfaenger_ = fuer;
    // A password made visible for the previous supplier is masked again for this one.
    PasswortZeigen->setChecked(false);
    Show();
    // Reset after the filling, otherwise an untouched supplier would bring up the question about
    // unsaved changes.
    bearbeitet = false;
}

bool LFanlegen::NeuenLieferantenAnlegen(const common::Dienst& fuer) {
    // A visible editor may hold input, so it is left alone and the caller learns from false that
    // its recipient was not taken over.
    if (forms::isVisible<LFanlegen>()) {
        common::bereitsGeoeffnet(
            QStringLiteral("Das Fenster um Lieferanten neu anzulegen ist bereits geöffnet!"),
            &forms::get<LFanlegen>());
        return false;
    }
    forms::unload<LFanlegen>(); // a hidden editor starts afresh
    auto& editor = forms::get<LFanlegen>();
    editor.Show();
    // Set only after Show(), because the load clears the recipient.
    editor.empfaenger_ = fuer;
    editor.Anrede->setFocus();
    editor.Anrede->selectAll();
    return true;
}
