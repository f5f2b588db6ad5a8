// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

namespace benchbasis {

void registrierenLieferanten(const Registrieren& reg) {
    (void)reg;
}

} // namespace benchbasis
