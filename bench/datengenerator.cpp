/*
 * Fills a folder with synthetic business data for the benchmark: customers, articles, stock,
 * documents with their open items, drafts, a customer group, orders, appointments, suppliers and a
 * configuration. A run creates the folders, then builds table after table in memory and writes
 * each as CR LF text. Earlier tables feed later ones: documents name generated customers and stock
 * lines, and the open items are gathered while the document tables are built. The random draws
 * come from seeded generators and dates are counted from a given day, so the order of calls and of
 * draws is part of the result. The first error is kept in the shared result and stops further
 * tables from being written.
 */
#include "datengenerator.h"

#include "app/startup.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "auftraege/auftrag.h"
#include "belege/belegarten.h"
#include "belege/editor/entwurf.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/tabellen.h"
#include "gruppen/gruppe.h"
#include "kunden/kundendb.h"
#include "lieferanten/lieferant.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "termine/termin.h"
#include "termine/terminzeiten.h"

#include <QDir>
#include <algorithm>
#include <vector>

namespace bench {

namespace {

// splitmix64: the same numbers on every platform and compiler, unlike the std distributions.
class Zufall {
public:
    // The seed is the whole starting state, so two objects with equal seeds deliver the same
    // sequence.
    explicit Zufall(quint64 seed) : s_(seed) {}
    quint64 next() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int bis(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    // a .. b
    int zwischen(int a, int b) { return a + bis(b - a + 1); }
    // True for p of the 100 values bis(100) can give: prozent(20) holds for 0 to 19.
    bool prozent(int p) { return bis(100) < p; }
    template <class T, size_t N> const T& eins(const T (&liste)[N]) { return liste[bis(int(N))]; }

private:
    // Every draw moves this state on, so one more or one fewer draw changes all values drawn after
    // it. bis() takes no number when n is 0 or less.
    quint64 s_;
};

const char* const kNachnamen[] = {"Müller",  "Schmidt", "Schneider", "Fischer",  "Weber",    "Meyer",
                                  "Wagner",  "Becker",  "Schulz",    "Hoffmann", "Schäfer",  "Koch",
                                  "Bauer",   "Richter", "Klein",     "Wolf",     "Schröder", "Neumann",
                                  "Schwarz", "Braun",   "Krüger",    "Hartmann", "Lange",    "Förster"};
const char* const kFirmenformen[] = {"GmbH", "KG", "& Söhne", "e.K.", "AG", "GbR", "OHG", "Handwerk"};
const char* const kVornamen[] = {"Anna", "Jürgen", "Petra", "Klaus", "Sabine", "Uwe", "Monika", "Stefan"};
const char* const kStrassen[] = {"Hauptstraße", "Bahnhofstraße", "Gartenweg", "Schulstraße",
                                 "Am Markt",    "Lindenallee",   "Bergweg",   "Dorfstraße"};
// Postcode and town. The index also selects the dialling code in kVorwahlen, so both lists must
// keep the same length and order.
const char* const kOrte[][2] = {{"50667", "Köln"},    {"80331", "München"},   {"10115", "Berlin"},
                                {"20095", "Hamburg"}, {"70173", "Stuttgart"}, {"60311", "Frankfurt am Main"},
                                {"04109", "Leipzig"}, {"90402", "Nürnberg"},  {"28195", "Bremen"},
                                {"01067", "Dresden"}};
// Parallel to kOrte: entry 0 is the code for Köln, entry 1 the one for München, and so on.
const char* const kVorwahlen[] = {"0221", "089", "030", "040", "0711", "069", "0341", "0911", "0421", "0351"};
const char* const kWaren[] = {"Schraube", "Dübel",    "Bohrer", "Kabel",     "Steckdose", "Schalter", "Lampe",
                              "Farbe",    "Pinsel",   "Rohr",   "Ventil",    "Hammer",    "Zange",    "Säge",
                              "Leiter",   "Schlauch", "Akku",   "Ladegerät", "Router",    "Monitor"};
const char* const kKategorien[] = {"SCH", "WZG", "ELE", "BUE", "HAU", "GAR", "SAN", "FAR"};
const char* const kLeistungen[] = {"Montage vor Ort", "Anfahrt", "Beratung", "Entsorgung Altgeräte"};

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// Pads with zeros on the left up to `stellen`; a longer number keeps all its digits. ziffern(100,
// 5) gives "00100".
QString ziffern(int n, int stellen) {
    return QStringLiteral("%1").arg(n, stellen, 10, QLatin1Char('0'));
}
QString datum(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}
// Cents as the tables store money: "1234,50", "-3,05".
QString geld(qint64 cent) {
    // The sign is taken before the division, because -5 / 100 is 0 and would lose it; this way -5
    // becomes "-0,05".
    const QString vz = cent < 0 ? QStringLiteral("-") : QString();
    cent = std::llabs(cent);
    return vz + QString::number(cent / 100) + QLatin1Char(',') + ziffern(int(cent % 100), 2);
}
// A percentage of a cent amount, rounded to the nearest cent with halves going up: 7 % of 1050 is
// (7350 + 50) / 100 = 74. Adding 50 rounds this way for amounts from zero up, which is what the
// callers here pass.
qint64 anteil(qint64 cent, int prozent) {
    return (cent * prozent + 50) / 100;
}

// The part of a customer that documents, drafts and orders repeat, kept so that they name
// customers that are in the table.
struct Kundeninfo {
    QString nr, name, ansprechpartner, strasse, plz, ort;
};
// What stock lines and document rows need of an article. `vk` is the net price in cents, and
// `mwst2` selects the 7 % rate instead of 19 %.
struct Artikelinfo {
    QString nr, bezeichnung, ean;
    qint64 vk = 0;
    bool mwst2 = false;
    enum Rolle { Menge, Einzeln, OhneLager } rolle = Menge;
    int mindest = 0; // pieces a single-piece article should have in store
};
// A stock line that holds a quantity; `artikel` is an index into artikel_, not an article number.
struct Lagerinfo {
    QString lagerNr;
    int artikel = 0;
};
// A finished open-item line with its date beside it, so that offene() can sort without parsing the
// text.
struct Offen {
    QDate datum;
    QString zeile;
};

// Builds the folder in one pass. The lists below grow from step to step and are not cleared, so an
// object serves for one call of lauf().
class Generator {
public:
    Generator(const QString& ziel, const Umfang& u, quint64 seed, const QDate& heute)
        : ziel_(ziel), u_(u), z_(seed), heute_(heute) {}

