#include "kunden/ui/kdanlegen.h"

#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "kunden/ui/kdsuchen.h"
#include "kunden/ui/kundenuebergabe.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QVBoxLayout>
#include <QValidator>

using kunden::Kunde;

namespace {
const QString kNichtsGeaendert = QStringLiteral("Keine Änderung feststellbar. Nichts gespeichert!");

// Hint boxes: field number and hint, in tab order.
const common::Hinweis kHinweise[] = {{30, common::hinweise::kunde().Anrede},
                                     {2, common::hinweise::kunde().Name},
                                     {3, common::hinweise::kunde().Strasse},
                                     {4, common::hinweise::kunde().PLZ},
                                     {5, common::hinweise::kunde().Wohnort}};

// Five typed characters at most. Like a length limit it only stops text from growing past five:
// a longer text put in by the program stays whole and can still be shortened.
class FuenfZeichen : public QValidator {
public:
    explicit FuenfZeichen(QLineEdit* box) : QValidator(box), laenge_(int(box->text().size())) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { laenge_ = int(t.size()); });
    }
    State validate(QString& input, int&) const override {
        return input.size() <= 5 || input.size() < laenge_ ? Acceptable : Invalid;
    }

private:
    int laenge_;
};
} // namespace

KDanlegen::KDanlegen() {
    setObjectName(QStringLiteral("KDanlegen"));
}

const QStringList& KDanlegen::hinweisTexte() {
    static const QStringList texts = common::hinweisTexte(kHinweise);
    return texts;
}

void KDanlegen::buildControls() {
    setWindowTitle(QStringLiteral("Kunde anlegen / bearbeiten"));
    buildKundenfelder();
    stammBreitenSetzen();
    common::hinweiseSetzen(*this, kHinweise, false);
    KDNr->setText(common::hinweise::kOhneKundennummer);
    KDNr->setReadOnly(true);
    KDNr->setFocusPolicy(Qt::NoFocus);
    KDNr->setAlignment(Qt::AlignRight);
    PLZ->setValidator(new FuenfZeichen(PLZ));
    for (QLineEdit* dw : {DW1.data(), DW2.data(), DW3.data(), DW4.data(), DW5.data()})
        dw->setAlignment(Qt::AlignRight);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    SpÜbernahme = menuBar->addAction(QStringLiteral("Speichern und übernehmen"));
    SpÜbernahme->setObjectName(QStringLiteral("SpÜbernahme"));

    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Speichern"));
    Command3 = common::makeControl<QPushButton>(this, "Command3",
                                                QStringLiteral("Speichern + weitern Kunden anlegen"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Suche"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Beenden"));
    StatusBar1 = new common::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    root->addLayout(common::editorKopf(*this, QStringLiteral("Kundenadresse:"), KDNr, KDName,
                                       {Command1, Command3, Command4, Command2}, true));
    root->addLayout(common::editorAnsprechpartner(*this));
    root->addWidget(StatusBar1);

    // Tab order: address, telephone rows, contacts, notes, buttons.
    QList<QWidget*> order = common::editorTabfolge(*this, KDName);
    order << Command1 << Command3 << Command4 << Command2;
    Freitext->setTabChangesFocus(true); // Tab goes on to "Speichern" instead of typing a tab
    common::tabfolgeSetzen(*this, order);

    common::beiAenderung(*this, 30, [this] { bearbeitet = true; });
    connect(Command1, &QPushButton::clicked, this, &KDanlegen::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &KDanlegen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &KDanlegen::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &KDanlegen::Command2_Click);
    connect(SpÜbernahme, &QAction::triggered, this, &KDanlegen::SpÜbernahme_Click);
}

void KDanlegen::Form_Load() {
    // Every load starts a new customer; "bearbeiten" fills in a stored one afterwards.
    gespeicherteNr_.clear();
    gelesen_.vergessen();
    empfaenger_ = nullptr;
    leeren(common::hinweise::kOhneKundennummer);
    bearbeitet = false;
}

void KDanlegen::leeren(const QString& nummerText) {
    KDNr->setText(nummerText);
    common::maskeLeeren(*this, 30, kHinweise);
}

void KDanlegen::setStatus(const QString& text) {
    common::statusSetzen(StatusBar1, text);
}

QString KDanlegen::statusText() const {
    return common::statusVon(StatusBar1);
}

