#include "platform/waituntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace platform {

namespace {
bool g_ending = false;
}

WaitNotifier& WaitNotifier::instance() {
    static WaitNotifier n;
    return n;
}

void notifyStateChanged() {
    emit WaitNotifier::instance().stateChanged();
}

void requestProgramEnd() {
    if (g_ending)
        return;
    g_ending = true;
    emit WaitNotifier::instance().ending();
}

bool programEnding() {
    return g_ending;
}

void resetProgramEnd() {
    g_ending = false;
}

WaitResult waitUntil(const std::function<bool()>& pred) {
    if (g_ending)
        return WaitResult::ProgramEnding;
    if (pred())
        return WaitResult::Done;

    QEventLoop loop;
    std::optional<WaitResult> result;
    auto check = [&] {
        if (result)
            return;
        if (g_ending)
            result = WaitResult::ProgramEnding;
        else if (pred())
            result = WaitResult::Done;
        if (result)
            loop.quit();
    };
    auto& n = WaitNotifier::instance();
    QObject::connect(&n, &WaitNotifier::stateChanged, &loop, check, Qt::QueuedConnection);
    QObject::connect(&n, &WaitNotifier::ending, &loop, check, Qt::QueuedConnection);
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, [&] {
            g_ending = true;
            check();
        });
    // Safety net for state that changes without a notification.
    QTimer poll;
    poll.setInterval(200);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
    if (result)
        return *result;
    // The loop was left from outside: the application is quitting (and no loop runs any more).
    g_ending = true;
    return WaitResult::ProgramEnding;
}

} // namespace platform
