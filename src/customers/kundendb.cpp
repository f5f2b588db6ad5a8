/*
 * Maps customers between record lines and Kunde objects, and finds, numbers and writes them in the
 * customer table. Fields are reached by number through one table of member pointers. Numbering and
 * the writes go to a shared Stammtabelle object set up for this table, while the searches work on
 * lines already read, except the one that takes a folder and reads the table itself.
 */
#include "customers/kundendb.h"
#include "common/tabellen.h"

#include "common/gdate.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <array>

namespace customers {

namespace {

// Index n - 1 holds the member for field n; the table is built on the first call and kept for all
// later ones.
const std::array<QString Kunde::*, Kunde::kFelder>& members() {
    static const auto m =
        common::stammFelder<Kunde, Kunde::kFelder>(&Kunde::KDNr, &Kunde::KDName, {&Kunde::Erfassdatum});
    return m;
}

const common::EigenesFeld kEigeneFelder[] = {
    {1, "KDNr", "Kundennummer"}, {2, "KDName", "Name"}, {31, "Erfassdatum", "Erfassdatum"}};

} // namespace

QString Kunde::feldName(int n) {
    return common::stammFeldName(n, kEigeneFelder);
}

QString Kunde::feldBezeichnung(int n) {
    return common::stammFeldBezeichnung(n, kEigeneFelder);
}

QString Kunde::feld(int n) const {
    if (n < 1 || n > kFelder)
        return QString();
    // The name of contact 2 is field 11 + 3 * 2 = 17, so index 16 here.
    return this->*members()[n - 1];
}

void Kunde::setFeld(int n, const QString& value) {
    if (n >= 1 && n <= kFelder)
        this->*members()[n - 1] = value;
}

bool Kunde::hatAnsprechpartner() const {
    return common::hatAnsprechpartner(*this);
}

Kunde Kunde::fromLine(const QString& line) {
    return common::satzAusZeile<Kunde>(line);
}

common::RecordBuilder Kunde::toRecord() const {
    return common::satzZeile(*this);
}

namespace {
// What the customer table has of its own among the master tables.
const common::Stammtabelle kKunden(tabellen::Kunden, QStringLiteral("00100"),
                                   QStringLiteral("Kundendatenbank"), QStringLiteral("Kundennummer"),
                                   QStringLiteral("Der Kunde mit der KundenNr."), 31);
} // namespace

Kundennummer naechsteKundennummer(const QStringList& lines) {
    return kKunden.naechsteNummer(lines);
}

Schreibergebnis kundeAnlegen(const QString& dbPath, Kunde& kunde, const QDate& heute) {
    // The member pointers tell the shared code where number and entry date belong; it fills them
    // in, so `kunde` is not const.
    return kKunden.anlegen(dbPath, kunde, heute, &Kunde::KDNr, &Kunde::Erfassdatum);
}

Schreibergebnis kundeErsetzen(const QString& dbPath, const Kunde& kunde) {
    return kKunden.ersetzen(dbPath, kunde, &Kunde::KDNr, &Kunde::Erfassdatum);
}

Loeschergebnis kundeLoeschen(const QString& dbPath, const QString& kdnr) {
    return kKunden.loeschen(dbPath, kdnr);
}

QStringList kundenZeilen(const QString& dbPath) {
    return kKunden.zeilen(dbPath);
}

QStringList sucheKunden(const QStringList& lines, const QString& suchtext) {
    const QString text = suchtext.toLower();
    QStringList hits;
    for (const QString& line : lines)
        if (!line.isEmpty() && line.toLower().contains(text))
            hits.append(line);
    return hits;
}

std::optional<Kunde> findeKunde(const QStringList& lines, const QString& kdnr) {
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString& line : lines)
        views.append(line);
    return findeKunde(views, kdnr);
}

std::optional<Kunde> findeKunde(const QList<QStringView>& lines, const QString& kdnr) {
    if (const QStringView* z = common::letzteMitNummer(lines, kdnr))
        return Kunde::fromLine(z->toString());
    return std::nullopt;
}

std::optional<Kunde> findeKundeIn(const QString& dbPath, const QString& kdnr) {
    // Returns before the table is read, so an empty number never finds a line whose field 1 is
    // empty.
    if (kdnr.isEmpty())
        return std::nullopt;
    const platform::TextRead r = platform::readTextFile(platform::findFile(dbPath, tabellen::Kunden));
    if (!r.ok())
        return std::nullopt;
    // The views point into r.text, so `r` has to live until the line found has been copied into a
    // Kunde.
    return findeKunde(platform::splitCrLfViews(r.text), kdnr);
}

} // namespace customers
