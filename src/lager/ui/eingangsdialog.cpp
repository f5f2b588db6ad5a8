/*
 * Builds the purchase-price row of a goods-receipt dialog, checks the chosen price and reports the
 * outcome through two flags. The option buttons decide which price source counts, and focus on a
 * price field selects its option, so reading the price only has to look at Option1. Accepting or
 * closing sets a flag and then calls notifyStateChanged for the caller that waits on the flags.
 */
#include "lager/ui/eingangsdialog.h"

#include "common/ui/widgets.h"
#include "common/zahlfelder.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace lager {

QLayout* Eingangsdialog::preisZeile() {
    Option1 = common::makeControl<QRadioButton>(this, "Option1");
    Option2 = common::makeControl<QRadioButton>(this, "Option2");
    ComboEK = common::makeControl<QComboBox>(this, "ComboEK");
    aktEK = common::makeControl<QLineEdit>(this, "aktEK");
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    aktEK->setAlignment(Qt::AlignRight);
    common::breiteFuer(aktEK, QStringLiteral("99.999,00"));
    ComboEK->setMinimumContentsLength(10);
    Option1->setChecked(true);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("aktueller EK: (Netto)  "), this), 0, 0, 1, 3);
    g->addWidget(Option1, 1, 0);
    g->addWidget(ComboEK, 1, 1, 1, 2);
    g->addWidget(Option2, 2, 0);
    g->addWidget(aktEK, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("€"), this), 2, 2);
    common::platzHalten(Option1);
    common::platzHalten(ComboEK);

    common::FocusWatcher::onGotFocus(ComboEK, [this] { Option1->setChecked(true); });
    common::FocusWatcher::onGotFocus(aktEK, [this] { Option2->setChecked(true); });
    // clicked comes from the user only, not from setChecked, so choosing Option2 in code does not
    // pull the focus into aktEK.
    connect(Option2, &QRadioButton::clicked, this, &Eingangsdialog::Option2_Click);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    common::FocusWatcher::onEnter(aktEK, [this] {
        OKButton_Click();
        return true;
    });
    return g;
}

void Eingangsdialog::Option2_Click() {
    if (aktEK)
        aktEK->setFocus();
}

void Eingangsdialog::PreiseAnbieten(const QStringList& preise) {
    ensureLoaded();
    for (const QString& p : preise)
        if (!p.isEmpty())
            ComboEK->addItem(p);
    // Decided after empty prices are skipped: in an empty box, the offer {"", "12,50"} shows a
    // list with one entry, while {""} hides it just as no offer does.
    const bool mitListe = ComboEK->count() > 0;
    ComboEK->setVisible(mitListe);
    Option1->setVisible(mitListe);
    ComboEK->setEnabled(mitListe);
    Option1->setEnabled(mitListe);
    if (mitListe) {
        ComboEK->setCurrentIndex(0);
        Option1->setChecked(true);
    } else {
        Option2->setChecked(true);
    }
}

QString Eingangsdialog::gewaehlterEK() const {
    // Before preisZeile has made the controls the pointers are null, and the result is an empty
    // string.
    if (Option1 && Option1->isChecked() && ComboEK)
        return ComboEK->currentText();
    return aktEK ? aktEK->text() : QString();
}

bool Eingangsdialog::preisPruefen() {
    if (Option2->isChecked() && aktEK->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte aktuellen EK angeben!"));
        if (aktEK)
            aktEK->setFocus();
        return false;
    }
    // The price goes into the stock item as its purchase price: a number, from the list or typed.
    const auto befund = common::zahlenPruefen(
        {{QStringLiteral("aktEK"), QStringLiteral("aktueller EK (Netto)"), gewaehlterEK(), false}});
    if (!befund.ok()) {
        platform::MsgBox(befund.meldung);
        // Only a typed price gets the focus: focusing aktEK selects Option2 through the focus
        // watcher and would undo a choice made from the list.
        if (Option2->isChecked() && aktEK)
            aktEK->setFocus();
        return false;
    }
    return true;
}

void Eingangsdialog::annehmen() {
    OKPress = true;
    platform::notifyStateChanged();
}

// Closing with OKPress unset counts as a cancel, even when code does the unloading. That is why
// eingangFragen resets Abbruch after the unload and not before it.
void Eingangsdialog::Form_Unload(bool&) {
    if (!OKPress) {
        Abbruch = true;
        platform::notifyStateChanged();
    }
}

void Eingangsdialog::zeigenUeber(std::initializer_list<QPushButton*> knoepfe) {
    const QPushButton* ueber = nullptr;
    for (const QPushButton* k : knoepfe)
        if (k && !ueber)
            ueber = k;
    // The controls must exist before adjustSize, which computes the size from them. ueber stays
    // null when the list holds no button.
    ensureLoaded();
    adjustSize();
    Show(ueber);
}

} // namespace lager
