/*
 * Turns a document into its one-line record and back, recognises the other lines that share the
 * document tables, and works out document numbers. belegdatensatzSchreiben and belegdatensatzLesen
 * are two halves of one positional layout: a field added, moved or dropped in one has to change in
 * the other, together with the expected field count. The number functions rely on the newest line
 * standing first. naechsteNummer counts on from the first line alone, and nummerReservieren puts
 * its line on top once nummerVergeben has found the number free.
 */
#include "belege/speichern/belegdatensatz.h"

#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"

#include <QRegularExpression>

namespace belege {

namespace {

// These two words are the stored form of a flag; belegdatensatzLesen turns them back with
// istWahrWort.
QString wahrFalsch(bool b) {
    return b ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
}

// The pattern is anchored at both ends, so "0501" passes while "501", "05011" and "0501/" do not.
bool vierZiffern(const QString& text) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    return re.match(text).hasMatch();
}

// Field 1 of a document record: the row count, digits only.
bool istZeilenzahl(const QString& text) {
    // Digits only, which keeps out the "short" that number lines and reservations carry in this
    // field.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    return re.match(text).hasMatch();
}

} // namespace

// The entries are picked by the enum's value, so they must stand in the order of Belegtyp. The
// table is static, and the returned reference stays valid for the whole run.
const Belegtypdaten& typdaten(Belegtyp typ) {
    static const Belegtypdaten daten[] = {
        {tabellen::Lieferscheine, QStringLiteral("LS"), QStringLiteral("Lieferschein"),
         QStringLiteral("Lieferscheinvorlage"), QStringLiteral("Lieferscheinnummer")},
        {tabellen::Rechnungen, QStringLiteral("RG"), QStringLiteral("Rechnung"),
         QStringLiteral("Rechnungsvorlage"), QStringLiteral("Rechnungsnummer")},
        {tabellen::Angebote, QStringLiteral("AB"), QStringLiteral("Angebot"),
         QStringLiteral("Angebotsvorlage"), QStringLiteral("Angebotsnummer")},
        {tabellen::Gutschriften, QStringLiteral("GS"), QStringLiteral("Gutschrift"),
         QStringLiteral("Gutschriftvorlage"), QStringLiteral("Gutschriftnummer")},
    };
    return daten[static_cast<int>(typ)];
}

// The comparison is exact, case included: "RG" gives the invoice, "rg" nothing.
std::optional<Belegtyp> typAusKuerzel(const QString& kuerzel) {
    for (Belegtyp typ : {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot, Belegtyp::Gutschrift})
        if (typdaten(typ).kuerzel == kuerzel)
            return typ;
    return std::nullopt;
}

// The order of the add calls is the file format. 14 head fields come first, then 7 per row, an
// empty field, four sums, three multi-line texts, the delivery note number for an invoice only,
// and the salutation. A refused field shows in the result's fehler, so callers have to test ok()
// before they use the line.
Satzzeile belegdatensatzSchreiben(const Belegdatensatz& s, Belegtyp typ) {
    common::RecordBuilder b;
    namespace T = beschriftung;
    b.add(QString::number(s.Zeilenzahl()), QStringLiteral("Zeilenzahl"))
        .add(s.ABRGNR, T::Belegnummer)
        .add(s.Datum, T::Datum)
        .add(s.KDNr, T::KDNr)
        .add(s.KDName, T::KDName)
        .add(s.Ansprechpartner, T::Ansprechpartner)
        .add(s.Straße, T::Straße)
        .add(s.PLZ, T::PLZ)
        .add(s.Wohnort, T::Wohnort)
        .add(s.UnsereZeichen, T::UnsereZeichen)
        .add(s.IhreZeichen, T::IhreZeichen)
        .add(s.Belegart, QStringLiteral("Belegart"))
        .add(wahrFalsch(s.Brutto), QStringLiteral("Bruttobeleg"))
        .add(wahrFalsch(s.Netto), QStringLiteral("Nettobeleg"));
    // Every row of s.Zeilen is written, empty ones too, because the count in field 1 tells the
    // reader where the sums begin.
    for (int i = 0; i < s.Zeilenzahl(); ++i) {
        const Zeileninhalt& z = s.Zeilen[i];
        const auto pos = [i](const QString& spalte) { return T::position(spalte, size_t(i)); };
        b.add(z.LGNr, pos(T::LGNr))
            .add(z.ArtNr, pos(T::ArtNr))
            .add(z.S, pos(T::S))
            .add(z.B, pos(T::B))
            .add(z.E, pos(T::E))
            .add(z.G, pos(T::G))
            .add(z.mwst2 ? QStringLiteral("1") : QStringLiteral("0"), pos(T::Zeilenmwst2));
    }
    // The empty separator field is part of the layout; without it all later fields would move up
    // by one.
    b.add(QString(), QString())
        .add(s.Gesamt, QStringLiteral("Gesamt"))
        .add(s.MWST, QStringLiteral("MWST"))
        .add(s.MWST2, QStringLiteral("MWST2"))
        .add(s.Betrag, QStringLiteral("Betrag"))
        .addMultiline(s.Zahlungsweise, T::Zahlungsweise)
        .addMultiline(s.Text1, T::Text1)
        .addMultiline(s.Text2, T::Text2);
    if (typ == Belegtyp::Rechnung)
        b.add(s.LieferscheinNr, QStringLiteral("LieferscheinNr"));
    b.add(s.Anrede, T::Anrede);
    return {b.line(), b.error()};
}

