/*
 * Builds the controls of the terms dialog: a text area above a row with the consent box, its
 * sentence and two buttons. The text area starts empty and no click is connected here; the
 * controls are reached through the public pointers.
 */
#include "common/dialog_lizenz.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Dialog_Lizenz::Dialog_Lizenz() {
    setObjectName(QStringLiteral("Dialog_Lizenz"));
}

void Dialog_Lizenz::buildControls() {
    setWindowTitle(QStringLiteral("Belegwerk Nutzung- und Lizenzvereinbarung"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Nutzungs- und Lizenzvereinbahrung"), this);
    layout->addWidget(Label1);
    Lizenztext = new QTextEdit(this);
    Lizenztext->setReadOnly(true);
    layout->addWidget(Lizenztext);
    auto* row = new QHBoxLayout;
    // The box carries no caption of its own; its sentence is the separate Label2 beside it.
    Check1 = new QCheckBox(this);
    Label2 = new QLabel(QStringLiteral("Ich bin mit den Bedingungen einverstanden"), this);
    OKButton = new QPushButton(QStringLiteral("Weiter"), this);
    CancelButton = new QPushButton(QStringLiteral("Beenden"), this);
    row->addWidget(Check1);
    row->addWidget(Label2);
    row->addStretch();
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    layout->addLayout(row);
}
