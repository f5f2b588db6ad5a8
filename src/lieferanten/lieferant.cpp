#include "lieferanten/lieferant.h"

#include "common/gdate.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "documents/suche/belegsuche.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <array>

namespace lieferanten {

namespace {

using Member = QString Lieferant::*;

const std::array<Member, Lieferant::kFelder>& members() {
    static const std::array<Member, Lieferant::kFelder> m{&Lieferant::LFNr,
                                                          &Lieferant::LFName,
                                                          &Lieferant::Straße,
                                                          &Lieferant::PLZ,
                                                          &Lieferant::Wohnort,
                                                          &Lieferant::Vorwahl1,
                                                          &Lieferant::Tel,
                                                          &Lieferant::Vorwahl2,
                                                          &Lieferant::Fax,
                                                          &Lieferant::Vorwahl3,
                                                          &Lieferant::Mobil,
                                                          &Lieferant::email,
                                                          &Lieferant::Homepage,
                                                          &Lieferant::Ansprechpartner1,
                                                          &Lieferant::DW1,
                                                          &Lieferant::APemail1,
                                                          &Lieferant::Ansprechpartner2,
                                                          &Lieferant::DW2,
                                                          &Lieferant::APemail2,
                                                          &Lieferant::Ansprechpartner3,
                                                          &Lieferant::DW3,
                                                          &Lieferant::APemail3,
                                                          &Lieferant::Ansprechpartner4,
                                                          &Lieferant::DW4,
                                                          &Lieferant::APemail4,
                                                          &Lieferant::Ansprechpartner5,
                                                          &Lieferant::DW5,
                                                          &Lieferant::APemail5,
                                                          &Lieferant::Freitext,
                                                          &Lieferant::Anrede,
                                                          &Lieferant::Bank,
                                                          &Lieferant::KTO,
                                                          &Lieferant::BLZ,
                                                          &Lieferant::ZZiel,
                                                          &Lieferant::UKDNr,
                                                          &Lieferant::ZugName,
                                                          &Lieferant::ZugPW,
                                                          &Lieferant::Erfassdatum};
    return m;
}

constexpr int kFreitext = 29;

} // namespace

QString Lieferant::feldName(int n) {
    static const QStringList names{"LFNr",     "LFName", "Straße",   "PLZ",   "Wohnort", "Vorwahl1", "Tel",
                                   "Vorwahl2", "Fax",    "Vorwahl3", "Mobil", "email",   "Homepage"};
    if (n >= 1 && n <= 13)
        return names[n - 1];
    if (n >= 14 && n <= 28) {
        static const QStringList contact{"Ansprechpartner", "DW", "APemail"};
        return contact[(n - 14) % 3] + QString::number((n - 14) / 3 + 1);
    }
    static const QStringList rest{"Freitext", "Anrede", "Bank",    "KTO",   "BLZ",
                                  "ZZiel",    "UKDNr",  "ZugName", "ZugPW", "Erfassdatum"};
    if (n >= 29 && n <= 38)
        return rest[n - 29];
    return QString();
}

QString Lieferant::feldBezeichnung(int n) {
    static const QStringList names{
        "Lieferantennummer", "Firmenname", "Straße",        "PLZ",   "Wohnort", "Vorwahl Telefon", "Telefon",
        "Vorwahl Fax",       "Fax",        "Vorwahl Mobil", "Mobil", "Email",   "Homepage"};
    if (n >= 1 && n <= 13)
        return names[n - 1];
    if (n >= 14 && n <= 28) {
        static const QStringList contact{"Ansprechpartner %1", "Durchwahl %1", "Email Ansprechpartner %1"};
        return contact[(n - 14) % 3].arg((n - 14) / 3 + 1);
    }
    static const QStringList rest{"Freitext",
                                  "Anrede",
                                  "Bankverbindung",
                                  "Kontonummer",
                                  "Bankleitzahl",
                                  "Zahlungsziel",
                                  "Unsere Kundennummer",
                                  "Zugangsname (Bestellsystem)",
                                  "Passwort (Bestellsystem)",
                                  "Erfassdatum"};
    if (n >= 29 && n <= 38)
        return rest[n - 29];
    return QString();
}

QString Lieferant::feld(int n) const {
    if (n < 1 || n > kFelder)
        return QString();
    return this->*members()[n - 1];
}

void Lieferant::setFeld(int n, const QString& value) {
    if (n >= 1 && n <= kFelder)
        this->*members()[n - 1] = value;
}

bool Lieferant::hatAnsprechpartner() const {
    for (int k = 1; k <= 5; ++k)
        if (!ansprechpartner(k).isEmpty())
            return true;
    return false;
}

Lieferant Lieferant::fromLine(const QString& line) {
    Lieferant l;
    const common::Felder f(line);
    for (int n = 1; n <= kFelder; ++n)
        l.setFeld(n, f(n));
    l.Freitext = common::multilineFromStored(l.Freitext);
    return l;
}

common::RecordBuilder Lieferant::toRecord() const {
    common::RecordBuilder b;
    for (int n = 1; n <= kFelder; ++n) {
        if (n == kFreitext)
            b.addMultiline(feld(n), feldBezeichnung(n));
        else
            b.add(feld(n), feldBezeichnung(n));
    }
    return b;
}

customers::Kunde Lieferant::alsKunde() const {
    customers::Kunde k;
    // Fields 1 to 30 stand in the same places in both records.
    for (int n = 1; n <= 30; ++n)
        k.setFeld(n, feld(n));
    k.Erfassdatum = Erfassdatum;
    return k;
}

common::Adressblock Lieferant::adressblock() const {
    common::Adressblock a;
    a.Anrede = Anrede;
    a.KDNr = LFNr;
    a.KDName = LFName;
    a.Strasse = Straße;
    a.PLZ = PLZ;
    a.Wohnort = Wohnort;
    a.Vorwahl1 = Vorwahl1;
    a.Tel = Tel;
    a.Vorwahl2 = Vorwahl2;
    a.Fax = Fax;
    a.Vorwahl3 = Vorwahl3;
    a.Mobil = Mobil;
    a.email = email;
    a.Homepage = Homepage;
    return a;
}

QString Lieferant::slottext() const {
    return LFNr + QLatin1Char(' ') + LFName + QLatin1Char(' ') + Wohnort;
}

namespace {
// What the supplier table has of its own among the master tables.
const common::Stammtabelle& lieferantentabelle() {
    static const common::Stammtabelle t{
        tabellen::Lieferanten,
        QStringLiteral("90000"),
        QStringLiteral("Lieferantendatenbank"),
        QStringLiteral("Lieferantennummer"),
        QStringLiteral("Der Lieferant mit der LFNr. %1 steht nicht (mehr) in der "
                       "Lieferantendatenbank.\nEs wurde nichts gespeichert."),
        38};
    return t;
}
} // namespace

Lieferantennummer naechsteLieferantennummer(const QStringList& lines) {
    return lieferantentabelle().naechsteNummer(lines);
}

Schreibergebnis lieferantAnlegen(const QString& dbPath, Lieferant& l, const QDate& heute) {
    return lieferantentabelle().anlegen(dbPath, l, heute, &Lieferant::LFNr, &Lieferant::Erfassdatum);
}

Schreibergebnis lieferantErsetzen(const QString& dbPath, const Lieferant& l) {
    return lieferantentabelle().ersetzen(dbPath, l, &Lieferant::LFNr, &Lieferant::Erfassdatum);
}

Loeschergebnis lieferantLoeschen(const QString& dbPath, const QString& lfnr) {
    return lieferantentabelle().loeschen(dbPath, lfnr);
}

QStringList lieferantenZeilen(const QString& dbPath) {
    return lieferantentabelle().zeilen(dbPath);
}

QStringList sucheLieferanten(const QStringList& lines, const QString& suchtext) {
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
    const std::optional<QByteArray> text = documents::suche::kleinBytes(suchtext);
    if (!text)
        return treffer; // a character the code page cannot hold stands in no line
    // The text is sought in a folded copy of the table, line by line at the same places.
    const QByteArray klein =
        text->isEmpty() ? QByteArray() : documents::suche::kleinBytes(QByteArrayView(tabelle));
    static constexpr int pwFeld[] = {Lieferant::kPasswort};
    static constexpr int spalten[] = {1, 2, 3, 4, 5};
    std::array<QByteArrayView, 1> pw;
    std::array<QByteArrayView, 5> f;
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (z.isEmpty())
            continue;
        if (!text->isEmpty()) {
            const qsizetype anfang = z.data() - tabelle.constData();
            const QByteArrayView k = QByteArrayView(klein).sliced(anfang, z.size());
            if (k.indexOf(*text) < 0)
                continue;
            // The password is matched by nobody: the line is tested again without it.
            common::feldAnsichten(z, pwFeld, pw);
            if (!pw[0].isEmpty()) {
                const qsizetype p = pw[0].data() - z.data();
                const QByteArray ohne = k.first(p).toByteArray() + k.sliced(p + pw[0].size()).toByteArray();
                if (ohne.indexOf(*text) < 0)
                    continue;
            }
        }
        common::feldAnsichten(z, spalten, f);
        QStringList zeile;
        for (const QByteArrayView v : f)
            zeile << platform::decode1252(v.toByteArray());
        treffer.push_back(zeile);
    }
    return treffer;
}

QByteArray lieferantenBytes(const QString& dbPath) {
    QByteArray bytes;
    if (platform::readFileBytes(platform::findFile(dbPath, tabellen::Lieferanten), bytes) !=
        platform::ReadStatus::Ok)
        return {};
    return bytes;
}

std::optional<Lieferant> findeLieferant(const QStringList& lines, const QString& lfnr) {
    if (lfnr.isEmpty())
        return std::nullopt;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (!it->isEmpty() && common::feldAnsicht(*it, 1) == lfnr)
            return Lieferant::fromLine(*it);
    return std::nullopt;
}

} // namespace lieferanten
