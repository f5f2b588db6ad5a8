#include "support/stand_ins.h"

#include "app/ui/startform.h"
#include "app/ui/verbindungen.h"
#include "platform/clock.h"
#include "support/recording_mail.h"
#include "support/recording_printing.h"
#include "support/recording_shell.h"
#include "support/recording_sound.h"
#include "support/recording_word.h"
#include "support/scripted_dialogs.h"

namespace testsupport {

namespace {
ScriptedDialogs* g_dialogs = nullptr;
RecordingPrinting* g_printing = nullptr;
RecordingShell* g_shell = nullptr;
RecordingSound* g_sound = nullptr;
RecordingMail* g_mail = nullptr;
RecordingWord* g_word = nullptr;
std::unique_ptr<RecordingWord>& g_laufWord() {
    static std::unique_ptr<RecordingWord> w;
    return w;
}

// Installs a fresh stand-in and remembers it for the accessor.
template <class T, class Setter> void install(T*& slot, Setter set) {
    auto impl = std::make_unique<T>();
    // Taken before the move, which leaves impl null.
    slot = impl.get();
    set(std::move(impl));
}
} // namespace

ScriptedDialogs& scriptedDialogs() {
    return *g_dialogs;
}
RecordingPrinting& recordingPrinting() {
    return *g_printing;
}
RecordingShell& recordingShell() {
    return *g_shell;
}
RecordingSound& recordingSound() {
    return *g_sound;
}
RecordingMail& recordingMail() {
    return *g_mail;
}
RecordingWord& recordingWord() {
    return *g_word;
}
RecordingWord& laufWord() {
    return *g_laufWord();
}
RecordingWord& laufWordSetzen(std::unique_ptr<RecordingWord> word) {
    g_laufWord() = std::move(word);
    // Each control the factory makes only forwards, so the recording outlives the run's control. A
    // forwarder is bound to the object present when it was made; replace the word only while no
    // earlier forwarder is in use.
    platform::setWordSteuerungsFabrik([] { return std::make_unique<WordWeiterleitung>(*g_laufWord()); });
    return *g_laufWord();
}

void installStandIns() {
    install(g_dialogs, platform::setDialogs);
    install(g_printing, platform::setPrinting);
    install(g_shell, platform::setShell);
    install(g_sound, platform::setSound);
    install(g_mail, platform::setMail);
    install(g_word, platform::setWord);
    laufWordSetzen(std::make_unique<RecordingWord>());
    // A fixed clock gives time-dependent results the same value in every run.
    platform::setClock(
        std::make_unique<platform::FixedClock>(QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0))));
    // Windows are tested without the start-up; the start-up tests switch it on themselves.
    StartForm::runStartupOnLoad = false;
    app::FensterVerbinden();
}

} // namespace testsupport
