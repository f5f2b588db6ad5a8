// belegwerk_datengenerator --groesse gross|klein --ziel DIR [--seed N]
// Writes a complete program and data folder for the benchmark (or for trying the program on a
// large folder: belegwerk --programmordner DIR).
#include "datengenerator.h"

#include "platform/clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Exit codes let a calling script tell the cases apart: 2 for unusable arguments, 1 when the
// generator reports an error, 0 on success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Erzeugt einen Datenordner für den Benchmark."));
    p.addHelpOption();
    const QCommandLineOption groesse(QStringLiteral("groesse"), QStringLiteral("gross oder klein"),
                                     QStringLiteral("groesse"));
    const QCommandLineOption ziel(QStringLiteral("ziel"), QStringLiteral("Zielordner"),
                                  QStringLiteral("ordner"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Startwert (Vorgabe 1)"),
                                  QStringLiteral("n"), QStringLiteral("1"));
    p.addOptions({groesse, ziel, seed});
    p.process(app);

    // A missing --groesse gives an empty name, which yields no value just as an unknown name does,
    // so the check below covers both.
    const auto umfang = bench::umfangFuer(p.value(groesse));
    bool seedOk = false;
    // Text that is no number, or too large for 64 bits, converts to 0. Since 0 is also a valid
    // seed, only the flag shows the failure.
    const quint64 startwert = p.value(seed).toULongLong(&seedOk);
    if (!umfang || p.value(ziel).isEmpty() || !seedOk) {
        std::fputs(qPrintable(p.helpText()), stderr);
        return 2;
    }
    // Dereferencing umfang relies on the check above. The date goes in because the output depends
    // on day and seed together.
    const auto e = bench::datenordnerErzeugen(p.value(ziel), *umfang, startwert, platform::clock().today());
    if (!e.ok()) {
        std::fprintf(stderr, "Fehler: %s\n", qPrintable(e.fehler));
        return 1;
    }
    for (auto it = e.saetze.cbegin(); it != e.saetze.cend(); ++it)
        std::printf("%-24s %7d Sätze\n", qPrintable(it.key()), it.value());
    // Decimal megabytes: 12,500,000 bytes print as 12.5 MB.
    std::printf("%.1f MB Tabellen in %s\n", double(e.bytes) / 1e6, qPrintable(p.value(ziel)));
    return 0;
}
