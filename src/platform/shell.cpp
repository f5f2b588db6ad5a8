#include "platform/shell.h"

#include "platform/service.h"
#include "platform/waituntil.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {
ServiceHolder<Shell>& holder() {
    static ServiceHolder<Shell> h(&makeQtShell);
    return h;
}

bool isExistingAbsoluteFile(const QString& path) {
    const QFileInfo fi(path);
    return fi.isAbsolute() && fi.exists();
}

// The desktop's questions (xdg-mime, a shell script) end within a second; this is the bound.
constexpr int kDesktopQueryMs = 15000;

// The folders the desktop searches for its programs' entries, in its order (XDG base directories).
QStringList xdgDataDirs() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share/:/usr/share/");
    return QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The file of the desktop entry `entry`, looked up as the desktop's opener does
// ("vendor-app.desktop" also as "vendor/app.desktop"); empty when there is none.
QString desktopEntryFile(const QString& entry) {
    if (entry.isEmpty() || entry.contains(QLatin1Char('/')) || !entry.endsWith(QLatin1String(".desktop")))
        return {};
    QString inSubfolder = entry;
    const qsizetype dash = inSubfolder.indexOf(QLatin1Char('-'));
    if (dash > 0)
        inSubfolder[dash] = QLatin1Char('/');
    for (const QString& dir : xdgDataDirs()) {
        const QString apps = dir + QStringLiteral("/applications/");
        for (const QString& name : {entry, inSubfolder})
            if (QFileInfo(apps + name).isFile())
                return apps + name;
    }
    return {};
}

// The value of `key` in the group [Desktop Entry] of a desktop entry file.
QString desktopEntryValue(const QString& file, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.startsWith(key)) {
            const QString rest = line.mid(key.size()).trimmed();
            if (rest.startsWith(QLatin1Char('=')))
                return rest.mid(1).trimmed();
        }
    }
    return {};
}

// The program an Exec or TryExec line starts: its first word, without quotes.
QString programOf(const QString& exec) {
    const QString t = exec.trimmed();
    if (t.startsWith(QLatin1Char('"'))) {
        const qsizetype end = t.indexOf(QLatin1Char('"'), 1);
        return end > 1 ? t.mid(1, end - 1) : QString();
    }
    return t.section(QLatin1Char(' '), 0, 0);
}

bool isInstalled(const QString& program) {
    if (program.isEmpty())
        return false;
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isFile() && QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The program the desktop names for a type or scheme, as far as it could be found.
struct Handler {
    QString entry;   // "libreoffice-writer.desktop"; empty: the desktop names none
    QString program; // the first word of its Exec line
    bool usable = false;
};

// "Dateien vom Typ application/pdf", "E-Mail-Adressen (mailto:)" ...
QString whatFor(const QString& type) {
    static const QString scheme = QStringLiteral("x-scheme-handler/");
    if (type == scheme + QLatin1String("mailto"))
        return QStringLiteral("E-Mails (mailto:)");
    if (type.startsWith(scheme))
        return QStringLiteral("Adressen mit %1:").arg(type.mid(scheme.size()));
    return QStringLiteral("Dateien vom Typ %1").arg(type);
}

class QtShell : public Shell {
public:
    OpenResult open(const QString& fileOrUrl) override {
        const QUrl url = openableUrl(fileOrUrl);
        if (!url.isValid())
            return {false, QStringLiteral("\"%1\" ist keine vorhandene Datei und keine Web- oder "
                                          "E-Mail-Adresse.")
                               .arg(fileOrUrl)};
        // The desktop's opener starts whatever it then finds or not, and reports nothing back:
        // the program it will use is asked for first.
        if (findProgram(QStringLiteral("xdg-mime")).isEmpty())
            return {false, QStringLiteral("Das Programm xdg-mime (Paket xdg-utils) ist nicht installiert; "
                                          "ohne es nennt der Desktop kein Programm zum Öffnen.")};
        QString type;
        if (url.isLocalFile()) {
            type = fileType(url.toLocalFile());
            if (type.isEmpty())
                return {false, QStringLiteral("Der Dateityp von %1 ist nicht zu erkennen (Programm file "
                                              "nicht installiert?).")
                                   .arg(url.toLocalFile())};
        } else {
            type = QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
        }
        const Handler h = handlerFor(type);
        if (!h.usable && !browserNimmt(url, type)) {
            if (h.entry.isEmpty())
                return {false, QStringLiteral("Für %1 ist auf diesem Rechner kein Programm eingerichtet.")
                                   .arg(whatFor(type))};
            return {false, QStringLiteral("Das für %1 eingerichtete Programm %2 (%3) ist nicht installiert.")
                               .arg(whatFor(type), h.program, h.entry)};
        }
        if (!QDesktopServices::openUrl(url))
            return {false, QStringLiteral("Das Öffnen-Programm des Desktops (xdg-open) kann nicht gestartet "
                                          "werden.")};
        return {true, {}};
    }

    QString defaultApplication(const QString& mimeType) override {
        const Handler h = handlerFor(mimeType);
        return h.usable ? h.entry : QString();
    }

    bool startDetached(const QString& program, const QStringList& args) override {
        if (program.isEmpty())
            return false;
        return QProcess::startDetached(program, args);
    }

    ProgramResult run(const QString& program, const QStringList& args, int timeoutMs) override {
        ProgramResult r;
        if (program.isEmpty())
            return r;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForStarted()) {
            r.output = p.readAll();
            return r;
        }
        r.started = true;
        // The windows stay alive while the other program works (the office program's first
        // start takes many seconds).
        QObject::connect(&p, &QProcess::finished, [] { notifyStateChanged(); });
        const bool fertig = programEnding()
                                ? p.waitForFinished(timeoutMs)
                                : waitForWork([&p] { return p.state() == QProcess::NotRunning; }, timeoutMs);
        if (!fertig) {
            p.kill();
            p.waitForFinished(5000);
            r.output = p.readAll();
            return r;
        }
        r.finished = true;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.output = p.readAll();
        return r;
    }

    ProgramResult startWatched(const QString& program, const QStringList& args, int waitMs) override {
        ProgramResult r;
        if (program.isEmpty())
            return r;
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, args);
        if (!p->waitForStarted()) {
            r.output = p->readAll();
            delete p;
            return r;
        }
        r.started = true;
        if (!p->waitForFinished(waitMs)) {
            // Still running (a mail program it started, say): it goes on; the object goes with it.
            QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
            return r;
        }
        r.finished = true;
        r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        r.output = p->readAll();
        delete p;
        return r;
    }

    QString findProgram(const QString& name) override {
        if (name.isEmpty())
            return {};
        return QStandardPaths::findExecutable(name);
    }

