/*
 * Builds the progress windows a long loop fills while it works, and ties the two-bar kind to one
 * window's run. Loading resets Abbruch and the texts; the button sets the flag for the loop to
 * read. Closing by the user is ignored, so the display ends by unloading, which for Fortschritt2
 * also clears lauf_, the owner that FuerLaufZeigen sets and the other run methods compare against.
 */
#include "common/ui/fortschritt.h"

#include "common/ui/widgets.h"
#include "platform/widgets/warteanzeige.h"

#include <QCloseEvent>
#include <QVBoxLayout>

FortschrittBase::FortschrittBase(bool withTotal) : withTotal_(withTotal) {
    alsDialog();
    // "Abbrechen" only sets Abbruch: pressed while another write waits for the data folder (its
    // shown wait holds the other windows' input back), it is kept for the run's next look.
    platform::durchWartenLassen(this);
}

void FortschrittBase::FormOnTop(QWidget* window, bool onTop) {
    common::setStayOnTop(window, onTop);
}

void FortschrittBase::buildControls() {
    setWindowTitle(QStringLiteral("Fortschritt"));
    // A title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Fortschritt:"));
    ProgressBar = common::makeControl<QProgressBar>(this, "ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar);
    if (withTotal_) {
        totalLabel_ = common::makeControl<QLabel>(this, "Label2", QStringLiteral("Gesamt:"));
        totalBar_ = common::makeControl<QProgressBar>(this, "ProgressBar2");
        totalBar_->setRange(0, 100);
        totalBar_->setValue(0);
        layout->addWidget(totalLabel_);
        layout->addWidget(totalBar_);
    }
    Anzahl = common::makeControl<QLabel>(this, "Anzahl");
    Aktion = common::makeControl<QLabel>(this, "Aktion");
    layout->addWidget(Anzahl);
    layout->addWidget(Aktion);
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    setMinimumWidth(360);
    connect(CancelButton, &QPushButton::clicked, this, &FortschrittBase::CancelButton_Click);
}

void FortschrittBase::Form_Load() {
    FormOnTop(this, true);
    Anzahl->clear();
    Aktion->clear();
    // A press left over from an earlier run would otherwise stop the next one at its first look.
    Abbruch = false;
}

void FortschrittBase::Form_Unload(bool&) {
    if (Anzahl)
        Anzahl->clear();
    if (Aktion)
        Aktion->clear();
}

void FortschrittBase::closeEvent(QCloseEvent* e) {
    e->ignore();
}

Fortschritt::Fortschritt() : FortschrittBase(false) {
    setObjectName(QStringLiteral("Fortschritt"));
}

Fortschritt2::Fortschritt2() : FortschrittBase(true) {
    setObjectName(QStringLiteral("Fortschritt2"));
}

bool Fortschritt2::FuerLaufZeigen(const QWidget* fuer, const QWidget* uebernehmenVon) {
    // With A's run visible, a call for B returns false, but B naming A in `uebernehmenVon` passes
    // and becomes the owner. A repeated call for A passes too, as does one made while the window
    // is hidden or after the owner was destroyed, since lauf_ is then null.
    if (isFormLoaded() && isVisible() && lauf_ && lauf_ != fuer && lauf_ != uebernehmenVon)
        return false;
    ShowFuer(fuer);
    lauf_ = fuer;
    return true;
}

bool Fortschritt2::zeigtLauf(const QWidget* fuer) const {
    return isFormLoaded() && fuer && lauf_ == fuer;
}

const QWidget* Fortschritt2::lauf() const {
    return isFormLoaded() ? lauf_.data() : nullptr;
}

void Fortschritt2::LaufBeenden(const QWidget* fuer) {
    // A null lauf_ blocks nobody: once the owning window is destroyed, a call with another `fuer`
    // can still close the display.
    if (!isFormLoaded() || (lauf_ && lauf_ != fuer))
        return;
    Unload();
}

void Fortschritt2::Form_Unload(bool& cancel) {
    FortschrittBase::Form_Unload(cancel);
    lauf_ = nullptr;
}

void Fortschritt2::buildControls() {
    FortschrittBase::buildControls();
    // Second names for the widgets the base has just built; before that call both sources are
    // null.
    Label2 = totalLabel_;
    ProgressBar2 = totalBar_;
}
