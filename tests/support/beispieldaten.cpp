/*
 * Builds the sample values field by field and turns them into record lines and table files.
 * Samples build on one another: the stock records copy their article, the documents copy their
 * customer and stock rows, and the delivery note starts from the invoice, so a change to huberAG()
 * or kabel() reaches them all. The zeile() overloads pass a sample to the program's own writers,
 * and the typed tabelleSchreiben() overloads collect such lines and end in the one that takes
 * plain strings. Failures are reported as non-fatal test failures, so the calling test runs on
 * with whatever was returned.
 */
#include "support/beispieldaten.h"

#include "platform/textfile.h"

#include <gtest/gtest.h>

namespace beispiel {

namespace {

// An empty line is the sign that a writer refused the sample; `fehler` then holds its reason and
// `was` names the kind of record in the message. The empty line is still returned, so later steps
// of the same test may fail as well.
QString geschrieben(const QString& line, const QString& fehler, const char* was) {
    if (line.isEmpty())
        ADD_FAILURE() << was << " nicht schreibbar: " << fehler.toStdString();
    return line;
}

// Works for the types whose zeile() takes the record alone. Document records also need their kind,
// so their table is built by a loop of its own.
template <typename T> QStringList zeilen(const QList<T>& werte) {
    QStringList out;
    for (const T& w : werte)
        out << zeile(w);
    return out;
}

} // namespace

kunden::Kunde huberAG() {
    kunden::Kunde k;
    k.KDNr = "00100";
    k.KDName = "Huber AG";
    k.Straße = "Hauptstr. 1";
    k.PLZ = "94032";
    k.Wohnort = "Passau";
    k.Vorwahl1 = "0851";
    k.Tel = "1234";
    k.email = "info@huber.de";
    k.Homepage = "www.huber.de";
    k.Ansprechpartner1 = "Anna Huber";
    k.DW1 = "11";
    k.APemail3 = "drei@huber.de";
    k.Freitext = "erste\r\nzweite\r\ndritte";
    k.Anrede = "Firma";
    k.Erfassdatum = "01.02.2020";
    return k;
}

kunden::Kunde maierKG() {
    kunden::Kunde k;
    k.KDNr = "00101";
    k.KDName = "Maier KG";
    k.Straße = "Am Hang 2";
    k.PLZ = "20095";
    k.Wohnort = "Hamburg";
    k.APemail1 = "mail@maier.de";
    k.Anrede = "Firma";
    k.Erfassdatum = "01.02.2020";
    return k;
}

kunden::Kunde ziegler() {
    kunden::Kunde k;
    k.KDNr = "00102";
    k.KDName = "Ziegler GmbH";
    k.Straße = "Weg 3";
    k.PLZ = "61348";
    k.Wohnort = "Homburg";
    k.Erfassdatum = "01.02.2020";
    return k;
}

kunden::Kunde maxHuber() {
    kunden::Kunde k;
    k.KDNr = "00103";
    k.KDName = "Max Huber";
    k.Straße = "Hauptstr. 1";
    k.PLZ = "94032";
    k.Wohnort = "Passau";
    k.email = "info@huber.de";
    k.Ansprechpartner3 = "Anna Huber";
    k.APemail3 = "anna@huber.de";
    k.Anrede = "Herr";
    k.Erfassdatum = "01.02.2020";
    return k;
}

kunden::Kunde neuerKunde() {
    kunden::Kunde k;
    k.KDName = "Muster GmbH";
    k.Straße = "Hauptstraße 1";
    k.PLZ = "12345";
    k.Wohnort = "Musterstadt";
    k.Vorwahl1 = "030";
    k.Tel = "123456";
    k.email = "info@muster.de";
    k.Homepage = "www.muster.de";
    k.Ansprechpartner2 = "Erika Muster";
    k.DW2 = "12";
    k.APemail2 = "erika@muster.de";
    k.Freitext = "Zeile eins\r\nZeile zwei";
    k.Anrede = "Firma";
    return k;
}

// The remaining fields keep what a new Kunde holds; no address or contact is filled in.
kunden::Kunde kunde(const QString& nr, const QString& name, const QString& ort, const QString& datum) {
    kunden::Kunde k;
    k.KDNr = nr;
    k.KDName = name;
    k.Wohnort = ort;
    k.Erfassdatum = datum;
    return k;
}

artikel::Artikel kabel() {
    artikel::Artikel a;
    a.ArtNr = "ABC00001";
    a.Bezeichnung = "Kabel";
    a.B1 = "Installationskabel NYM-J 3x1,5";
    a.B2 = "grau, Ring 50 m";
    a.CheckLagerartikel = "1";
    a.Einzelartikel = false;
    a.Mehrfachartikel = true;
    a.Mengeneinheit = "m";
    a.Hersteller = "Kabelwerk Nord";
    a.Lieferant1 = "Elektro Großhandel";
    a.BestNr1 = "K-315";
    a.EK1 = "6,50";
    a.VK = "10,00";
    a.MWST2_Check = "0";
    // Prices are plain text and nothing here computes them: 10,00 at the normal rate of 19% gives
    // 11,90. Whoever changes VK must change Brutto too.
    a.Brutto = "11,90";
    a.Erfassdatum = "01.02.2020";
    a.EANNr = "4012345000017";
    return a;
}

artikel::Artikel netzwerkSwitch() {
    artikel::Artikel a;
    a.ArtNr = "NET50302";
    a.Bezeichnung = "Switch";
    a.B1 = "Switch 8 Ports";
    a.CheckLagerartikel = "1";
    a.Einzelartikel = true;
    a.Mehrfachartikel = false;
    a.Mengeneinheit = "Stück";
    a.Hersteller = "Netzbau";
    a.EK1 = "70,00";
    a.VK = "100,00";
    a.MWST2_Check = "0";
    a.Brutto = "119,00";
    a.Erfassdatum = "01.02.2020";
    a.EANNr = "4012345000024";
    return a;
}

// The article's fields are taken from kabel() so that stock record and article agree; only number,
// quantities, place and status are the record's own.
artikel::LagerArtikel kabelLager() {
    const artikel::Artikel a = kabel();
    artikel::LagerArtikel l;
    l.LagerNr = "#01001";
    l.ArtNr = a.ArtNr;
    l.Bezeichnung = a.Bezeichnung;
    l.Lagerbestand = "12";
    l.MindestMenge = "5";
    l.SollMenge = "20";
    l.LagerOrt = "Halle 1";
    l.Lagerplatz = "R3";
    l.EANNr = a.EANNr;
    l.B1 = a.B1;
    l.B2 = a.B2;
    l.Mengeneinheit = a.Mengeneinheit;
    l.Hersteller = a.Hersteller;
    l.Lieferant1 = a.Lieferant1;
    l.BestNr1 = a.BestNr1;
    l.EK1 = a.EK1;
    l.aktEK = a.EK1;
    l.VK = a.VK;
    l.Brutto = a.Brutto;
    l.MWST2_Check = a.MWST2_Check;
    l.Einzel_Check = false;
    l.Artikelstatus = "Wareneingang am 02.06.2026";
    return l;
}

// One record stands for one piece, hence stock 1 and Einzel_Check true. For several pieces, call
// it once for each with a different stock number and serial number, as the defaults would repeat
// #01002 and SN-0001.
artikel::LagerArtikel switchStueck(const QString& lagerNr, const QString& serNr) {
    const artikel::Artikel a = netzwerkSwitch();
    artikel::LagerArtikel l;
    l.LagerNr = lagerNr;
    l.ArtNr = a.ArtNr;
    l.Bezeichnung = a.Bezeichnung;
    l.Lagerbestand = "1";
    l.MindestMenge = "1";
    l.LagerOrt = "Halle 1";
    l.Lagerplatz = "R7";
    l.EANNr = a.EANNr;
    l.SerNr = serNr;
    l.B1 = a.B1;
    l.Mengeneinheit = a.Mengeneinheit;
    l.Hersteller = a.Hersteller;
    l.EK1 = a.EK1;
    l.aktEK = a.EK1;
    l.VK = a.VK;
    l.Brutto = a.Brutto;
    l.MWST2_Check = a.MWST2_Check;
    l.Einzel_Check = true;
    l.Artikelstatus = "Wareneingang am 02.06.2026";
    return l;
}

// Only the values passed in change. Name, EAN number and prices remain those of the cable, even
// under another article number.
QString lagerzeile(const QString& lagerNr, const QString& artNr, const QString& bestand,
                   const QString& mindest, const QString& einzel) {
    artikel::LagerArtikel l = kabelLager();
    l.LagerNr = lagerNr;
    l.ArtNr = artNr;
    l.Lagerbestand = bestand;
    l.MindestMenge = mindest;
    // Einzel_Check is set as true or false in the record, so a text such as "Wahr" can only be put
    // in after the line is written. Field 35, counted from 1, is the place of that flag and must
    // follow any change in the record's field order. If the writer refused the record, the line is
    // empty and mitFeld() reports a second failure.
    return mitFeld(zeile(l), 35, einzel);
}

namespace {

// The head shared by the sample documents. `art` and `artText` are set independently, so the
// caller must pass a matching pair. The customer's address is copied, and later changes to the
// customer do not reach the document.
belege::Beleg belegAn(const kunden::Kunde& k, int art, const QString& artText, const QString& nummer) {
    belege::Beleg b;
    b.art = art;
    b.artText = artText;
    b.ABRGNR = nummer;
    b.Datum = "15.06.2026";
    b.KDNr = k.KDNr;
    b.KDName = k.KDName;
    b.Straße = k.Straße;
    b.PLZ = k.PLZ;
    b.Wohnort = k.Wohnort;
    b.Anrede = k.Anrede;
    b.Netto = true;
    b.Label28 = "19%";
    b.Label29 = "7%";
    b.Zahlungsweise = "Zahlbar sofort";
    return b;
}

belege::Zeileninhalt zeileAus(const artikel::LagerArtikel& l, const QString& menge, const QString& preis,
                              const QString& gesamt) {
    // The values go in by position, so their order must match the members of Zeileninhalt. The
    // last one marks the second VAT rate: the cable's "0" gives false, which is the normal rate.
    return {l.LagerNr, l.ArtNr, menge, l.Bezeichnung, preis, gesamt, l.MWST2_Check == "1"};
}

} // namespace

belege::Beleg rechnung() {
    belege::Beleg b = belegAn(huberAG(), belege::kRechnung, "Rechnung", "0150/2026");
    b.LieferscheinNr = "0042/2026";
    b.Ansprechpartner = "Anna Huber";
    b.UnsereZeichen = "MM";
    b.IhreZeichen = "Bestellung 12";
    // The second row has neither stock number nor article number, so it stands for goods typed in
    // by hand, and its flag true puts it under the second rate.
    b.Zeilen = {zeileAus(kabelLager(), "2", "10,00", "20,00"),
                {"", "", "1", "Fachbuch Elektroinstallation", "10,00", "10,00", true}};
    // Written by hand to fit the rows: 19% of 20,00 is 3,80 and 7% of 10,00 is 0,70. A test that
    // changes a row has to adjust these four amounts itself.
    b.Gesamt = "30,00";
    b.MWST = "3,80";
    b.MWST2 = "0,70";
    b.Betrag = "34,50";
    b.Text1 = "Vielen Dank für Ihren Auftrag";
    return b;
}

// Has the same number as rechnung(), 0150/2026, so only the kind tells the two apart.
belege::Beleg angebot() {
    belege::Beleg b = belegAn(huberAG(), belege::kAngebot, "Angebot", "0150/2026");
    b.Ansprechpartner = "Anna Huber";
    b.UnsereZeichen = "MM";
    b.IhreZeichen = "Anfrage 12";
    b.Zeilen = {zeileAus(switchStueck(), "1", "100,00", "100,00")};
    b.Gesamt = "100,00";
    b.MWST = "19,00";
    b.MWST2 = "0,00";
    b.Betrag = "119,00";
    return b;
}

// LieferscheinNr stays filled from the invoice and here equals the document's own number;
// belegdatensatz() clears it for this kind.
belege::Beleg lieferschein() {
    belege::Beleg b = rechnung();
    b.art = belege::kLieferschein;
    b.artText = "Lieferschein";
    b.ABRGNR = "0042/2026";
    return b;
}

belege::Beleg gutschrift() {
    belege::Beleg b = belegAn(ziegler(), belege::kGutschrift, "Gutschrift", "0007/2026");
    // The row names the article but no stock record: 2 at 10,00 is 20,00, and 19% of that is the
    // 3,80 below.
    b.Zeilen = {{"", kabel().ArtNr, "2", "Rücknahme Kabel", "10,00", "20,00", false}};
    b.Gesamt = "20,00";
    b.MWST = "3,80";
    b.MWST2 = "0,00";
    b.Betrag = "23,80";
    return b;
}

// Also shortens: rechnung() with n = 1 loses the book row, with n = 17 it gains 15 empty ones. The
// totals stay as they were. `b` is a copy, so the caller's document is untouched. n must not be
// negative, because the cast to size_t would make it a huge number.
belege::Beleg mitZeilen(belege::Beleg b, int n) {
    b.Zeilen.resize(size_t(n));
    return b;
}

belege::Buchungsbeleg buchungsbeleg(const belege::Beleg& b, int startListIndex) {
    return belege::Buchungsbeleg(b, startListIndex);
}

belege::Entwurf entwurf(const belege::Beleg& b) {
    belege::Entwurf e;
    // Assigns only the Beleg part; what Entwurf adds keeps its initial values. belegdatensatz()
    // fills its record in the same way.
    static_cast<belege::Beleg&>(e) = b;
    return e;
}

belege::Belegdatensatz belegdatensatz(const belege::Beleg& b, belege::Belegtyp typ) {
    belege::Belegdatensatz s;
    static_cast<belege::Beleg&>(s) = b;
    // The name comes from `typ`, not from the document's own `art`, which is copied unchanged. One
    // sample can thus be stored as any kind.
    s.Belegart = belege::typdaten(typ).name;
    if (typ != belege::Belegtyp::Rechnung)
        s.LieferscheinNr.clear();
    return s;
}

belege::OBDatensatz offenerBeleg(const QString& kennung, const QString& nummer, const QString& datum,
                                 const kunden::Kunde& kunde) {
    static const QMap<QString, QString> art{
        {"AB", "Angebot"}, {"LS", "Lieferschein"}, {"RG", "Rechnung"}, {"GS", "Gutschrift"}};
    belege::OBDatensatz b;
    b.Kennung = kennung;
    b.Belegnummer = nummer;
    b.Datum = datum;
    b.KDNr = kunde.KDNr;
    b.KDName = kunde.KDName;
    b.Straße = kunde.Straße;
    b.PLZ = kunde.PLZ;
    b.Wohnort = kunde.Wohnort;
    // A code outside the map gives an empty Belegart and no failure.
    b.Belegart = art.value(kennung);
    b.BruttoButton = "Falsch";
    b.NettoButton = "Wahr";
    b.Gesamt = "100,00";
    b.MWST = "19,00";
    b.MWST2 = "0,00";
    // Only Betrag carries the minus sign of a credit note; net amount and VAT stay positive.
    b.Betrag = kennung == "GS" ? "-119,00" : "119,00";
    if (kennung == "RG") {
        b.Restbetrag = b.Betrag;
        b.Feldanzahl = 19;
    }
    return b;
}

// Starts as a fully open invoice and overwrites the open amount: 119,00 - 18,50 = 100,50. Index 0
// of D, B and G together describes the one payment, and Summe repeats its amount, so these values
// have to change together. Feldanzahl rises from 19 to the maximum because payment and reminder
// fields are now filled.
belege::OBDatensatz teilbezahlteRechnung() {
    belege::OBDatensatz b = offenerBeleg("RG", "0012/2026", "01.03.2026", huberAG());
    b.Restbetrag = "100,50";
    b.Summe = "18,50";
    b.Notizen = "Zahlung in zwei Raten\r\nRest bis 30.06.2026";
    b.D[0] = "01.04.2026";
    b.B[0] = "Überweisung";
    b.G[0] = "18,50";
    b.MD1 = "01.04.2026";
    b.Mahngebühr = "5,00";
    b.Feldanzahl = belege::OBDatensatz::kMaxFelder;
    return b;
}

QString zeile(const kunden::Kunde& k) {
    const auto r = k.toRecord();
    return geschrieben(r.line(), r.error(), "Kunde");
}

QString zeile(const artikel::Artikel& a) {
    QString fehler;
    const QString line = a.toLine(&fehler);
    return geschrieben(line, fehler, "Artikel");
}

QString zeile(const artikel::LagerArtikel& l) {
    QString fehler;
    const QString line = l.toLine(&fehler);
    return geschrieben(line, fehler, "Lagerartikel");
}

QString zeile(const belege::OBDatensatz& b) {
    QString fehler;
    const QString line = b.toLine(&fehler);
    return geschrieben(line, fehler, "Offener Beleg");
}

QString zeile(const belege::Belegdatensatz& s, belege::Belegtyp typ) {
    const belege::Satzzeile z = belege::belegdatensatzSchreiben(s, typ);
    return geschrieben(z.zeile, z.fehler, "Beleg");
}

// Every field but the last is followed by ',' and the line opens with a quote but has no closing
// one: three fields with {2: "x"} give 'f1','x','f3. Keys outside 1 to `felder` are ignored.
QString nummerierteZeile(int felder, const QMap<int, QString>& werte) {
    QStringList f;
    for (int i = 1; i <= felder; ++i)
        f << werte.value(i, QStringLiteral("f%1").arg(i));
    return QLatin1Char('\'') + f.join(QStringLiteral("','"));
}

QString mitFeld(const QString& zeile, int n, const QString& wert) {
    // Takes off the opening quote and splits at the separators; empty fields are kept, so the
    // count stays right. For 'a','b','c with n = 2 and "x" the result is 'a','x','c. A `wert` that
    // itself contains ',' adds a field and shifts those after it.
    QStringList f = zeile.mid(1).split(QStringLiteral("','"));
    // Checked before the access below; a bad line or number fails the test and returns the line
    // unchanged.
    if (!zeile.startsWith(QLatin1Char('\'')) || n < 1 || n > f.size()) {
        ADD_FAILURE() << "kein Feld " << n << " in " << zeile.toStdString();
        return zeile;
    }
    f[n - 1] = wert;
    return QLatin1Char('\'') + f.join(QStringLiteral("','"));
}

QStringList tabellenzeilen(const QStringList& zeilen) {
    // Lines a and b become "a", "b" and "".
    return (zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
}

// Folder and table name are simply joined, so `ordner` must end with a slash. An empty list writes
// an empty text.
void tabelleSchreiben(const QString& ordner, const QString& tabelle, const QStringList& zeilen) {
    QString text;
    for (const QString& z : zeilen)
        text += z + QStringLiteral("\r\n");
    EXPECT_TRUE(platform::writeTextFile(ordner + tabelle, text)) << (ordner + tabelle).toStdString();
}

void tabelleSchreiben(const QString& ordner, const QList<kunden::Kunde>& kunden) {
    tabelleSchreiben(ordner, tabellen::Kunden, zeilen(kunden));
}

void tabelleSchreiben(const QString& ordner, const QList<artikel::Artikel>& artikel) {
    tabelleSchreiben(ordner, tabellen::Artikel, zeilen(artikel));
}

void tabelleSchreiben(const QString& ordner, const QList<artikel::LagerArtikel>& lager) {
    tabelleSchreiben(ordner, tabellen::LagerArtikel, zeilen(lager));
}

void tabelleSchreiben(const QString& ordner, const QList<belege::OBDatensatz>& belege) {
    tabelleSchreiben(ordner, tabellen::OffeneBelege, zeilen(belege));
}

// The same `typ` selects both the writer's format and the table name, so the two cannot differ.
// The Belegart stored in each record is not compared with it.
void tabelleSchreiben(const QString& ordner, belege::Belegtyp typ,
                      const QList<belege::Belegdatensatz>& saetze) {
    QStringList out;
    for (const belege::Belegdatensatz& s : saetze)
        out << zeile(s, typ);
    tabelleSchreiben(ordner, belege::typdaten(typ).tabelle, out);
}

} // namespace beispiel
