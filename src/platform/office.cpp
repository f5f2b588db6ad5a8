/*
 * Finds the office program, words the notices for what is missing, and opens a document for
 * editing under a separate profile. For editing, the profile's settings file is read, passed
 * through makroSperre() and written back if it changed; only then is the program started, since it
 * reads its settings at start. The program's path is not remembered here: each function that needs
 * it asks officeProgram() again.
 */
#include "platform/office.h"

#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/wordxchange.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

// Must keep the shape the pattern in makroSperre() matches, or a second run would add the two
// entries again instead of replacing them.
const QByteArray kSperre =
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
    "oor:name=\"MacroSecurityLevel\" "
    "oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
    "oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n";

QString bearbeitungsprofil() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString basis = cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache;
    return basis + QStringLiteral("/belegwerk/libreoffice-bearbeiten");
}

} // namespace

QString officeProgram() {
    QString p = shell().findProgram(QStringLiteral("soffice"));
    if (p.isEmpty())
        p = shell().findProgram(QStringLiteral("libreoffice"));
    return p;
}

QString wordDruckHindernis(const PrintChoice& choice) {
    if (officeProgram().isEmpty())
        return QStringLiteral("LibreOffice (soffice) ist nicht installiert: Word-Dokumente können nicht "
                              "gedruckt werden.");
    // A PDF needs no lp, so it is asked for only when no PDF file is set; with both programs
    // missing, the office program is the one reported.
    if (choice.pdfFile.isEmpty() && shell().findProgram(QStringLiteral("lp")).isEmpty())
        return QStringLiteral("Das Druckprogramm lp (CUPS) ist nicht installiert.");
    return QString();
}

QString nichtBearbeitetMeldung(const QString& path) {
    const QString grund =
        officeProgram().isEmpty()
            ? QStringLiteral("Das Textverarbeitungsprogramm LibreOffice (soffice) ist nicht "
                             "installiert.")
            : QStringLiteral("Das Textverarbeitungsprogramm LibreOffice (soffice) kann nicht "
                             "gestartet werden.");
    return QStringLiteral("Konnte gewünschte Datei nicht aufrufen!\n") + path + QStringLiteral("\n\n") +
           grund + QStringLiteral("\n\n") + textverarbeitungHinweis();
}

// Running it on its own result gives the same bytes: both entries are removed with the line break
// behind them and put back at the end, so the caller can skip the write.
QByteArray makroSperre(const QByteArray& alt) {
    QByteArray text = alt;
    // Our two settings replace whatever the profile holds for them.
    static const QRegularExpression eintrag(
        QStringLiteral(
            "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">\\s*<prop "
            "oor:name=\"(MacroSecurityLevel|DisableMacrosExecution)\"[^>]*>.*?</prop>\\s*</item>\\s*"),
        QRegularExpression::DotMatchesEverythingOption);
    QString s = QString::fromUtf8(text);
    s.remove(eintrag);
    text = s.toUtf8();
    // New entries go before the last closing tag. Text without one, such as that of an empty file,
    // is replaced by a whole new settings file.
    const qsizetype ende = text.lastIndexOf("</oor:items>");
    if (ende < 0)
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
               kSperre + "</oor:items>\n";
    return text.left(ende) + kSperre + text.mid(ende);
}

bool imOfficeBearbeiten(const QString& path, const QString& profileDir) {
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    const QString office = officeProgram();
    if (office.isEmpty())
        return false;
    const QString profil = profileDir.isEmpty() ? bearbeitungsprofil() : profileDir;
    const QString datei = profil + QStringLiteral("/user/registrymodifications.xcu");
    if (!QDir().mkpath(profil + QStringLiteral("/user")))
        return false;
    QByteArray alt;
    readBinaryFile(datei, alt);
    const QByteArray neu = makroSperre(alt);
    // A failed write stops the start, so the program does not run with settings that lack the
    // macro lock.
    if (neu != alt && !writeBinaryFile(datei, neu))
        return false;
    // An absolute path begins with "/": the office program never takes it for an option or an
    // address of its own kind.
    return shell().startDetached(
        office, {QStringLiteral("--norestore"),
                 QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(),
                 QStringLiteral("-o"), fi.absoluteFilePath()});
}

} // namespace platform
