/*
 * Turns a VAT fraction into display text, each function building on the one before: "0,075" ends
 * as "7,5% MWST".
 */
#include "common/vat.h"

#include "common/amount.h"

namespace common {

QString fractionToPercent(const QString& fraction) {
    const auto n = Decimal::parse(fraction);
    if (!n)
        return fraction;
    return (*n * Decimal(100)).toText();
}

QString prozentText(const QString& fraction) {
    // Text that is no number still gets the sign: "abc" gives "abc%".
    return fractionToPercent(fraction) + QLatin1Char('%');
}

QString mwstLabel(const QString& fraction) {
    return prozentText(fraction) + QStringLiteral(" MWST");
}

} // namespace common
