#include "belege/buchen/druckbescheid.h"

#include "belege/buchen/wiegespeichert.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "platform/clock.h"
#include "platform/datentraeger.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

namespace belege {

QString arbeitsplatz() {
    QByteArray rechner = QSysInfo::machineUniqueId();
    if (rechner.isEmpty())
        rechner = QSysInfo::machineHostName().toUtf8();
    const QFileInfo programm(platform::programFolder());
    const QString ordner =
        programm.canonicalFilePath().isEmpty() ? programm.absoluteFilePath() : programm.canonicalFilePath();
    // Short and without characters a table field could not hold.
    return QString::fromLatin1(
        QCryptographicHash::hash(rechner + '\n' + ordner.toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(20));
}

QString druckvermerkName(const QString& kennung) {
    return QStringLiteral("Buchung-%1.druck").arg(kennung);
}

QString druckvermerkPfad(const QString& dbPath, const QString& kennung) {
    return QDir(dbPath).filePath(druckvermerkName(kennung));
}

bool druckvermerkSchreiben(const QString& dbPath, const FaelligeBuchung& f) {
    const QString zeile = faelligeZeile(f, nullptr);
    if (zeile.isEmpty())
        return false;
    return platform::writeTextFile(QDir(dbPath).filePath(druckvermerkName(f.kennung)),
                                   arbeitsplatz() + QStringLiteral("\r\n") + zeile + QStringLiteral("\r\n"));
}

std::optional<Druckvermerk> druckvermerkLesen(const QString& dbPath, const QString& kennung) {
    const platform::TextRead r = platform::readTextFile(QDir(dbPath).filePath(druckvermerkName(kennung)));
    if (!r.ok())
        return std::nullopt;
    const QStringList zeilen = platform::splitCrLf(r.text);
    if (zeilen.size() < 2 || zeilen[0].isEmpty())
        return std::nullopt;
    auto f = faelligeBuchungLesen(zeilen[1]);
    if (!f || f->kennung != kennung)
        return std::nullopt;
    return Druckvermerk{zeilen[0], std::move(*f)};
}

void druckvermerkEntfernen(const QString& dbPath, const QString& kennung) {
    platform::entfernen(QDir(dbPath).filePath(druckvermerkName(kennung)));
}

bool bescheidGeben(const QString& dbPath, const QString& platz, const QString& text, QStringList& meldungen) {
    if (platz == arbeitsplatz()) {
        meldungen << text;
        return true;
    }
    common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
    if (t.status() == common::Table::Status::Unreadable)
        return false;
    common::RecordBuilder r;
    r.add(platz, QStringLiteral("Arbeitsplatz"))
        .add(common::germanDate(platform::clock().today()), QStringLiteral("Datum"))
        .addMultiline(text, QStringLiteral("Bescheid"));
    if (!r.ok())
        return false;
    t.appendBottom(r.line());
    common::Tabellenlauf lauf(dbPath);
    lauf.aufnehmen(t);
    return lauf.schreiben();
}

QStringList bescheideAbholen(const QString& dbPath) {
    // One look for the file at every taking of the lock; mostly there is none.
    if (!QFileInfo::exists(QDir(dbPath).filePath(tabellen::Arbeitsplatzbescheide)))
        return {};
    common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
    if (t.status() != common::Table::Status::Ok)
        return {};
    const QString hier = arbeitsplatz();
    QStringList texte;
    const QList<int> zeilen = t.findAllByField(1, hier);
    if (zeilen.isEmpty())
        return {};
    for (int i : zeilen)
        texte << common::multilineFromStored(common::Felder(t.lines()[i])(3))
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (auto i = zeilen.size(); i-- > 0;)
        t.removeAt(zeilen[i]);
    common::Tabellenlauf lauf(dbPath);
    if (t.records().isEmpty())
        lauf.entfernen(t.path());
    else
        lauf.aufnehmen(t);
    if (lauf.schreiben())
        return texte;
    // Not taken out: they stay for the next start, and are not given again in this run.
    static QSet<QString> gegeben;
    QStringList neu;
    for (const QString& text : texte)
        if (!gegeben.contains(dbPath + QLatin1Char('\n') + text)) {
            gegeben.insert(dbPath + QLatin1Char('\n') + text);
            neu << text;
        }
    return neu;
}

bool druckOhneVormerkungMelden(const QString& dbPath, const QString& kennung, QStringList& meldungen) {
    const auto vermerk = druckvermerkLesen(dbPath, kennung);
    if (vermerk) {
        const auto abweichung = nichtWieGespeichert(dbPath, vermerk->buchung.beleg);
        if (abweichung && abweichung->unlesbar)
            return false;
        // Stored as printed: the posting was booked (its program killed after the run that booked
        // it), and there is nothing to tell.
        if (abweichung &&
            !bescheidGeben(dbPath, vermerk->arbeitsplatz,
                           QStringLiteral("Der Druck vom %1 an diesem Arbeitsplatz wurde nicht gebucht: Das "
                                          "Programm wurde vor der Buchung beendet, und ihre Vormerkung ist "
                                          "nicht mehr vorhanden.\n")
                                   .arg(vermerk->buchung.datum) +
                               abweichung->grund,
                           meldungen))
            return false;
    }
    druckvermerkEntfernen(dbPath, kennung);
    return true;
}

} // namespace belege
