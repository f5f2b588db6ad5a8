/*
 * Shows the terms text and takes acceptance or refusal. The tick box enables the accept button;
 * accepting opens the settings window and unloads this one, while cancelling or closing by the
 * frame ends in decline(). Form_Unload is the common gate: it reads the tick and closedByFrame_,
 * so both must still hold their values when the form unloads.
 */
#include "common/ui/dialog_lizenz.h"

#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/ui/einstellungen.h"
#include "common/ui/widgets.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;

Dialog_Lizenz::Dialog_Lizenz() {
    setObjectName(QStringLiteral("Dialog_Lizenz"));
}

void Dialog_Lizenz::buildControls() {
    setWindowTitle(QStringLiteral("Belegwerk Nutzung- und Lizenzvereinbarung"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    resize(620, 480);
    auto* layout = new QVBoxLayout(this);
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Nutzungs- und Lizenzvereinbahrung"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Label1->setFont(f);
    layout->addWidget(Label1);
    Lizenztext = common::makeControl<platform::RichTextBox>(this, "Lizenztext");
    Lizenztext->setReadOnly(true);
    layout->addWidget(Lizenztext, 1);
    auto* row = new QHBoxLayout;
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label2 = common::makeControl<common::ClickLabel>(
        this, "Label2", QStringLiteral("Ich bin mit den Bedingungen einverstanden"));
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("Weiter"));
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Beenden"));
    row->addWidget(Check1);
    row->addWidget(Label2);
    row->addStretch();
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    layout->addLayout(row);

    connect(Check1, &QCheckBox::toggled, this, &Dialog_Lizenz::Check1_Click);
    connect(Label2, &common::ClickLabel::clicked, this, &Dialog_Lizenz::Label2_Click);
    connect(OKButton, &QPushButton::clicked, this, &Dialog_Lizenz::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Dialog_Lizenz::CancelButton_Click);
}

void Dialog_Lizenz::Form_Load() {
    closedByFrame_ = false;
    // A missing or unreadable file leaves the box empty.
    const auto read =
        platform::readTextFile(platform::findFile(platform::programFolder(), QStringLiteral("Hinweise.txt")));
    if (read.ok())
        Lizenztext->setTextRTF(read.text);
    OKButton->setEnabled(false);
}

void Dialog_Lizenz::Check1_Click() {
    if (Check1->isChecked()) {
        OKButton->setEnabled(true);
        OKButton->setFocus();
    } else {
        OKButton->setEnabled(false);
    }
}

void Dialog_Lizenz::Label2_Click() {
    // Goes through setChecked so that toggled fires and Check1_Click updates the button, as a
    // click on the box itself does.
    Check1->setChecked(!Check1->isChecked());
}

void Dialog_Lizenz::OKButton_Click() {
    if (!Check1->isChecked())
        return;
    forms::get<Einstellungen>().ErsteinrichtungZeigen();
    // The box is ticked and no frame close is under way here, so this passes Form_Unload without
    // declining.
    Unload();
}

void Dialog_Lizenz::CancelButton_Click() {
    decline();
}

// The three paths get NO before the notification, so that code waiting on the state finds them set
// when it looks. Ending the program comes last.
void Dialog_Lizenz::decline() {
    B::ABPath = B::RGPath = B::DBPath = QStringLiteral("NO");
    platform::notifyStateChanged();
    common::ProgrammBeenden();
}

void Dialog_Lizenz::closeEvent(QCloseEvent* e) {
    // Closing by the frame declines, also with the box ticked: otherwise the start-up would
    // wait for settings that nobody is asked for.
    closedByFrame_ = true;
    // The flag is up just for the base class call, within which Form_Unload has to run to see it.
    forms::FormBase::closeEvent(e);
    closedByFrame_ = false;
}

// Acceptance needs both a ticked box and a close that did not come from the frame.
void Dialog_Lizenz::Form_Unload(bool&) {
    if (!Check1->isChecked() || closedByFrame_)
        decline();
}
