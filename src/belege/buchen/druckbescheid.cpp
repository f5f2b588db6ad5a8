#include "belege/buchen/druckbescheid.h"

#include "belege/buchen/wiegespeichert.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/schreibsperre.h"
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

#include <algorithm>
#include <vector>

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

namespace {

// A notice of the table by its folder and stored line.
QString bescheidSchluessel(const QString& dbPath, const QString& zeile) {
    return dbPath + QLatin1Char('\n') + zeile;
}

// The notices of this workstation given for showing in this program run: `unterwegs` until the
// person has closed its box, then `gezeigt` until its line has left the table. A notice not yet
// shown when the program ends stays in the table and comes again at the next start.
struct AbgeholterBescheid {
    QString dbPath, zeile, text;
};
std::vector<AbgeholterBescheid>& unterwegs() {
    static std::vector<AbgeholterBescheid> liste;
    return liste;
}
QSet<QString>& gezeigt() {
    static QSet<QString> menge;
    return menge;
}

// Takes the lines of `zeilen` that were shown out of `t` and writes it (the table goes with its
// last line); false where it could not be written: they stay marked as shown for the next lock.
bool gezeigteEntfernen(common::Table& t, const QString& dbPath, const QList<int>& zeilen) {
    QStringList weg;
    for (auto i = zeilen.size(); i-- > 0;) {
        const QString schluessel = bescheidSchluessel(dbPath, t.lines()[zeilen[i]]);
        if (!gezeigt().contains(schluessel))
            continue;
        weg << schluessel;
        t.removeAt(zeilen[i]);
    }
    if (weg.isEmpty())
        return true;
    common::Tabellenlauf lauf(dbPath);
    if (t.records().isEmpty())
        lauf.entfernen(t.path());
    else
        lauf.aufnehmen(t);
    if (!lauf.schreiben())
        return false;
    for (const QString& schluessel : weg)
        gezeigt().remove(schluessel);
    return true;
}

} // namespace

QStringList bescheideAbholen(const QString& dbPath) {
    // One look for the file at every taking of the lock; mostly there is none.
    if (!QFileInfo::exists(QDir(dbPath).filePath(tabellen::Arbeitsplatzbescheide)))
        return {};
    common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
    if (t.status() != common::Table::Status::Ok)
        return {};
    const QList<int> zeilen = t.findAllByField(1, arbeitsplatz());
    if (zeilen.isEmpty())
        return {};
    QStringList texte;
    for (int i : zeilen) {
        const QString zeile = t.lines()[i];
        const QString schluessel = bescheidSchluessel(dbPath, zeile);
        if (gezeigt().contains(schluessel) ||
            std::any_of(unterwegs().begin(), unterwegs().end(), [&](const AbgeholterBescheid& b) {
                return bescheidSchluessel(b.dbPath, b.zeile) == schluessel;
            }))
            continue;
        const QString text = common::multilineFromStored(common::Felder(zeile)(3))
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texte << text;
        unterwegs().push_back({dbPath, zeile, text});
    }
    // Those shown since the last lock go now.
    gezeigteEntfernen(t, dbPath, zeilen);
    return texte;
}

void bescheidGezeigt(const QString& text) {
    QStringList ordner;
    for (auto it = unterwegs().begin(); it != unterwegs().end();) {
        if (it->text != text) {
            ++it;
            continue;
        }
        gezeigt().insert(bescheidSchluessel(it->dbPath, it->zeile));
        if (!ordner.contains(it->dbPath))
            ordner << it->dbPath;
        it = unterwegs().erase(it);
    }
    // Its line goes at once, under the lock (no catch-up runs in this step); where the lock is
    // not had, at the next taking of it.
    for (const QString& dbPath : ordner) {
        const common::Schreibsperre sperre(dbPath);
        if (!sperre.gehalten())
            continue;
        common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
        if (t.status() == common::Table::Status::Ok)
            gezeigteEntfernen(t, dbPath, t.findAllByField(1, arbeitsplatz()));
    }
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
