/*
 * Fills the placeholders of a Word file and passes the result to LibreOffice, the print program or
 * the desktop. OpenDocument loads the package, the Set calls only collect values, and filled()
 * merges the two into a fresh copy whenever a filled document is saved, printed or shown, so the
 * opened package keeps its placeholders. Conversions run in a temporary working folder under an
 * office profile of the control's own. A call that fails returns false and leaves its reason in
 * error_, which later calls clear, so it has to be read first. word() gives the shared control,
 * neueWordSteuerung() a separate one.
 */
#include "platform/wordxchange.h"

#include "platform/clock.h"
#include "platform/datentraeger.h"
#include "platform/ooxml.h"
#include "platform/programfolder.h"
#include "platform/service.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace platform {

namespace {

ServiceHolder<WordXChange>& holder() {
    static ServiceHolder<WordXChange> h([] { return makeOfficeWord(); });
    return h;
}

// A first start of LibreOffice with a fresh profile takes a while.
constexpr int kConvertTimeoutMs = 120000;
constexpr int kPrintTimeoutMs = 60000;

// The user's cache folder; empty when there is none (a private temporary folder is used then).
QString defaultProfileDir(const QString& name = QStringLiteral("libreoffice-profil")) {
    // The name keeps the profiles apart: word() uses the default and neueWordSteuerung() passes
    // another, because LibreOffice does not run two independent instances on one profile.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        return cache + "/belegwerk/" + name;
    return QString();
}

std::function<std::unique_ptr<WordXChange>()>& steuerungsFabrik() {
    static std::function<std::unique_ptr<WordXChange>()> fabrik;
    return fabrik;
}

// Keeps `doc` as a new file in briefOrdner(), named after the template and the time
// ("Mahnung1vorlage 2026-06-15 10-00-00.docx", then " (2)" and on where a name is taken), for the
// user to go on with or find again. It is written whole under a hidden name only the program gives
// (kNeufassungZeichen) and then renamed to the first free name, never over another file: a
// letter's name appears only with the whole letter, and a run stopped meanwhile leaves only the
// hidden copy, which the start's clean-up takes (common::briefresteEntfernen). Empty, with the
// notice in `fehler`, when it cannot be kept.
QString keepCopy(const ooxml::Package& doc, const QString& templatePath, QString& fehler) {
    const QString dir = briefOrdner();
    const QString keinOrt = QStringLiteral("Im Programmordner %1 kann keine Datei angelegt werden.").arg(dir);
    if (!QDir().mkpath(dir)) {
        fehler = keinOrt;
        return {};
    }
    // Only the last suffix is dropped, so a template Mahnung.alt.dot gives a copy starting with
    // Mahnung.alt. The time is read once and shared by all the numbered names.
    const QString stem = dir + QLatin1Char('/') + QFileInfo(templatePath).completeBaseName() +
                         QLatin1Char(' ') + clock().now().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const auto name = [&stem](int n) {
        return stem + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + QStringLiteral(".docx");
    };
    QString tmp;
    do
        tmp = dir + QStringLiteral("/.") + neufassungsname(QFileInfo(name(1)).fileName());
    while (QFileInfo::exists(tmp));
    if (!doc.save(tmp)) {
        QFile::remove(tmp);
        fehler = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(name(1));
        return {};
    }
    for (int n = 1; n < 1000; ++n) {
        const QString ziel = name(n);
        // QFile::rename replaces no file: a name taken meanwhile is left as it is.
        if (QFile::rename(tmp, ziel)) {
            ordnerSichern(dir);
            return ziel;
        }
        // If the rename failed although nothing has the target's name, a taken name was not the
        // cause and higher numbers would not help, so the loop ends. exists() follows links and is
        // false for a dangling one, which still occupies the name; isSymLink() covers that case
        // and lets the next number be tried.
        const QFileInfo fi(ziel);
        if (!fi.exists() && !fi.isSymLink())
            break;
    }
    QFile::remove(tmp);
    fehler = keinOrt;
    return {};
}

} // namespace

QString briefOrdner() {
    return programFolder() + QStringLiteral("Briefe");
}

namespace {

// Its state has three lifetimes: package, paths and values belong to one document and go with
// CloseDocument(), the working folder serves several documents until QuitWord(), and the profile
// lasts as long as the object.
class OfficeWord : public WordXChange {
public:
    // An empty argument asks for the folder in the user's cache. If there is none either,
    // profileDir_ stays empty and convert() makes a temporary profile when it first needs one.
    explicit OfficeWord(QString profileDir)
        : profileDir_(profileDir.isEmpty() ? defaultProfileDir() : std::move(profileDir)) {}

