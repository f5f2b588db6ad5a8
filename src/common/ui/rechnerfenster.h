#pragma once
// What the two price calculators share: the status panel, the rate of the second-rate box,
// copying a result and staying on top.
#include "common/ui/dienst.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

class QBoxLayout;

namespace common {

class RechnerFenster : public forms::FormBase {
    Q_OBJECT
public:
    // A dialog of the window it is opened from, which takes its values.
    RechnerFenster() { alsDialog(); }

    QPointer<QCheckBox> MWST2_Check;
    QPointer<QStatusBar> StatusBar1;

    static void FormOnTop(QWidget* window, bool onTop);
    QString statusText() const;
    // MWSTSatz2 while the second-rate box is ticked, else MWSTSatz; empty while a rate is none
    // (common::Steuersatz).
    QString rate() const;
    // The caption beside the second-rate box shows the second rate as set ("7% MWST"): at load and
    // whenever the rates are read anew with both valid (the settings saved).
    // A result worked out at the old rate is worked out again from what was typed.
    virtual void SteuersaetzeGelesen();

protected:
    // The caption SteuersaetzeGelesen writes; set as the controls are built.
    QPointer<QLabel> satzbeschriftung_;
    void addStatusBar(QBoxLayout* layout);
    void setStatus(const QString& s);
    // Puts the text on the clipboard and says so in the status bar.
    void copyValue(const QString& text);
    // The window whose record the calculator fills from now on (none: it fills nothing): where
    // that window ends its task (another record shown, another document started) or unloads, the
    // calculator closes, so that a price worked out for one record never reaches another.
    void dienen(const QWidget* fenster);

private:
    QPointer<QLabel> statusPanel_;
    Dienst wache_;
};

} // namespace common
