#pragma once
// The file-choice dialog of the support side: ticks turn into the list of files to fetch.
// It never closes itself: OK and Abbrechen only set their flags, the caller closes it.
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <map>

class Support_Dateiendialog : public forms::FormBase {
    Q_OBJECT
public:
    Support_Dateiendialog();

    bool OKPress = false;
    bool CancelPress = false;
    QString Filelist;

    // By box name (KDCheck, ..., BLW_Check).
    std::map<QString, QPointer<QCheckBox>> Checks;
    QPointer<QPushButton> Command1, Command2, Command3, Command4, OKButton, CancelButton;

    void OKButton_Click();
    void CancelButton_Click();
    void Command1_Click() { rahmenSetzen(0, true); }
    void Command2_Click() { rahmenSetzen(0, false); }
    void Command3_Click() { rahmenSetzen(1, true); }
    void Command4_Click() { rahmenSetzen(1, false); }

protected:
    void buildControls() override;
    void clearControlArrays() override { Checks.clear(); }
    // Closing by the frame ends the caller's wait as Abbrechen does.
    void closeEvent(QCloseEvent* e) override;

private:
    void rahmenSetzen(int rahmen, bool an);
};
