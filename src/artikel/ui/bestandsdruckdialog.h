#pragma once
// "Druckeinstellungen": the options of the stock and article master printouts (order, length of
// the descriptions, purchase prices, store and bin). Shown without blocking; the caller waits
// for OKPress or CancelPress, reads the choices and unloads it.
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

class BestandsdruckDialog : public forms::FormBase {
    Q_OBJECT
public:
    BestandsdruckDialog();

    bool OKPress = false;
    bool CancelPress = false;

    QPointer<QComboBox> Combo1, Combo2;
    QPointer<QRadioButton> Option1, Option2;
    QPointer<QCheckBox> Check1;
    QPointer<QLabel> Label1, Label2, Label5, Label6;
    QPointer<QPushButton> OKButton, CancelButton;

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
