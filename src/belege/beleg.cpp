/*
 * Tests a row's six texts; a lone space already counts.
 */
#include "belege/beleg.h"

namespace belege {

bool Zeileninhalt::belegt() const {
    return !LGNr.isEmpty() || !ArtNr.isEmpty() || !S.isEmpty() || !B.isEmpty() || !E.isEmpty() ||
           !G.isEmpty();
}

} // namespace belege