std::optional<Belegdatensatz> belegdatensatzLesen(const QString& zeile, Belegtyp typ) {
    const QStringList f = common::recordFields(zeile);
    if (f.isEmpty() || !istZeilenzahl(f[0]))
        return std::nullopt;
    bool ok = false;
    const int n = f[0].toInt(&ok);
    // 23 fixed fields are the 14 of the head, the separator, 4 sums, 3 texts and the salutation.
    // An invoice of 2 rows must have 23 + 14 + 1 = 38 fields.
    const int erwartet = 23 + 7 * n + (typ == Belegtyp::Rechnung ? 1 : 0);
    // The exact count is what makes the unchecked indexes below valid, and it also refuses a
    // record read as the wrong kind: 37 fields with 2 rows are no invoice.
    if (!ok || n < 0 || f.size() != erwartet)
        return std::nullopt;

    Belegdatensatz s;
    s.ABRGNR = f[1];
    s.Datum = f[2];
    s.KDNr = f[3];
    s.KDName = f[4];
    s.Ansprechpartner = f[5];
    s.Straße = f[6];
    s.PLZ = f[7];
    s.Wohnort = f[8];
    s.UnsereZeichen = f[9];
    s.IhreZeichen = f[10];
    s.Belegart = f[11];
    s.Brutto = common::istWahrWort(f[12]);
    s.Netto = common::istWahrWort(f[13]);
    s.Zeilen.resize(n);
    for (int i = 0; i < n; ++i) {
        // Index of the row's first field: row 0 starts at 14, row 1 at 21.
        const int b = 14 + 7 * i;
        Zeileninhalt& z = s.Zeilen[i];
        z.LGNr = f[b];
        z.ArtNr = f[b + 1];
        z.S = f[b + 2];
        z.B = f[b + 3];
        z.E = f[b + 4];
        z.G = f[b + 5];
        z.mwst2 = f[b + 6] == QLatin1String("1");
    }
    // With 2 rows t is 28, so Gesamt is f[29] and Text2 f[35]; an invoice then has its delivery
    // note number in f[36] and the salutation in f[37], the last field.
    const int t = 14 + 7 * n; // field 15+7N, always empty
    s.Gesamt = f[t + 1];
    s.MWST = f[t + 2];
    s.MWST2 = f[t + 3];
    s.Betrag = f[t + 4];
    s.Zahlungsweise = common::multilineFromStored(f[t + 5]);
    s.Text1 = common::multilineFromStored(f[t + 6]);
    s.Text2 = common::multilineFromStored(f[t + 7]);
    if (typ == Belegtyp::Rechnung) {
        s.LieferscheinNr = f[t + 8];
        s.Anrede = f[t + 9];
    } else {
        s.Anrede = f[t + 8];
    }
    return s;
}

// Searches from the end, so empty rows between filled ones count: text in rows 1 and 3 of 20 gives
// 3. Without any text the result is 20, and 0 for an empty list.
int Zeilenzahl(const std::vector<Zeileninhalt>& zeilen) {
    for (int i = int(zeilen.size()) - 1; i >= 0; --i)
        if (zeilen[i].belegt())
            return i + 1;
    return int(zeilen.size());
}

// Rounds up to whole pages: 17 rows give 1, 18 give 34 / 17 = 2, 35 give 51 / 17 = 3. The first
// case also makes 0 rows one page.
int Seitenzahl(int zeilenzahl) {
    return zeilenzahl <= 17 ? 1 : (zeilenzahl + 16) / 17;
}

// Field 1 alone does not decide, since reservations start with "short" as well; the fixed text in
// field 5 does. A reservation has the customer's name there.
bool istNummernsatz(const QString& zeile) {
    return GetField(zeile, 1) == QLatin1String("short") && GetField(zeile, 5) == kNummernsatzText;
}

// Told from a number line by its state in field 3; a "short" line with another state is no
// reservation.
bool istReservierung(const QString& zeile) {
    const QString status = GetField(zeile, 3);
    return GetField(zeile, 1) == QLatin1String("short") &&
           (status == reservierung::Temp || status == reservierung::Entwurf);
}

Satzzeile nummernreservierung(const QString& nummer, const QString& status, const QString& datum,
                              const QString& kdName) {
    common::RecordBuilder b;
    b.add(QStringLiteral("short"), QString())
        .add(nummer, QStringLiteral("Belegnummer"))
        .add(status, QString())
        .add(datum, QStringLiteral("Datum"))
        .add(kdName, QStringLiteral("Name"));
    return {b.line(), b.error()};
}

