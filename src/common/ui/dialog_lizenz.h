/*
 * Declares a form whose tick box gates the accept button and whose close handler marks a frame
 * close, so that unloading can tell acceptance from refusal.
 */
#pragma once
// First-start terms dialog: accepting leads on to the settings window, declining ends the program.
#include "common/ui/widgets.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

class Dialog_Lizenz : public forms::FormBase {
    Q_OBJECT
public:
    Dialog_Lizenz();

    QPointer<QLabel> Label1;
    QPointer<platform::RichTextBox> Lizenztext;
    QPointer<QCheckBox> Check1;
    QPointer<common::ClickLabel> Label2;
    QPointer<QPushButton> OKButton;
    QPointer<QPushButton> CancelButton;

    void Check1_Click();
    void Label2_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Shared by the cancel button and Form_Unload, so that refusing leaves the same state behind
    // whichever way it comes.
    void decline();
    bool closedByFrame_ = false;
};