    bool OpenDocument(const QString& path) override {
        // Closing first means that a failed open leaves no document open, rather than the previous
        // one.
        CloseDocument();
        error_.clear();
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("Datei nicht gefunden: %1").arg(path));
        QString source = path;
        if (ooxml::isBinaryWordFile(path)) {
            // Old binary Word files are turned into OOXML once, on opening.
            QTemporaryDir* dir = workDir();
            if (!dir)
                return false;
            const QString in = dir->filePath(QStringLiteral("alt/Vorlage.doc"));
            QDir().mkpath(QFileInfo(in).absolutePath());
            // The working folder is reused from one document to the next and QFile::copy does not
            // overwrite, so the input of an earlier conversion has to go first.
            QFile::remove(in);
            if (!QFile::copy(path, in))
                return fail(QStringLiteral("Datei nicht lesbar: %1").arg(path));
            if (!convert(in, QStringLiteral("docx"), dir->filePath(QStringLiteral("neu")), &source))
                return false;
        }
        ooxml::Package pkg;
        if (!pkg.load(source))
            return fail(pkg.errorString());
        if (!pkg.contains(pkg.mainPart()))
            return fail(QStringLiteral("Datei ist kein Word-Dokument: %1").arg(path));
        package_ = std::move(pkg);
        open_ = true;
        openedPath_ = path;
        return true;
    }

    bool SetField(const QString& name, const QString& value) override { return set(body_, name, value); }
    bool SetHeaderField(const QString& name, const QString& value) override {
        return set(header_, name, value);
    }
    bool SetFooterField(const QString& name, const QString& value) override {
        return set(footer_, name, value);
    }

    bool SaveDocumentAs(const QString& path) override {
        error_.clear();
        if (!open_)
            return fail(QStringLiteral("Kein Dokument geöffnet."));
        if (path.isEmpty() || !QFileInfo(path).absoluteDir().exists())
            return fail(QStringLiteral("Ordner nicht vorhanden: %1").arg(path));
        if (!filled().save(path))
            return fail(QStringLiteral("Dokument kann nicht gespeichert werden: %1").arg(path));
        savedPath_ = QFileInfo(path).absoluteFilePath();
        changedSinceSave_ = false;
        return true;
    }

    // The filled document is written as a temporary docx and converted to PDF, which then goes to
    // choice.pdfFile or to lp. savedPath_ and changedSinceSave_ are not touched: printing does not
    // count as saving.
    bool PrintDocument(const PrintChoice& choice) override {
        error_.clear();
        if (!open_)
            return fail(QStringLiteral("Kein Dokument geöffnet."));
        QString lp;
        if (choice.pdfFile.isEmpty()) {
            // Looked up before the slow conversion, so a missing lp is reported at once. Writing a
            // PDF file does not need it.
            lp = shell().findProgram(QStringLiteral("lp"));
            if (lp.isEmpty())
                return fail(QStringLiteral("Das Druckprogramm lp (CUPS) ist nicht installiert."));
        }
        QTemporaryDir* dir = workDir();
        if (!dir)
            return false;
        zeigeArbeitsstatus(druckstatus(choice));
        const QString docx = dir->filePath(QStringLiteral("druck/Dokument.docx"));
        QDir().mkpath(QFileInfo(docx).absolutePath());
        if (!filled().save(docx))
            return fail(QStringLiteral("Druckdatei kann nicht geschrieben werden."));
        QString pdf;
        const bool converted =
            convert(docx, QStringLiteral("pdf"), dir->filePath(QStringLiteral("druck")), &pdf);
        QFile::remove(docx);
        if (!converted)
            return false;
        if (!choice.pdfFile.isEmpty()) {
            // Replaced atomically: an old PDF stays whole until the new one is complete.
            QByteArray bytes;
            // The target is written only after the whole PDF was read, so a read error leaves an
            // existing file alone.
            const bool copied = readBinaryFile(pdf, bytes) && writeBinaryFile(choice.pdfFile, bytes);
            QFile::remove(pdf);
            return copied ? true
                          : fail(QStringLiteral("PDF-Datei kann nicht geschrieben werden: %1")
                                     .arg(choice.pdfFile));
        }
        QStringList args;
        if (!choice.printer.isEmpty())
            args << QStringLiteral("-d") << choice.printer;
        args << QStringLiteral("-n") << QStringLiteral("1") << pdf;
        const ProgramResult r = shell().run(lp, args, kPrintTimeoutMs);
        QFile::remove(pdf);
        if (!r.started || !r.finished || r.exitCode != 0)
            return fail(
                QStringLiteral("Drucken fehlgeschlagen: %1").arg(QString::fromLocal8Bit(r.output).trimmed()));
        return true;
    }

