/*
 * Counts a row as filled once one of six fields has text.
 */
#include "documents/beleg.h"

namespace documents {

bool Zeileninhalt::belegt() const {
    return !LGNr.isEmpty() || !ArtNr.isEmpty() || !S.isEmpty() || !B.isEmpty() || !E.isEmpty() ||
           !G.isEmpty();
}

} // namespace documents
