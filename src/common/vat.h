#pragma once
#include <QString>

namespace common {

// A VAT rate held as a fraction ("0,19", "0,075") written as the percent figure a user types
// ("19", "7,5"). A text that is no number comes back unchanged.
QString fractionToPercent(const QString& fraction);

// The rate as every label and printout shows it: "19%", "7,5%", "20%". The one rule for them all.
QString prozentText(const QString& fraction);

// Label of a second-rate check box: "7% MWST", "7,5% MWST".
QString mwstLabel(const QString& fraction);

} // namespace common
