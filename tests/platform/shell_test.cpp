#include "platform/shell.h"
#include "support/desktop_umgebung.h"
#include "support/fixture.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

using namespace platform;

namespace {

// Takes the place of the desktop's programs for every scheme, so open() launches nothing.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void handle(const QUrl& url) { urls << url; }
};

const char* const kSchemes[] = {"file", "http", "https", "mailto",  "javascript",
                                "data", "ftp",  "smb",   "vbscript"};

class ShellTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        for (const char* s : kSchemes)
            QDesktopServices::setUrlHandler(s, &recorder, "handle");
    }
    void TearDown() override {
        for (const char* s : kSchemes)
            QDesktopServices::unsetUrlHandler(s);
        BelegwerkTest::TearDown();
    }
    // Only what a test sets up here has a program.
    testsupport::DesktopUmgebung desktop;
    UrlRecorder recorder;
    std::unique_ptr<Shell> real = makeQtShell();
};

} // namespace

TEST_F(ShellTest, OpensExistingFilesAndWebOrMailAddresses) {
    for (const char* type :
         {"application/pdf", "x-scheme-handler/https", "x-scheme-handler/http", "x-scheme-handler/mailto"})
        desktop.programmFuer(type, QString("zeiger-%1.desktop").arg(QString(type).section('/', 1)),
                             "true %u");
    const QString file = dataDir() + "Rechnung 1.pdf";
    writeText(file, "%PDF-1.4\n");
    struct Case {
        QString given;
        QUrl opened;
    };
    const Case cases[] = {
        {file, QUrl::fromLocalFile(file)},
        {QUrl::fromLocalFile(file).toString(), QUrl::fromLocalFile(file)},
        {"https://example.com/a?b=1", QUrl("https://example.com/a?b=1")},
        {"HTTP://example.com", QUrl("http://example.com")},
        {"mailto:info@mueller.de?subject=Hallo%20Welt", QUrl("mailto:info@mueller.de?subject=Hallo%20Welt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        recorder.urls.clear();
        EXPECT_TRUE(real->open(c.given));
        EXPECT_EQ(recorder.urls, QList<QUrl>{c.opened});
    }
}

TEST_F(ShellTest, OpenRefusesEverythingElse) {
    writeText(dataDir() + "da.txt", "x");
    const QString cases[] = {
        "",
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "da.txt",       // relative
        "Daten/da.txt", // relative
        dataDir() + "fehlt.pdf",
        QUrl::fromLocalFile(dataDir() + "fehlt.pdf").toString(),
        "file://andererrechner/etc/passwd", // not local
        "ftp://example.com/datei",
        "smb://server/freigabe",
        "http://", // no host
        "https:///pfad",
        "vbscript:msgbox",
        "/bin/sh -c id",
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_FALSE(real->open(c));
    }
    EXPECT_TRUE(recorder.urls.isEmpty());
}

// The desktop's opener starts whatever it finds or not: where the desktop names no program, or one
// that is not installed, nothing is started and the reason says which type went unserved.
TEST_F(ShellTest, OpenFailsWithTheReasonWhereTheDesktopNamesNoProgram) {
    if (real->findProgram("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime (xdg-utils) ist nicht installiert.";
    const QString pdf = dataDir() + "Handbuch.pdf";
    writeText(pdf, "%PDF-1.4\n");

    OpenResult r = real->open(pdf);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason,
              "Für Dateien vom Typ application/pdf ist auf diesem Rechner kein Programm eingerichtet.");
    r = real->open("mailto:info@mueller.de");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "Für E-Mails (mailto:) ist auf diesem Rechner kein Programm eingerichtet.");
    EXPECT_EQ(real->defaultApplication("x-scheme-handler/mailto"), "");

    desktop.programmFuer("application/pdf", "fehlt.desktop", "belegwerk-gibt-es-nicht %f");
    r = real->open(pdf);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason,
              "Das für Dateien vom Typ application/pdf eingerichtete Programm belegwerk-gibt-es-nicht "
              "(fehlt.desktop) ist nicht installiert.");
    EXPECT_EQ(real->defaultApplication("application/pdf"), "");
    EXPECT_TRUE(recorder.urls.isEmpty());

    // An installed program, named by a quoted path with a blank before it: the entry counts.
    desktop.programmFuer("application/pdf", "anzeige.desktop", "\"/bin/true\" --datei %f");
    EXPECT_EQ(real->defaultApplication("application/pdf"), "anzeige.desktop");
    EXPECT_TRUE(real->open(pdf).ok);
    EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
}

// Where the desktop names no program, its opener hands web addresses and PDF files to the browser
// in $BROWSER, but only in its own steps: a desktop with a tool of its own (KDE) never asks
// $BROWSER. A Word file is no browser's, and $BROWSER naming no installed program takes nothing.
TEST_F(ShellTest, OpenHandsWebAddressesAndPdfFilesToTheBrowserAsTheDesktopsOpenerDoes) {
    if (real->findProgram("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-mime (xdg-utils) ist nicht installiert.";
    const QString pdf = dataDir() + "Rechnung.pdf";
    writeText(pdf, "%PDF-1.4\n");
    const QString brief = dataDir() + "Brief.txt";
    writeText(brief, "Hallo");
    const QString web = "http://www.weber-ek.example.de";
    struct Case {
        const char* browser;
        const char* desktop;
        QString ziel;
        bool offen;
    };
    const Case cases[] = {
        {"true", "", pdf, true},
        {"true", "", web, true},
        {"belegwerk-gibt-es-nicht:true %s", "X-Generic", pdf, true},
        {"true", "LXQt", web, true},
        {"true", "", brief, false},
        {"true", "KDE", pdf, false},
        {"true", "KDE", web, false},
        {"belegwerk-gibt-es-nicht", "", pdf, false},
        {"xdg-open", "", web, false},
    };
    // Without a display the opener leaves out its list of graphical browsers: only $BROWSER counts.
    const QByteArray display = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.browser) + " | " + c.desktop + " | " + c.ziel.toStdString());
        qputenv("BROWSER", c.browser);
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        recorder.urls.clear();
        const OpenResult r = real->open(c.ziel);
        EXPECT_EQ(r.ok, c.offen) << r.reason.toStdString();
        EXPECT_EQ(recorder.urls.size(), c.offen ? 1 : 0);
        if (!c.offen && QString(c.desktop) != "KDE") {
            EXPECT_TRUE(r.reason.contains("kein Programm eingerichtet")) << r.reason.toStdString();
        }
    }
    for (const auto& [name, wert] : {std::pair{"DISPLAY", display}, std::pair{"WAYLAND_DISPLAY", wayland}})
        if (!wert.isEmpty())
            qputenv(name, wert);
}

