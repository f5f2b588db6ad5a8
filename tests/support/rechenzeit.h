#pragma once
// Processor time of the calling thread: what some work costs, however busy the machine is
// with other processes. For bounds on work that must never hold the user-interface thread.
#include <QtGlobal>
#include <ctime>

namespace testsupport {

// Milliseconds of processor time this thread has used so far.
inline qint64 rechenzeit() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace testsupport
