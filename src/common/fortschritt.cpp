/*
 * Builds two progress windows from one base; both have a bar from 0 to 100, two text lines and a
 * cancel button, and the second adds a bar for the total. The constructor only stores which kind
 * is wanted, and buildControls reads that flag later.
 */
#include "common/fortschritt.h"

#include "common/widgets.h"

#include <QCloseEvent>
#include <QVBoxLayout>

FortschrittBase::FortschrittBase(bool withTotal) : withTotal_(withTotal) {}

void FortschrittBase::FormOnTop(QWidget* window, bool onTop) {
    common::setStayOnTop(window, onTop);
}

void FortschrittBase::buildControls() {
    setWindowTitle(QStringLiteral("Fortschritt"));
    // A title bar without a close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Fortschritt:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar);
    if (withTotal_) {
        totalLabel_ = new QLabel(QStringLiteral("Gesamt:"), this);
        totalLabel_->setObjectName(QStringLiteral("Label2"));
        totalBar_ = new QProgressBar(this);
        totalBar_->setObjectName(QStringLiteral("ProgressBar2"));
        totalBar_->setRange(0, 100);
        totalBar_->setValue(0);
        layout->addWidget(totalLabel_);
        layout->addWidget(totalBar_);
    }
    Anzahl = new QLabel(this);
    Anzahl->setObjectName(QStringLiteral("Anzahl"));
    Aktion = new QLabel(this);
    Aktion->setObjectName(QStringLiteral("Aktion"));
    layout->addWidget(Anzahl);
    layout->addWidget(Aktion);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    setMinimumWidth(360);
    connect(CancelButton, &QPushButton::clicked, this, &FortschrittBase::CancelButton_Click);
}

// Uses the labels without a null check, so buildControls must have run. Resetting Abbruch keeps a
// value left from an earlier run out of the next one.
void FortschrittBase::Form_Load() {
    FormOnTop(this, true);
    Anzahl->clear();
    Aktion->clear();
    Abbruch = false;
}

void FortschrittBase::Form_Unload(bool&) {
    if (Anzahl)
        Anzahl->clear();
    if (Aktion)
        Aktion->clear();
}

// Refuses every close request. Leaving out the close button would not be enough, since Alt+F4 and
// QWidget::close() also arrive here.
void FortschrittBase::closeEvent(QCloseEvent* e) {
    e->ignore();
}

Fortschritt::Fortschritt() : FortschrittBase(false) {
    setObjectName(QStringLiteral("Fortschritt"));
}

Fortschritt2::Fortschritt2() : FortschrittBase(true) {
    setObjectName(QStringLiteral("Fortschritt2"));
}

// The base creates totalLabel_ and totalBar_ only when withTotal_ is set, so its call must come
// first; Label2 and ProgressBar2 then name the same two widgets.
void Fortschritt2::buildControls() {
    FortschrittBase::buildControls();
    Label2 = totalLabel_;
    ProgressBar2 = totalBar_;
}
