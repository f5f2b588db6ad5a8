#include "lieferanten/ui/lieferantenmaske.h"

#include "common/ui/widgets.h"
#include "customers/ui/kundenmaske.h"

namespace lieferanten {

namespace {
using BoxMember = QPointer<QLineEdit> LieferantenMaske::*;

const std::array<BoxMember, 37>& boxMembers() {
    using M = LieferantenMaske;
    static const std::array<BoxMember, 37> m{&M::LFNr,
                                             &M::LFName,
                                             &M::Straße,
                                             &M::PLZ,
                                             &M::Wohnort,
                                             &M::Vorwahl1,
                                             &M::Tel,
                                             &M::Vorwahl2,
                                             &M::Fax,
                                             &M::Vorwahl3,
                                             &M::Mobil,
                                             &M::email,
                                             &M::Homepage,
                                             &M::Ansprechpartner1,
                                             &M::DW1,
                                             &M::APemail1,
                                             &M::Ansprechpartner2,
                                             &M::DW2,
                                             &M::APemail2,
                                             &M::Ansprechpartner3,
                                             &M::DW3,
                                             &M::APemail3,
                                             &M::Ansprechpartner4,
                                             &M::DW4,
                                             &M::APemail4,
                                             &M::Ansprechpartner5,
                                             &M::DW5,
                                             &M::APemail5,
                                             nullptr,
                                             &M::Anrede,
                                             &M::Bank,
                                             &M::KTO,
                                             &M::BLZ,
                                             &M::ZZiel,
                                             &M::UKDNr,
                                             &M::ZugName,
                                             &M::ZugPW};
    return m;
}
} // namespace

QLineEdit* LieferantenMaske::box(int n) const {
    if (n < 1 || n > 37 || n == 29)
        return nullptr;
    return this->*boxMembers()[n - 1];
}

QWidget* LieferantenMaske::feldWidget(int n) const {
    if (n == 29)
        return Freitext;
    return box(n);
}

QString LieferantenMaske::feldText(int n) const {
    if (n == 29)
        return customers::notizText(Freitext);
    const QLineEdit* b = box(n);
    return b ? b->text() : QString();
}

void LieferantenMaske::setFeldText(int n, const QString& text) {
    if (n == 29) {
        customers::setNotizText(Freitext, text);
        return;
    }
    if (QLineEdit* b = box(n))
        b->setText(text);
}

Lieferant LieferantenMaske::lieferant() const {
    Lieferant l;
    for (int n = 1; n <= 37; ++n)
        l.setFeld(n, feldText(n));
    return l;
}

void LieferantenMaske::buildLieferantenfelder() {
    for (int n = 1; n <= 37; ++n) {
        if (n == 29) {
            Freitext = common::makeControl<QPlainTextEdit>(this, "Freitext");
            Freitext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            continue;
        }
        this->*boxMembers()[n - 1] = common::makeControl<QLineEdit>(this, Lieferant::feldName(n));
    }
}

void LieferantenMaske::breitenSetzen() {
    const std::pair<int, const char*> werte[] = {
        {1, "00000"},
        {2, "Großhandel Müller Feinkost GmbH & Co. KG"},
        {3, "Bahnhofstraße 123a"},
        {4, "00000"},
        {5, "Frankfurt am Main"},
        {6, "+49 03765"},
        {7, "1234567-890"},
        {8, "+49 03765"},
        {9, "1234567-890"},
        {10, "+49 0171"},
        {11, "1234567-890"},
        {12, "einkauf.bestellung@lieferant90000.example.de"},
        {13, "www.lieferant90000.grosshandel-mueller.de"},
        {30, "Frau Dr."},
        {31, "Sparkasse Frankfurt am Main"},
        {32, "DE00 0000 0000 0000 0000 00"},
        {33, "000 000 00"},
        {34, "30 Tage netto"},
        {35, "KD-0000000"},
        {36, "bestellung.mueller"},
        {37, "Passwort-0000"},
    };
    for (const auto& [n, w] : werte)
        common::breiteFuer(box(n), QString::fromUtf8(w));
    for (int k = 0; k < 5; ++k) {
        common::breiteFuer(box(14 + 3 * k), QStringLiteral("Dr. Johanna Müller-Lüdenscheidt"));
        common::breiteFuer(box(15 + 3 * k), QStringLiteral("12345"));
        common::breiteFuer(box(16 + 3 * k), QStringLiteral("johanna.mueller@grosshandel-mueller.de"));
    }
}

} // namespace lieferanten
