#pragma once
// The control centre. For now the window with its caption and the menu entry whose check mark
// the settings reader sets; the centres follow.
#include "platform/forms.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>

class StartForm : public forms::FormBase {
    Q_OBJECT
public:
    StartForm();

    QPointer<QMenuBar> menuBar;
    QPointer<QAction> EinstellungenButton;
    QPointer<QAction> Autoupdate;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