    // Runs the steps in the order their data needs: customers and articles first, stock from the
    // articles, documents from customers and stock, open items from the documents. The steps share
    // z_, so swapping two of them also changes the random content of the tables that follow.
    Ergebnis lauf() {
        // The two subfolders are the ones config() enters as RGPath and ABPath.
        if (!QDir().mkpath(ziel_) || !QDir().mkpath(ziel_ + QStringLiteral("Rechnungen")) ||
            !QDir().mkpath(ziel_ + QStringLiteral("Angebote"))) {
            e_.fehler = QStringLiteral("Ordner %1 kann nicht angelegt werden").arg(ziel_);
            return e_;
        }
        kunden();
        artikel();
        lager();
        belege();
        offene();
        entwuerfe();
        gruppe();
        auftraegeErzeugen();
        terminTabelle();
        config();
        // Comes last and only after error-free tables, so a failure here cannot hide an earlier
        // message.
        if (e_.ok() && !platform::populateProgramFolder(ziel_))
            e_.fehler = QStringLiteral("Programmdateien konnten nicht nach %1 kopiert werden").arg(ziel_);
        return e_;
    }

private:
    // Writes one table and books it in the result. `saetze` is passed separately because a
    // document table also holds number records that are not counted as documents. After an earlier
    // error it does nothing, so the steps can run on without checking each time.
    void schreiben(const QString& datei, const QStringList& zeilen, int saetze) {
        if (!e_.ok())
            return;
        QString text;
        // Adds up the final length first, two characters per line for CR LF, so that a large table
        // is built without repeated reallocation.
        qsizetype laenge = 0;
        for (const QString& z : zeilen)
            laenge += z.size() + 2;
        text.reserve(laenge);
        for (const QString& z : zeilen) {
            text += z;
            text += QStringLiteral("\r\n");
        }
        if (!platform::writeTextFile(ziel_ + datei, text)) {
            e_.fehler = QStringLiteral("%1 kann nicht geschrieben werden").arg(ziel_ + datei);
            return;
        }
        e_.saetze[datei] = saetze;
        // Takes the size on disk rather than the text length, since characters and encoded bytes
        // can differ. Drafts, the group file and config.txt do not pass through here and are not
        // in this sum.
        e_.bytes += QFileInfo(ziel_ + datei).size();
    }
    // Keeps the first error only. The caller's loop goes on, but schreiben() then refuses the
    // table.
    void satzFehler(const QString& datei, const QString& fehler) {
        if (e_.ok())
            e_.fehler = datei + QStringLiteral(": ") + fehler;
    }
    // From today back to 365 * jahre - 1 days ago, so never in the future: for 10 years the offset
    // is 0 to 3649 days.
    QDate tagInDenLetztenJahren(int jahre) { return heute_.addDays(-z_.bis(365 * jahre)); }

    void kunden() {
        QStringList zeilen;
        for (int i = 0; i < u_.kunden; ++i) {
            kunden::Kunde k;
            // Numbers run from "00100" upwards without gaps, which makes them unique.
            k.KDNr = ziffern(100 + i, 5);
            const QString nachname = s(z_.eins(kNachnamen));
            k.KDName = z_.prozent(70) ? nachname + QLatin1Char(' ') + s(z_.eins(kFirmenformen))
                                      : s(z_.eins(kVornamen)) + QLatin1Char(' ') + nachname;
            k.Straße = s(z_.eins(kStrassen)) + QLatin1Char(' ') + QString::number(z_.zwischen(1, 120));
            // One draw for postcode, town and dialling code together, so that the three match.
            const int ort = z_.bis(int(std::size(kOrte)));
            k.PLZ = s(kOrte[ort][0]);
            k.Wohnort = s(kOrte[ort][1]);
            k.Vorwahl1 = s(kVorwahlen[ort]);
            k.Tel = QString::number(z_.zwischen(100000, 9999999));
            if (z_.prozent(50)) {
                k.Vorwahl2 = k.Vorwahl1;
                // The telephone number with its last digit replaced by 9: 123456 becomes 123459.
                k.Fax = k.Tel.left(k.Tel.size() - 1) + QLatin1Char('9');
            }
            k.email = QStringLiteral("kunde%1@example.de").arg(k.KDNr);
            if (z_.prozent(30))
                k.Homepage = QStringLiteral("www.kunde%1.example.de").arg(k.KDNr);
            // Zero to three contact persons. Each takes three consecutive fields for name,
            // extension and mail address: 14 to 16 for the first, 17 to 19 for the second, 20 to
            // 22 for the third.
            const int partner = z_.bis(4);
            for (int p = 1; p <= partner; ++p) {
                k.setFeld(11 + 3 * p, (z_.prozent(50) ? s("Herr ") : s("Frau ")) + s(z_.eins(kNachnamen)));
                k.setFeld(12 + 3 * p, QString::number(z_.zwischen(10, 99)));
                k.setFeld(13 + 3 * p, QStringLiteral("partner%1.%2@example.de").arg(p).arg(k.KDNr));
            }
            if (z_.prozent(20))
                k.Freitext = s("Stammkunde seit Jahren\r\nZahlt pünktlich");
            k.Anrede = k.KDName.contains(QLatin1Char(' ')) && z_.prozent(70) ? QStringLiteral("Firma")
                                                                             : QStringLiteral("Herr");
            k.Erfassdatum = datum(tagInDenLetztenJahren(10));
            // The record is built through the program's own type, so the table gets the format the
            // program uses for it; a value it rejects surfaces as an error here.
            const auto satz = k.toRecord();
            if (!satz.ok())
                satzFehler(tabellen::Kunden, satz.error());
            zeilen << satz.line();
            kunden_.push_back({k.KDNr, k.KDName, k.Ansprechpartner1, k.Straße, k.PLZ, k.Wohnort});
        }
        schreiben(tabellen::Kunden, zeilen, int(zeilen.size()));
    }

