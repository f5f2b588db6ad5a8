#pragma once
// "Wareneingang Menge": the quantity received and its purchase price.
#include "lager/ui/eingangsdialog.h"

// Without Q_OBJECT: the meta-object compiler cannot read the class name; the dialog has no
// signals or slots of its own.
class WareneingangStück : public lager::Eingangsdialog {
public:
    WareneingangStück();

    QPointer<QLineEdit> Stück;

    // An empty or non-numeric quantity is refused (any number passes, 0 and negative ones too),
    // then Option2 with an empty typed price.
    void OKButton_Click() override;

protected:
    void buildControls() override;
    void Form_Load() override;
};