    // "Drucke Rechnung_0150-2026.doc auf buero ...", shown while the office program works.
    QString druckstatus(const PrintChoice& choice) const {
        const QString name =
            savedPath_.isEmpty() ? QStringLiteral("das Dokument") : QFileInfo(savedPath_).fileName();
        if (!choice.pdfFile.isEmpty())
            return QStringLiteral("Drucke %1 in die Datei %2 ...")
                .arg(name, QFileInfo(choice.pdfFile).fileName());
        if (choice.printer.isEmpty())
            return QStringLiteral("Drucke %1 auf dem Standarddrucker ...").arg(name);
        return QStringLiteral("Drucke %1 auf %2 ...").arg(name, choice.printer);
    }

    // error_, shown_ and the working folder are left as they are, so shownFile() still answers
    // after the document is closed.
    void CloseDocument() override {
        package_ = ooxml::Package();
        open_ = false;
        openedPath_.clear();
        savedPath_.clear();
        body_.clear();
        header_.clear();
        footer_.clear();
        changedSinceSave_ = false;
    }

    void QuitWord() override {
        CloseDocument();
        // Destroying the QTemporaryDir deletes the folder with its contents. A temporary office
        // profile is kept, because profileDir_ still points to it and a later convert() uses it
        // again.
        work_.reset();
        error_.clear();
    }

    // The file to open is the saved one if no value was added since, the opened one if nothing was
    // filled or saved, and otherwise a new copy from keepCopy(). For example, SaveDocumentAs()
    // followed by SetField() with a new name sets changedSinceSave_, so the copy is made and the
    // saved file stays as it was.
    bool ShowWord() override {
        error_.clear();
        shown_.clear();
        if (!open_)
            return fail(QStringLiteral("Kein Dokument geöffnet."));
        QString file;
        if (!savedPath_.isEmpty() && !changedSinceSave_) {
            file = savedPath_;
        } else if (savedPath_.isEmpty() && body_.isEmpty() && header_.isEmpty() && footer_.isEmpty()) {
            file = QFileInfo(openedPath_).absoluteFilePath(); // opened to be edited as it is
        } else {
            // Filled but not saved: a copy that outlives this control and the program run.
            QString fehler;
            file = keepCopy(filled(), openedPath_, fehler);
            if (file.isEmpty())
                return fail(fehler);
        }
        // Set before the desktop is asked, so that shownFile() still names the file when opening
        // fails; nichtAngezeigtMeldung() depends on this.
        shown_ = file;
        const OpenResult r = shell().open(file);
        if (!r)
            return fail(r.reason);
        return true;
    }

    QString shownFile() const override { return shown_; }
    bool isOpen() const override { return open_; }
    QString lastError() const override { return error_; }

private:
    bool fail(const QString& message) {
        error_ = message;
        return false;
    }

    // Each area has its own values, so one name can stand for different texts in body and header.
    // SetField("Name", "A") followed by SetField("Name", "B") keeps A, returns true and does not
    // count as a change.
    bool set(ooxml::FieldValues& target, const QString& name, const QString& value) {
        error_.clear();
        if (!open_)
            return fail(QStringLiteral("Kein Dokument geöffnet."));
        // Once filled, a placeholder is gone in Word: a second value for it changes nothing.
        if (!target.contains(name)) {
            target.insert(name, value);
            changedSinceSave_ = true;
        }
        return true;
    }

    // The opened package with every value given so far, as a document (not a template).
    ooxml::Package filled() const {
        ooxml::Package out = package_;
        auto fill = [&out](const QString& part, const ooxml::FieldValues& values) {
            if (values.isEmpty())
                return;
            const QByteArray xml = ooxml::fillPart(out.data(part), values);
            // An empty result leaves the part as it was instead of replacing it with nothing.
            if (!xml.isEmpty())
                out.setData(part, xml);
        };
        fill(out.mainPart(), body_);
        for (const QString& part : out.headerParts())
            fill(part, header_);
        for (const QString& part : out.footerParts())
            fill(part, footer_);
        out.markAsDocument();
        return out;
    }

    // Creates the folder on first use and hands out the same one until QuitWord(). work_ keeps
    // ownership; on nullptr error_ is already set, so callers just return false.
    QTemporaryDir* workDir() {
        if (!work_ || !work_->isValid())
            work_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/belegwerk-word-XXXXXX");
        if (!work_->isValid()) {
            work_.reset();
            fail(QStringLiteral("Arbeitsordner kann nicht angelegt werden."));
            return nullptr;
        }
        return work_.get();
    }

    QString officeProgram() {
        QString p = shell().findProgram(QStringLiteral("soffice"));
        if (p.isEmpty())
            p = shell().findProgram(QStringLiteral("libreoffice"));
        return p;
    }

