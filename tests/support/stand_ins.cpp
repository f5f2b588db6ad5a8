#include "support/stand_ins.h"

#include "platform/clock.h"
#include "support/scripted_dialogs.h"

namespace testsupport {

namespace {
ScriptedDialogs* g_dialogs = nullptr;
}

ScriptedDialogs& scriptedDialogs() { return *g_dialogs; }

void installStandIns() {
    auto d = std::make_unique<ScriptedDialogs>();
    g_dialogs = d.get();
    platform::setDialogs(std::move(d));
    platform::setClock(std::make_unique<platform::FixedClock>(
        QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0))));
}

} // namespace testsupport
