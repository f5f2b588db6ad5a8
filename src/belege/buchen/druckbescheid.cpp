#include "belege/buchen/druckbescheid.h"

#include "belege/buchen/buchungsausgang.h"
#include "belege/buchen/wiegespeichert.h"
#include "belege/speichern/belegdruck.h"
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
#include <QHash>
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

namespace {

const QString kSeitenstand[] = {QString(), QStringLiteral("Seiten ausstehend"),
                                QStringLiteral("Seiten begonnen"), QStringLiteral("Seiten fertig")};

QString vermerkText(const QString& platz, const QString& zeile, Seitenstand stand, const QString& angaben) {
    return platz + QStringLiteral("\r\n") + zeile + QStringLiteral("\r\n") + kSeitenstand[int(stand)] +
           QStringLiteral("\r\n") + angaben + QStringLiteral("\r\n");
}

// The rates' captions, the two choices, then kind code and number of each section.
QString angabenZeile(const Seitenangaben& s) {
    common::RecordBuilder r;
    r.add(s.Label28, QStringLiteral("MWST")).add(s.Label29, QStringLiteral("MWST2"));
    r.add(s.ohnePreise ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("ohne Preise"));
    r.add(s.GesamtbetragDrucken ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("Gesamtbetrag"));
    for (const auto& [typ, nummer] : s.abschnitte)
        r.add(typdaten(typ).kuerzel + nummer, QStringLiteral("Beleg"));
    return r.line();
}

std::optional<Seitenangaben> angabenLesen(const QString& zeile) {
    const common::Felder f(zeile);
    const int n = f.size();
    if (n < 4)
        return std::nullopt;
    Seitenangaben s;
    s.Label28 = f(1);
    s.Label29 = f(2);
    s.ohnePreise = f(3) == QLatin1String("1");
    s.GesamtbetragDrucken = f(4) == QLatin1String("1");
    for (int i = 5; i <= n; ++i) {
        const QString beleg = f(i);
        const auto typ = typAusKuerzel(beleg.left(2));
        if (!typ)
            return std::nullopt;
        s.abschnitte.emplace_back(*typ, beleg.mid(2));
    }
    return s;
}

} // namespace

namespace {

// The text of a new note, its pages not yet made; empty where the due line cannot be written.
QString neuerVermerk(const FaelligeBuchung& f, const Seitenangaben& seiten) {
    const QString zeile = faelligeZeile(f, nullptr);
    if (zeile.isEmpty())
        return QString();
    return vermerkText(arbeitsplatz(), zeile, Seitenstand::Ausstehend, angabenZeile(seiten));
}

} // namespace

bool druckvermerkSchreiben(const QString& dbPath, const FaelligeBuchung& f, const Seitenangaben& seiten) {
    const QString text = neuerVermerk(f, seiten);
    return !text.isEmpty() && platform::writeTextFile(druckvermerkPfad(dbPath, f.kennung), text);
}

bool druckvermerkAufnehmen(common::Tabellenlauf& lauf, const QString& dbPath, const FaelligeBuchung& f,
                           const Seitenangaben& seiten) {
    const QString text = neuerVermerk(f, seiten);
    if (text.isEmpty())
        return false;
    lauf.aufnehmen(druckvermerkPfad(dbPath, f.kennung), platform::encode1252(text));
    return true;
}

bool seitenstandVermerken(const QString& dbPath, const QString& kennung, Seitenstand stand) {
    const QString pfad = QDir(dbPath).filePath(druckvermerkName(kennung));
    const platform::TextRead r = platform::readTextFile(pfad);
    if (!r.ok())
        return false;
    const QStringList zeilen = platform::splitCrLf(r.text);
    if (zeilen.size() < 4)
        return false;
    return platform::writeTextFile(pfad, vermerkText(zeilen[0], zeilen[1], stand, zeilen[3]));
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
    Druckvermerk v;
    v.arbeitsplatz = zeilen[0];
    v.buchung = std::move(*f);
    // A note without what its pages took, or naming none, says nothing of them.
    const auto angaben = zeilen.size() > 3 ? angabenLesen(zeilen[3]) : std::nullopt;
    if (angaben && !angaben->abschnitte.empty()) {
        v.angaben = *angaben;
        for (int i = 1; i < 4; ++i)
            if (zeilen[2] == kSeitenstand[i])
                v.seiten = Seitenstand(i);
    }
    return v;
}

namespace {
// The prints whose notice this program's editor gave.
QSet<QString>& imEditorGemeldet() {
    static QSet<QString> kennungen;
    return kennungen;
}
} // namespace

