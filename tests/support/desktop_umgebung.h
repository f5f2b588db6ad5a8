#pragma once
// A desktop of the test's own for the real shell and mail: the XDG data and configuration folders
// point into a temporary folder, so the desktop names a program for a type only where the test
// set one up. The environment is restored when the object goes.
#include "platform/ooxml.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

class DesktopUmgebung {
public:
    DesktopUmgebung() {
        EXPECT_TRUE(tmp_.isValid());
        const QString d = tmp_.path();
        for (const char* sub : {"/daten/applications", "/system", "/config", "/config-system"})
            QDir().mkpath(d + sub);
        setzen("XDG_DATA_HOME", d + "/daten");
        setzen("XDG_DATA_DIRS", d + "/system");
        setzen("XDG_CONFIG_HOME", d + "/config");
        setzen("XDG_CONFIG_DIRS", d + "/config-system");
        // No desktop of the machine answers instead (xdg-utils ask GNOME's or KDE's own tools).
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "MAILER", "BROWSER"})
            setzen(name, std::nullopt);
    }
    ~DesktopUmgebung() {
        for (auto it = alt_.cbegin(); it != alt_.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }
    DesktopUmgebung(const DesktopUmgebung&) = delete;
    DesktopUmgebung& operator=(const DesktopUmgebung&) = delete;

    // The program `exec` (its Exec line) as the desktop's default for `mimeType`, through the
    // desktop entry `entry` and the user's mimeapps.list.
    void programmFuer(const QString& mimeType, const QString& entry, const QString& exec) {
        schreiben(tmp_.path() + "/daten/applications/" + entry,
                  "[Desktop Entry]\nType=Application\nName=Testprogramm\nExec=" + exec.toUtf8() +
                      "\nMimeType=" + mimeType.toUtf8() + ";\n");
        standard_[mimeType] = entry;
        QByteArray liste = "[Default Applications]\n";
        for (auto it = standard_.cbegin(); it != standard_.cend(); ++it)
            liste += it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
        schreiben(tmp_.path() + "/config/mimeapps.list", liste);
    }

private:
    void setzen(const char* name, const std::optional<QString>& wert) {
        if (!alt_.contains(name))
            alt_.insert(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                              : std::nullopt);
        if (wert)
            qputenv(name, wert->toLocal8Bit());
        else
            qunsetenv(name);
    }
    static void schreiben(const QString& pfad, const QByteArray& text) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir tmp_;
    QMap<QByteArray, std::optional<QByteArray>> alt_;
    QMap<QString, QString> standard_; // type -> entry
};

// The filled documents kept in the program folder's "Briefe" folder, with their paths.
inline QStringList behalteneBriefe(const QString& programDir) {
    QStringList out;
    const QDir ordner(programDir + "Briefe");
    for (const QString& name : ordner.entryList({"*.docx"}, QDir::Files, QDir::Name))
        out << ordner.filePath(name);
    return out;
}

// The body of a Word file as its XML holds it, to look for a filled value in it.
inline QString wordText(const QString& pfad) {
    platform::ooxml::Package pkg;
    if (!pkg.load(pfad))
        return {};
    return QString::fromUtf8(pkg.data(pkg.mainPart()));
}

} // namespace testsupport