    void artikel() {
        QStringList zeilen;
        for (int i = 0; i < u_.artikel; ++i) {
            Artikelinfo info;
            // The role follows from the position, without a draw: of every ten articles one has no
            // stock (9), two are single pieces (0 and 5) and seven are kept by quantity.
            info.rolle = i % 10 == 9                  ? Artikelinfo::OhneLager
                         : i % 10 == 0 || i % 10 == 5 ? Artikelinfo::Einzeln
                                                      : Artikelinfo::Menge;
            artikel::Artikel a;
            // The category is random and may repeat; the running number behind it is what makes
            // the article number unique.
            a.ArtNr = s(z_.eins(kKategorien)) + ziffern(i + 1, 5);
            a.Bezeichnung = s(z_.eins(kWaren)) + QStringLiteral(" Typ %1").arg(z_.zwischen(1, 99));
            if (z_.prozent(20))
                a.B1 = QStringLiteral("Ausführung %1").arg(z_.zwischen(1, 9));
            a.CheckLagerartikel =
                info.rolle == Artikelinfo::OhneLager ? QStringLiteral("0") : QStringLiteral("1");
            a.Einzelartikel = info.rolle == Artikelinfo::Einzeln;
            // True for articles without stock as well, since only the single-piece role is
            // excluded.
            a.Mehrfachartikel = info.rolle != Artikelinfo::Einzeln;
            a.Mengeneinheit = s("Stück");
            a.Hersteller = s(z_.eins(kNachnamen)) + QStringLiteral(" Werke");
            a.Lieferant1 = QStringLiteral("Großhandel %1").arg(z_.zwischen(1, 20));
            a.BestNr1 = QStringLiteral("B-%1").arg(ziffern(i + 1, 6));
            // Net price in cents, from 0,50 to 500,00. The purchase price below is 60 % of it, cut
            // to whole cents: 55 gives 33.
            info.vk = z_.zwischen(50, 50000);
            info.mwst2 = z_.prozent(10);
            a.EK1 = geld(info.vk * 6 / 10);
            a.VK = geld(info.vk);
            a.MWST2_Check = info.mwst2 ? QStringLiteral("1") : QStringLiteral("0");
            // Net plus tax: 1000 cents give 11,90 at 19 % and 10,70 at 7 %.
            a.Brutto = geld(info.vk + anteil(info.vk, info.mwst2 ? 7 : 19));
            a.Erfassdatum = datum(tagInDenLetztenJahren(10));
            // Three fixed digits and ten running ones make 13 characters, distinct for each
            // article. Stock lines copy this number, so several lines of one article share it.
            a.EANNr = QStringLiteral("400") + ziffern(i + 1, 10);
            info.nr = a.ArtNr;
            info.bezeichnung = a.Bezeichnung;
            info.ean = a.EANNr;
            info.mindest = z_.zwischen(5, 30);
            QString fehler;
            zeilen << a.toLine(&fehler);
            if (!fehler.isEmpty())
                satzFehler(tabellen::Artikel, fehler);
            // Sorts the index into the list lager() draws from. Articles without stock enter
            // neither list and so get no stock line.
            if (info.rolle == Artikelinfo::Menge)
                mengenArtikel_.push_back(i);
            else if (info.rolle == Artikelinfo::Einzeln)
                einzelArtikel_.push_back(i);
            artikel_.push_back(info);
        }
        schreiben(tabellen::Artikel, zeilen, int(zeilen.size()));
    }

    // Stock lines repeat number, name and prices of their article, so artikel() must have run. The
    // quantity lines are also remembered in mengenLager_ for the document rows.
    void lager() {
        QStringList zeilen;
        for (int j = 0; j < u_.lagerzeilen; ++j) {
            // Every third line a quantity, the others single pieces, as long as there are such articles.
            const bool einzeln = j % 3 != 0 && !einzelArtikel_.empty();
            // If there are no quantity articles, the single-piece list stands in for them; if that
            // is empty too, the loop ends and the table stays empty.
            const std::vector<int>& auswahl =
                einzeln || mengenArtikel_.empty() ? einzelArtikel_ : mengenArtikel_;
            if (auswahl.empty())
                break;
            // Single pieces are picked at random, while quantity articles are taken in turn so
            // that each gets a line before any gets a second. With ten articles, seven of them by
            // quantity, j = 0, 3 ... 18 reach each once and j = 21 starts again at the first.
            const int ai = einzeln ? auswahl[z_.bis(int(auswahl.size()))] : auswahl[(j / 3) % auswahl.size()];
            const Artikelinfo& a = artikel_[ai];
            artikel::LagerArtikel l;
            l.LagerNr = QLatin1Char('#') + ziffern(j + 1, 5);
            l.ArtNr = a.nr;
            l.Bezeichnung = a.bezeichnung;
            l.LagerOrt = QStringLiteral("Halle %1").arg(z_.zwischen(1, 3));
            l.Lagerplatz = QStringLiteral("R%1").arg(z_.zwischen(1, 40));
            l.EANNr = a.ean;
            l.Mengeneinheit = s("Stück");
            l.Lieferant1 = QStringLiteral("Großhandel %1").arg(z_.zwischen(1, 20));
            // Computed from the article's cents by the same formulas as in artikel(), so that both
            // tables show equal prices.
            l.EK1 = geld(a.vk * 6 / 10);
            l.aktEK = l.EK1;
            l.VK = geld(a.vk);
            l.Brutto = geld(a.vk + anteil(a.vk, a.mwst2 ? 7 : 19));
            l.MWST2_Check = a.mwst2 ? QStringLiteral("1") : QStringLiteral("0");
            // A single piece is one line with stock 1 and its own serial number; the article's
            // minimum is carried on the line although the line itself holds one piece.
            if (einzeln) {
                l.Lagerbestand = QStringLiteral("1");
                l.MindestMenge = QString::number(a.mindest);
                l.SerNr = QStringLiteral("SN") + ziffern(j + 1, 8);
                l.Einzel_Check = true;
            } else {
                // The range matters to the benchmark: mengenpositionen() accepts quantity lines
                // with at least 200 pieces, which 201 of the 401 possible values satisfy.
                l.Lagerbestand = QString::number(z_.zwischen(0, 400));
                // One line in ten on average keeps both amounts unset. Otherwise the target is
                // three times the minimum, so 30 to 150 pieces.
                if (z_.prozent(90)) {
                    l.MindestMenge = QString::number(z_.zwischen(10, 50));
                    l.SollMenge = QString::number(l.MindestMenge.toInt() * 3);
                }
                mengenLager_.push_back({l.LagerNr, ai});
            }
            if (z_.prozent(5))
                l.Notizen = s("Lieferung prüfen\r\nnur gegen Vorkasse");
            l.Artikelstatus = s("Wareneingang am ") + datum(tagInDenLetztenJahren(2));
            QString fehler;
            zeilen << l.toLine(&fehler);
            if (!fehler.isEmpty())
                satzFehler(tabellen::LagerArtikel, fehler);
        }
        schreiben(tabellen::LagerArtikel, zeilen, int(zeilen.size()));
    }

