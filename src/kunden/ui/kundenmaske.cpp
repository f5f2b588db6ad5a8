/*
 * Ties the generic boxes of StammMaske to the 30 customer fields; the boxes of fields 1 and 2 are
 * named members, reached through eigenesFeld().
 */
#include "kunden/ui/kundenmaske.h"

namespace kunden {

QPointer<QLineEdit>* KundenMaske::eigenesFeld(int n) {
    if (n == 1)
        return &KDNr;
    if (n == 2)
        return &KDName;
    return nullptr;
}

Kunde KundenMaske::kunde() const {
    Kunde k;
    for (int n = 1; n <= 30; ++n)
        k.setFeld(n, feldText(n));
    return k;
}

void KundenMaske::buildKundenfelder() {
    buildFelder(30, &Kunde::feldName);
}

} // namespace kunden