private:
    // The MIME type the desktop's opener gives the file (it asks xdg-mime too).
    QString fileType(const QString& path) {
        const ProgramResult r =
            run(findProgram(QStringLiteral("xdg-mime")),
                {QStringLiteral("query"), QStringLiteral("filetype"), path}, kDesktopQueryMs);
        if (!r.finished || r.exitCode != 0)
            return {};
        return QString::fromLocal8Bit(r.output)
            .section(QLatin1Char('\n'), 0, 0)
            .section(QLatin1Char(';'), 0, 0)
            .trimmed();
    }

    // The desktop's default program for a type or scheme: its entry, and whether its program
    // (and the one its TryExec line names) is installed.
    Handler handlerFor(const QString& type) {
        Handler h;
        const QString xdgMime = findProgram(QStringLiteral("xdg-mime"));
        if (xdgMime.isEmpty() || type.isEmpty())
            return h;
        const ProgramResult r =
            run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type}, kDesktopQueryMs);
        if (!r.finished || r.exitCode != 0)
            return h;
        h.entry = QString::fromLocal8Bit(r.output).section(QLatin1Char('\n'), 0, 0).trimmed();
        const QString file = desktopEntryFile(h.entry);
        if (file.isEmpty())
            return h;
        h.program = programOf(desktopEntryValue(file, QStringLiteral("Exec")));
        const QString tryExec = desktopEntryValue(file, QStringLiteral("TryExec"));
        h.usable = isInstalled(h.program) && (tryExec.isEmpty() || isInstalled(tryExec));
        return h;
    }

    static bool isWebAddress(const QUrl& url) {
        const QString s = url.scheme().toLower();
        return s == QLatin1String("http") || s == QLatin1String("https");
    }

    // Where the desktop names no program, its opener (xdg-open) falls back on a browser only in
    // its own steps, which it takes where no desktop tool opens things: no known desktop, LXQt, or
    // a desktop whose tool is missing. Then the browsers named in $BROWSER are tried, or, with
    // $BROWSER empty, the usual graphical ones. Of what it would hand over so, a browser shows web
    // addresses and PDF files; the terminal browsers of its list show nothing from a window.
    static bool browserNimmt(const QUrl& url, const QString& type) {
        const bool zeigbar =
            isWebAddress(url) || (url.isLocalFile() && type == QLatin1String("application/pdf"));
        return zeigbar && eigeneSchritteDesOeffners(url.isLocalFile()) && browserInstalled();
    }

    // xdg-open's choice of desktop, and whether it then runs its own steps (open_generic).
    static bool eigeneSchritteDesOeffners(bool datei) {
        const auto da = [](const char* programm) { return isInstalled(QString::fromLatin1(programm)); };
        const auto env = [](const char* name) { return qEnvironmentVariable(name); };
        if (QFileInfo(env("XDG_RUNTIME_DIR") + QStringLiteral("/flatpak-info")).exists())
            return false; // the portal opens
        QString de;
        const QString aktuell = env("XDG_CURRENT_DESKTOP");
        if (aktuell == QLatin1String("Cinnamon") || aktuell == QLatin1String("X-Cinnamon"))
            de = QStringLiteral("cinnamon");
        else if (aktuell == QLatin1String("ENLIGHTENMENT"))
            de = QStringLiteral("enlightenment");
        else if (aktuell.startsWith(QLatin1String("GNOME")))
            de = QStringLiteral("gnome");
        else if (aktuell == QLatin1String("KDE"))
            de = QStringLiteral("kde");
        else if (aktuell.compare(QLatin1String("deepin"), Qt::CaseInsensitive) == 0)
            de = QStringLiteral("deepin");
        else if (aktuell == QLatin1String("LXDE"))
            de = QStringLiteral("lxde");
        else if (aktuell == QLatin1String("LXQt"))
            de = QStringLiteral("lxqt");
        else if (aktuell == QLatin1String("MATE"))
            de = QStringLiteral("mate");
        else if (aktuell == QLatin1String("XFCE"))
            de = QStringLiteral("xfce");
        if (de.isEmpty()) {
            const QString sitzung = env("DESKTOP_SESSION");
            if (!env("KDE_FULL_SESSION").isEmpty())
                de = QStringLiteral("kde");
            else if (!env("GNOME_DESKTOP_SESSION_ID").isEmpty())
                de = QStringLiteral("gnome");
            else if (!env("MATE_DESKTOP_SESSION_ID").isEmpty())
                de = QStringLiteral("mate");
            else if (env("DESKTOP").startsWith(QLatin1String("Enlightenment")))
                de = QStringLiteral("enlightenment");
            else if (!env("LXQT_SESSION_CONFIG").isEmpty())
                de = QStringLiteral("lxqt");
            else if (sitzung == QLatin1String("gnome"))
                de = QStringLiteral("gnome");
            else if (sitzung == QLatin1String("LXDE") || sitzung == QLatin1String("Lubuntu"))
                de = QStringLiteral("lxde");
            else if (sitzung == QLatin1String("MATE"))
                de = QStringLiteral("mate");
            else if (sitzung == QLatin1String("xfce") || sitzung == QLatin1String("xfce4") ||
                     sitzung == QLatin1String("Xfce Session"))
                de = QStringLiteral("xfce");
        }
        const bool gio = da("gio") || da("gvfs-open");
        if (de == QLatin1String("kde"))
            return false;
        if (de == QLatin1String("gnome") || de == QLatin1String("cinnamon"))
            return !gio && !da("gnome-open");
        if (de == QLatin1String("mate"))
            return !gio && !da("mate-open");
        if (de == QLatin1String("xfce"))
            return !gio && !da("exo-open");
        if (de == QLatin1String("deepin"))
            return !da("dde-open");
        if (de == QLatin1String("enlightenment"))
            return !da("enlightenment_open");
        if (de == QLatin1String("lxde"))
            return !(datei && da("pcmanfm"));
        return true; // LXQt, X-Generic, none known
    }

    static bool browserInstalled() {
        // xdg-open never calls itself.
        QStringList browsers;
        for (const QString& b : qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (b != QLatin1String("xdg-open"))
                browsers << b;
        if (browsers.isEmpty() && (!qEnvironmentVariable("DISPLAY").isEmpty() ||
                                   !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty()))
            browsers << QStringLiteral("x-www-browser") << QStringLiteral("firefox")
                     << QStringLiteral("iceweasel") << QStringLiteral("seamonkey")
                     << QStringLiteral("mozilla") << QStringLiteral("epiphany") << QStringLiteral("konqueror")
                     << QStringLiteral("chromium") << QStringLiteral("chromium-browser")
                     << QStringLiteral("google-chrome");
        for (const QString& b : browsers)
            if (isInstalled(programOf(b)))
                return true;
        return false;
    }

    // Only an existing local file given by its absolute path, or a web or mail address.
    static QUrl openableUrl(const QString& fileOrUrl) {
        if (fileOrUrl.startsWith('/'))
            return isExistingAbsoluteFile(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl) : QUrl();
        const QUrl url(fileOrUrl);
        if (!url.isValid())
            return {};
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return url.host().isEmpty() ? QUrl() : url;
        if (scheme == QLatin1String("mailto"))
            return url;
        if (scheme == QLatin1String("file") && url.isLocalFile() && url.host().isEmpty() &&
            isExistingAbsoluteFile(url.toLocalFile()))
            return QUrl::fromLocalFile(url.toLocalFile());
        return {};
    }
};
} // namespace

QString webseiteNichtGeoeffnetMeldung(const QString& was, const OpenResult& ergebnis) {
    return was +
           QStringLiteral(" konnte nicht geöffnet werden, kein Programm hat die Adresse "
                          "übernommen:\n") +
           ergebnis.reason +
           QStringLiteral("\n\nBitte installieren Sie einen Webbrowser (z. B. Firefox) und richten Sie "
                          "ihn als Standardprogramm für Webseiten ein.");
}

Shell& shell() {
    return holder().get();
}

void setShell(std::unique_ptr<Shell> impl) {
    holder().set(std::move(impl));
}

std::unique_ptr<Shell> makeQtShell() {
    return std::make_unique<QtShell>();
}

} // namespace platform
