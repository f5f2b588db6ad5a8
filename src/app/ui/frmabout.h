#pragma once
// The about box: title, version, a short description and the system-information tool.
#include "platform/widgets/forms.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

class frmAbout : public forms::FormBase {
    Q_OBJECT
public:
    frmAbout();

    QPointer<QLabel> picIcon, lblTitle, lblVersion, lblDescription, lblDisclaimer;
    QPointer<QPushButton> cmdOK, cmdSysInfo;

    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Starts the first installed system-information tool, else says that none is available.
    void StartSysInfo();

    // Tried in this order.
    static QStringList sysInfoPrograms();

protected:
    void buildControls() override;
    void Form_Load() override;
};
