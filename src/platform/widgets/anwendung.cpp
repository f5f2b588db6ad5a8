/*
 * Keeps a stack of the objects receiving events on the window thread, and a list of steps that
 * wait until that stack is empty and no modal dialog is open. Anwendung::notify pushes before each
 * delivery and pops after it; the outermost pop runs what nachZustellung has put off.
 */
#include "platform/widgets/anwendung.h"

#include <QPointer>
#include <QThread>
#include <vector>

namespace platform {

namespace {
// The receivers of the events being delivered on the window thread, innermost last; a receiver
// deleted by its own handler reads as null.
std::vector<QPointer<QObject>>& empfaenger() {
    static std::vector<QPointer<QObject>> liste;
    return liste;
}

std::vector<std::function<void()>>& zurueckgestellt() {
    static std::vector<std::function<void()>> liste;
    return liste;
}

bool frei() {
    return empfaenger().empty() && !QApplication::activeModalWidget();
}
} // namespace

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool Anwendung::notify(QObject* ziel, QEvent* ereignis) {
    // Events of other threads pass through here too, but the unlocked stack belongs to the window
    // thread.
    if (QThread::currentThread() != thread())
        return QApplication::notify(ziel, ereignis);
    auto& stapel = empfaenger();
    stapel.emplace_back(ziel);
    const size_t tiefe = stapel.size();
    const bool erledigt = QApplication::notify(ziel, ereignis);
    stapel.resize(tiefe - 1);
    if (!zurueckgestellt().empty() && frei())
        zurueckgestellteAusfuehren();
    return erledigt;
}

bool inZustellung(const QObject* objekt) {
    if (!objekt)
        return false;
    for (const QPointer<QObject>& e : empfaenger())
        for (const QObject* o = e.data(); o; o = o->parent())
            if (o == objekt)
                return true;
    return false;
}

void nachZustellung(std::function<void()> schritt) {
    // Steps already waiting go first, so a new one queues behind them.
    if (frei() && zurueckgestellt().empty()) {
        schritt();
        return;
    }
    zurueckgestellt().push_back(std::move(schritt));
}

void zurueckgestellteAusfuehren() {
    if (!empfaenger().empty())
        return;
    // A step may put off further ones.
    while (!zurueckgestellt().empty()) {
        std::vector<std::function<void()>> jetzt;
        // Swapped out first, so a step that puts off another does not change the list being gone
        // through.
        jetzt.swap(zurueckgestellt());
        for (auto& s : jetzt)
            s();
    }
}

} // namespace platform
