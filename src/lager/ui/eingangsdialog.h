#pragma once
// What the two goods-receipt dialogs share: the purchase price, chosen from the article's
// supplier prices (Option1, ComboEK) or typed (Option2, aktEK), the OK button and the two result
// flags. Shown without blocking; the caller waits for OKPress or Abbruch, reads the fields,
// resets the flag it saw and unloads the dialog.
#include "platform/widgets/forms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace lager {

class Eingangsdialog : public forms::FormBase {
    Q_OBJECT
public:
    bool OKPress = false; // OK accepted the input; the dialog is still open
    bool Abbruch = false; // the dialog was closed without accepted input

    QPointer<QRadioButton> Option1, Option2;
    QPointer<QComboBox> ComboEK;
    QPointer<QLineEdit> aktEK;
    QPointer<QPushButton> OKButton;

    virtual void OKButton_Click() = 0;
    void Option2_Click();

    // The caller's price offer: each non-empty price in order into ComboEK. Without any, the
    // list and its option button are hidden and the typed price is chosen; otherwise the first
    // entry is selected and Option1 chosen.
    void PreiseAnbieten(const QStringList& preise);
    // The price the receipt takes: the selected entry with Option1, else the typed one.
    QString gewaehlterEK() const;

protected:
    // The price row (Option1, ComboEK, Option2, aktEK and "€") under the caption, with the focus
    // rules of the price source.
    QLayout* preisZeile();
    void Form_Unload(bool& cancel) override;
    // Option2 chosen with an empty typed price: the notice, the focus into aktEK, false.
    bool preisPruefen();
    void annehmen();
};

} // namespace lager
