#pragma once
// Several installations on one data folder, as real processes: the test binary starts itself
// again, each copy running only one child test. A child test is named DISABLED_... so that the
// normal run skips it; it reads what it is to do from the environment the parent gives it.
#include <QByteArray>
#include <QHash>
#include <QString>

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

// In a child: the variable the parent gave (empty elsewhere), and the child's number (-1 outside
// a child).
QString mehrplatzWert(const QString& name);
int mehrplatzNummer();

} // namespace testsupport
