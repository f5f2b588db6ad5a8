#pragma once
// What the appointment windows ask of the control centre above them, as steps the program
// installs at start (app/ui/verbindungen.cpp): the hub's appointment strip follows every change
// of the appointment table. A step nobody installed does nothing.
#include "common/records.h"

#include <QDate>
#include <functional>

namespace termine {

struct Terminschritte {
    // Rebuilds the hub's strip and marks its days with appointments bold: from the table as just
    // written when the caller has it at hand, else from the data folder.
    std::function<void(const common::Table*)> hubTermineNeu;
    // Takes the bold mark of a day away in the hub's month view.
    std::function<void(const QDate&)> hubTagNichtFett;
};

inline Terminschritte& terminschritte() {
    static Terminschritte s;
    return s;
}

inline void HubTermineNeu(const common::Table* tabelle = nullptr) {
    if (const auto& f = terminschritte().hubTermineNeu)
        f(tabelle);
}

inline void HubTagNichtFett(const QDate& tag) {
    if (const auto& f = terminschritte().hubTagNichtFett)
        f(tag);
}

} // namespace termine