    // The rows and totals of one document.
    void inhalt(belege::Belegdatensatz& b) {
        // At most 14 rows. entwuerfe() relies on this when it resizes the rows to 17, which then
        // adds blank rows and cuts none.
        const int zeilen = z_.zwischen(1, 14);
        qint64 netto = 0, mwst = 0, mwst2 = 0;
        for (int r = 0; r < zeilen; ++r) {
            belege::Zeileninhalt z;
            const int stueck = z_.zwischen(1, 20);
            qint64 preis;
            // About 70 % of the rows sell from stock with the article's price and tax rate, the
            // rest are services priced from 10,00 to 120,00. Without quantity lines the second
            // test is skipped, no number is drawn and all rows are services.
            if (!mengenLager_.empty() && z_.prozent(70)) {
                const Lagerinfo& l = mengenLager_[z_.bis(int(mengenLager_.size()))];
                const Artikelinfo& a = artikel_[l.artikel];
                z.LGNr = l.lagerNr;
                z.ArtNr = a.nr;
                z.B = a.bezeichnung;
                z.mwst2 = a.mwst2;
                preis = a.vk;
            } else {
                z.B = s(z_.eins(kLeistungen));
                preis = z_.zwischen(1000, 12000);
            }
            // Calculated in whole cents and turned into text afterwards, so the row totals add up
            // exactly to the document's net sum.
            const qint64 gesamt = preis * stueck;
            z.S = QString::number(stueck);
            z.E = geld(preis);
            z.G = geld(gesamt);
            netto += gesamt;
            (z.mwst2 ? mwst2 : mwst) += gesamt;
            b.Zeilen.push_back(z);
        }
        // Tax is taken once on the sum of each rate, not row by row, which avoids piling up
        // rounding. With 10,00 at 19 % and 5,50 at 7 % the taxes are 1,90 and 0,39 and the final
        // amount is 17,79.
        const qint64 steuer = anteil(mwst, 19), steuer2 = anteil(mwst2, 7);
        b.Gesamt = geld(netto);
        b.MWST = geld(steuer);
        b.MWST2 = geld(steuer2);
        b.Betrag = geld(netto + steuer + steuer2);
    }

    // The two-letter mark of an open item. An offer is marked "AB", the same prefix entwuerfe()
    // gives to its offers.
    static QString kennung(belege::Belegtyp t) {
        switch (t) {
        case belege::Belegtyp::Lieferschein:
            return QStringLiteral("LS");
        case belege::Belegtyp::Rechnung:
            return QStringLiteral("RG");
        case belege::Belegtyp::Angebot:
            return QStringLiteral("AB");
        case belege::Belegtyp::Gutschrift:
            return QStringLiteral("GS");
        }
        // Reached only by a value outside the four cases and yields an empty mark.
        return {};
    }

    // Derives the open item from a finished document, so inhalt() must have filled the totals
    // before. Only invoices draw a random number here.
    void offenerBeleg(const belege::Belegdatensatz& b, belege::Belegtyp typ, const QDate& tag) {
        belege::OBDatensatz o;
        o.Kennung = kennung(typ);
        o.Belegnummer = b.ABRGNR;
        o.Datum = b.Datum;
        o.KDNr = b.KDNr;
        o.KDName = b.KDName;
        o.Ansprechpartner = b.Ansprechpartner;
        o.Straße = b.Straße;
        o.PLZ = b.PLZ;
        o.Wohnort = b.Wohnort;
        o.UnsereZeichen = b.UnsereZeichen;
        o.IhreZeichen = b.IhreZeichen;
        o.Belegart = b.Belegart;
        o.BruttoButton = QStringLiteral("Falsch");
        // The net choice is set because the documents are made with `Netto` true; the states are
        // stored as German words.
        o.NettoButton = QStringLiteral("Wahr");
        o.Gesamt = b.Gesamt;
        o.MWST = b.MWST;
        o.MWST2 = b.MWST2;
        // A credit note reduces what is owed, so its amount gets a minus sign. Prefixing the text
        // is enough because inhalt() yields no negative amounts.
        o.Betrag = typ == belege::Belegtyp::Gutschrift ? QStringLiteral("-") + b.Betrag : b.Betrag;
        if (typ == belege::Belegtyp::Rechnung) {
            o.Restbetrag = b.Betrag;
            o.Feldanzahl = 19;
            const int wahl = z_.bis(10);
            // Three of ten draws, and only for invoices older than 45 days, so that the payment
            // after 14 days and the MD1 date after 30 days both lie in the past.
            if (wahl < 3 && tag.daysTo(heute_) > 45) { // a part payment, saved by the payment window
                // geld() writes two decimals every time, so dropping the comma gives the cents
                // back: "1234,51" becomes 123451.
                const qint64 betrag = QString(b.Betrag).remove(QLatin1Char(',')).toLongLong();
                // Integer halving leaves an odd cent in the remainder: of 123451 cents 61725 are
                // paid and 61726 stay open.
                const qint64 bezahlt = betrag / 2;
                o.D[0] = datum(tag.addDays(14));
                o.B[0] = QStringLiteral("Anzahlung");
                o.G[0] = geld(bezahlt);
                o.Summe = geld(bezahlt);
                o.Restbetrag = geld(betrag - bezahlt);
                if (wahl == 0)
                    o.MD1 = datum(tag.addDays(30));
                o.Feldanzahl = belege::OBDatensatz::kMaxFelder;
            }
        }
        QString fehler;
        offen_.push_back({tag, o.toLine(&fehler)});
        if (!fehler.isEmpty())
            satzFehler(tabellen::OffeneBelege, fehler);
    }

