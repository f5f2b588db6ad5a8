#pragma once
// The boxes that the customer editor and the customer search window share: one box per field
// 1 to 30 of the customer record, each named like its field.
#include "common/ui/stammmaske.h"
#include "kunden/kundendb.h"

namespace kunden {

class KundenMaske : public common::StammMaske {
    Q_OBJECT
public:
    QPointer<QLineEdit> KDNr, KDName;

    // Fields 1 to 30 from the boxes (the entry date stays empty).
    Kunde kunde() const;

protected:
    // Creates the 30 boxes (not yet placed in a layout).
    void buildKundenfelder();
    QPointer<QLineEdit>* eigenesFeld(int n) override;
};

using common::notizText;
using common::setNotizText;

} // namespace kunden