bool KDanlegen::Speichern() {
    setStatus(QStringLiteral("speichern... Bitte warten!"));
    Kunde k = kunde();
    // A customer this editor holds as stored is replaced under its number; any other is added.
    const bool neu = gespeicherteNr_.isEmpty();
    if (!neu)
        k.KDNr = gespeicherteNr_;
    const kunden::Schreibergebnis r =
        neu ? kunden::kundendb().anlegen(Belegwerk_Ctrl::DBPath, k, platform::clock().today())
            : kunden::kundendb().ersetzen(Belegwerk_Ctrl::DBPath, k, gelesen_.zeile());
    if (!r.geschrieben) {
        setStatus(QStringLiteral("Nichts gespeichert!"));
        platform::MsgBox(r.fehler);
        return false;
    }
    gespeicherteNr_ = k.KDNr;
    gelesen_ = common::WieGelesen(r.zeile);
    if (neu) {
        KDNr->setText(k.KDNr);
        setStatus(k.KDName + QStringLiteral(" / KdNr. ") + k.KDNr + QStringLiteral(" gespeichert!"));
    } else {
        setStatus(QStringLiteral("Änderungen des Kunden ") + k.KDName + QStringLiteral(" / KdNr. ") + k.KDNr +
                  QStringLiteral(" gespeichert!"));
    }
    bearbeitet = false;
    return true;
}

void KDanlegen::Command1_Click() {
    if (!bearbeitet) {
        setStatus(kNichtsGeaendert);
        return;
    }
    Speichern();
}

void KDanlegen::Command3_Click() {
    if (!bearbeitet) {
        setStatus(kNichtsGeaendert);
        return;
    }
    // A refused save keeps the input for correction.
    if (!Speichern())
        return;
    gespeicherteNr_.clear();
    gelesen_.vergessen();
    setStatus(QStringLiteral("Status"));
    leeren(common::hinweise::kNaechsterKunde);
    Anrede->setFocus();
    bearbeitet = false;
}

void KDanlegen::Command4_Click() {
    // Changes not yet saved go only on the editor's question; kept, the search does not open.
    if (!aufgabeFreigeben())
        return;
    // The search serves the window this editor served; where it served none, it opens to look up.
    forms::get<KDsuchen>().Bedienen(empfaenger_);
    Unload();
}

void KDanlegen::Command2_Click() {
    if (bearbeitet) {
        if (!common::beendenNachFrage(this, QStringLiteral("Kunde wurde geändert. Ohne speichern beenden?"),
                                      [this] { return Speichern(); }))
            return;
        bearbeitet = false;
    }
    Unload();
}

void KDanlegen::SpÜbernahme_Click() {
    if (!isFormLoaded())
        return;
    if (!bearbeitet)
        setStatus(kNichtsGeaendert);
    else if (!Speichern())
        return; // a refused customer is not handed over
    // Nothing typed and nothing saved: the boxes hold hints and no number, which no window takes.
    if (gespeicherteNr_.isEmpty()) {
        setStatus(QStringLiteral("Kein Kunde gespeichert. Nichts übernommen!"));
        return;
    }
    kunden::KundeUebernehmen(*this, kunden::Quelle::Editor, empfaenger_);
}

bool KDanlegen::aufgabeFreigeben() {
    return common::anderenSatzFreigeben(this, bearbeitet,
                                        QStringLiteral("Kunde wurde geändert. Ohne speichern beenden?"),
                                        [this] { return Speichern(); });
}

void KDanlegen::KundeBearbeiten(const kunden::KundenMaske& quelle, const QString& gespeicherteZeile,
                                const common::Dienst& fuer) {
    ensureLoaded();
    for (int n : {30, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        setFeldText(n, quelle.feldText(n));
    gespeicherteNr_ = quelle.feldText(1);
    gelesen_ = common::WieGelesen(gespeicherteZeile);
    empfaenger_ = fuer;
    Show();
    bearbeitet = false;
}

bool KDanlegen::NeuenKundenAnlegen(const common::Dienst& fuer) {
    if (forms::isLoaded<KDanlegen>()) {
        common::bereitsGeoeffnet(QStringLiteral("Das Fenster um Kunden neu anzulegen ist bereits geöffnet!"),
                                 &forms::get<KDanlegen>());
        return false;
    }
    auto& editor = forms::get<KDanlegen>();
    editor.Show();
    editor.empfaenger_ = fuer;
    editor.Anrede->setFocus();
    return true;
}
