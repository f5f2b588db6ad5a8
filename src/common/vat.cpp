#include "common/vat.h"

#include "common/amount.h"

namespace common {

QString fractionToPercent(const QString& fraction) {
    const auto n = Decimal::parse(fraction);
    if (!n)
        return fraction;
    return (*n * Decimal(100)).toText();
}

QString mwstLabel(const QString& fraction) {
    return fractionToPercent(fraction) + QStringLiteral("% MWST");
}

} // namespace common
