/*
 * Builds a small settings window for a stock printout and reports the answer through two flags,
 * OKPress and CancelPress. buildControls creates and lays out the boxes, Form_Load puts the flags
 * and the choices back to their start values, and the two button handlers or the closing of the
 * window set a flag. After setting one, the code calls platform::notifyStateChanged, so that
 * whoever waits for the answer looks at the flags again. The choices themselves are not copied
 * anywhere; they stay in the controls and are read from there.
 */
#include "articles/ui/bestandsdruckdialog.h"

#include "common/ui/widgets.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

BestandsdruckDialog::BestandsdruckDialog() {
    setObjectName(QStringLiteral("BestandsdruckDialog"));
}

void BestandsdruckDialog::buildControls() {
    setWindowTitle(QStringLiteral("Druckeinstellungen"));
    Combo1 = common::makeControl<QComboBox>(this, "Combo1");
    Combo1->addItems(
        {QStringLiteral("nach Lagernummer sortieren"), QStringLiteral("nach Artikelnummern sortieren!")});
    Combo2 = common::makeControl<QComboBox>(this, "Combo2");
    Combo2->addItems(
        {QStringLiteral("Kurzbeschreibung drucken"), QStringLiteral("komplette Beschreibung drucken!")});
    Option1 = common::makeControl<QRadioButton>(this, "Option1", QStringLiteral("EK-Preise drucken"));
    Option2 = common::makeControl<QRadioButton>(this, "Option2", QStringLiteral("EK-Preise nicht drucken"));
    Option1->setChecked(true);
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label5 = common::makeControl<QLabel>(this, "Label5", QStringLiteral("LagerOrt + Lagerplatz drucken "));
    Label6 = common::makeControl<QLabel>(
        this, "Label6", QStringLiteral("VK(Brutto) + Mindestmenge werden dann nicht gedruckt!"));
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    OKButton->setDefault(true);

    auto* root = new QVBoxLayout(this);
    root->addWidget(Combo1);
    root->addWidget(Combo2);
    root->addWidget(Option1);
    root->addWidget(Option2);
    auto* lager = new QGridLayout;
    lager->addWidget(Check1, 0, 0);
    lager->addWidget(Label5, 0, 1);
    lager->addWidget(Label6, 1, 1);
    root->addLayout(lager);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(CancelButton);
    root->addLayout(knoepfe);
    connect(OKButton, &QPushButton::clicked, this, &BestandsdruckDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &BestandsdruckDialog::CancelButton_Click);
    // The whole layout fits, and the caption is not cut.
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

// Both flags have to be false before the window waits for an answer; a flag left from an earlier
// showing would count as an answer at once.
void BestandsdruckDialog::Form_Load() {
    OKPress = false;
    CancelPress = false;
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    Option1->setChecked(true);
}

// Sets the flag before the notification, because a waiter that is woken first would still find
// both flags false. The window is not closed here.
void BestandsdruckDialog::OKButton_Click() {
    OKPress = true;
    platform::notifyStateChanged();
}

void BestandsdruckDialog::CancelButton_Click() {
    CancelPress = true;
    platform::notifyStateChanged();
}

void BestandsdruckDialog::Form_Unload(bool&) {
    // Closed without a choice: the waiting printout ends.
    if (!OKPress) {
        // After OK this branch is skipped, so closing the window does not turn a confirmed
        // printout into a cancelled one. After "Abbrechen" it merely sets the same flag again.
        CancelPress = true;
        platform::notifyStateChanged();
    }
}