namespace {
QSet<QString>& schonGesagt();
QString gesagtSchluessel(const QString& dbPath, const QString& kennung);
} // namespace

void druckImEditorGemeldet(const QString& dbPath, const QString& kennung) {
    imEditorGemeldet().insert(kennung);
    schonGesagt().insert(gesagtSchluessel(dbPath, kennung));
}

bool istDruckImEditorGemeldet(const QString& kennung) {
    return imEditorGemeldet().contains(kennung);
}

QString seitenNachholen(const QString& dbPath, const Druckvermerk& vermerk) {
    QStringList fehler;
    for (const auto& [typ, nummer] : vermerk.angaben.abschnitte) {
        const Belegtypdaten& daten = typdaten(typ);
        const QString kennung = daten.kuerzel + nummer;
        // No file of the key stands for another document, whether or not its pages can be made;
        // none is made beside one that could not be removed.
        if (const QStringList alt = BelegdateienEntfernen(typ, nummer); !alt.isEmpty()) {
            fehler << alt;
            continue;
        }
        const common::Table t = common::Table::read(dbPath, daten.tabelle);
        const auto zeile = t.status() == common::Table::Status::Ok ? neuesterSatz(t, nummer) : std::nullopt;
        const auto satz = zeile ? belegdatensatzLesen(*zeile, typ) : std::nullopt;
        if (!satz) {
            fehler << (t.status() == common::Table::Status::Unreadable
                           ? t.errorMessage()
                           : QStringLiteral("Der Beleg %1 steht nicht in der Datei %2.")
                                 .arg(kennung, t.fileName()));
            continue;
        }
        Editorstand z{Beleg(*satz)};
        z.artText = satz->Belegart;
        if (typ == Belegtyp::Lieferschein)
            z.LieferscheinNr = nummer;
        z.Label28 = vermerk.angaben.Label28;
        z.Label29 = vermerk.angaben.Label29;
        z.ohnePreise = vermerk.angaben.ohnePreise;
        z.GesamtbetragDrucken = vermerk.angaben.GesamtbetragDrucken;
        z.druckSaetze = {{typ, *zeile}}; // the files' register names the line they are made from
        if (const auto f = AbschnittAblegen(z, typ)) {
            fehler << *f;
            // The pages made before it would be a part of the document only.
            BelegdateienEntfernen(typ, nummer);
        }
    }
    return fehler.join(QLatin1Char('\n'));
}

void druckvermerkEntfernen(const QString& dbPath, const QString& kennung) {
    platform::entfernen(QDir(dbPath).filePath(druckvermerkName(kennung)));
}

