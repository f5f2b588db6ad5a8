// Every window on the smallest laptop screen of a small office: the test screen is what a
// 1366×768 screen leaves under a desktop panel (see support/test_main.cpp). No window may need
// more than that, and each opens wholly inside it, over the window it was opened from.
#include "alle_fenster.h"
#include "app_fixture.h"
#include "fensterpruefung.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

class FenstergroesseTest : public apptest::AppTest {};

QString text(const QSize& s) {
    return QStringLiteral("%1×%2").arg(s.width()).arg(s.height());
}

// The smallest size a person can give the window: its own minimum or its layout's.
QSize kleinsteGroesse(QWidget& w) {
    if (QLayout* l = w.layout())
        l->activate();
    return w.minimumSize().expandedTo(w.minimumSizeHint());
}

} // namespace

TEST_F(FenstergroesseTest, EveryWindowFitsTheLaptopScreenAndOpensWhollyOnIt) {
    StartForm::runStartupOnLoad = false;
    useDataFolder();
    auto& start = forms::get<StartForm>();
    QApplication::setActiveWindow(&start);
    const QRect frei = start.screen()->availableGeometry();
    ASSERT_GE(frei.width(), 1280) << "test screen";
    // Room for a title bar above every window.
    const QSize hoechstens(1366, 700);

    QStringList zeilen, fehler;
    for (const auto& f : apptest::alleFenster()) {
        forms::FormBase& w = f.laden();
        const QSize klein = kleinsteGroesse(w);
        if (&w != &start) {
            QApplication::setActiveWindow(&start);
            w.Show();
        }
        const QRect rahmen = w.frameGeometry();
        zeilen << QStringLiteral("%1: kleinste %2, geöffnet %3 bei %4,%5")
                      .arg(QString::fromUtf8(f.name), text(klein), text(w.size()))
                      .arg(rahmen.x())
                      .arg(rahmen.y());
        if (klein.width() > hoechstens.width() || klein.height() > hoechstens.height())
            fehler << QStringLiteral("%1 braucht %2").arg(QString::fromUtf8(f.name), text(klein));
        if (!frei.contains(rahmen) || w.height() > hoechstens.height())
            fehler << QStringLiteral("%1 öffnet bei %2,%3 mit %4")
                          .arg(QString::fromUtf8(f.name))
                          .arg(rahmen.x())
                          .arg(rahmen.y())
                          .arg(text(w.size()));
        if (&w != &start)
            w.Unload();
    }
    if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN"))
        std::printf("%s\n", qPrintable(zeilen.join(QLatin1Char('\n'))));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// Each window opens at the size its layout asks for where the screen has room, no control lies
// over another and every button has room for its caption.
TEST_F(FenstergroesseTest, EveryWindowOpensAtItsLayoutsSizeWithNoControlOverAnother) {
    StartForm::runStartupOnLoad = false;
    useDataFolder();
    auto& start = forms::get<StartForm>();
    QApplication::setActiveWindow(&start);
    const QRect frei = start.screen()->availableGeometry();
    QStringList zeilen, fehler;
    for (const auto& f : apptest::alleFenster()) {
        forms::FormBase& w = f.laden();
        if (&w != &start) {
            QApplication::setActiveWindow(&start);
            w.Show();
        }
        // Without a window manager the windows keep room for the frame one would draw.
        fehler << apptest::fensterFehler(w, QString::fromUtf8(f.name), frei, QMargins(4, 30, 4, 4), zeilen);
        if (&w != &start)
            w.Unload();
    }
    if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN"))
        std::printf("%s\n", qPrintable(zeilen.join(QLatin1Char('\n'))));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// Dragged as small as it goes, as a person may, each window still shows every control apart
// from the others and every button with room for its caption: its smallest size is never less
// than its layout's.
TEST_F(FenstergroesseTest, EveryWindowAtItsSmallestSizeHasNoControlOverAnother) {
    StartForm::runStartupOnLoad = false;
    useDataFolder();
    auto& start = forms::get<StartForm>();
    QApplication::setActiveWindow(&start);
    QStringList zeilen, fehler;
    for (const auto& f : apptest::alleFenster()) {
        forms::FormBase& w = f.laden();
        const QString n = QString::fromUtf8(f.name);
        if (&w != &start) {
            QApplication::setActiveWindow(&start);
            w.Show();
        }
        const QSize geoeffnet = w.size();
        w.resize(w.minimumSize());
        QCoreApplication::processEvents();
        if (QLayout* l = w.layout())
            l->activate();
        zeilen
            << QStringLiteral("%1: geöffnet %2, kleinste %3").arg(n, text(geoeffnet), text(w.minimumSize()));
        if (w.size() != w.minimumSize())
            fehler
                << QStringLiteral("%1 steht mit %2 statt %3").arg(n, text(w.size()), text(w.minimumSize()));
        fehler << apptest::bedienFehler(w, n);
        if (&w != &start)
            w.Unload();
    }
    if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN"))
        std::printf("%s\n", qPrintable(zeilen.join(QLatin1Char('\n'))));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}
