/*
 * Builds a read-only customer card beside a result list and switches the window between searching
 * and showing one customer. karteAnlegen, beschriftungen and kartenKnoepfeAnlegen create the
 * widgets, so they have to run before the layout parts and karteSammeln, which use them.
 * kundeZeigen fills and shows the card; sucheOderNeueSuche either leaves it or runs the search
 * passed in. Both depend on the caption of Command1, which is the only record of the current mode.
 */
#include "kunden/ui/kundenkarte.h"

#include "common/hinweise.h"
#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"
#include "kunden/kundenpost.h"

#include <QPlainTextEdit>

namespace kunden {

KundenKarte::KundenKarte(const QString& objektName) {
    setObjectName(objektName);
}

void KundenKarte::karteAnlegen() {
    buildKundenfelder();
    // KDsuchen::kundeLesen takes this placeholder as "no customer" and returns without a lookup.
    KDNr->setText(common::hinweise::kOhneKundennummer);
    karteAlsAnzeige();
}

void KundenKarte::karteAlsAnzeige() {
    // Disabled boxes keep their text readable.
    for (int n = 1; n <= 30; ++n) {
        if (n != 2)
            feldWidget(n)->setEnabled(false);
        common::lesbarGesperrt(feldWidget(n));
    }
    // Read-only instead of disabled, so that the text can still be selected and copied. This has
    // to follow the loop, which disables the numbered boxes except 2.
    for (QLineEdit* e : {email.data(), Homepage.data()}) {
        e->setEnabled(true);
        e->setReadOnly(true);
    }
    Freitext->setEnabled(true);
    Freitext->setReadOnly(true);
}

void KundenKarte::beschriftungen() {
    common::suchBeschriftungen(this, {{&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                                       &Label9, &Label10, &Label11, &Label12}});
}

void KundenKarte::kartenKnoepfeAnlegen(const QString& homepageText) {
    // Holds the addresses of the members, because the loop assigns the new buttons through them; n
    // runs from 5 to 10 alongside for the object names.
    QPointer<QPushButton>* mails[] = {&Command5, &Command6, &Command7, &Command8, &Command9, &Command10};
    int n = 5;
    for (QPointer<QPushButton>* knopf : mails)
        *knopf = common::makeControl<QPushButton>(this, QStringLiteral("Command%1").arg(n++),
                                                  QStringLiteral("Email"));
    Command11 = common::makeControl<QPushButton>(this, QStringLiteral("Command11"), homepageText);
    connect(Command5, &QPushButton::clicked, this, &KundenKarte::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &KundenKarte::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &KundenKarte::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &KundenKarte::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &KundenKarte::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &KundenKarte::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &KundenKarte::Command11_Click);
}

std::array<QPushButton*, 7> KundenKarte::kartenKnoepfe() const {
    return {Command5, Command6, Command7, Command8, Command9, Command10, Command11};
}

QGridLayout* KundenKarte::kartenRaster() {
    auto* raster = new QGridLayout;
    common::engeZeilen(raster);
    return raster;
}

// Fills columns 0 to 2 only, so telefonTeil, which starts at column 3, can share the same rows.
void KundenKarte::adressTeil(QGridLayout* raster, int zeile) {
    raster->addWidget(Label10, zeile, 0, Qt::AlignRight);
    raster->addWidget(KDNr, zeile, 1);
    raster->addWidget(Anrede, zeile, 2);
    raster->addWidget(Straße, zeile + 1, 0, 1, 3);
    raster->addWidget(PLZ, zeile + 2, 0);
    raster->addWidget(Wohnort, zeile + 2, 1, 1, 2);
}

void KundenKarte::telefonTeil(QGridLayout* raster, int zeile) {
    const std::array<QWidget*, 4> reihen[] = {
        {Label3, Vorwahl1, Tel, nullptr},       {Label4, Vorwahl2, Fax, nullptr},
        {Label11, Vorwahl3, Mobil, nullptr},    {Label5, email, nullptr, Command5},
        {Label6, Homepage, nullptr, Command11},
    };
    for (const auto& [beschriftung, erste, zweite, knopf] : reihen) {
        raster->addWidget(beschriftung, zeile, 3);
        // A row with a second box splits columns 4 and 5; one without it spans both and puts its
        // button in column 6. Started at row 0, email lands in row 3 and Homepage in row 4.
        if (zweite) {
            raster->addWidget(erste, zeile, 4);
            raster->addWidget(zweite, zeile, 5);
        } else {
            raster->addWidget(erste, zeile, 4, 1, 2);
            raster->addWidget(knopf, zeile, 6);
        }
        ++zeile;
    }
}

void KundenKarte::ansprechpartnerTeil(QGridLayout* raster, int zeile, Kontaktspalten s) {
    raster->addWidget(Label1, zeile, s.name, 1, s.nameBreite);
    raster->addWidget(Label2, zeile, s.durchwahl);
    raster->addWidget(Label8, zeile, s.mail);
    QPushButton* mails[] = {Command6, Command7, Command8, Command9, Command10};
    for (int k = 1; k <= 5; ++k) {
        // Each contact owns three consecutive boxes: k = 1 takes 14, 15 and 16, k = 5 takes 26, 27
        // and 28. The captions occupy the row above the first contact.
        raster->addWidget(box(11 + 3 * k), zeile + k, s.name, 1, s.nameBreite);
        raster->addWidget(box(12 + 3 * k), zeile + k, s.durchwahl);
        raster->addWidget(box(13 + 3 * k), zeile + k, s.mail, 1, s.mailBreite);
        raster->addWidget(mails[k - 1], zeile + k, s.knopf, Qt::AlignLeft);
    }
}

void KundenKarte::kartenBreiten() {
    stammBreitenSetzen();
}

void KundenKarte::karteSammeln() {
    // Emptied first, so that a second call does not list the widgets twice. Label9 and Label12
    // stay out because they belong to the search view too.
    karte_.clear();
    for (int n = 1; n <= 30; ++n)
        if (n != 2)
            karte_.emplace_back(feldWidget(n));
    for (QLabel* l : {Label1.data(), Label2.data(), Label3.data(), Label4.data(), Label5.data(),
                      Label6.data(), Label7.data(), Label8.data(), Label10.data(), Label11.data()})
        karte_.emplace_back(l);
}

void KundenKarte::clearControlArrays() {
    karte_.clear();
}

// Leaves the caption of Command1 alone; a caller that ends card mode has to change it as well.
void KundenKarte::karteVerbergen() {
    common::detailVerbergen(karte_, KDName, Label12);
    for (QPushButton* b : kartenKnoepfe())
        b->hide();
}

void KundenKarte::kundeZeigen(const Kunde& k) {
    for (int n = 1; n <= 30; ++n)
        setFeldText(n, k.feld(n));
    KDName->setEnabled(false);
    for (const auto& w : karte_)
        if (w)
            w->show();
    // The mail and homepage buttons are not in karte_, so the loop above does not show them; they
    // are handed over here once the boxes hold the new customer.
    common::adressRegeln(*this, Command5, Command11, {{Command6, Command7, Command8, Command9, Command10}});
    setStatus(QStringLiteral("Kunde angelegt am: ") + k.Erfassdatum);
    Label12->setText(QStringLiteral("Kundenadresse:"));
    Command1->setText(QStringLiteral("Neue Suche"));
}

// Only reports; the caller empties the card and must keep the number before it resets KDNr.
void KundenKarte::kundeFehlt(const QString& kdnr) {
    setStatus(QStringLiteral("Kunde %1 ist nicht mehr in der Kundendatenbank vorhanden!").arg(kdnr));
}

// Compares the exact text kundeZeigen sets, so both must change together. Any other caption, such
// as "Suchen" or "Suche", means search mode, as does a missing button.
bool KundenKarte::kartenModus() const {
    return Command1 && Command1->text() == QLatin1String("Neue Suche");
}

// In card mode one press only returns to the empty search, and the next one searches. The closing
// status replaces any that `suchen` sets.
void KundenKarte::sucheOderNeueSuche(const std::function<void()>& suchen) {
    setStatus(QStringLiteral("Suchen..."));
    Suchergebnis->clear();
    if (kartenModus()) {
        Command1->setText(QStringLiteral("Suche"));
        karteVerbergen();
        KDName->setFocus();
    } else {
        suchen();
    }
    setStatus(QStringLiteral("Suchen beendet!"));
}

void KundenKarte::suchtasten(const std::function<void()>& suchen) {
    Suchergebnis->installEventFilter(this);
    // The handler keeps its own copy of `suchen`, since the reference ends with this call.
    common::FocusWatcher::onEnter(KDName, [suchen] {
        suchen();
        return true;
    });
}

bool KundenKarte::eventFilter(QObject* o, QEvent* e) {
    // Moving through the list by arrow key emits no itemClicked, so the key's release shows the
    // row here. The event is still passed on.
    if (common::pfeilLosgelassen(o, e, Suchergebnis))
        Suchergebnis_Click();
    return KundenMaske::eventFilter(o, e);
}

void KundenKarte::setStatus(const QString& text) {
    common::statusSetzen(StatusBar1, text);
}

QString KundenKarte::statusText() const {
    return common::statusVon(StatusBar1);
}

void KundenKarte::MailVerfassen(const QString& adresse) {
    MailVerfassenOderMelden(adresse);
}

void KundenKarte::Command5_Click() {
    MailVerfassen(email->text());
}
// Command6 to Command10 read APemail1 to APemail5 in the order ansprechpartnerTeil places the
// buttons; changing one order alone would mail the wrong contact.
void KundenKarte::Command6_Click() {
    MailVerfassen(APemail1->text());
}
void KundenKarte::Command7_Click() {
    MailVerfassen(APemail2->text());
}
void KundenKarte::Command8_Click() {
    MailVerfassen(APemail3->text());
}
void KundenKarte::Command9_Click() {
    MailVerfassen(APemail4->text());
}
void KundenKarte::Command10_Click() {
    MailVerfassen(APemail5->text());
}

void KundenKarte::Command11_Click() {
    HomepageOeffnenOderMelden(Homepage->text());
}

} // namespace kunden
