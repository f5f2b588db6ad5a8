#pragma once
// "Wareneingang Einzelartikel": EAN code, serial and IMEI number and the purchase price of one
// item received.
#include "lager/ui/eingangsdialog.h"
#include "lager/wareneingang.h"

#include <optional>

class WareneingangSerNr : public lager::Eingangsdialog {
    Q_OBJECT
public:
    WareneingangSerNr();

    QPointer<QLineEdit> EAN, SerNr, IMEINr;

    // Option2 with an empty typed price is refused; serial and IMEI number may both be empty.
    void OKButton_Click() override;

    // The receipt of one item for a window that waits for it: shown with the EAN code and the
    // offered prices, `knoepfe` disabled and `wartet` set meanwhile; after OK the typed data (the
    // dialog unloaded), nothing when it was closed.
    static std::optional<lager::Einzeldaten> Abfragen(const QString& ean, const QStringList& preise,
                                                      bool& wartet,
                                                      std::initializer_list<QPushButton*> knoepfe);

protected:
    void buildControls() override;
    void Form_Load() override;
};