    // Writes one document table covering ten years, newest document first, and turns the first
    // `offen` documents into open items. These are therefore the most recent ones; if `offen`
    // exceeds the table, all documents become open.
    void belegtabelle(belege::Belegtyp typ, int anzahl, int offen) {
        const auto& daten = belege::typdaten(typ);
        const int jahre = 10;
        const int jeJahr = anzahl / jahre;
        QStringList zeilen;
        // Room for the documents, one number record per year and the one at the top.
        zeilen.reserve(anzahl + jahre + 1);
        // The table begins with the number record of this year's last number, as after a number
        // change; every year's documents stand above the record the new year put in front of them.
        const int diesesJahr = anzahl - jeJahr * (jahre - 1);
        zeilen << startup::Nummernsatz(
            ziffern(100 + diesesJahr, 4) + QLatin1Char('/') + QString::number(heute_.year()), heute_);
        int saetze = 0;
        for (int j = 0; j < jahre; ++j) {
            const int jahr = heute_.year() - j;
            const int k = j == 0 ? diesesJahr : jeJahr;
            const QDate erster(jahr, 1, 1);
            // The current year counts up to today only, which keeps document dates out of the
            // future.
            const int tage = j == 0 ? heute_.dayOfYear() : erster.daysInYear();
            // Counts down so that number and date fall together from line to line.
            for (int m = k - 1; m >= 0; --m) {
                // Spreads the documents evenly over the year, starting on 1 January. With 9
                // documents in 100 days, m = 8 falls 800 / 9 = 88 days after the first. The
                // product is formed in 64 bits.
                const QDate tag = erster.addDays(qint64(m) * tage / std::max(k, 1));
                // The conditional yields a temporary copy that the reference keeps alive for the
                // round. Without customers it is a blank one, and no number is drawn.
                const Kundeninfo& kd = kunden_.empty() ? Kundeninfo{} : kunden_[z_.bis(int(kunden_.size()))];
                belege::Belegdatensatz b;
                b.ABRGNR = ziffern(101 + m, 4) + QLatin1Char('/') + QString::number(jahr);
                b.Datum = datum(tag);
                b.KDNr = kd.nr;
                b.KDName = kd.name;
                b.Ansprechpartner = kd.ansprechpartner;
                b.Straße = kd.strasse;
                b.PLZ = kd.plz;
                b.Wohnort = kd.ort;
                b.UnsereZeichen = QStringLiteral("MM");
                if (z_.prozent(40))
                    b.IhreZeichen = QStringLiteral("Bestellung %1").arg(z_.zwischen(1, 9999));
                b.Belegart = daten.name;
                b.Netto = true;
                inhalt(b);
                b.Zahlungsweise = QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug.");
                b.Text1 = s("Vielen Dank für Ihren Auftrag.");
                // The type is tested first, so the other document types draw no number here. About
                // half of the invoices get a delivery note number equal to their own.
                if (typ == belege::Belegtyp::Rechnung && z_.prozent(50))
                    b.LieferscheinNr = b.ABRGNR;
                b.Anrede = QStringLiteral("Firma");
                const auto satz = belege::belegdatensatzSchreiben(b, typ);
                if (!satz.ok())
                    satzFehler(daten.tabelle, satz.fehler);
                zeilen << satz.zeile;
                ++saetze;
                if (offen > 0) {
                    offenerBeleg(b, typ, tag);
                    --offen;
                }
            }
            // Closes each year's block with the record 0100, dated 1 January; the year's first
            // document is 0101.
            zeilen << startup::Nummernsatz(QStringLiteral("0100/") + QString::number(jahr), erster);
        }
        schreiben(daten.tabelle, zeilen, saetze);
    }

    // Splits the documents 40, 30, 20 and 10 % and the open items 70, 10, 15 and 5 % over
    // invoices, delivery notes, offers and credit notes. Credit notes take what rounding leaves,
    // so the sums hold: 7 documents become 2, 2, 1 and 2, and 30 open items become 21, 3, 4 and 2.
    void belege() {
        using belege::Belegtyp;
        const int rg = u_.belege * 4 / 10, ls = u_.belege * 3 / 10, ab = u_.belege * 2 / 10;
        const int gs = u_.belege - rg - ls - ab;
        const int org = u_.offeneBelege * 70 / 100, oab = u_.offeneBelege * 15 / 100,
                  ols = u_.offeneBelege * 10 / 100;
        const int ogs = u_.offeneBelege - org - oab - ols;
        belegtabelle(Belegtyp::Rechnung, rg, org);
        belegtabelle(Belegtyp::Lieferschein, ls, ols);
        belegtabelle(Belegtyp::Angebot, ab, oab);
        belegtabelle(Belegtyp::Gutschrift, gs, ogs);
    }

