#pragma once
// A window that serves the task another window shows (a calculator filling a price, a search or
// an editor filling a document row) watches that window: where it ends its task
// (FormBase::aufgabeEndet: another record shown, a new document begun) or unloads, the serving
// window lets go of it, so that nothing worked out for one task reaches another.
#include <QMetaObject>
#include <QWidget>
#include <functional>

namespace common {

class Aufgabenwache {
public:
    // From now on `fenster`'s task (none: nothing is watched): its end runs `endet` once, within
    // the lifetime of `empfaenger`. A watch set before is let go.
    void bewachen(QObject* empfaenger, const QWidget* fenster, std::function<void()> endet);
    void loesen();

private:
    QMetaObject::Connection aufgabe_, laden_;
};

} // namespace common
