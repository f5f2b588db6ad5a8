/*
 * Stores the content of the stock item editor in the stock table. lagerartikelSpeichern first
 * checks the numbers, then takes the write lock and runs gesperrtSpeichern, which reads the table,
 * plans all changes on that copy and writes it with a single save. A failure before that save
 * leaves the file as it was, because the planned changes exist only in memory. The result starts
 * out with the caller's number and flags, and these change only after a successful write, so a
 * refused save can be repeated.
 */
#include "lager/lagerspeichern.h"

#include "artikel/artikelstamm.h"
#include "common/amount.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>

namespace lager {

namespace {
const QString kNichtsGespeichert = QStringLiteral("Nichts gespeichert!");

// The number a stock number ends in: its last five characters when they are digits.
std::optional<int> endnummer(QByteArrayView nr) {
    if (nr.size() < 5)
        return std::nullopt;
    int wert = 0;
    // Plain digits only, so a sign or a letter among the last five characters means no number.
    // "#01001" gives 1001; five digits are at most 99999 and fit an int.
    for (const char c : nr.last(5)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        wert = wert * 10 + (c - '0');
    }
    return wert;
}

// True for a stored line whose field 1 is plain ASCII and not `lagerNr`: a rewrite that changes
// only the lines of that number passes over it without decoding it.
bool andereNummer(QByteArrayView zeile, const QString& lagerNr) {
    static constexpr int kNr[] = {1};
    QLatin1String nr[1];
    // A field 1 that is not plain ASCII gives false, which hands the line to the decoded
    // comparison instead of passing over it.
    return zeile.isEmpty() || (common::asciiFelder(zeile, kNr, nr) && nr[0] != lagerNr);
}
} // namespace

std::optional<QString> naechsteLagerNr(const common::Table& t, QString* meldung) {
    // Field 1 of every line read on the table's bytes, nothing decoded: the highest number, and
    // the last non-empty line's.
    const QByteArray bytes = t.bytes();
    static constexpr int kNr[] = {1};
    QByteArrayView nr[1];
    int hoechste = -1;
    // A view into `bytes`, which must therefore stay alive until the message below is built.
    QByteArrayView letzte;
    for (const QByteArrayView zeile : platform::splitCrLfViews(QByteArrayView(bytes))) {
        if (zeile.isEmpty())
            continue;
        common::feldAnsichten(zeile, kNr, nr);
        letzte = nr[0];
        if (const auto n = endnummer(letzte))
            hoechste = std::max(hoechste, *n);
    }
    // This stops the numbering even when lines further up hold valid numbers; a last line with an
    // empty field 1 does not.
    if (!letzte.isEmpty() && !endnummer(letzte)) {
        if (meldung)
            *meldung =
                QStringLiteral("Die letzte Zeile der Lagertabelle trägt keine gültige Lagernummer (%1).\n"
                               "Es kann keine neue Lagernummer vergeben werden.")
                    .arg(platform::decode1252(letzte.toByteArray()));
        return std::nullopt;
    }
    if (hoechste >= 99999) {
        if (meldung)
            *meldung = QStringLiteral("Die Lagernummer #99999 ist vergeben; eine höhere gibt es nicht.\n"
                                      "Es kann keine neue Lagernummer vergeben werden.");
        return std::nullopt;
    }
    // -1 means that no number was found and starts at 1001. Otherwise the next number is filled
    // with zeros to five digits: 1234 gives "#01235", and a highest number of 0 gives "#00001".
    return QStringLiteral("#%1").arg(hoechste < 0 ? 1001 : hoechste + 1, 5, 10, QLatin1Char('0'));
}

QString betragOderText(const QString& text) {
    if (text.isEmpty())
        return text;
    const auto d = common::zahlLesen(text);
    return d ? common::betragText(*d) : text;
}

QString mengenUebertragen(QStringView zeile, const QString& mindest, const QString& soll,
                          const QString& status, QString* fehler) {
    QStringList f = common::recordFields(zeile.toString());
    // Short lines are filled up first, so that the fixed positions below exist. The list counts
    // from 0, the fields from 1: f[4] is field 5 and f[35] is field 36.
    while (f.size() < artikel::LagerArtikel::kFelder)
        f.append(QString());
    f[4] = mindest;
    f[5] = soll;
    const auto mwst = common::Decimal::parse(f[33]);
    // A text that parses to the value one becomes "1"; everything else, unreadable text included,
    // becomes "0".
    f[33] = mwst && *mwst == common::Decimal(1) ? QStringLiteral("1") : QStringLiteral("0");
    f[34] = artikel::LagerArtikel::istEinzel(f[34]) ? QStringLiteral("1") : QStringLiteral("0");
    f[35] = status;
    common::RecordBuilder r;
    for (int n = 0; n < f.size(); ++n)
        r.add(f[n], artikel::LagerArtikel::beschriftung(n + 1));
    if (fehler)
        *fehler = r.error();
    return r.line();
}

namespace {
Speicherergebnis gesperrtSpeichern(const QString& dbPath, const Speicherauftrag& auftrag);
} // namespace

// Each entry gives the field name that comes back as `fehlerfeld`, the caption and the text to
// check. The flag on the quantity lets it stay empty for a single item.
common::Zahlbefund lagerzahlenPruefen(const artikel::LagerArtikel& s) {
    // The captions of the stock windows' boxes.
    return common::zahlenPruefen({
        {QStringLiteral("Lagerbestand"), QStringLiteral("Lagerbestand"), s.Lagerbestand, s.Einzel_Check},
        {QStringLiteral("MindestMenge"), QStringLiteral("Mindestmenge"), s.MindestMenge},
        {QStringLiteral("SollMenge"), QStringLiteral("Sollmenge"), s.SollMenge},
        {QStringLiteral("aktEK"), QStringLiteral("aktueller Einkaufspreis (Netto)"), s.aktEK},
        {QStringLiteral("VK"), QStringLiteral("Verkaufspreis € (Netto)"), s.VK},
        {QStringLiteral("Brutto"), QStringLiteral("Bruttopreis"), s.Brutto},
    });
}

Speicherergebnis lagerartikelSpeichern(const QString& dbPath, const Speicherauftrag& auftrag) {
    Speicherergebnis e;
    // Checked before the lock is taken, so a typing error never waits for another workstation.
    if (const auto zahlen = lagerzahlenPruefen(auftrag.satz); !zahlen.ok()) {
        // Nothing read, nothing written; the editor keeps every box as typed.
        e.lagerNr = auftrag.satz.LagerNr;
        e.aktEK = auftrag.satz.aktEK;
        e.einzelartikel = auftrag.einzelartikel;
        e.mengenChange = auftrag.mengenChange;
        e.fehler = zahlen.meldung + QLatin1Char('\n') + kNichtsGespeichert;
        e.fehlerfeld = zahlen.feld;
        return e;
    }
    const auto r = common::gesperrt(dbPath, [&] { return gesperrtSpeichern(dbPath, auftrag); });
    if (r) {
        e = *r.wert;
    } else {
        const QString sperrfehler = r.fehler;
        e = {};
        e.lagerNr = auftrag.satz.LagerNr;
        // After a failed lock the price comes back already formatted, unlike after a refused
        // number, where it stays as typed.
        e.aktEK = betragOderText(auftrag.satz.aktEK);
        e.einzelartikel = auftrag.einzelartikel;
        e.mengenChange = auftrag.mengenChange;
        e.fehler = sperrfehler;
    }
    return e;
}

namespace {

// The save itself, run while the lock is held: the table is read here, never before.
Speicherergebnis gesperrtSpeichern(const QString& dbPath, const Speicherauftrag& auftrag) {
    Speicherergebnis e;
    e.lagerNr = auftrag.satz.LagerNr;
    e.einzelartikel = auftrag.einzelartikel;
    e.mengenChange = auftrag.mengenChange;
    // A working copy: number, status and price are changed here, the order itself stays untouched.
    artikel::LagerArtikel s = auftrag.satz;
    s.aktEK = betragOderText(s.aktEK);
    e.aktEK = s.aktEK;

    common::Table t = artikel::lagertabelle(dbPath);
    // Only an unreadable table stops the save; a missing one goes on.
    if (t.status() == common::Table::Status::Unreadable) {
        e.fehler = t.errorMessage() + QLatin1Char('\n') + kNichtsGespeichert;
        return e;
    }
    const QString datum = auftrag.heute.toString(QStringLiteral("dd.MM.yyyy"));
    const QString eingang = QStringLiteral("Wareneingang am ") + datum;
    const QString aenderung = QStringLiteral("Letzte Änderung am ") + datum;
    const bool mitNummer = s.LagerNr.startsWith(QLatin1Char('#'));
    // A single item is appended whatever the mode. A goods receipt appends without a "#" number
    // and replaces with one: an empty number is new, "#01001" is replaced. Editing replaces,
    // unless the first rule already made the position new. With neither mode and no single item
    // both flags are false, and only the quantities can be saved.
    const bool neu = auftrag.einzelartikel || (auftrag.modus.wareneingang && !mitNummer);
    const bool ersetzen = !neu && (auftrag.modus.bearbeiten || (auftrag.modus.wareneingang && mitNummer));
    bool geaendert = false;
    bool eigene = false; // a position of its own was appended or replaced
    bool einzelErledigt = false;

    if (neu) {
        QString meldung;
        const auto nr = naechsteLagerNr(t, &meldung);
        if (!nr) {
            e.fehler = meldung + QLatin1Char('\n') + kNichtsGespeichert;
            return e;
        }
        // Set before the line is built, because the line carries the number in field 1.
        s.LagerNr = *nr;
        s.Artikelstatus = eingang;
        QString fehler;
        const QString zeile = s.toLine(&fehler);
        if (zeile.isEmpty()) {
            e.fehler = fehler + QLatin1Char('\n') + kNichtsGespeichert;
            return e;
        }
        // After the old text with its CR LF (a last line without one gets it first).
        t.appendBottom(zeile);
        geaendert = true;
        eigene = true;
        einzelErledigt = auftrag.einzelartikel;
        e.status << s.Bezeichnung + QStringLiteral(" / LagerNr. ") + s.LagerNr +
                        QStringLiteral(" gespeichert!");
    } else if (ersetzen) {
        s.Artikelstatus = auftrag.modus.wareneingang ? eingang : aenderung;
        QString fehler;
        const QString zeile = s.toLine(&fehler);
        if (zeile.isEmpty()) {
            e.fehler = fehler + QLatin1Char('\n') + kNichtsGespeichert;
            return e;
        }
        // The stored position must still be the one the editor read.
        const auto jetzt = [&]() -> std::optional<artikel::LagerArtikel> {
            const QStringList zeilen = t.linesWithField(1, s.LagerNr);
            if (zeilen.isEmpty())
                return std::nullopt;
            return artikel::LagerArtikel::fromLine(zeilen.last());
        }();
        // When the number has vanished from the table, `jetzt` is empty and the case falls through
        // to the count below. When it exists but the order has no `gelesen`, the comparison
        // differs and the save is refused.
        if (jetzt && jetzt != auftrag.gelesen) {
            e.fehler =
                common::anderswoGeaendert(QStringLiteral("Der Lagerartikel mit der LagerNr. ") + s.LagerNr);
            return e;
        }
        // Only the lines of exactly this number: never another position.
        int ersetzt = 0;
        // An empty number would match every line whose field 1 is empty.
        if (!s.LagerNr.isEmpty())
            t.umschreiben(
                [&](QStringView z) {
                    if (z.isEmpty() || common::feldAnsicht(z, 1) != s.LagerNr)
                        return common::Umschrift::behalten();
                    // Several lines of the same number all receive the same new content.
                    ++ersetzt;
                    return common::Umschrift::ersetzen(zeile);
                },
                [&s](QByteArrayView z) { return andereNummer(z, s.LagerNr); });
        if (ersetzt > 0) {
            geaendert = true;
            eigene = true;
            e.status << QStringLiteral("Änderungen des LagerArtikels ") + s.Bezeichnung +
                            QStringLiteral(" / LagerNr. ") + s.LagerNr + QStringLiteral(" gespeichert!");
        } else {
            e.status << QStringLiteral("LagerNr. ") + s.LagerNr +
                            QStringLiteral(" steht nicht (mehr) in der Lagertabelle. ") + kNichtsGespeichert;
        }
    }

    bool mengenErledigt = false;
    // Runs after the position was put into the table in memory, so its own line is covered too and
    // then carries the change stamp, even after a goods receipt.
    if (auftrag.mengenChange && !s.ArtNr.isEmpty()) {
        QString fehler;
        bool gebrochen = false;
        t.umschreiben([&](QStringView z) {
            if (z.isEmpty() || common::feldAnsicht(z, 2) != s.ArtNr)
                return common::Umschrift::behalten();
            const QString neuZeile = mengenUebertragen(z, s.MindestMenge, s.SollMenge, aenderung, &fehler);
            if (neuZeile.isEmpty()) {
                // One line that cannot be built gives up the whole save, including a position
                // already appended or replaced above; it exists only in memory until t.save().
                gebrochen = true;
                return common::Umschrift::behalten();
            }
            return common::Umschrift::ersetzen(neuZeile);
        });
        if (gebrochen) {
            e.fehler = fehler + QLatin1Char('\n') + kNichtsGespeichert;
            e.status.clear();
            return e;
        }
        geaendert = true;
        mengenErledigt = true;
        e.status << QStringLiteral(
            "Änderungen der Mindest- und Sollmenge wurde bei allen zugehörigen Lagerartikeln gespeichert!");
    }

    if (!geaendert)
        return e;
    if (!t.save()) {
        e.fehler = t.errorMessage() + QLatin1Char('\n') + kNichtsGespeichert;
        e.status.clear();
        return e;
    }
    // From here on the file is written; only now may number and flags change.
    e.geschrieben = true;
    e.lagerNr = s.LagerNr;
    // The position as stored, after the quantities carried to the article's positions too.
    if (const QStringList eigen = t.linesWithField(1, s.LagerNr); eigene && !eigen.isEmpty())
        e.gespeichert = artikel::LagerArtikel::fromLine(eigen.last());
    if (einzelErledigt)
        e.einzelartikel = false;
    if (mengenErledigt)
        e.mengenChange = false;
    return e;
}

} // namespace

} // namespace lager
