// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

namespace benchbasis {

void registrierenTermine(const Registrieren& reg) {
    (void)reg;
}

} // namespace benchbasis
