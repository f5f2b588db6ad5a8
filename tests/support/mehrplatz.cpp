/*
 * Starts copies of the running test binary as child processes and gathers their exit codes and
 * output. Both starting functions go through kindStarten, which hands a child its number and
 * variables in the environment; mehrplatzNummer and mehrplatzWert read them back inside the child.
 * The remaining functions work on files, through which separate processes can take turns or find a
 * lock.
 */
#include "support/mehrplatz.h"

#include "common/schreibsperre.h"
#include <QCoreApplication>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <memory>

namespace testsupport {

namespace {

std::unique_ptr<QProcess> kindStarten(const QString& kindTest, int nummer,
                                      const QHash<QString, QString>& umgebung) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BELEGWERK_MEHRPLATZ_NR"), QString::number(nummer));
    // Inserted after the number, so an entry of the same name would replace it.
    for (auto it = umgebung.cbegin(); it != umgebung.cend(); ++it)
        env.insert(it.key(), it.value());
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    // The filter alone is not enough: a DISABLED_ test it selects is still skipped without the
    // second switch.
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + kindTest,
                                                       QStringLiteral("--gtest_also_run_disabled_tests")});
    return p;
}

} // namespace

Hintergrundlauf::Hintergrundlauf() = default;
Hintergrundlauf::Hintergrundlauf(Hintergrundlauf&&) noexcept = default;
Hintergrundlauf::~Hintergrundlauf() {
    // A moved-from object holds no process, hence the null test.
    if (prozess && prozess->state() != QProcess::NotRunning) {
        prozess->kill();
        prozess->waitForFinished(5000);
    }
}

int Hintergrundlauf::warten(int fristMs) {
    // waitForFinished is also false for a process that had ended before the call, so the state
    // decides whether time ran out. A child that overruns keeps running until the destructor ends
    // it.
    if (!prozess->waitForFinished(fristMs) && prozess->state() != QProcess::NotRunning)
        return -1;
    return prozess->exitStatus() == QProcess::NormalExit ? prozess->exitCode() : -1;
}

Hintergrundlauf mehrplatzImHintergrund(const QString& kindTest, const QHash<QString, QString>& umgebung) {
    Hintergrundlauf lauf;
    lauf.prozess = kindStarten(kindTest, 0, umgebung);
    return lauf;
}

bool warteAufDatei(const QString& pfad, int fristMs) {
    const QDeadlineTimer frist(fristMs);
    while (!QFileInfo::exists(pfad)) {
        // Looked at after the file, so an existing file counts even with a limit of 0.
        if (frist.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

bool fremdeSperreSchreiben(const QString& ordner, const QString& rechner, qint64 alterSek) {
    QFile f(QDir(ordner).filePath(common::kSchreibsperreDatei));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("4242\nBelegwerk\n" + rechner.toUtf8() + "\n0123456789abcdef\nfedcba98-7654-3210\n");
    // The bytes must be out before the time is set: a later write would make the file new again
    // and lose its age.
    if (!f.flush())
        return false;
    return f.setFileTime(QDateTime::currentDateTime().addSecs(-alterSek), QFileDevice::FileModificationTime);
}

std::vector<Mehrplatzlauf> mehrplatzStarten(const QString& kindTest, int anzahl,
                                            const QHash<QString, QString>& umgebung, int fristMs) {
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (int i = 0; i < anzahl; ++i)
        prozesse.push_back(kindStarten(kindTest, i, umgebung));
    std::vector<Mehrplatzlauf> ergebnisse(prozesse.size());
    // One deadline for all children: with 90 s, a first child taking 60 s leaves 30 s for the
    // others.
    const QDeadlineTimer frist(fristMs);
    for (size_t i = 0; i < prozesse.size(); ++i) {
        QProcess& p = *prozesse[i];
        const bool beendet = p.waitForFinished(static_cast<int>(std::max<qint64>(frist.remainingTime(), 1)));
        if (!beendet) {
            p.kill();
            p.waitForFinished(5000);
        }
        ergebnisse[i].ausgabe = p.readAll();
        ergebnisse[i].exitCode = beendet && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return ergebnisse;
}

QString mehrplatzWert(const QString& name) {
    return qEnvironmentVariable(name.toLocal8Bit());
}

int mehrplatzNummer() {
    // The value is 0 both for child 0 and for an unset variable; only ok tells them apart.
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BELEGWERK_MEHRPLATZ_NR", &ok);
    return ok ? n : -1;
}

} // namespace testsupport
