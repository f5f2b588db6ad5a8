#pragma once
// What the appointment windows ask of the control centre above them, as steps the program
// installs at start (app/ui/verbindungen.cpp): the hub's appointment strip follows every change
// of the appointment table. A step nobody installed does nothing.
#include <QDate>
#include <functional>

namespace termine {

struct Terminschritte {
    // Rebuilds the hub's strip and marks its days with appointments bold.
    std::function<void()> hubTermineNeu;
    // Takes the bold mark of a day away in the hub's month view.
    std::function<void(const QDate&)> hubTagNichtFett;
};

inline Terminschritte& terminschritte() {
    static Terminschritte s;
    return s;
}

inline void HubTermineNeu() {
    if (const auto& f = terminschritte().hubTermineNeu)
        f();
}

inline void HubTagNichtFett(const QDate& tag) {
    if (const auto& f = terminschritte().hubTagNichtFett)
        f(tag);
}

} // namespace termine
