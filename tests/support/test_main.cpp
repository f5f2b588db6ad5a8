#include "belege/buchen/belegnachbuchen.h"
#include "belege/buchen/druckbescheid.h"
#include "common/schreibsperre.h"
#include "common/tabellenlauf.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/anwendung.h"
#include "platform/widgets/warteanzeige.h"
#include "support/stand_ins.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The offscreen screen as the free area of a 1366×768 laptop screen under a 34-pixel desktop
// panel, the smallest screen the windows must fit; BELEGWERK_TESTSCHIRM=1280x720 gives another
// free area (such as a whole screen under a window manager without a panel).
void laptopBildschirm(const QTemporaryDir& ordner) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !ordner.isValid())
        return;
    const QString datei = ordner.filePath(QStringLiteral("bildschirm.json"));
    QFile f(datei);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QSize schirm(1366, 734);
    if (const QStringList wh = qEnvironmentVariable("BELEGWERK_TESTSCHIRM").split(QLatin1Char('x'));
        wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0)
        schirm = QSize(wh[0].toInt(), wh[1].toInt());
    f.write(QStringLiteral(R"({"screens":[{"name":"Laptop","x":0,"y":0,"width":%1,"height":%2,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                .arg(schirm.width())
                .arg(schirm.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(datei));
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir ordner;
    laptopBildschirm(ordner);
    // No test reaches the update server: a check that nobody pointed at its own server fails at once.
    if (qEnvironmentVariableIsEmpty("BELEGWERK_UPDATESERVER"))
        qputenv("BELEGWERK_UPDATESERVER", "http://127.0.0.1:1");
    platform::Anwendung app(argc, argv);
    // No test may reach a real printer, shell or mail program, also without the fixture.
    testsupport::installStandIns();
    // A box, dialog or wait while a thread holds the data folder's write lock fails the test
    // (BELEGWERK_SCHLEIFENWACHE=0 only logs it); a write waiting for the lock waits as in the program.
    if (qEnvironmentVariable("BELEGWERK_SCHLEIFENWACHE") != QLatin1String("0"))
        platform::setzeSchleifenverstoss([](const QString& wo) { ADD_FAILURE() << wo.toStdString(); });
    common::Schreibsperre::setzeWarteanzeige(platform::sperreAbwarten);
    platform::setzeLesevorlauf(common::vorDemLesen);
    common::Schreibsperre::setzeNachholschritt(belege::faelligeBuchungenNachholen, belege::bescheidGezeigt,
                                               belege::bescheidNochZeigen);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
