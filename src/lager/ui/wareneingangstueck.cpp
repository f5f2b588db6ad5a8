/*
 * Asks for the quantity of goods received and its purchase price. Abfragen shows the form through
 * eingangFragen, which gets a callback that offers the prices and puts the focus on the quantity.
 * OKButton_Click checks the quantity first, then the price, and only then calls annehmen. Abfragen
 * afterwards reads both values and unloads the form.
 */
#include "lager/ui/wareneingangstueck.h"

#include "common/amount.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

WareneingangStück::WareneingangStück() {
    setObjectName(QStringLiteral("WareneingangStück"));
}

void WareneingangStück::buildControls() {
    setWindowTitle(QStringLiteral("Wareneingang Menge"));
    Stück = common::makeControl<QLineEdit>(this, "Stück");
    Stück->setAlignment(Qt::AlignRight);
    common::breiteFuer(Stück, QStringLiteral("99.999,00"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Menge der eingegangenen Ware angeben :"), this));
    auto* menge = new QHBoxLayout;
    menge->addWidget(new QLabel(QStringLiteral("Menge: "), this));
    menge->addWidget(Stück);
    menge->addStretch();
    root->addLayout(menge);
    root->addLayout(preisZeile());
    auto* knopf = new QHBoxLayout;
    knopf->addStretch();
    knopf->addWidget(OKButton);
    root->addLayout(knopf);

    setTabOrder(Stück, Option1);
    setTabOrder(Option1, ComboEK);
    setTabOrder(ComboEK, Option2);
    setTabOrder(Option2, aktEK);
    setTabOrder(aktEK, OKButton);
    // With Option1 checked no price has to be typed, so Enter runs the same checks as the OK
    // button at once; otherwise it leads to the aktEK box.
    common::FocusWatcher::onEnter(Stück, [this] {
        if (Option1->isChecked())
            OKButton_Click();
        else
            aktEK->setFocus();
        return true;
    });
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

void WareneingangStück::Form_Load() {
    OKPress = false;
    Abbruch = false;
    Stück->clear();
    aktEK->clear();
}

void WareneingangStück::OKButton_Click() {
    // The number is only tested here, not kept: "12" goes on as typed, while "abc" is cleared and
    // asked for again.
    if (Stück->text().isEmpty() || !common::zahlLesen(Stück->text())) {
        platform::MsgBox(QStringLiteral("Bitte Menge der eingegangenen Ware angeben!"));
        Stück->clear();
        Stück->setFocus();
        return;
    }
    if (!preisPruefen())
        return;
    annehmen();
}

std::optional<WareneingangStück::Menge>
WareneingangStück::Abfragen(const QStringList& preise, bool& wartet,
                            std::initializer_list<QPushButton*> knoepfe) {
    auto& d = forms::get<WareneingangStück>();
    const auto oeffnen = [&] {
        d.zeigenUeber(knoepfe);
        d.PreiseAnbieten(preise);
        d.Stück->setFocus();
    };
    if (!lager::eingangFragen(d, oeffnen, wartet, knoepfe))
        return std::nullopt;
    // Both texts are copied while the form still exists; the unload follows.
    const Menge m{d.Stück->text(), d.gewaehlterEK()};
    d.OKPress = false;
    forms::unload<WareneingangStück>();
    return m;
}