TEST_F(ShellTest, RunPassesArgumentsUnchangedAndCollectsOutput) {
    // No shell in between: quotes, blanks, "$" and ";" arrive as they are.
    const ProgramResult r = real->run("printf", {"%s|%s", "a b", "$HOME;'x'"}, 10000);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, QByteArray("a b|$HOME;'x'"));

    const ProgramResult failed = real->run("false", {}, 10000);
    EXPECT_TRUE(failed.finished);
    EXPECT_EQ(failed.exitCode, 1);

    const ProgramResult missing = real->run("gibt-es-nicht-belegwerk", {}, 1000);
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(real->startDetached("gibt-es-nicht-belegwerk", {}));
}

TEST_F(ShellTest, StartWatchedReportsAnEarlyEndAndLeavesALongRunAlone) {
    const ProgramResult ok = real->startWatched("true", {}, 10000);
    EXPECT_TRUE(ok.started && ok.finished);
    EXPECT_EQ(ok.exitCode, 0);
    const ProgramResult failed = real->startWatched("sh", {"-c", "echo nein; exit 3"}, 10000);
    EXPECT_TRUE(failed.finished);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_EQ(failed.output, QByteArray("nein\n"));
    EXPECT_FALSE(real->startWatched("gibt-es-nicht-belegwerk", {}, 1000).started);

    QElapsedTimer t;
    t.start();
    // The program runs far longer than the watch, so that a busy machine does not blur the two.
    const ProgramResult running = real->startWatched("sleep", {"2"}, 50);
    EXPECT_TRUE(running.started);
    EXPECT_FALSE(running.finished);
    EXPECT_LT(t.elapsed(), 1500);
    QTest::qWait(2500); // it ends and its process object goes
}

TEST_F(ShellTest, RunKillsAProgramThatTakesTooLong) {
    QElapsedTimer t;
    t.start();
    const ProgramResult r = real->run("sleep", {"30"}, 200);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    EXPECT_LT(t.elapsed(), 10000);
}

// While another program runs (the office program printing) the event loop goes on: timers fire
// and windows repaint, the cursor shows the work, and the user's clicks are held back.
TEST_F(ShellTest, RunKeepsTheEventLoopGoingAndHoldsBackInput) {
    QWidget fenster;
    auto* knopf = new QPushButton("Drucken", &fenster);
    fenster.show();
    int klicks = 0;
    QObject::connect(knopf, &QPushButton::clicked, [&] { ++klicks; });
    int ticks = 0;
    bool wartecursor = false;
    QTimer uhr;
    QObject::connect(&uhr, &QTimer::timeout, [&] {
        ++ticks;
        wartecursor = wartecursor || (QGuiApplication::overrideCursor() &&
                                      QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        QTest::mouseClick(knopf, Qt::LeftButton);
    });
    uhr.start(20);
    const ProgramResult r = real->run("sleep", {"0.5"}, 10000);
    uhr.stop();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(wartecursor);
    EXPECT_EQ(klicks, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Afterwards input reaches the windows again.
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(klicks, 1);
}

TEST_F(ShellTest, FindProgramSearchesThePath) {
    const QString sh = real->findProgram("sh");
    EXPECT_TRUE(sh.startsWith('/')) << sh.toStdString();
    EXPECT_EQ(real->findProgram("gibt-es-nicht-belegwerk"), QString());
}

#include "shell_test.moc"
