#pragma once
// "Shown without blocking, and the caller waits in a loop that processes events."
#include <QObject>
#include <functional>

namespace platform {

enum class WaitResult { Done, ProgramEnding };

// Runs a local event loop until pred() is true or the program is ending.
// The predicate is re-tested whenever notifyStateChanged() is called (and, as a safety net,
// every few hundred milliseconds); the loop never spins the CPU.
WaitResult waitUntil(const std::function<bool()>& pred);

// Called by code that changes state somebody may be waiting for (a dialog result ...).
void notifyStateChanged();

// The program is ending: every waitUntil returns ProgramEnding, and no new one waits.
void requestProgramEnd();
bool programEnding();
// Tests start each case afresh.
void resetProgramEnd();

// Emits stateChanged and programEnding; used by waitUntil.
class WaitNotifier : public QObject {
    Q_OBJECT
public:
    static WaitNotifier& instance();
signals:
    void stateChanged();
    void ending();
};

} // namespace platform