    // Must follow belege(), which fills offen_ table by table. The stable sort keeps items of one
    // day in the order they were created.
    void offene() {
        // Newest first, as the posting puts every new line on top.
        std::stable_sort(offen_.begin(), offen_.end(),
                         [](const Offen& a, const Offen& b) { return a.datum > b.datum; });
        QStringList zeilen;
        for (const Offen& o : offen_)
            zeilen << o.zeile;
        schreiben(tabellen::OffeneBelege, zeilen, int(zeilen.size()));
    }

    // Writes each draft to a file of its own and collects the index lines, which go out as a table
    // at the end.
    void entwuerfe() {
        QStringList index;
        const QString jahr = QString::number(heute_.year());
        for (int i = 0; i < u_.entwuerfe; ++i) {
            // Index numbers from 0001 on, as the drafts index counts them.
            const bool angebot = i % 4 == 3;
            // Prefix, running number and year, such as "EF0001/" plus the year; every fourth draft
            // is an offer with "AB". The number runs on across both prefixes.
            const QString key = (angebot ? QStringLiteral("AB") : QStringLiteral("EF")) + ziffern(i + 1, 4) +
                                QLatin1Char('/') + jahr;
            const Kundeninfo& kd = kunden_.empty() ? Kundeninfo{} : kunden_[z_.bis(int(kunden_.size()))];
            belege::Entwurf e;
            e.zeilenzahl = 17;
            e.KDNr = kd.nr;
            e.KDName = kd.name;
            e.Ansprechpartner = kd.ansprechpartner;
            e.Straße = kd.strasse;
            e.PLZ = kd.plz;
            e.Wohnort = kd.ort;
            // Drops the two-letter prefix, leaving number and year.
            e.ABRGNR = key.mid(2);
            e.Datum = datum(heute_.addDays(-z_.bis(60)));
            e.art = angebot ? belege::kAngebot : belege::kLieferscheinRechnung;
            e.Brutto = false;
            e.Netto = true;
            // A throwaway document, because inhalt() fills this type; rows and totals are then
            // copied into the draft.
            belege::Belegdatensatz b;
            inhalt(b);
            e.Zeilen = b.Zeilen;
            e.Zeilen.resize(17);
            e.Gesamt = b.Gesamt;
            e.MWST = b.MWST;
            e.MWST2 = b.MWST2;
            e.Betrag = b.Betrag;
            e.Anrede = QStringLiteral("Firma");
            index << belege::entwurfEintrag(key, e.Datum, kd.name, kd.plz, kd.ort);
            const QString datei = belege::entwurfDatei(ziel_, key);
            // After an error no more draft files are written, and the message of the first failure
            // stays.
            if (e_.ok() && !platform::writeTextFile(datei, belege::entwurfText(e)))
                e_.fehler = QStringLiteral("%1 kann nicht geschrieben werden").arg(datei);
        }
        schreiben(tabellen::Entwuerfe, index, int(index.size()));
    }

    // A customer group for the mail merge: customers spread evenly over the table, no random
    // numbers taken, so every other table stays as it was.
    void gruppe() {
        if (!e_.ok() || u_.gruppenmitglieder <= 0 || kunden_.empty())
            return;
        // No more members than customers, which keeps the step at 1 or above and the last index
        // inside the list. Ten customers and three members give step 3 and the indices 0, 3 and 6.
        const int anzahl = std::min(u_.gruppenmitglieder, int(kunden_.size()));
        const int schritt = int(kunden_.size()) / anzahl;
        QStringList nummern;
        for (int i = 0; i < anzahl; ++i)
            nummern << kunden_[size_t(i * schritt)].nr;
        const QString datei = QStringLiteral("Stammkunden.grp");
        if (!platform::writeTextFile(ziel_ + datei, gruppen::gruppeText(false, true, QString(), nummern)))
            e_.fehler = QStringLiteral("%1 kann nicht geschrieben werden").arg(ziel_ + datei);
    }

    // Auftragsdb.dbf: orders of the customers, newest (highest number) first, as the order save
    // puts every new order on top; a fifth of them done.
    void auftraegeErzeugen() {
        if (!e_.ok() || u_.auftraege <= 0 || kunden_.empty())
            return;
        static const char* const arten[] = {"Anfrage",   "Besichtigung", "Bestellung", "Installation",
                                            "Lieferung", "Reklamation",  "Reparatur",  "Rückfrage",
                                            "Termin",    "Sonstiges"};
        // "erledigt" stands in the list twice, which gives it two draws in ten.
        static const char* const stati[] = {"abgebrochen",    "bestellt",      "erledigt", "in Arbeit",
                                            "nicht begonnen", "offen",         "wartend",  "erledigt",
                                            "wiedervorlage",  "zurückgestellt"};
        static const char* const namen[] = {"Anna", "Jürgen", "Petra", "Klaus"};
        QStringList zeilen;
        zeilen.reserve(u_.auftraege);
        for (int i = u_.auftraege - 1; i >= 0; --i) {
            const Kundeninfo& k = kunden_[size_t(z_.bis(int(kunden_.size())))];
            auftraege::Auftrag a;
            // Numbers run from 1000 to 1000 + u_.auftraege - 1, padded to seven digits.
            // terminTabelle() builds its order references by the same rule, so a change here must
            // be made there too.
            a.Auftragsnummer = ziffern(1000 + i, 7);
            a.KDNr = k.nr;
            a.KDName = k.name;
            a.Ansprechpartner = k.ansprechpartner;
            a.Strasse = k.strasse;
            a.PLZ = k.plz;
            a.Wohnort = k.ort;
            a.email = QStringLiteral("kunde%1@example.de").arg(k.nr);
            a.Auftragsart = s(z_.eins(arten));
            a.Sonstiges = s(z_.eins(kWaren)) + s(" prüfen");
            a.Beschreibung =
                s("Kunde meldet Störung.\r\nBitte ") + s(z_.eins(kLeistungen)) + s(" einplanen.");
            a.Lagerplatz = QStringLiteral("Regal %1").arg(z_.zwischen(1, 40));
            a.Auftragstatus = s(z_.eins(stati));
            // Spreads the orders over about ten years: the newest is from yesterday, and with ten
            // orders the oldest is 9 * 3650 / 10 + 1 = 3286 days old. The product is an int, which
            // holds for up to roughly 588,000 orders.
            const QDate erfasst = heute_.addDays(-((u_.auftraege - 1 - i) * 3650 / u_.auftraege) - 1);
            a.ErfasstAm = datum(erfasst);
            a.ErfasstVon = s(z_.eins(namen));
            // Up to 29 days after the entry, but capped at today for recent orders.
            a.ZuletztAm = datum(std::min(erfasst.addDays(z_.bis(30)), heute_));
            a.ZuletztVon = s(z_.eins(namen));
            if (z_.prozent(30))
                a.Notizen = s("Rückruf erbeten.\r\nSchlüssel beim Nachbarn.");
            a.Anrede = QStringLiteral("Firma");
            const auftraege::Satz satz = auftraege::auftragsSatz(a);
            if (!satz.fehler.isEmpty())
                satzFehler(tabellen::Auftraege, satz.fehler);
            zeilen << satz.zeile;
        }
        schreiben(tabellen::Auftraege, zeilen, int(zeilen.size()));
    }

