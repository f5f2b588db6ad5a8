#include "platform/shell.h"

#include "platform/service.h"
#include "platform/waituntil.h"

#include <QDesktopServices>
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

class QtShell : public Shell {
public:
    bool open(const QString& fileOrUrl) override {
        const QUrl url = openableUrl(fileOrUrl);
        return url.isValid() && QDesktopServices::openUrl(url);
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
