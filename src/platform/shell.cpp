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
        if (!h.usable && !(isWebAddress(url) && browserInstalled())) {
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

    // A web address without a named program goes to the browser the desktop's opener falls back
    // on: one in $BROWSER, or one of the usual graphical browsers.
    static bool browserInstalled() {
        QStringList browsers = qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        browsers << QStringLiteral("x-www-browser") << QStringLiteral("firefox") << QStringLiteral("chromium")
                 << QStringLiteral("google-chrome") << QStringLiteral("epiphany")
                 << QStringLiteral("konqueror");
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
