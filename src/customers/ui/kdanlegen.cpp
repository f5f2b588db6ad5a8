/*
 * Edits one customer, new or stored, in a single window. The flag bearbeiten, kept in the search
 * window, decides the kind of save: while it is set, Speichern replaces the stored customer,
 * otherwise it creates one. The editor's own flag bearbeitet marks unsaved input; changes to the
 * boxes raise it, and code that fills the boxes itself has to lower it afterwards. The buttons
 * check bearbeitet, call Speichern and go on only when it succeeded, up to handing the customer to
 * a waiting window.
 */
#include "customers/ui/kdanlegen.h"

#include "common/belegwerk_ctrl.h"
#include "common/ui/widgets.h"
#include "customers/ui/kdsuchen.h"
#include "customers/ui/kundenuebergabe.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>

using customers::Kunde;

namespace {
const QString kNichtsGeaendert = QStringLiteral("Keine Änderung feststellbar. Nichts gespeichert!");

// Hint boxes: field number and hint, in tab order.
struct Hinweis {
    // Number in the shared field numbering, as taken by box() and setFeldText(); 30 is the
    // salutation, although it comes first in the window.
    int feld;
    const char* text;
};
const Hinweis kHinweise[] = {{30, "Anrede"},
                             {2, "Firmenname / Vorname, Name"},
                             {3, "Straße und Hausnummer"},
                             {4, "PLZ"},
                             {5, "Wohnort"}};

// Five typed characters at most. Like a length limit it only stops text from growing past five:
// a longer text put in by the program stays whole and can still be shortened.
class FuenfZeichen : public QValidator {
public:
    // The box owns the validator, so both go together. The length starts from the text already in
    // the box and follows each change, whether typed or set by the program.
    explicit FuenfZeichen(QLineEdit* box) : QValidator(box), laenge_(int(box->text().size())) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { laenge_ = int(t.size()); });
    }
    // Runs before an edit takes effect, so laenge_ still holds the old length. With eight
    // characters in the box, deleting one gives 7 < 8 and is accepted, while typing a ninth is
    // refused. With five in the box, a sixth is refused because 6 is neither at most 5 nor below
    // 5.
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

// Built once, on the first call, from the same table that fills the boxes, so the list and the
// hints on view cannot drift apart.
const QStringList& KDanlegen::hinweisTexte() {
    static const QStringList texts = [] {
        QStringList t;
        for (const Hinweis& h : kHinweise)
            t << QString::fromUtf8(h.text);
        return t;
    }();
    return texts;
}

