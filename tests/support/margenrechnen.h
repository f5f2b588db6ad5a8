#pragma once
// The margin calculator as a person uses it: opened with its window's button, a price worked out,
// and "Werte übernehmen" pressed before saving where it is still shown.
#include "common/ui/margenrechner.h"

#include <QPushButton>
#include <QString>

namespace testsupport {

// Opens the calculator with `knopf` ("Margen - Rechner") and works out the price for the purchase
// price `ek` and the margin `margeProzent`; the calculator.
inline Margenrechner& margeRechnen(QPushButton* knopf, const QString& ek, const QString& margeProzent) {
    knopf->click();
    auto& m = forms::get<Margenrechner>();
    if (m.isFormLoaded() && m.isVisible()) {
        m.NEK->setText(ek);
        m.MargeP->setText(margeProzent);
        m.Command1->click();
    }
    return m;
}

// "Werte übernehmen", where the calculator is still shown.
inline void werteUebernehmenWennOffen(Margenrechner& m) {
    if (m.isFormLoaded() && m.isVisible())
        m.Command6->click();
}

} // namespace testsupport
