// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

namespace benchbasis {

void registrierenOffenePosten(const Registrieren& reg) {
    (void)reg;
}

} // namespace benchbasis
