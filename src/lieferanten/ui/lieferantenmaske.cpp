#include "lieferanten/ui/lieferantenmaske.h"

#include "common/ui/widgets.h"

namespace lieferanten {

QPointer<QLineEdit>* LieferantenMaske::eigenesFeld(int n) {
    QPointer<QLineEdit>* const weitere[] = {&Bank, &KTO, &BLZ, &ZZiel, &UKDNr, &ZugName, &ZugPW};
    if (n == 1)
        return &LFNr;
    if (n == 2)
        return &LFName;
    if (n >= 31 && n <= 37)
        return weitere[n - 31];
    return nullptr;
}

Lieferant LieferantenMaske::lieferant() const {
    Lieferant l;
    for (int n = 1; n <= 37; ++n)
        l.setFeld(n, feldText(n));
    return l;
}

void LieferantenMaske::buildLieferantenfelder() {
    buildFelder(37, &Lieferant::feldName);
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
