/*
 * Declares the terms dialog as a form that creates its controls in buildControls and exposes them
 * as QPointers, which turn null once a control is deleted.
 */
#pragma once
// First-start terms dialog.
#include "platform/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

class Dialog_Lizenz : public forms::FormBase {
    Q_OBJECT
public:
    Dialog_Lizenz();

    QPointer<QLabel> Label1;
    QPointer<QTextEdit> Lizenztext;
    QPointer<QCheckBox> Check1;
    QPointer<QLabel> Label2;
    QPointer<QPushButton> OKButton;
    QPointer<QPushButton> CancelButton;

protected:
    void buildControls() override;
};