bool bescheidGeben(const QString& dbPath, const QString& platz, const QString& text, QStringList& meldungen,
                   const QString& gebucht, const QStringList& druck) {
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
    if (!gebucht.isEmpty() || !druck.isEmpty())
        r.add(gebucht, QStringLiteral("Buchung"));
    if (!druck.isEmpty())
        r.add(druck.join(QLatin1Char(' ')), QStringLiteral("Druck"));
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
// The postings whose booking elsewhere this workstation told itself in this program run
// (bescheidSchonGesagt), by their data folder (however its path is spelled) and key.
QSet<QString>& schonGesagt() {
    static QSet<QString> menge;
    return menge;
}
// A data folder however its path is spelled.
QString ordnerSchluessel(const QString& dbPath) {
    const QFileInfo ordner(dbPath);
    return QDir::cleanPath(ordner.exists() ? ordner.canonicalFilePath() : ordner.absoluteFilePath());
}
QString gesagtSchluessel(const QString& dbPath, const QString& kennung) {
    return ordnerSchluessel(dbPath) + QLatin1Char('\n') + kennung;
}

// The prints of this program: those going on (BelegeImDruck), and those done whose notices are not
// yet settled in the table (belegeGedruckt without the lock), by data folder.
struct ImDruck {
    int nummer;
    QString ordner;
    QStringList belege;
};
std::vector<ImDruck>& imDruck() {
    static std::vector<ImDruck> liste;
    return liste;
}
QHash<QString, QSet<QString>>& gedrucktOffen() {
    static QHash<QString, QSet<QString>> offen;
    return offen;
}

// The documents whose print the notice line asks for.
QStringList druckFeld(const QString& zeile) {
    return common::Felder(zeile)(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A request for the print of `druck` waits while this program prints one of them or has printed
// one whose notices are not yet settled: then it asks for what is owed.
bool zurueckgehalten(const QString& ordner, const QStringList& druck) {
    if (druck.isEmpty())
        return false;
    const auto offen = gedrucktOffen().constFind(ordner);
    for (const QString& k : druck) {
        if (offen != gedrucktOffen().constEnd() && offen->contains(k))
            return true;
        for (const ImDruck& d : imDruck())
            if (d.ordner == ordner && d.belege.contains(k))
                return true;
    }
    return false;
}

// The lines of `t` asking for the print of documents of `gedruckt` name them no more; one that
// names no other goes. True where a line changed.
bool druckeEintragen(common::Table& t, const QSet<QString>& gedruckt) {
    if (gedruckt.isEmpty())
        return false;
    bool geaendert = false;
    for (auto i = t.lines().size(); i-- > 0;) {
        const QString zeile = t.lines()[i];
        const QStringList druck = druckFeld(zeile);
        QStringList rest;
        for (const QString& k : druck)
            if (!gedruckt.contains(k))
                rest << k;
        if (rest.size() == druck.size())
            continue;
        if (rest.isEmpty()) {
            t.removeAt(int(i));
            geaendert = true;
            continue;
        }
        const common::Felder f(zeile);
        QString text = common::multilineFromStored(f(3));
        text.replace(druckbelegeNennen(druck), druckbelegeNennen(rest));
        common::RecordBuilder r;
        r.add(f(1), QStringLiteral("Arbeitsplatz"))
            .add(f(2), QStringLiteral("Datum"))
            .addMultiline(text, QStringLiteral("Bescheid"))
            .add(f(4), QStringLiteral("Buchung"))
            .add(rest.join(QLatin1Char(' ')), QStringLiteral("Druck"));
        if (r.ok() && t.replaceAt(int(i), r.line()))
            geaendert = true;
    }
    return geaendert;
}

// Writes the notices' table; it goes with its last line.
bool bescheideSchreiben(const common::Table& t, const QString& dbPath) {
    common::Tabellenlauf lauf(dbPath);
    if (t.records().isEmpty())
        lauf.entfernen(t.path());
    else
        lauf.aufnehmen(t);
    return lauf.schreiben();
}

// The prints of `gedruckt` are settled in the table of `ordner`.
void druckeErledigt(const QString& ordner, const QSet<QString>& gedruckt) {
    const auto offen = gedrucktOffen().find(ordner);
    if (offen == gedrucktOffen().end())
        return;
    offen->subtract(gedruckt);
    if (offen->isEmpty())
        gedrucktOffen().erase(offen);
}

// The lines of `zeilen` that tell only the booking of a posting told here already count as shown.
void schonGesagteMarkieren(const common::Table& t, const QString& dbPath, const QList<int>& zeilen) {
    for (int i : zeilen) {
        const QString gebucht = common::Felder(t.lines()[i])(4);
        if (!gebucht.isEmpty() && schonGesagt().contains(gesagtSchluessel(dbPath, gebucht)))
            gezeigt().insert(bescheidSchluessel(dbPath, t.lines()[i]));
    }
}

// Takes the lines of `zeilen` that were shown out of `t` and writes it (the table goes with its
// last line), also where `geaendert` says that it changed otherwise; false where it could not be
// written: they stay marked as shown for the next lock.
bool gezeigteEntfernen(common::Table& t, const QString& dbPath, const QList<int>& zeilen,
                       bool geaendert = false) {
    QStringList weg;
    for (auto i = zeilen.size(); i-- > 0;) {
        const QString schluessel = bescheidSchluessel(dbPath, t.lines()[zeilen[i]]);
        if (!gezeigt().contains(schluessel))
            continue;
        weg << schluessel;
        t.removeAt(zeilen[i]);
    }
    if (weg.isEmpty() && !geaendert)
        return true;
    if (!bescheideSchreiben(t, dbPath))
        return false;
    for (const QString& schluessel : weg)
        gezeigt().remove(schluessel);
    return true;
}

} // namespace

QStringList bescheideAbholen(const QString& dbPath) {
    // One look for the file at every taking of the lock; mostly there is none.
    if (!QFileInfo::exists(QDir(dbPath).filePath(tabellen::Arbeitsplatzbescheide))) {
        // Without it no print is asked for: none is left to settle.
        if (!gedrucktOffen().isEmpty())
            gedrucktOffen().remove(ordnerSchluessel(dbPath));
        return {};
    }
    common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
    if (t.status() != common::Table::Status::Ok)
        return {};
    const QString ordner = ordnerSchluessel(dbPath);
    // The prints done here since the last lock settle their requests first, at every workstation.
    const QSet<QString> gedruckt = gedrucktOffen().value(ordner);
    const bool eingetragen = druckeEintragen(t, gedruckt);
    const QList<int> zeilen = t.findAllByField(1, arbeitsplatz());
    if (zeilen.isEmpty() && !eingetragen)
        return {};
    schonGesagteMarkieren(t, dbPath, zeilen);
    QStringList texte;
    for (int i : zeilen) {
        const QString zeile = t.lines()[i];
        const QString schluessel = bescheidSchluessel(dbPath, zeile);
        if (gezeigt().contains(schluessel) ||
            std::any_of(unterwegs().begin(), unterwegs().end(),
                        [&](const AbgeholterBescheid& b) {
                            return bescheidSchluessel(b.dbPath, b.zeile) == schluessel;
                        }) ||
            zurueckgehalten(ordner, druckFeld(zeile)))
            continue;
        const QString text = common::multilineFromStored(common::Felder(zeile)(3))
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texte << text;
        unterwegs().push_back({dbPath, zeile, text});
    }
    // Those shown since the last lock go now.
    if (gezeigteEntfernen(t, dbPath, zeilen, eingetragen) && eingetragen)
        druckeErledigt(ordner, gedruckt);
    return texte;
}

namespace {

// The lines of this workstation shown or told here already leave the table of `dbPath` at once,
// under the lock (no catch-up runs in this step); where the lock is not had, at the next taking
// of it.
void gezeigteJetztEntfernen(const QString& dbPath) {
    const common::Schreibsperre sperre(dbPath);
    if (!sperre.gehalten())
        return;
    common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
    if (t.status() != common::Table::Status::Ok)
        return;
    const QList<int> zeilen = t.findAllByField(1, arbeitsplatz());
    schonGesagteMarkieren(t, dbPath, zeilen);
    gezeigteEntfernen(t, dbPath, zeilen);
}

} // namespace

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
    for (const QString& dbPath : ordner)
        gezeigteJetztEntfernen(dbPath);
}

void bescheidSchonGesagt(const QString& dbPath, const QString& kennung) {
    if (kennung.isEmpty())
        return;
    schonGesagt().insert(gesagtSchluessel(dbPath, kennung));
    // The notice may be waiting already: then it goes now.
    if (QFileInfo::exists(QDir(dbPath).filePath(tabellen::Arbeitsplatzbescheide)))
        gezeigteJetztEntfernen(dbPath);
}

BelegeImDruck::BelegeImDruck(const QString& dbPath, const QStringList& belege) {
    static int zaehler = 0;
    nummer_ = ++zaehler;
    imDruck().push_back({nummer_, ordnerSchluessel(dbPath), belege});
}

BelegeImDruck::~BelegeImDruck() {
    std::erase_if(imDruck(), [this](const ImDruck& d) { return d.nummer == nummer_; });
}

void belegeGedruckt(const QString& dbPath, const QStringList& belege) {
    // Without the table no print is asked for.
    if (belege.isEmpty() || !QFileInfo::exists(QDir(dbPath).filePath(tabellen::Arbeitsplatzbescheide)))
        return;
    const QString ordner = ordnerSchluessel(dbPath);
    for (const QString& k : belege)
        gedrucktOffen()[ordner].insert(k);
    const common::Schreibsperre sperre(dbPath);
    if (!sperre.gehalten())
        return;
    common::Table t = common::Table::read(dbPath, tabellen::Arbeitsplatzbescheide);
    if (t.status() == common::Table::Status::Unreadable)
        return;
    const QSet<QString> gedruckt = gedrucktOffen().value(ordner);
    if (t.status() == common::Table::Status::Missing || !druckeEintragen(t, gedruckt) ||
        bescheideSchreiben(t, dbPath))
        druckeErledigt(ordner, gedruckt);
}

bool bescheidNochZeigen(const QString& text) {
    const auto it = std::find_if(unterwegs().begin(), unterwegs().end(),
                                 [&](const AbgeholterBescheid& b) { return b.text == text; });
    if (it == unterwegs().end())
        return true;
    const QStringList druck = druckFeld(it->zeile);
    if (druck.isEmpty())
        return true;
    // Read without the lock: a line settled meanwhile is gone or names fewer documents.
    bool noch = !zurueckgehalten(ordnerSchluessel(it->dbPath), druck);
    if (noch) {
        const common::Table t = common::Table::read(it->dbPath, tabellen::Arbeitsplatzbescheide);
        noch = t.status() == common::Table::Status::Unreadable || t.lines().contains(it->zeile);
    }
    if (!noch)
        unterwegs().erase(it);
    return noch;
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
