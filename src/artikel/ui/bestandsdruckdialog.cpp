/*
 * Lays out the print options dialog by hand and turns the person's decision into two flags that a
 * waiting caller can test. buildControls creates, arranges and connects the controls; Form_Load,
 * which needs them to exist, puts both flags and the preset choices back to their start values. A
 * click on OK or Cancel sets its flag and signals the change, but leaves the window open so that
 * the choices can still be read. Form_Unload covers the remaining way out, the window being
 * closed.
 */
#include "artikel/ui/bestandsdruckdialog.h"

#include "common/ui/widgets.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

BestandsdruckDialog::BestandsdruckDialog() {
    setObjectName(QStringLiteral("BestandsdruckDialog"));
    alsDialog();
}

void BestandsdruckDialog::buildControls() {
    setWindowTitle(QStringLiteral("Druckeinstellungen"));
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Sortierung des Ausdrucks"));
    Combo1 = common::makeControl<QComboBox>(this, "Combo1");
    // Form_Load picks the default by position, so the entry at index 0 decides what is preset;
    // reordering the entries changes it.
    Combo1->addItems(
        {QStringLiteral("nach Lagernummer sortieren"), QStringLiteral("nach Artikelnummern sortieren!")});
    Label1->setBuddy(Combo1);
    Label2 = common::makeControl<QLabel>(this, "Label2", QStringLiteral("Beschreibungen"));
    Combo2 = common::makeControl<QComboBox>(this, "Combo2");
    Combo2->addItems(
        {QStringLiteral("Kurzbeschreibung drucken"), QStringLiteral("komplette Beschreibung drucken!")});
    Label2->setBuddy(Combo2);
    Option1 = common::makeControl<QRadioButton>(this, "Option1", QStringLiteral("EK-Preise drucken"));
    Option2 = common::makeControl<QRadioButton>(this, "Option2", QStringLiteral("EK-Preise nicht drucken"));
    // Radio buttons with the same parent exclude each other in Qt, so checking this one is enough
    // to clear Option2.
    Option1->setChecked(true);
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label5 = common::makeControl<QLabel>(this, "Label5", QStringLiteral("LagerOrt + Lagerplatz drucken "));
    Label6 = common::makeControl<QLabel>(
        this, "Label6", QStringLiteral("VK(Brutto) + Mindestmenge werden dann nicht gedruckt!"));
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    OKButton->setDefault(true);

    // Left the two lists under their captions and the options below them; the buttons at the
    // top right.
    auto* links = new QGridLayout;
    links->addWidget(Label1, 0, 0, 1, 2);
    links->addWidget(Combo1, 1, 0, 1, 2);
    links->addWidget(Label2, 2, 0, 1, 2);
    links->addWidget(Combo2, 3, 0, 1, 2);
    links->addWidget(Option1, 4, 0);
    links->addWidget(Option2, 5, 0);
    auto* lager = new QHBoxLayout;
    lager->addWidget(Check1);
    lager->addWidget(Label5, 1);
    links->addLayout(lager, 4, 1);
    links->addWidget(Label6, 5, 1);
    links->setColumnStretch(1, 1);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(CancelButton);
    knoepfe->addStretch();
    // Passing `this` makes root the dialog's own layout, and the widgets in the nested layouts
    // become the dialog's children. Its minimum size can be taken only after both columns are in
    // it.
    auto* root = new QHBoxLayout(this);
    root->addLayout(links, 1);
    root->addLayout(knoepfe);
    connect(OKButton, &QPushButton::clicked, this, &BestandsdruckDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &BestandsdruckDialog::CancelButton_Click);
    // The whole layout fits, and the caption is not cut.
    setMinimumSize(root->totalMinimumSize());
    common::titelPlatz(this);
}

void BestandsdruckDialog::Form_Load() {
    OKPress = false;
    CancelPress = false;
    Combo1->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    Option1->setChecked(true);
}

void BestandsdruckDialog::OKButton_Click() {
    // The flag is set before the signal, so that a waiter woken by it already finds the decision.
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
        // After OK this is skipped, so unloading the accepted dialog does not turn the printout
        // into a cancelled one.
        CancelPress = true;
        platform::notifyStateChanged();
    }
}
