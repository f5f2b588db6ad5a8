#pragma once
// Several installations on one data folder, as real processes: the test binary starts itself
// again, each copy running only one child test. A child test is named DISABLED_... so that the
// normal run skips it; it reads what it is to do from the environment the parent gives it.
#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>

#include <memory>
#include <vector>

namespace testsupport {

struct Mehrplatzlauf {
    int exitCode = -1;  // -1: did not end in time (then killed) or crashed
    QByteArray ausgabe; // stdout and stderr together
};

// Starts `anzahl` copies of this binary, each running only `kindTest` ("Suite.DISABLED_Name"),
// with BELEGWERK_MEHRPLATZ_NR set to its number (0 ..) and the given variables; all are started
// before any is waited for. Waits at most `fristMs` for all of them.
std::vector<Mehrplatzlauf> mehrplatzStarten(const QString& kindTest, int anzahl,
                                            const QHash<QString, QString>& umgebung = {},
                                            int fristMs = 90000);

// One copy started as above (number 0) that runs beside the test, which waits for it or ends it
// itself (a started process is killed when the returned object goes).
struct Hintergrundlauf {
    Hintergrundlauf();
    ~Hintergrundlauf();
    Hintergrundlauf(Hintergrundlauf&&) noexcept;
    std::unique_ptr<QProcess> prozess;
    // Waits at most `fristMs` for the end; the exit code, -1 when it did not end or crashed.
    int warten(int fristMs = 30000);
};
Hintergrundlauf mehrplatzImHintergrund(const QString& kindTest, const QHash<QString, QString>& umgebung = {});

// Waits (the event loop running) until `pfad` exists, at most `fristMs`; false when it did not
// appear. The children and the parent give each other their turn with such marker files.
bool warteAufDatei(const QString& pfad, int fristMs = 30000);

// A lock file in `ordner` as QLockFile writes it (process, program, computer, machine and boot
// id), left by a process of the computer `rechner` and last touched `alterSek` seconds ago.
bool fremdeSperreSchreiben(const QString& ordner, const QString& rechner, qint64 alterSek);

// In a child: the variable the parent gave (empty elsewhere), and the child's number (-1 outside
// a child).
QString mehrplatzWert(const QString& name);
int mehrplatzNummer();

} // namespace testsupport