void KDanlegen::buildControls() {
    setWindowTitle(QStringLiteral("Kunde anlegen / bearbeiten"));
    buildKundenfelder();
    // The hints are ordinary text in the boxes, not placeholder text, so reading such a box yields
    // the hint until something else is entered.
    for (const Hinweis& h : kHinweise)
        box(h.feld)->setText(QString::fromUtf8(h.text));
    KDNr->setText(QStringLiteral("KDNr"));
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
    StatusBar1 = new customers::Statusleiste(this);

    auto* root = new QVBoxLayout(this);
    root->setMenuBar(menuBar);
    auto* top = new QHBoxLayout;
    auto* adresse = new QGridLayout;
    adresse->addWidget(new QLabel(QStringLiteral("Kundenadresse:"), this), 0, 0, 1, 2);
    adresse->addWidget(Anrede, 1, 0);
    adresse->addWidget(KDNr, 1, 1);
    adresse->addWidget(KDName, 2, 0, 1, 2);
    adresse->addWidget(Straße, 3, 0, 1, 2);
    adresse->addWidget(PLZ, 4, 0);
    adresse->addWidget(Wohnort, 4, 1);
    PLZ->setMaximumWidth(70);
    top->addLayout(adresse, 2);
    auto* kontakt = new QGridLayout;
    const struct {
        const char* label;
        QLineEdit* vorwahl;
        QLineEdit* nummer;
    } rows[] = {{"Telefon", Vorwahl1, Tel}, {"Fax", Vorwahl2, Fax}, {"Mobil", Vorwahl3, Mobil}};
    // The row counter runs on past the loop: the telephone rows take 0 to 2, Email 3 and Homepage
    // 4.
    int r = 0;
    for (const auto& row : rows) {
        kontakt->addWidget(new QLabel(QString::fromUtf8(row.label), this), r, 0);
        row.vorwahl->setMaximumWidth(70);
        kontakt->addWidget(row.vorwahl, r, 1);
        kontakt->addWidget(row.nummer, r, 2);
        ++r;
    }
    kontakt->addWidget(new QLabel(QStringLiteral("Email"), this), r, 0);
    kontakt->addWidget(email, r++, 1, 1, 2);
    kontakt->addWidget(new QLabel(QStringLiteral("Homepage"), this), r, 0);
    kontakt->addWidget(Homepage, r++, 1, 1, 2);
    top->addLayout(kontakt, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command1.data(), Command3.data(), Command4.data(), Command2.data()})
        buttons->addWidget(b);
    buttons->addStretch();
    top->addLayout(buttons);
    root->addLayout(top);

    auto* bottom = new QHBoxLayout;
    auto* partner = new QGridLayout;
    partner->addWidget(new QLabel(QStringLiteral("Ansprechpartner:"), this), 0, 0);
    partner->addWidget(new QLabel(QStringLiteral("Durchwahl"), this), 0, 1);
    partner->addWidget(new QLabel(QStringLiteral("Email"), this), 0, 2);
    // Each contact person has three consecutive fields: name, extension and email. Person 1 gives
    // 14, 15 and 16, person 5 gives 26, 27 and 28.
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 3; ++c)
            partner->addWidget(box(11 + 3 * k + c), k, c);
    bottom->addLayout(partner, 3);
    auto* notiz = new QVBoxLayout;
    notiz->addWidget(new QLabel(QStringLiteral("Freitext"), this));
    notiz->addWidget(Freitext);
    bottom->addLayout(notiz, 2);
    root->addLayout(bottom);
    root->addWidget(StatusBar1);

    // Tab order: address, telephone rows, contacts, notes, buttons.
    QList<QWidget*> order{Anrede,   KDName, Straße,   PLZ,   Wohnort, Vorwahl1, Tel,
                          Vorwahl2, Fax,    Vorwahl3, Mobil, email,   Homepage};
    for (int n = 14; n <= 28; ++n)
        order << box(n);
    order << Freitext << Command1 << Command3 << Command4 << Command2;
    Freitext->setTabChangesFocus(true); // Tab goes on to "Speichern" instead of typing a tab
    // setTabOrder links only two widgets at a time, so the chain is built pair by pair from the
    // front. KDNr is not in it because it takes no focus.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Starts at 2 because the number is not input: writing a newly assigned one into field 1 must
    // not count as a change. Field 29 is the multi-line note, which has a different widget type
    // and needs its own connection. The signals also fire when the program sets a text.
    for (int n = 2; n <= 30; ++n) {
        if (n == 29)
            connect(Freitext, &QPlainTextEdit::textChanged, this, [this] { bearbeitet = true; });
        else
            connect(box(n), &QLineEdit::textChanged, this, [this] { bearbeitet = true; });
    }
    connect(Command1, &QPushButton::clicked, this, &KDanlegen::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &KDanlegen::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &KDanlegen::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &KDanlegen::Command2_Click);
    connect(SpÜbernahme, &QAction::triggered, this, &KDanlegen::SpÜbernahme_Click);
}

void KDanlegen::Form_Load() {
    // A stored customer is copied in by the opener; only a new one starts from the reset.
    if (!forms::get<KDsuchen>().bearbeiten)
        leeren(QStringLiteral("KDNr"));
    // Has to come after the reset, whose writes to the boxes raise the flag.
    bearbeitet = false;
}

// Empties fields 2 to 30 first and then puts the hints back; the other way round the hints would
// be wiped. Each hint is selected so that typing replaces it. The writes raise bearbeitet, which
// the caller must lower.
void KDanlegen::leeren(const QString& nummerText) {
    KDNr->setText(nummerText);
    for (int n = 2; n <= 30; ++n)
        setFeldText(n, QString());
    for (const Hinweis& h : kHinweise) {
        QLineEdit* b = box(h.feld);
        b->setText(QString::fromUtf8(h.text));
        b->selectAll();
    }
}

void KDanlegen::setStatus(const QString& text) {
    if (StatusBar1)
        StatusBar1->setStatus(text);
}

QString KDanlegen::statusText() const {
    return StatusBar1 ? StatusBar1->status() : QString();
}

