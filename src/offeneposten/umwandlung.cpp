/*
 * Turns stored documents into the draft of an invoice without writing to the tables it reads. One
 * entry point converts a single AB or LS document and copies its rows and totals as they stand;
 * the other merges several ticked documents into one draft with net prices. Both find the records
 * by number, note the sources with the invoices that already name them, and fill the header from
 * the source and the closing fields from the given defaults. A further check compares the noted
 * sources with the list of open documents.
 */
#include "offeneposten/umwandlung.h"

#include "belege/editor/zeilenregeln.h"
#include "belege/speichern/ausgangsbelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/belegsuche.h"
#include "common/amount.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"

#include <map>
#include <optional>
#include <vector>

namespace offeneposten {

namespace {

using belege::Belegtyp;

// Every record of the current layout in the kind's table (its stored bytes) whose number is
// `nummer`, table order.
std::vector<belege::Belegdatensatz> quellen(const QByteArray& tabelle, Belegtyp typ, const QString& nummer) {
    std::vector<belege::Belegdatensatz> s;
    if (nummer.isEmpty())
        return s;
    const QStringList zeilen = belege::suche::zeilenMitNummer(tabelle, nummer);
    for (const QString& z : zeilen) {
        // The lookup's hits are compared again, since only a line whose second field equals the
        // number exactly counts.
        if (GetField(z, 2) != nummer)
            continue;
        if (auto satz = belege::belegdatensatzLesen(z, typ))
            s.push_back(std::move(*satz));
    }
    return s;
}

// The tables a source is looked at in besides its own, read once per conversion.
struct Nehmertabellen {
    common::Table rechnungen, faellig;
    explicit Nehmertabellen(const QString& dbPath)
        : rechnungen(common::Table::read(dbPath, belege::typdaten(Belegtyp::Rechnung).tabelle)),
          faellig(common::Table::read(dbPath, tabellen::FaelligeBuchungen)) {}
};

// A source as taken: its records in its kind's table (`tabelle`, the stored bytes), the invoices
// that name it already and the document whose due posting names it.
belege::Ausgangsbeleg ausgangsbeleg(const QByteArray& tabelle, const Nehmertabellen& t,
                                    const QString& kennung) {
    belege::Ausgangsbeleg a;
    a.kennung = kennung;
    a.saetze = belege::belegsaetze(belege::suche::zeilenMitNummer(tabelle, kennung.mid(2)));
    a.rechnungenVorher = belege::nehmendeRechnungen(t.rechnungen, kennung);
    a.bekannterNehmer = belege::faelligerNehmer(t.faellig, kennung);
    return a;
}

// Only the customer and reference fields come from the source; the date is the conversion day.
// Existing values are overwritten, so with repeated calls the last source wins.
void kopfSetzen(belege::Beleg& b, const belege::Beleg& q, const Rechnungsvorgaben& v) {
    b.Datum = common::germanDate(v.heute);
    b.KDNr = q.KDNr;
    b.KDName = q.KDName;
    b.Ansprechpartner = q.Ansprechpartner;
    b.Straße = q.Straße;
    b.PLZ = q.PLZ;
    b.Wohnort = q.Wohnort;
    b.UnsereZeichen = q.UnsereZeichen;
    b.IhreZeichen = q.IhreZeichen;
}

void schlussSetzen(belege::Beleg& b, const Rechnungsvorgaben& v) {
    b.Zahlungsweise = v.zahlungsweise;
    b.Text1 = v.text1;
    b.Text2 = v.text2;
    // Only the last four characters of the German date go in, for 05.03.2024 the year 2024.
    b.ABRGNR = belege::ohneNummer(common::germanDate(v.heute).right(4));
}

// One price of a collective invoice: a gross price made net at the row's rate, a credit note's
// negated. A price that is no number stays as it is.
QString preis(const QString& p, bool brutto, const std::optional<common::Decimal>& satz, bool gutschrift) {
    auto wert = common::zahlLesen(p);
    if (!wert)
        return p;
    if (brutto && satz) {
        // The rate is a fraction: 119 gross at 0.19 becomes 119 / 1.19 = 100.00, and -100.00 on a
        // credit note. A half cent rounds to the even digit.
        common::Decimal netto = (*wert / (common::Decimal(1) + *satz)).roundHalfEven(2);
        return common::betragText(gutschrift ? -netto : netto);
    }
    if (!gutschrift)
        return p;
    return common::betragText(-*wert);
}

// The row that introduces a document's positions in a collective invoice. For an unknown kind or
// an invoice it is empty, but the caller still adds it as a row.
QString textzeile(const QString& art, const belege::Beleg& q) {
    const auto typ = belege::typAusKuerzel(art);
    if (!typ || *typ == Belegtyp::Rechnung)
        return QString();
    return belege::ausgangszeileAnfang(*typ, q.ABRGNR) + q.Datum;
}

} // namespace

// Rounds up to full pages of 17 rows, with one page as the minimum: 0 and 17 give 17, 18 gives (18
// + 16) / 17 = 2 pages and so 34, 35 gives 51.
int zeilenFuerSeiten(int zeilen) {
    const int seiten = zeilen <= 17 ? 1 : (zeilen + 16) / 17;
    return 17 * seiten;
}

// A kind other than AB or LS, or a number without a readable record, returns early with `gefunden`
// not set, so callers must test it before using the draft. OBkill is filled before the search, and
// only for AB.
Umwandlung belegUmwandeln(const QString& dbPath, const QString& kennung, const Rechnungsvorgaben& v) {
    Umwandlung u;
    const QString art = kennung.left(2);
    // The key is two characters of kind followed by nine of number; whatever follows the eleventh
    // character is ignored.
    const QString nummer = kennung.left(11).right(9);
    if (art == QLatin1String("AB"))
        u.OBkill = QLatin1Char(' ') + kennung.left(11);
    else if (art != QLatin1String("LS"))
        return u;
    u.ausLieferschein = art == QLatin1String("LS");
    const Belegtyp typ = *belege::typAusKuerzel(art);
    const QByteArray tabelle = belege::suche::belegtabelleBytes(dbPath, typ);
    const auto satz = quellen(tabelle, typ, nummer);
    if (satz.empty())
        return u;
    u.ausgangsbelege.push_back(ausgangsbeleg(tabelle, Nehmertabellen(dbPath), kennung.left(11)));
    // If several records carry the number, the last in table order is converted.
    const belege::Belegdatensatz& q = satz.back();
    u.gefunden = true;
    u.zeilenProSeite = zeilenFuerSeiten(q.Zeilenzahl());
    belege::Beleg& b = u.beleg;
    kopfSetzen(b, q, v);
    b.Brutto = q.Brutto;
    b.Netto = q.Netto;
    b.Zeilen = q.Zeilen;
    b.Gesamt = q.Gesamt;
    b.MWST = q.MWST;
    b.MWST2 = q.MWST2;
    b.Betrag = q.Betrag;
    schlussSetzen(b, v);
    if (u.ausLieferschein)
        b.LieferscheinNr = q.ABRGNR;
    return u;
}

// Unlike the single conversion, every record found under a number is taken over. Keys of an
// unknown kind are skipped, yet they still stand in OBkill.
Umwandlung sammelrechnung(const QString& dbPath, const QStringList& kennungen, const Rechnungsvorgaben& v) {
    Umwandlung u;
    u.sammelrechnung = true;
    const auto satz1 = common::zahlLesen(v.mwstSatz);
    const auto satz2 = common::zahlLesen(v.mwstSatz2);

    struct Quelle {
        QString art;
        belege::Belegdatensatz satz;
    };
    std::vector<Quelle> alle;
    int zeilen = 0;
    // Each kind's table is read once, however many of its documents are ticked.
    std::map<Belegtyp, QByteArray> tabellen;
    const Nehmertabellen nehmer(dbPath);
    for (const QString& k : kennungen) {
        const QString key = k.left(11);
        u.OBkill += QLatin1Char(' ') + key;
        const QString art = GetWord(k, 1).left(2);
        const auto typ = belege::typAusKuerzel(art);
        if (!typ)
            continue;
        auto t = tabellen.find(*typ);
        if (t == tabellen.end())
            t = tabellen.emplace(*typ, belege::suche::belegtabelleBytes(dbPath, *typ)).first;
        u.ausgangsbelege.push_back(ausgangsbeleg(t->second, nehmer, key));
        for (auto& s : quellen(t->second, *typ, key.right(9))) {
            // Documents of 5 and 12 rows count as 7 + 14 = 21, which gives two pages or 34 rows.
            zeilen += s.Zeilenzahl() + 2; // with its text row and the empty row after it
            alle.push_back({art, std::move(s)});
        }
    }
    u.zeilenProSeite = zeilenFuerSeiten(zeilen);
    u.gefunden = !alle.empty();

    belege::Beleg& b = u.beleg;
    b.Zeilen.reserve(size_t(zeilen));
    for (const Quelle& q : alle) {
        belege::Zeileninhalt text;
        text.B = textzeile(q.art, q.satz);
        b.Zeilen.push_back(text);
        // Runs for each document, so the customer data of the last one ends up in the header.
        kopfSetzen(b, q.satz, v);
        const bool gutschrift = q.art == QLatin1String("GS");
        for (const belege::Zeileninhalt& z : q.satz.Zeilen) {
            belege::Zeileninhalt neu = z;
            // The row's own flag picks the rate, so one document can mix both.
            const auto& satz = z.mwst2 ? satz2 : satz1;
            neu.E = preis(z.E, q.satz.Brutto, satz, gutschrift);
            neu.G = preis(z.G, q.satz.Brutto, satz, gutschrift);
            b.Zeilen.push_back(neu);
            if (q.art == QLatin1String("AB") && z.LGNr.startsWith(QLatin1Char('#')))
                u.OBAngebotsartikel += QStringLiteral(" '") + z.LGNr + QStringLiteral("','") + z.S;
        }
        b.Zeilen.push_back({});
        schlussSetzen(b, v);
    }
    // The loop sets the closing fields per document; without this call an empty selection would
    // lack them.
    if (alle.empty())
        schlussSetzen(b, v);
    return u;
}

// Returns the first source that has no line in the open list, or nothing when all have one. A
// conversion that noted no sources also yields nothing.
std::optional<QString> nichtMehrOffen(const Umwandlung& u, const QStringList& obZeilen) {
    for (const belege::Ausgangsbeleg& a : u.ausgangsbelege)
        if (!belege::offeneZeile(obZeilen, a.kennung))
            return a.kennung;
    return std::nullopt;
}

} // namespace offeneposten
