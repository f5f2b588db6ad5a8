#pragma once
// "Wareneingang Menge": the quantity received and its purchase price.
#include "lager/ui/eingangsdialog.h"

#include <optional>

// Without Q_OBJECT: the meta-object compiler cannot read the class name; the dialog has no
// signals or slots of its own.
class WareneingangStück : public lager::Eingangsdialog {
public:
    WareneingangStück();

    QPointer<QLineEdit> Stück;

    // An empty or non-numeric quantity is refused (any number passes, 0 and negative ones too),
    // then Option2 with an empty typed price.
    void OKButton_Click() override;

    // What a quantity receipt took: the quantity as typed and the chosen purchase price.
    struct Menge {
        QString stueck, ek;
    };
    // The receipt of a quantity for a window that waits for it: shown with the offered prices,
    // `knoepfe` disabled and `wartet` set meanwhile; after OK what was typed (the dialog
    // unloaded), nothing when it was closed.
    static std::optional<Menge> Abfragen(const QStringList& preise, bool& wartet,
                                         std::initializer_list<QPushButton*> knoepfe);

protected:
    void buildControls() override;
    void Form_Load() override;
};
