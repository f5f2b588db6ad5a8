/*
 * Stands in for the desktop shell in tests. Calls that would open or start something are appended
 * to a list before the result is chosen, so a scripted failure is still recorded, and the answers
 * come from values the test has set.
 */
#include "support/recording_shell.h"

namespace testsupport {

platform::OpenResult RecordingShell::open(const QString& fileOrUrl) {
    opened_ << fileOrUrl;
    if (openResult_)
        return {true, {}};
    return {false,
            QStringLiteral("Für Dateien dieses Typs ist auf diesem Rechner kein Programm eingerichtet.")};
}

QString RecordingShell::defaultApplication(const QString& mimeType) {
    return defaults_.value(mimeType, QStringLiteral("programm.desktop"));
}

bool RecordingShell::startDetached(const QString& program, const QStringList& args) {
    // -1 marks a start without a wait; startWatched() puts its waitMs in the same field.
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
    // A handler, once set, takes precedence over runResult_.
    return runHandler_ ? runHandler_(runs_.back()) : runResult_;
}

QString RecordingShell::findProgram(const QString& name) {
    return programs_.value(name);
}

} // namespace testsupport
