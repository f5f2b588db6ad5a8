#include "support/mehrplatz.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

namespace testsupport {

std::vector<Mehrplatzlauf> mehrplatzStarten(const QString& kindTest, int anzahl,
                                            const QHash<QString, QString>& umgebung, int fristMs) {
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (int i = 0; i < anzahl; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BELEGWERK_MEHRPLATZ_NR"), QString::number(i));
        for (auto it = umgebung.cbegin(); it != umgebung.cend(); ++it)
            env.insert(it.key(), it.value());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + kindTest,
                  QStringLiteral("--gtest_also_run_disabled_tests")});
        prozesse.push_back(std::move(p));
    }
    std::vector<Mehrplatzlauf> ergebnisse(prozesse.size());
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
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("BELEGWERK_MEHRPLATZ_NR", &ok);
    return ok ? n : -1;
}

} // namespace testsupport
