/*
 * Converts lines of the open-documents table to records and back, and decides which documents are
 * overdue. Reading notes how many fields a line had, and writing puts out that many again, so a
 * short line does not grow just by being loaded and saved. The overdue rule exists for a built
 * record, a text line and a raw byte line; all three choose the reference date through the same
 * template and end in the same 30-day test, so lists and records agree.
 */
#include "belege/offenebelege.h"

#include "common/gdate.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>

namespace belege {

namespace {
// The reference date's field: the third dunning date when all three are set, the second when
// the first two are, the first when only that one is, else the document date.
template <typename Text>
const Text& bezugsfeld(const Text& datum, const Text& md1, const Text& md2, const Text& md3) {
    // Returns a reference to one of the arguments, not a copy: mahndatum() relies on that
    // identity. A gap breaks the chain: with the first and third dates set but not the second, the
    // document date is used.
    const bool m1 = !md1.isEmpty(), m2 = !md2.isEmpty(), m3 = !md3.isEmpty();
    if (m1 && m2 && m3)
        return md3;
    if (m1 && m2)
        return md2;
    if (m1 && !m3)
        return md1;
    return datum;
}

bool ueberfaellig(const std::optional<QDate>& ref, const QDate& today) {
    if (!ref)
        return true;
    // From 1 March to 31 March is 30 days, so overdue; to 30 March is 29, not yet. A reference
    // date in the future gives a negative count and is not overdue.
    return ref->daysTo(today) >= 30;
}
} // namespace

OBDatensatz OBDatensatz::fromLine(const QString& line) {
    const common::Felder f(line);
    OBDatensatz b;
    b.Kennung = f(1);
    b.Belegnummer = f(2);
    b.Datum = f(3);
    b.KDNr = f(4);
    b.KDName = f(5);
    b.Ansprechpartner = f(6);
    b.Straße = f(7);
    b.PLZ = f(8);
    b.Wohnort = f(9);
    b.UnsereZeichen = f(10);
    b.IhreZeichen = f(11);
    b.Belegart = f(12);
    b.BruttoButton = f(13);
    b.NettoButton = f(14);
    b.Gesamt = f(15);
    b.MWST = f(16);
    b.MWST2 = f(17);
    b.Betrag = f(18);
    b.Restbetrag = f(19);
    b.Summe = f(20);
    b.Notizen = common::multilineFromStored(f(21));
    // Each payment takes three fields in a row: i = 0 reads 22, 23 and 24, i = 11 reads 55, 56 and
    // 57, which leads up to field 58.
    for (int i = 0; i < 12; ++i) {
        b.D[i] = f(22 + 3 * i);
        b.B[i] = f(23 + 3 * i);
        b.G[i] = f(24 + 3 * i);
    }
    b.Feld58 = f(58);
    b.MD1 = f(59);
    b.MD2 = f(60);
    b.MD3 = f(61);
    b.Mahngebühr = f(62);
    // Remembered for toLine(). A line with fewer than 18 fields is raised to 18, one with more
    // than 62 is cut to 62.
    b.Feldanzahl = std::clamp(common::fieldCount(line), kMinFelder, kMaxFelder);
    return b;
}

QString OBDatensatz::toLine(QString* error) const {
    // The captions of the payment window's boxes, as a refused value's notice names them.
    common::RecordBuilder r;
    // The builder is given values without positions, so the order of these calls is the file
    // format and must match the numbers in fromLine().
    r.add(Kennung, QStringLiteral("Kennung"))
        .add(Belegnummer, QStringLiteral("Rechnungsnummer"))
        .add(Datum, QStringLiteral("Rechnungdatum"))
        .add(KDNr, QStringLiteral("Kundennummer"))
        .add(KDName, QStringLiteral("Name"))
        .add(Ansprechpartner, QStringLiteral("Ansprechp."))
        .add(Straße, QStringLiteral("Straße"))
        .add(PLZ, QStringLiteral("PLZ"))
        .add(Wohnort, QStringLiteral("Ort"))
        .add(UnsereZeichen, QStringLiteral("Unsere Zeichen"))
        .add(IhreZeichen, QStringLiteral("Ihr Zeichen"))
        .add(Belegart, QStringLiteral("Belegart"))
        .add(BruttoButton, QStringLiteral("BruttoButton"))
        .add(NettoButton, QStringLiteral("NettoButton"))
        .add(Gesamt, QStringLiteral("Gesamt"))
        .add(MWST, QStringLiteral("MWST"))
        .add(MWST2, QStringLiteral("MWST2"))
        .add(Betrag, QStringLiteral("Rechnungsbetrag"));
    // Clamped again because Feldanzahl is a public member that callers can set to anything.
    const int felder = std::clamp(Feldanzahl, kMinFelder, kMaxFelder);
    // The thresholds from here on rise by one field at a time, so the line ends after exactly
    // `felder` fields with no gap. With 19, the remaining amount is written and nothing after it.
    if (felder >= 19)
        r.add(Restbetrag, QStringLiteral("Restbetrag"));
    if (felder >= 20)
        r.add(Summe, QStringLiteral("bisher bezahlt"));
    if (felder >= 21)
        r.addMultiline(Notizen, QStringLiteral("individuelle Zahlungsvereinbarung"));
    for (int i = 0; i < 12; ++i) {
        // Number of the payment's first field: the third payment (i = 2) starts at 28, so a count
        // of 29 writes its date and remark but not its amount.
        const int n = 22 + 3 * i;
        if (felder >= n)
            r.add(D[i], QStringLiteral("Datum der Zahlung %1").arg(i + 1));
        if (felder >= n + 1)
            r.add(B[i], QStringLiteral("Bemerkung der Zahlung %1").arg(i + 1));
        if (felder >= n + 2)
            r.add(G[i], QStringLiteral("Betrag der Zahlung %1").arg(i + 1));
    }
    if (felder >= 58)
        r.add(Feld58, QStringLiteral("Feld 58"));
    if (felder >= 59)
        r.add(MD1, QStringLiteral("Mahnung1 verschickt am"));
    if (felder >= 60)
        r.add(MD2, QStringLiteral("Mahnung2 verschickt am"));
    if (felder >= 61)
        r.add(MD3, QStringLiteral("Mahnung3 verschickt am"));
    if (felder >= 62)
        r.add(Mahngebühr, QStringLiteral("Mahngebühr"));
    // Assigned on success too, so the caller's string never keeps an older message.
    if (error)
        *error = r.error();
    return r.line();
}

std::optional<QDate> OBDatensatz::bezugsdatum() const {
    return common::parseGermanDate(bezugsfeld(Datum, MD1, MD2, MD3));
}

QString OBDatensatz::mahndatum() const {
    const QString& f = bezugsfeld(Datum, MD1, MD2, MD3);
    // Compares addresses, not texts: a dunning date that happens to equal the document date is
    // still returned.
    return &f == &Datum ? QString() : f;
}

bool zeileUeberfaellig(QStringView line, const QDate& today) {
    // The order matters: f[0] becomes the document date, f[1] to f[3] the dunning dates, as
    // bezugsfeld() expects them.
    static constexpr int kFelder[] = {3, 59, 60, 61};
    QStringView f[4];
    common::feldAnsichten(line, kFelder, f);
    const QStringView ref = bezugsfeld(f[0], f[1], f[2], f[3]);
    return ueberfaellig(common::parseGermanDate(ref), today);
}

bool zeileUeberfaellig(QByteArrayView line, const QDate& today) {
    static constexpr int kFelder[] = {3, 59, 60, 61};
    QByteArrayView f[4];
    common::feldAnsichten(line, kFelder, f);
    // The choice only tests for emptiness, so it can be made on the undecoded bytes.
    const QByteArrayView ref = bezugsfeld(f[0], f[1], f[2], f[3]);
    // Only this short field is decoded, into a buffer kept from line to line.
    thread_local QString puffer;
    platform::decode1252Into(ref, puffer);
    return ueberfaellig(common::parseGermanDate(puffer), today);
}

bool istUeberfaellig(const OBDatensatz& beleg, const QDate& today) {
    return ueberfaellig(beleg.bezugsdatum(), today);
}

} // namespace belege
