#include "support/recording_shell.h"

namespace testsupport {

bool RecordingShell::open(const QString& fileOrUrl) {
    opened_ << fileOrUrl;
    return openResult_;
}

bool RecordingShell::startDetached(const QString& program, const QStringList& args) {
    started_.push_back({program, args, -1});
    return startResult_;
}

platform::ProgramResult RecordingShell::startWatched(const QString& program, const QStringList& args,
                                                     int waitMs) {
    started_.push_back({program, args, waitMs});
    return startResult_ ? watchedResult_ : platform::ProgramResult{};
}

platform::ProgramResult RecordingShell::run(const QString& program, const QStringList& args, int timeoutMs) {
    runs_.push_back({program, args, timeoutMs});
    return runHandler_ ? runHandler_(runs_.back()) : runResult_;
}

QString RecordingShell::findProgram(const QString& name) {
    return programs_.value(name);
}

} // namespace testsupport
