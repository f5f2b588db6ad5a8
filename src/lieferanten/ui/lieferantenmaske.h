#pragma once
// The boxes that the supplier editor and the supplier search window share: one box per field 1
// to 37 of the supplier record, each named like its field.
#include "common/ui/stammmaske.h"
#include "lieferanten/lieferant.h"

namespace lieferanten {

class LieferantenMaske : public common::StammMaske {
    Q_OBJECT
public:
    QPointer<QLineEdit> LFNr, LFName;
    QPointer<QLineEdit> Bank, KTO, BLZ, ZZiel, UKDNr, ZugName, ZugPW;

    // Fields 1 to 37 from the boxes (the entry date stays empty).
    Lieferant lieferant() const;

protected:
    // Creates the 37 boxes (not yet placed in a layout).
    void buildLieferantenfelder();
    // The longest value each box is laid out for.
    void breitenSetzen();
    QPointer<QLineEdit>* eigenesFeld(int n) override;
};

} // namespace lieferanten
