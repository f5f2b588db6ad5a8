#pragma once
// Gross/net calculator.
#include "platform/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

class BruttoNetto : public forms::FormBase {
    Q_OBJECT
public:
    BruttoNetto();

    // Editor row that "Werte übernehmen" fills; set by the opener.
    int Lastindex = 0;

    QPointer<QLineEdit> Brutto, Netto;
    QPointer<QCheckBox> MWST2_Check;
    QPointer<QLabel> Label5;
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5;
    QPointer<QStatusBar> StatusBar1;
    QPointer<QLabel> statusPanel;

    static void FormOnTop(QWidget* window, bool onTop);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void MWST2_Check_Click();

    QString statusText() const;
    // The rate in use: MWSTSatz2 when the box is ticked, else MWSTSatz.
    QString rate() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setStatus(const QString& s);
    void fieldGotFocus();
};