    // Termindb.dbf: appointments from two years back to one year ahead, up to eight a day,
    // none overlapping, the day ending by 22:00; every fifth belongs to an order.
    void terminTabelle() {
        // A negative count means "derive it from the customers", two appointments for every five;
        // zero means no table.
        const int anzahl = u_.termine >= 0 ? u_.termine : u_.kunden * 2 / 5;
        if (anzahl <= 0)
            return;
        // A generator of its own, seeded by one draw, so that the number of draws made here does
        // not affect z_.
        Zufall z(z_.next());
        const int tage = 1095;
        // Rounded up so that all appointments fit into the 1095 days: 2000 give 2 a day, and 8760
        // is the most that stays at 8.
        const int jeTag = (anzahl + tage - 1) / tage;
        const QDate erster = heute_.addDays(-730);
        const char* const betreffe[] = {"Kundenbesuch", "Wartung",  "Lieferung",
                                        "Montage",      "Beratung", "Telefonat"};
        const char* const farben[] = {"16711680", "255", "32768", "8388736", "33023"};
        QStringList zeilen;
        zeilen.reserve(anzahl);
        // The inner loop advances `i`. At the start of each round it is a multiple of jeTag, so i
        // / jeTag is the number of the day.
        for (int i = 0; i < anzahl;) {
            const QDate tag = erster.addDays(i / jeTag % tage);
            // Each day starts at 6:00. An appointment uses at most 30 minutes of gap and 90 of
            // duration, so eight take up to 16 hours and end by 22:00. Starting the next from
            // `minute` is what rules out overlaps.
            int minute = 6 * 60;
            for (int k = 0; k < jeTag && i < anzahl; ++k, ++i) {
                const int beginn = minute + 15 * z.bis(3);
                const int dauer = 15 * z.zwischen(1, 6);
                minute = beginn + dauer;
                termine::Termin t;
                t.Datum = datum(tag);
                t.Beginn = termine::zeitText(beginn / 60, beginn % 60);
                t.Ende = termine::zeitText(minute / 60, minute % 60);
                t.Betreff = s(z.eins(betreffe)) + QLatin1Char(' ') + s(z.eins(kNachnamen));
                t.Notizen = z.prozent(30) ? QStringLiteral("Bitte vorher anrufen\r\nSchlüssel beim Nachbarn")
                                          : QString();
                // Draws from the numbers auftraegeErzeugen() gives out, 1000 upwards; without
                // orders the field stays empty.
                t.AuftragNr =
                    u_.auftraege > 0 && z.prozent(20) ? ziffern(1000 + z.bis(u_.auftraege), 7) : QString();
                t.Terminfarbe = s(z.eins(farben));
                zeilen << termine::terminZeile(t).zeile;
            }
        }
        schreiben(tabellen::Termine, zeilen, int(zeilen.size()));
    }

    void config() {
        if (!e_.ok())
            return;
        // The rates 19 and 7 must agree with those used in artikel(), lager() and inhalt(),
        // otherwise the stored totals would not match the configured tax. The paths rely on ziel_
        // ending in "/".
        const QStringList zeilen{QStringLiteral("MWSTSatz=19"),
                                 QStringLiteral("MWSTSatz2=7"),
                                 QStringLiteral("RGPath=") + ziel_ + QStringLiteral("Rechnungen/"),
                                 QStringLiteral("ABPath=") + ziel_ + QStringLiteral("Angebote/"),
                                 QStringLiteral("DBPath=") + ziel_,
                                 QStringLiteral("RGZahlungsweise=Zahlbar innerhalb von 14 Tagen ohne Abzug."),
                                 s("RGText1=Vielen Dank für Ihren Auftrag."),
                                 QStringLiteral("RGText2="),
                                 QStringLiteral("LFZahlungsweise="),
                                 QStringLiteral("LFText1="),
                                 QStringLiteral("LFText2="),
                                 QStringLiteral("ABZahlungsweise="),
                                 QStringLiteral("ABText1="),
                                 QStringLiteral("ABText2="),
                                 QStringLiteral("GSZahlungsweise="),
                                 QStringLiteral("GSText1="),
                                 QStringLiteral("GSText2="),
                                 s("FirmenAbsender=Muster GmbH · Hauptstr. 1 · 12345 Musterstadt"),
                                 QStringLiteral("FirmenAdresse1=Muster GmbH"),
                                 QStringLiteral("FirmenAdresse2=Hauptstr. 1"),
                                 QStringLiteral("FirmenAdresse3=12345 Musterstadt"),
                                 QStringLiteral("FirmenAdresse4="),
                                 QStringLiteral("FirmenAdresse5="),
                                 QStringLiteral("FirmenAdresse6="),
                                 QStringLiteral("Bankdaten1=Musterbank"),
                                 QStringLiteral("Bankdaten2=IBAN DE00 0000 0000 0000 0000 00"),
                                 QStringLiteral("Bankdaten3="),
                                 QStringLiteral("Steuernummer=123/456/78901"),
                                 QStringLiteral("UmsatzsteuerIdentNr=DE123456789"),
                                 QStringLiteral("Sortieren=Falsch"),
                                 QStringLiteral("Einheitsbelege=Falsch")};
        QString text;
        for (const QString& z : zeilen)
            text += z + QStringLiteral("\r\n");
        if (!platform::writeTextFile(ziel_ + QStringLiteral("config.txt"), text))
            e_.fehler = QStringLiteral("config.txt kann nicht geschrieben werden");
    }

