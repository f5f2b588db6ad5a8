#pragma once
// The program's application object. Besides QApplication's work it keeps the objects whose events
// are being delivered on the window thread, so that a window unloaded while one of its controls
// still handles an event (a button's click, a line's Enter, a timer's tick) keeps that control
// alive until the delivery is over (forms::FormBase::Unload).
#include <QApplication>
#include <functional>

namespace platform {

class Anwendung : public QApplication {
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* ereignis) override;
};

// True when an event to `objekt` or to one of the objects under it is being delivered on the
// window thread.
bool inZustellung(const QObject* objekt);
// Runs `schritt` once no event is being delivered on the window thread and no modal dialog is
// open (whose caller waits for it): at once when that is so now, else after the delivery that
// ends last. Without an Anwendung (a plain QApplication) nothing is known to be delivered.
void nachZustellung(std::function<void()> schritt);
// Runs the steps put off by nachZustellung now, unless an event is still being delivered (at the
// program's end, a test's tear-down: a modal dialog left open does not hold them).
void zurueckgestellteAusfuehren();

} // namespace platform
