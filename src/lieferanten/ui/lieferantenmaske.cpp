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
    // Number, name and address as every window gives them (a firm's name of 41 characters); bank,
    // account and shop access are a supplier's own.
    stammBreitenSetzen();
    const std::pair<int, const char*> werte[] = {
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
}

} // namespace lieferanten