// The line is built before the table is looked at, so a refused field leaves the table as it was.
// An empty result means success.
std::optional<QString> nummerReservieren(common::Table& angebote, const QString& nummer,
                                         const QString& status, const QString& datum, const QString& kdName) {
    const Satzzeile zeile = nummernreservierung(nummer, status, datum, kdName);
    if (!zeile.ok())
        return zeile.fehler;
    if (nummerVergeben(angebote, nummer))
        return nummerVergebenMeldung(angebote, nummer);
    // On top, because naechsteNummer goes by the first line: the next number then follows the
    // reserved one.
    angebote.insertTop(zeile.zeile);
    return std::nullopt;
}

// The slash is fixed and both halves are digits, so an accepted number brings no dots or other
// separators into a file name built from it.
bool istBelegnummer(const QString& nummer) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}/[0-9]{4}")));
    return re.match(nummer).hasMatch();
}

// Reads the counter of the first line, adds one and appends the year of the date. "0501" with a
// date ending in 2026 gives "0502/2026". The year of the first line is not compared, so a new year
// alone does not restart the counter.
NaechsteNummer naechsteNummer(Belegtyp typ, const QString& ersteZeile, const QString& datum) {
    NaechsteNummer r;
    if (typ == Belegtyp::Rechnung) {
        // The invoice store reads the second blank-separated word after the quote.
        QString zeile = ersteZeile;
        // With commas as blanks, the line '3','0501/2026' has '0501/2026' as its second word;
        // mid(1, 4) skips the quote and takes 0501.
        zeile.replace(QLatin1Char(','), QLatin1Char(' '));
        r.letzte = GetWord(zeile, 2).mid(1, 4);
        // An empty field 2 leaves only its closing quote.
        const qsizetype quote = r.letzte.indexOf(QLatin1Char('\''));
        if (quote >= 0)
            r.letzte.truncate(quote);
    } else {
        r.letzte = GetField(ersteZeile, 2).left(4);
    }
    if (r.letzte.isEmpty()) {
        r.lage = Nummernlage::KeineNummer;
        return r;
    }
    if (!vierZiffern(r.letzte)) {
        r.lage = Nummernlage::Ungueltig;
        return r;
    }
    const int zaehler = r.letzte.toInt();
    // Another step would need five digits, and istBelegnummer accepts only four.
    if (zaehler >= 9999) {
        r.lage = Nummernlage::Erschoepft;
        return r;
    }
    r.lage = Nummernlage::Ok;
    r.nummer = belegnummer(QStringLiteral("%1").arg(zaehler + 1, 4, 10, QLatin1Char('0')), datum);
    return r;
}

// Reservations count as holders, so a number kept for a draft is not given out twice.
bool nummerVergeben(const common::Table& tabelle, const QString& nummer) {
    for (const QString& zeile : tabelle.linesWithField(2, nummer))
        if (!istNummernsatz(zeile))
            return true;
    return false;
}

// Skips number lines, which repeat a number already given and would otherwise pass for its
// document.
std::optional<QString> neuesterSatz(const common::Table& tabelle, const QString& nummer) {
    for (const QString& zeile : tabelle.linesWithField(2, nummer))
        if (!istNummernsatz(zeile))
            return zeile;
    return std::nullopt;
}

QString hoechsteNummer(const common::Table& tabelle, const QString& jahr) {
    QString hoechste;
    for (const QString& zeile : tabelle.lines()) {
        if (zeile.isEmpty())
            continue;
        const QStringView nummer = common::feldAnsicht(zeile, 2);
        // The cheap tests come first, so the pattern runs only for a number that would raise the
        // maximum. Counters are compared as text, which equals numeric order for four digits:
        // after 0150, 0501 replaces it and 0499 does not. The empty start value is below any
        // counter, even 0000.
        if (nummer.size() != 9 || !nummer.endsWith(jahr) || nummer.left(4) <= QStringView(hoechste).left(4) ||
            !istBelegnummer(nummer.toString()) || istNummernsatz(zeile))
            continue;
        hoechste = nummer.toString();
    }
    return hoechste;
}

// Takes the year from the refused number itself, so the highest number named belongs to the same
// year.
QString nummerVergebenMeldung(const common::Table& tabelle, const QString& nummer) {
    const QString jahr = nummer.right(4);
    return QStringLiteral("Die Belegnummer ") + nummer + QStringLiteral(" ist in der Datei ") +
           tabelle.fileName() +
           QStringLiteral(" bereits vergeben!\nDie höchste vergebene Nummer des Jahres ") + jahr +
           QStringLiteral(" ist ") + hoechsteNummer(tabelle, jahr) +
           QStringLiteral(".\nBitte stellen Sie die Belegnummern um.\nEs wurde nichts gespeichert.");
}

// Joins without padding or checking: "12" stays "12/2026". Callers that need four digits pad
// first, as naechsteNummer does.
QString belegnummer(const QString& zaehler, const QString& datum) {
    const QString z = zaehler.isEmpty() ? QStringLiteral("0000") : zaehler;
    return z + QLatin1Char('/') + datum.right(4);
}

} // namespace belege
