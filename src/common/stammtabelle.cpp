/*
 * Adds, replaces and deletes records in a table file whose lines carry their number in field 1,
 * and names the record fields for boxes and messages. Each write runs as one step inside gesperrt:
 * it reads the table, plans the change in memory and saves it, so the lines it plans from cannot
 * be changed by another lock holder in between. A refusal before the save leaves the file as it
 * was. The readers take no lock, so a line read for editing can be out of date by the time it is
 * replaced; ersetzen compares it with the stored one for that reason.
 */
#include "common/stammtabelle.h"

#include "common/gdate.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "common/wiegelesen.h"
#include "platform/textfile.h"

namespace common {

namespace {
Schreibergebnis abgelehnt(const QString& fehler) {
    return {false, fehler, {}};
}

const EigenesFeld* eigenesFeld(int n, std::span<const EigenesFeld> eigene) {
    for (const EigenesFeld& f : eigene)
        if (f.n == n)
            return &f;
    return nullptr;
}
} // namespace

QString stammFeldName(int n, std::span<const EigenesFeld> eigene) {
    // The record's own fields are looked up first, so an entry there would also win over a shared
    // number from 3 to 30.
    if (const EigenesFeld* f = eigenesFeld(n, eigene))
        return QString::fromUtf8(f->name);
    static const QStringList adresse{"Straße", "PLZ",      "Wohnort", "Vorwahl1", "Tel",     "Vorwahl2",
                                     "Fax",    "Vorwahl3", "Mobil",   "email",    "Homepage"};
    if (n >= 3 && n <= 13)
        return adresse[n - 3];
    if (n >= 14 && n <= 28) {
        static const QStringList contact{"Ansprechpartner", "DW", "APemail"};
        // Three fields per contact: n = 18 gives (18 - 14) % 3 = 1 and (18 - 14) / 3 + 1 = 2, so
        // "DW2".
        return contact[(n - 14) % 3] + QString::number((n - 14) / 3 + 1);
    }
    if (n == 29)
        return QStringLiteral("Freitext");
    if (n == 30)
        return QStringLiteral("Anrede");
    return QString();
}

QString stammFeldBezeichnung(int n, std::span<const EigenesFeld> eigene) {
    if (const EigenesFeld* f = eigenesFeld(n, eigene))
        return QString::fromUtf8(f->bezeichnung);
    static const QStringList adresse{"Straße",  "PLZ",         "Wohnort", "Vorwahl Telefon",
                                     "Telefon", "Vorwahl Fax", "Fax",     "Vorwahl Mobil",
                                     "Mobil",   "Email",       "Homepage"};
    if (n >= 3 && n <= 13)
        return adresse[n - 3];
    if (n >= 14 && n <= 28) {
        static const QStringList contact{"Ansprechpartner %1", "Durchwahl %1", "Email Ansprechpartner %1"};
        return contact[(n - 14) % 3].arg((n - 14) / 3 + 1);
    }
    // Fields 29 and 30 read the same in a message as on their box. The own fields were ruled out
    // above, hence the empty span.
    return stammFeldName(n, {});
}

QString nichtMehrDa(const QString& satzName, const QString& nummer, const QString& datenbank) {
    return satzName + QLatin1Char(' ') + nummer + QStringLiteral(" steht nicht (mehr) in der ") + datenbank +
           QStringLiteral(".\nEs wurde nichts gespeichert.");
}

Stammnummer Stammtabelle::naechsteNummer(const QStringList& lines) const {
    return naechsteStammnummer(lines, ersteNummer, datenbank, nummerName);
}
Stammnummer Stammtabelle::naechsteNummer(const Table& tabelle) const {
    return naechsteStammnummer(tabelle, ersteNummer, datenbank, nummerName);
}

Schreibergebnis Stammtabelle::anlegen(const QString& dbPath, const QDate& heute,
                                      const NeuerSatz& satz) const {
    auto r = gesperrt(dbPath, [&]() -> Schreibergebnis {
        Table t = Table::read(dbPath, datei);
        // A missing table passes this check; only an unreadable one is refused, since saving over
        // it would lose its records.
        if (t.status() == Table::Status::Unreadable)
            return abgelehnt(t.errorMessage());
        // Taken from the table read under this same lock, so two installations adding at once do
        // not get the same number.
        const Stammnummer nr = naechsteNummer(t);
        if (!nr.ok())
            return abgelehnt(nr.fehler);
        const RecordBuilder record = satz(nr.nummer, germanDate(heute));
        if (!record.ok())
            return abgelehnt(record.error());
        // A table that does not end with CR LF gets its line break before the new line.
        t.appendBottom(record.line());
        if (!t.save())
            return abgelehnt(t.errorMessage());
        return {true, {}, record.line()};
    });
    // A value in r only means the step ran; the step's own refusal is inside it. Without a value
    // the lock was refused and r.fehler says why.
    return r ? std::move(*r.wert) : abgelehnt(r.fehler);
}

Schreibergebnis Stammtabelle::ersetzen(const QString& dbPath, const QString& nummer, const ErsatzSatz& satz,
                                       const QString* wieGelesen) const {
    auto r = gesperrt(dbPath, [&]() -> Schreibergebnis {
        Table t = Table::read(dbPath, datei);
        if (t.status() == Table::Status::Unreadable)
            return abgelehnt(t.errorMessage());
        const QList<int> found = t.findAllByField(1, nummer);
        if (found.isEmpty())
            return abgelehnt(nichtMehrDa(satzName, nummer, datenbank));
        // Compared with the last line of the number because that is the one zeileZu hands out.
        // This must come before the loop, which overwrites the lines.
        if (!unveraendert(wieGelesen, letzteMitNummer(t.lines(), nummer)))
            return abgelehnt(anderswoGeaendert(satzName + QLatin1Char(' ') + nummer));
        QString zeile;
        for (int i : found) {
            // Built anew for each line, as duplicates of a number may have different entry dates.
            // An error at a later line returns before the save, so earlier replacements stay in
            // memory only.
            const RecordBuilder record = satz(GetField(t.lines()[i], erfassFeld));
            if (!record.ok())
                return abgelehnt(record.error());
            t.replaceAt(i, record.line());
            // Ends as the last replaced line, the one zeileZu would find next.
            zeile = record.line();
        }
        // Every line goes back followed by CR LF, so the text grows by one empty line.
        t.appendLineBreak();
        if (!t.save())
            return abgelehnt(t.errorMessage());
        return {true, {}, zeile};
    });
    return r ? std::move(*r.wert) : abgelehnt(r.fehler);
}

Loeschergebnis Stammtabelle::loeschen(const QString& dbPath, const QString& nummer) const {
    Loeschergebnis r;
    const auto lauf = gesperrt(dbPath, [&] {
        Table t = Table::read(dbPath, datei);
        if (t.status() == Table::Status::Unreadable) {
            r.fehler = t.errorMessage();
            return;
        }
        // Leaves both geschrieben false and fehler empty, so a caller cannot take an unset
        // geschrieben alone for a failure.
        if (t.status() == Table::Status::Missing)
            return;
        for (const QString& line : t.lines()) {
            if (line.isEmpty())
                continue;
            // A number found in no line still goes on to the save, with entfernt 0.
            if (GetField(line, 1) == nummer)
                ++r.entfernt;
            else
                r.verbleibend.append(line);
        }
        t.setText(platform::joinCrLf(r.verbleibend));
        r.geschrieben = t.save();
        if (!r.geschrieben) {
            r.fehler = t.errorMessage();
            // entfernt keeps its count here, so geschrieben decides whether the lines are really
            // gone.
            r.verbleibend.clear();
        }
    });
    if (!lauf)
        r.fehler = lauf.fehler;
    return r;
}

QStringList Stammtabelle::zeilen(const QString& dbPath) const {
    const Table t = Table::read(dbPath, datei);
    return t.status() == Table::Status::Ok ? t.lines() : QStringList();
}

QString Stammtabelle::zeileZu(const QString& dbPath, const QString& nummer) const {
    if (nummer.isEmpty())
        return QString();
    const platform::TextRead r = platform::readTextFile(platform::findFile(dbPath, datei));
    if (!r.ok())
        return QString();
    // The views point into r.text, so r must outlive them; toString copies the line found before
    // both go.
    const QList<QStringView> lines = platform::splitCrLfViews(r.text);
    const QStringView* z = letzteMitNummer(lines, nummer);
    return z ? z->toString() : QString();
}

} // namespace common