    // LibreOffice converts `input` into `outDir`; `output` gets the path of the result.
    bool convert(const QString& input, const QString& format, const QString& outDir, QString* output) {
        const QString office = officeProgram();
        if (office.isEmpty())
            return fail(QStringLiteral("LibreOffice (soffice) ist nicht installiert."));
        QDir().mkpath(outDir);
        if (profileDir_.isEmpty()) {
            // No cache folder: a private profile for this control instead of a name under /tmp
            // that another user could take first.
            profileTmp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/belegwerk-libreoffice-XXXXXX");
            if (!profileTmp_->isValid()) {
                profileTmp_.reset();
                return fail(QStringLiteral("Arbeitsordner kann nicht angelegt werden."));
            }
            // Remembered, so later conversions skip this branch; profileTmp_ keeps the folder in
            // existence.
            profileDir_ = profileTmp_->path();
        }
        QDir().mkpath(profileDir_);
        // LibreOffice names its output after the input's base name and the target format, and this
        // has to match it: alt/Vorlage.doc to docx gives neu/Vorlage.docx, druck/Dokument.docx to
        // pdf gives druck/Dokument.pdf.
        const QString result = outDir + "/" + QFileInfo(input).completeBaseName() + "." + format;
        // A result left from an earlier run would pass the isFile() check below even if this run
        // wrote nothing.
        QFile::remove(result);
        // With the user's usual profile, a LibreOffice that is already open would take over the
        // call; a separate UserInstallation starts an instance of its own. The option expects a
        // file URL, not a plain path.
        const QStringList args{QStringLiteral("--headless"),
                               QStringLiteral("--norestore"),
                               QStringLiteral("-env:UserInstallation=") +
                                   QUrl::fromLocalFile(profileDir_).toString(),
                               QStringLiteral("--convert-to"),
                               format,
                               QStringLiteral("--outdir"),
                               outDir,
                               input};
        const ProgramResult r = shell().run(office, args, kConvertTimeoutMs);
        if (!r.started)
            return fail(QStringLiteral("LibreOffice kann nicht gestartet werden."));
        if (!r.finished)
            return fail(QStringLiteral("LibreOffice hat die Umwandlung nicht rechtzeitig beendet."));
        // An exit code of 0 does not prove that a file was written, so the result itself is
        // checked as well.
        if (r.exitCode != 0 || !QFileInfo(result).isFile())
            return fail(QStringLiteral("Umwandlung mit LibreOffice fehlgeschlagen: %1")
                            .arg(QString::fromLocal8Bit(r.output).trimmed()));
        *output = result;
        return true;
    }

    QString profileDir_;
    std::unique_ptr<QTemporaryDir> profileTmp_;
    ooxml::Package package_;
    bool open_ = false;
    // openedPath_ is the caller's path even when a converted file was loaded. savedPath_ is
    // absolute, and empty until the first successful save.
    QString openedPath_, savedPath_;
    ooxml::FieldValues body_, header_, footer_;
    bool changedSinceSave_ = false;
    QString error_;
    QString shown_;
    std::unique_ptr<QTemporaryDir> work_;
};

} // namespace

WordXChange& word() {
    return holder().get();
}

void setWord(std::unique_ptr<WordXChange> impl) {
    holder().set(std::move(impl));
}

std::unique_ptr<WordXChange> neueWordSteuerung() {
    // An empty std::function tests as false, so without an installed factory the office
    // implementation is built with its own profile name.
    if (const auto& fabrik = steuerungsFabrik())
        return fabrik();
    return makeOfficeWord(defaultProfileDir(QStringLiteral("libreoffice-seriendruck")));
}

void setWordSteuerungsFabrik(std::function<std::unique_ptr<WordXChange>()> fabrik) {
    steuerungsFabrik() = std::move(fabrik);
}

QString nichtAngezeigtMeldung(const WordXChange& word, const QString& was) {
    // Has to run before the control is used again, since the next ShowWord() clears both the error
    // and the file name read here.
    QString text = was + QStringLiteral(" konnte nicht angezeigt werden:\n") + word.lastError();
    if (!word.shownFile().isEmpty() && QFileInfo(word.shownFile()).isFile())
        text += QStringLiteral("\n\nDie ausgefüllte Fassung ist gespeichert unter:\n") + word.shownFile();
    return text + QStringLiteral("\n\n") + textverarbeitungHinweis();
}

QString textverarbeitungHinweis() {
    return QStringLiteral("Zum Anzeigen, Bearbeiten und Drucken wird ein Textverarbeitungsprogramm für "
                          "Word-Dateien gebraucht, z. B. LibreOffice Writer (Paket libreoffice-writer).");
}

std::unique_ptr<WordXChange> makeOfficeWord(const QString& officeProfileDir) {
    return std::make_unique<OfficeWord>(officeProfileDir);
}

} // namespace platform
