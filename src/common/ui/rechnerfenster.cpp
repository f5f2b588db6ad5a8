/*
 * Gives calculator windows a status line, the tax rate chosen by a check box, copying to the
 * clipboard and closing together with the window they serve. A derived class creates MWST2_Check
 * and satzbeschriftung_ and calls addStatusBar while building its controls.
 */
#include "common/ui/rechnerfenster.h"

#include "common/belegwerk_ctrl.h"
#include "common/preisrechner.h"
#include "common/ui/widgets.h"
#include "common/vat.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>

namespace common {

void RechnerFenster::FormOnTop(QWidget* window, bool onTop) {
    setStayOnTop(window, onTop);
}

QString RechnerFenster::statusText() const {
    return statusPanel_ ? statusPanel_->text() : QString();
}

QString RechnerFenster::rate() const {
    return common::Steuersatz(MWST2_Check && MWST2_Check->isChecked());
}

void RechnerFenster::SteuersaetzeGelesen() {
    if (satzbeschriftung_)
        satzbeschriftung_->setText(common::mwstLabel(Belegwerk_Ctrl::MWSTSatz2));
}

void RechnerFenster::addStatusBar(QBoxLayout* layout) {
    StatusBar1 = common::makeControl<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusPanel_, 1);
    layout->addWidget(StatusBar1);
}

// Before addStatusBar has run the text is dropped silently.
void RechnerFenster::setStatus(const QString& s) {
    if (statusPanel_)
        statusPanel_->setText(s);
}

void RechnerFenster::copyValue(const QString& text) {
    auto* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(text);
    setStatus(QStringLiteral("Wert wurde in die Zwischenablage kopiert!"));
}

// The callback captures this window, so the watch must not outlive it; wache_ is a member for
// that.
void RechnerFenster::dienen(const QWidget* fenster) {
    wache_.dienen(fenster, this, [this] { Unload(); });
}

} // namespace common
