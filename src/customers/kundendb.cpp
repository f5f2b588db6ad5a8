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

using Member = QString Kunde::*;

const std::array<Member, Kunde::kFelder>& members() {
    static const std::array<Member, Kunde::kFelder> m{&Kunde::KDNr,
                                                      &Kunde::KDName,
                                                      &Kunde::Straße,
                                                      &Kunde::PLZ,
                                                      &Kunde::Wohnort,
                                                      &Kunde::Vorwahl1,
                                                      &Kunde::Tel,
                                                      &Kunde::Vorwahl2,
                                                      &Kunde::Fax,
                                                      &Kunde::Vorwahl3,
                                                      &Kunde::Mobil,
                                                      &Kunde::email,
                                                      &Kunde::Homepage,
                                                      &Kunde::Ansprechpartner1,
                                                      &Kunde::DW1,
                                                      &Kunde::APemail1,
                                                      &Kunde::Ansprechpartner2,
                                                      &Kunde::DW2,
                                                      &Kunde::APemail2,
                                                      &Kunde::Ansprechpartner3,
                                                      &Kunde::DW3,
                                                      &Kunde::APemail3,
                                                      &Kunde::Ansprechpartner4,
                                                      &Kunde::DW4,
                                                      &Kunde::APemail4,
                                                      &Kunde::Ansprechpartner5,
                                                      &Kunde::DW5,
                                                      &Kunde::APemail5,
                                                      &Kunde::Freitext,
                                                      &Kunde::Anrede,
                                                      &Kunde::Erfassdatum};
    return m;
}

constexpr int kFreitext = 29;

} // namespace

QString Kunde::feldName(int n) {
    static const QStringList names{"KDNr",     "KDName", "Straße",   "PLZ",   "Wohnort", "Vorwahl1", "Tel",
                                   "Vorwahl2", "Fax",    "Vorwahl3", "Mobil", "email",   "Homepage"};
    if (n >= 1 && n <= 13)
        return names[n - 1];
    if (n >= 14 && n <= 28) {
        static const QStringList contact{"Ansprechpartner", "DW", "APemail"};
        return contact[(n - 14) % 3] + QString::number((n - 14) / 3 + 1);
    }
    switch (n) {
    case 29:
        return QStringLiteral("Freitext");
    case 30:
        return QStringLiteral("Anrede");
    case 31:
        return QStringLiteral("Erfassdatum");
    }
    return QString();
}

QString Kunde::feldBezeichnung(int n) {
    static const QStringList names{"Kundennummer",    "Name",    "Straße",      "PLZ", "Wohnort",
                                   "Vorwahl Telefon", "Telefon", "Vorwahl Fax", "Fax", "Vorwahl Mobil",
                                   "Mobil",           "Email",   "Homepage"};
    if (n >= 1 && n <= 13)
        return names[n - 1];
    if (n >= 14 && n <= 28) {
        static const QStringList contact{"Ansprechpartner %1", "Durchwahl %1", "Email Ansprechpartner %1"};
        return contact[(n - 14) % 3].arg((n - 14) / 3 + 1);
    }
    return feldName(n);
}

QString Kunde::feld(int n) const {
    if (n < 1 || n > kFelder)
        return QString();
    return this->*members()[n - 1];
}

void Kunde::setFeld(int n, const QString& value) {
    if (n >= 1 && n <= kFelder)
        this->*members()[n - 1] = value;
}

bool Kunde::hatAnsprechpartner() const {
    for (int k = 1; k <= 5; ++k)
        if (!ansprechpartner(k).isEmpty())
            return true;
    return false;
}

Kunde Kunde::fromLine(const QString& line) {
    Kunde k;
    const common::Felder f(line);
    for (int n = 1; n <= kFelder; ++n)
        k.setFeld(n, f(n));
    k.Freitext = common::multilineFromStored(k.Freitext);
    return k;
}

common::RecordBuilder Kunde::toRecord() const {
    common::RecordBuilder b;
    for (int n = 1; n <= kFelder; ++n) {
        if (n == kFreitext)
            b.addMultiline(feld(n), feldBezeichnung(n));
        else
            b.add(feld(n), feldBezeichnung(n));
    }
    return b;
}

namespace {
// What the customer table has of its own among the master tables.
const common::Stammtabelle& kundentabelle() {
    static const common::Stammtabelle t{
        tabellen::Kunden,
        QStringLiteral("00100"),
        QStringLiteral("Kundendatenbank"),
        QStringLiteral("Kundennummer"),
        QStringLiteral("Der Kunde mit der KundenNr. %1 steht nicht (mehr) in der "
                       "Kundendatenbank.\nEs wurde nichts gespeichert."),
        31};
    return t;
}
} // namespace

Kundennummer naechsteKundennummer(const QStringList& lines) {
    return kundentabelle().naechsteNummer(lines);
}

Schreibergebnis kundeAnlegen(const QString& dbPath, Kunde& kunde, const QDate& heute) {
    return kundentabelle().anlegen(dbPath, kunde, heute, &Kunde::KDNr, &Kunde::Erfassdatum);
}

Schreibergebnis kundeErsetzen(const QString& dbPath, const Kunde& kunde) {
    return kundentabelle().ersetzen(dbPath, kunde, &Kunde::KDNr, &Kunde::Erfassdatum);
}

Loeschergebnis kundeLoeschen(const QString& dbPath, const QString& kdnr) {
    return kundentabelle().loeschen(dbPath, kdnr);
}

QStringList kundenZeilen(const QString& dbPath) {
    return kundentabelle().zeilen(dbPath);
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
    if (kdnr.isEmpty())
        return std::nullopt;
    // The last match wins: searched from the end, the first match is the one.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->isEmpty() && common::feldAnsicht(*it, 1) == kdnr)
            return Kunde::fromLine(it->toString());
    return std::nullopt;
}

std::optional<Kunde> findeKundeIn(const QString& dbPath, const QString& kdnr) {
    if (kdnr.isEmpty())
        return std::nullopt;
    const platform::TextRead r = platform::readTextFile(platform::findFile(dbPath, tabellen::Kunden));
    if (!r.ok())
        return std::nullopt;
    return findeKunde(platform::splitCrLfViews(r.text), kdnr);
}

} // namespace customers
