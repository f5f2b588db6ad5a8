#pragma once
// "Wareneingang Einzelartikel": EAN code, serial and IMEI number and the purchase price of one
// piece received.
#include "lager/ui/eingangsdialog.h"

class WareneingangSerNr : public lager::Eingangsdialog {
    Q_OBJECT
public:
    WareneingangSerNr();

    QPointer<QLineEdit> EAN, SerNr, IMEINr;

    // Option2 with an empty typed price is refused; serial and IMEI number may both be empty.
    void OKButton_Click() override;

protected:
    void buildControls() override;
    void Form_Load() override;
};