// Returns true only when the customer was written. Reports the outcome itself, so callers need no
// message of their own.
bool KDanlegen::Speichern() {
    setStatus(QStringLiteral("speichern... Bitte warten!"));
    auto& suche = forms::get<KDsuchen>();
    Kunde k = kunde();
    const bool neu = !suche.bearbeiten;
    const customers::Schreibergebnis r =
        neu ? customers::kundeAnlegen(Belegwerk_Ctrl::DBPath, k, platform::clock().today())
            : customers::kundeErsetzen(Belegwerk_Ctrl::DBPath, k);
    // Neither flag is touched on failure: the input still counts as unsaved, and the next attempt
    // takes the same path, creating or replacing.
    if (!r.geschrieben) {
        setStatus(QStringLiteral("Nichts gespeichert!"));
        platform::MsgBox(r.fehler);
        return false;
    }
    if (neu) {
        // The number is read from k after the call, not from the box, which still shows its
        // caption for a new customer.
        KDNr->setText(k.KDNr);
        setStatus(k.KDName + QStringLiteral(" / KdNr. ") + k.KDNr + QStringLiteral(" gespeichert!"));
        // From here on the customer counts as stored. Without this, a second save in the same
        // window would create the customer again.
        suche.bearbeiten = true;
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
    // The next input is a new customer again; Speichern has just set this flag or found it set.
    forms::get<KDsuchen>().bearbeiten = false;
    setStatus(QStringLiteral("Status"));
    leeren(QStringLiteral("KdNr"));
    Anrede->setFocus();
    // Lowered last, since emptying the boxes has raised it.
    bearbeitet = false;
}

void KDanlegen::Command4_Click() {
    forms::get<KDsuchen>().Show();
    Unload();
}

void KDanlegen::Command2_Click() {
    if (bearbeitet) {
        // The question asks whether to close without saving, so the answers run against habit: Yes
        // drops the input, No saves and then closes, Cancel stays in the editor.
        const auto answer =
            platform::MsgBox(QStringLiteral("Kunde wurde geändert. Ohne speichern beenden?"),
                             platform::MsgButtons::YesNoCancel, QStringLiteral("Ohne speichern beenden"));
        if (answer == platform::MsgResult::Cancel)
            return;
        // A refused save keeps the editor open rather than dropping the input.
        if (answer == platform::MsgResult::No && !Speichern())
            return;
        bearbeitet = false;
    }
    // Lowered so that the next customer entered is not taken for a replacement of this one.
    forms::get<KDsuchen>().bearbeiten = false;
    Unload();
}

// An unchanged customer is not written again but is still handed over; only a refused save stops
// the hand-over.
void KDanlegen::SpÜbernahme_Click() {
    if (!isFormLoaded())
        return;
    if (!bearbeitet)
        setStatus(kNichtsGeaendert);
    else if (!Speichern())
        return; // a refused customer is not handed over
    // Unloads this window when another one was waiting, so it stays the last statement. When none
    // waits, the editor remains open.
    customers::KundeUebernehmen(*this, customers::Quelle::Editor);
}

// Copies all thirty fields from the boxes of another customer window, not from the database. The
// caller sets bearbeiten beforehand, so that loading skips the reset and a later save replaces.
// Loading comes first because the boxes must exist before they are written.
void KDanlegen::KundeBearbeiten(const customers::KundenMaske& quelle) {
    ensureLoaded();
    for (int n : {30, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        setFeldText(n, quelle.feldText(n));
    Show();
    // The copying has raised the flag, although nothing has been edited yet.
    bearbeitet = false;
}

// Returns false when the editor is already open, so that the caller can leave its own window as it
// is.
bool KDanlegen::NeuenKundenAnlegen() {
    if (forms::isLoaded<KDanlegen>()) {
        platform::MsgBox(QStringLiteral("Das Fenster um Kunden neu anzulegen ist bereits geöffnet!\n"
                                        "Bitte Fenster schließen und erneut versuchen."));
        return false;
    }
    // Set before the editor is shown, because Form_Load reads it to decide whether to start with
    // empty boxes and hints.
    forms::get<KDsuchen>().bearbeiten = false;
    auto& editor = forms::get<KDanlegen>();
    editor.Show();
    editor.Anrede->setFocus();
    return true;
}
