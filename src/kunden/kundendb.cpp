/*
 * Describes the customer table and searches it. Searching by text gives the matching lines,
 * searching by number gives a parsed Kunde or nothing. findeKundeIn reads the file itself; it and
 * the string list overload of findeKunde both end in the overload that works on views.
 */
#include "kunden/kundendb.h"
#include "common/tabellen.h"

#include "common/gdate.h"
#include "common/records.h"
#include "common/textsuche.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <array>

namespace kunden {

namespace {
const common::EigenesFeld kEigeneFelder[] = {
    {1, "KDNr", "Kundennummer"}, {2, "KDName", "Name"}, {31, "Erfassdatum", "Erfassdatum"}};
} // namespace

std::span<const common::EigenesFeld> Kunde::eigeneFelder() {
    return kEigeneFelder;
}

// The member pointers are put together once, on the first call, and shared from then on.
const std::array<QString Kunde::*, Kunde::kFelder>& Kunde::mitglieder() {
    static const auto m =
        common::stammFelder<Kunde, Kunde::kFelder>(&Kunde::KDNr, &Kunde::KDName, {&Kunde::Erfassdatum});
    return m;
}

// Built on first use, so it does not depend on the order in which global objects of other source
// files are initialised.
const common::Stammdaten<Kunde>& kundendb() {
    static const common::Stammdaten<Kunde> tabelle{
        {tabellen::Kunden, QStringLiteral("00100"), QStringLiteral("Kundendatenbank"),
         QStringLiteral("Kundennummer"), QStringLiteral("Der Kunde mit der KundenNr."), 31},
        &Kunde::KDNr,
        &Kunde::Erfassdatum};
    return tabelle;
}

QByteArray kundentabelle(const QString& dbPath) {
    return platform::readFileBytesOrEmpty(dbPath, tabellen::Kunden);
}

// The search text is lowered once ahead of the loop. Empty lines are never hits, not even for an
// empty search text.
QStringList sucheKunden(const QStringList& lines, const QString& suchtext) {
    const QString text = suchtext.toLower();
    QStringList hits;
    for (const QString& line : lines)
        if (!line.isEmpty() && common::enthaeltKlein(line, text))
            hits.append(line);
    return hits;
}

// The hits are views and own no bytes, so the table has to stay alive as long as they are used.
QList<QByteArrayView> sucheKunden(QByteArrayView tabelle, const QString& suchtext) {
    return common::zeilenMitText(tabelle, suchtext);
}

std::optional<Kunde> findeKunde(const QStringList& lines, const QString& kdnr) {
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString& line : lines)
        views.append(line);
    return findeKunde(views, kdnr);
}

// A null pointer means that no line has the number. Only the line found is copied into a string
// and parsed.
std::optional<Kunde> findeKunde(const QList<QStringView>& lines, const QString& kdnr) {
    if (const QStringView* z = common::letzteMitNummer(lines, kdnr))
        return Kunde::fromLine(z->toString());
    return std::nullopt;
}

// An empty number returns before the file is read. An unreadable file gives the same empty result
// as an unknown number, so callers cannot tell the two apart.
std::optional<Kunde> findeKundeIn(const QString& dbPath, const QString& kdnr) {
    if (kdnr.isEmpty())
        return std::nullopt;
    const platform::TextRead r = platform::readTextFile(platform::findFile(dbPath, tabellen::Kunden));
    if (!r.ok())
        return std::nullopt;
    // The views point into r.text, so `r` has to live until the search is done; the returned
    // customer is parsed from a copy of the line.
    return findeKunde(platform::splitCrLfViews(r.text), kdnr);
}

} // namespace kunden
