/*
 * Maps supplier records to their fields, sets up the supplier table and searches it. The field
 * list and the member list describe the same record, one by number and label, the other by member
 * pointer. Two searches apply the same rule, one to decoded lines and one to the raw table bytes:
 * a line counts only if the text stands somewhere outside the password. lieferantenBytes supplies
 * such raw bytes, and findeLieferant turns the line of a given number into a record.
 */
#include "lieferanten/lieferant.h"

#include "belege/suche/belegsuche.h"
#include "common/gdate.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <array>

namespace lieferanten {

namespace {
// Only the supplier's own fields stand here; 3 to 30 belong to every master record. The numbers
// must agree with the member order in mitglieder.
const common::EigenesFeld kEigeneFelder[] = {{1, "LFNr", "Lieferantennummer"},
                                             {2, "LFName", "Firmenname"},
                                             {31, "Bank", "Bankverbindung"},
                                             {32, "KTO", "Kontonummer"},
                                             {33, "BLZ", "Bankleitzahl"},
                                             {34, "ZZiel", "Zahlungsziel"},
                                             {35, "UKDNr", "Unsere Kundennummer"},
                                             {36, "ZugName", "Zugangsname (Bestellsystem)"},
                                             {37, "ZugPW", "Passwort (Bestellsystem)"},
                                             {38, "Erfassdatum", "Erfassdatum"}};
} // namespace

std::span<const common::EigenesFeld> Lieferant::eigeneFelder() {
    return kEigeneFelder;
}

const std::array<QString Lieferant::*, Lieferant::kFelder>& Lieferant::mitglieder() {
    using L = Lieferant;
    // The order gives the field number: two leading members, the 28 shared ones (3 to 30), then
    // the eight listed here as 31 to 38, which makes kFelder = 38.
    static const auto m = common::stammFelder<L, L::kFelder>(
        &L::LFNr, &L::LFName,
        {&L::Bank, &L::KTO, &L::BLZ, &L::ZZiel, &L::UKDNr, &L::ZugName, &L::ZugPW, &L::Erfassdatum});
    return m;
}

// Fields 31 to 37, among them the bank data and the ordering-system login, are not copied.
// Erfassdatum lies outside the shared range and is therefore set by name.
kunden::Kunde Lieferant::alsKunde() const {
    kunden::Kunde k;
    // Fields 1 to 30 stand in the same places in both records.
    for (int n = 1; n <= 30; ++n)
        k.setFeld(n, feld(n));
    k.Erfassdatum = Erfassdatum;
    return k;
}

// Both blanks are added even when a part is empty: number 90001, name "Muster" and no town give
// "90001 Muster" with a blank at the end.
QString Lieferant::slottext() const {
    return LFNr + QLatin1Char(' ') + LFName + QLatin1Char(' ') + Wohnort;
}

const common::Stammdaten<Lieferant>& lieferantendb() {
    static const common::Stammdaten<Lieferant> tabelle{
        {tabellen::Lieferanten, QStringLiteral("90000"), QStringLiteral("Lieferantendatenbank"),
         QStringLiteral("Lieferantennummer"), QStringLiteral("Der Lieferant mit der LFNr."), 38},
        &Lieferant::LFNr,
        &Lieferant::Erfassdatum};
    return tabelle;
}

QStringList sucheLieferanten(const QStringList& lines, const QString& suchtext) {
    // An empty search text is contained in every string, so it returns each line that is not
    // empty.
    const QString text = suchtext.toLower();
    QStringList hits;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QString klein = line.toLower();
        if (!klein.contains(text))
            continue;
        // The password is matched by nobody: the line is tested again without it.
        const QStringView pw = common::feldAnsicht(line, Lieferant::kPasswort);
        if (!pw.isEmpty()) {
            const qsizetype anfang = pw.data() - line.constData();
            // Only the password itself is cut out; the separators around it stay, so the
            // neighbouring fields do not run together into a false hit. With password "abc123", a
            // search for "abc" finds the line only if "abc" also stands elsewhere in it.
            const QString ohne = klein.left(anfang) + klein.mid(anfang + pw.size());
            if (!ohne.contains(text))
                continue;
        }
        hits.append(line);
    }
    return hits;
}

std::vector<QStringList> sucheLieferantenZeilen(const QByteArray& tabelle, const QString& suchtext) {
    std::vector<QStringList> treffer;
    const std::optional<QByteArray> text = belege::suche::kleinBytes(suchtext);
    if (!text)
        return treffer; // a character the code page cannot hold stands in no line
    // The text is sought in a folded copy of the table, line by line at the same places.
    const QByteArray klein =
        text->isEmpty() ? QByteArray() : belege::suche::kleinBytes(QByteArrayView(tabelle));
    // The password is fetched apart from the five result columns, because it is needed only for
    // lines that already contain the text.
    static constexpr int pwFeld[] = {Lieferant::kPasswort};
    static constexpr int spalten[] = {1, 2, 3, 4, 5};
    std::array<QByteArrayView, 1> pw;
    std::array<QByteArrayView, 5> f;
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (z.isEmpty())
            continue;
        if (!text->isEmpty()) {
            // The line's offset in the table also finds it in the folded copy, which works only
            // while folding keeps one byte for each byte. With an empty search text no copy
            // exists, so this block must be skipped.
            const qsizetype anfang = z.data() - tabelle.constData();
            const QByteArrayView k = QByteArrayView(klein).sliced(anfang, z.size());
            if (k.indexOf(*text) < 0)
                continue;
            // The password is matched by nobody: the line is tested again without it.
            common::feldAnsichten(z, pwFeld, pw);
            // Without a password there is nothing to cut out, and the first match stands.
            if (!pw[0].isEmpty()) {
                const qsizetype p = pw[0].data() - z.data();
                const QByteArray ohne = k.first(p).toByteArray() + k.sliced(p + pw[0].size()).toByteArray();
                if (ohne.indexOf(*text) < 0)
                    continue;
            }
        }
        // Only hits get this far. The views point into the caller's table, while the decoded
        // strings are copies that may outlive it.
        common::feldAnsichten(z, spalten, f);
        QStringList zeile;
        for (const QByteArrayView v : f)
            zeile << platform::decode1252(v.toByteArray());
        treffer.push_back(zeile);
    }
    return treffer;
}

QByteArray lieferantenBytes(const QString& dbPath) {
    return platform::readFileBytesOrEmpty(dbPath, tabellen::Lieferanten);
}

// If a number occurs twice, the later line wins; a null pointer means that no line bears it.
std::optional<Lieferant> findeLieferant(const QStringList& lines, const QString& lfnr) {
    if (const QString* z = common::letzteMitNummer(lines, lfnr))
        return Lieferant::fromLine(*z);
    return std::nullopt;
}

} // namespace lieferanten