    // Absolute and ending in "/", as datenordnerErzeugen() prepares it; file names are appended
    // directly.
    QString ziel_;
    Umfang u_;
    // Shared by the steps up to the orders; terminTabelle() takes just one number from it.
    Zufall z_;
    QDate heute_;
    Ergebnis e_;
    std::vector<Kundeninfo> kunden_;
    std::vector<Artikelinfo> artikel_;
    // Indices into artikel_, split by role.
    std::vector<int> mengenArtikel_, einzelArtikel_;
    // Filled by lager() and read by inhalt(), which finds the article through the index.
    std::vector<Lagerinfo> mengenLager_;
    std::vector<Offen> offen_;
};

// Lieferantendb.dbf: `anzahl` suppliers numbered from 90000, drawn from a generator of their
// own, so the other tables stay as they are for a seed.
void lieferantenErzeugen(const QString& ziel, int anzahl, quint64 seed, const QDate& heute, Ergebnis& e) {
    // Skipped after an error in the main run, so that its message is not replaced.
    if (!e.ok() || anzahl <= 0)
        return;
    // The seed is altered by a fixed value so that this sequence differs from the one the other
    // tables start with.
    Zufall z(seed ^ 0x4C494546ull);
    QString text;
    for (int i = 0; i < anzahl; ++i) {
        lieferanten::Lieferant l;
        l.LFNr = ziffern(90000 + i, 5);
        l.LFName = s(z.eins(kNachnamen)) + s(" Großhandel ") + s(z.eins(kFirmenformen));
        l.Straße = s(z.eins(kStrassen)) + QLatin1Char(' ') + QString::number(z.zwischen(1, 120));
        const int ort = z.bis(int(std::size(kOrte)));
        l.PLZ = s(kOrte[ort][0]);
        l.Wohnort = s(kOrte[ort][1]);
        l.Vorwahl1 = s(kVorwahlen[ort]);
        l.Tel = QString::number(z.zwischen(100000, 9999999));
        l.email = QStringLiteral("bestellung@lieferant%1.example.de").arg(l.LFNr);
        l.Homepage = QStringLiteral("www.lieferant%1.example.de").arg(l.LFNr);
        const int partner = z.bis(4);
        for (int p = 1; p <= partner; ++p) {
            l.setFeld(11 + 3 * p, (z.prozent(50) ? s("Herr ") : s("Frau ")) + s(z.eins(kNachnamen)));
            l.setFeld(12 + 3 * p, QString::number(z.zwischen(10, 99)));
            l.setFeld(13 + 3 * p, QStringLiteral("partner%1@lieferant%2.example.de").arg(p).arg(l.LFNr));
        }
        if (z.prozent(30))
            l.Freitext = s("Lieferung dienstags\r\nMindestbestellwert 100 €");
        l.Anrede = QStringLiteral("Firma");
        l.Bank = s("Sparkasse ") + l.Wohnort;
        l.KTO = QString::number(z.zwischen(1000000, 9999999));
        l.BLZ = QString::number(z.zwischen(10000000, 99999999));
        l.ZZiel = z.prozent(50) ? s("30 Tage netto") : s("14 Tage 2 % Skonto");
        l.UKDNr = QStringLiteral("KD-%1").arg(z.zwischen(10000, 99999));
        l.ZugName = QStringLiteral("einkauf%1").arg(i);
        l.ZugPW = QStringLiteral("pw%1").arg(z.zwischen(100000, 999999));
        l.Erfassdatum = datum(heute.addDays(-z.bis(3650)));
        // A rejected record ends the function before the file is written, so no partial supplier
        // table results.
        const auto satz = l.toRecord();
        if (!satz.ok()) {
            e.fehler = tabellen::Lieferanten + QStringLiteral(": ") + satz.error();
            return;
        }
        text += satz.line() + QStringLiteral("\r\n");
    }
    if (!platform::writeTextFile(ziel + tabellen::Lieferanten, text)) {
        e.fehler = QStringLiteral("%1 kann nicht geschrieben werden").arg(ziel + tabellen::Lieferanten);
        return;
    }
    e.saetze[tabellen::Lieferanten] = anzahl;
    e.bytes += QFileInfo(ziel + tabellen::Lieferanten).size();
}

} // namespace

// Maps a size name to its row counts, with "klein" a tenth of "gross" in each value. The numbers
// are assigned by position, so they depend on the field order of Umfang. An unknown name gives no
// value, and the caller must check for that.
std::optional<Umfang> umfangFuer(const QString& groesse) {
    if (groesse == QLatin1String("gross"))
        return Umfang{20000, 5000, 30000, 100000, 5000, 1000, 2000, 5000, 300};
    if (groesse == QLatin1String("klein"))
        return Umfang{2000, 500, 3000, 10000, 500, 100, 200, 500, 30};
    return std::nullopt;
}

// Makes the path absolute and adds the closing "/" the generator relies on, then creates the main
// tables and finally the suppliers in the same result. Passing `heute` in, rather than reading the
// clock, keeps the dates repeatable.
Ergebnis datenordnerErzeugen(const QString& ziel, const Umfang& umfang, quint64 seed, const QDate& heute) {
    QString ordner = QDir(ziel).absolutePath();
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    Ergebnis e = Generator(ordner, umfang, seed, heute).lauf();
    lieferantenErzeugen(ordner, umfang.lieferanten, seed, heute, e);
    return e;
}

} // namespace bench
