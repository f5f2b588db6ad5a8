/*
 * Turns order lines into records and back, and saves, finds and deletes orders in the table file.
 * Field numbers from 1 to 30 tie everything together: Auftrag::feld maps a number to a member, and
 * reading, writing and the captions in error messages all run over it. Saving and deleting do
 * their whole read, change and write inside one locked run, and report through a result struct
 * whose error text is set on each early exit. New orders go to the top of the table because the
 * next number is derived from its first line.
 */
#include "auftraege/auftrag.h"

#include "common/hinweise.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "common/wiegelesen.h"
#include "platform/textfile.h"

#include <array>

namespace auftraege {

namespace {

// Fields are stored as 'a','b','c'. Splitting at this separator gives the pieces 'a and b and c',
// so the first piece keeps the opening quote and the last one the closing quote.
const QString kTrenner = QStringLiteral("','");

// The captions of the order window's boxes, field by field: a refused value's notice names the box
// as the person sees it.
const char* const kBeschriftungen[30] = {"AuftragsNr.",
                                         "Kd. Nr.",
                                         "Name",
                                         "Ansprechpartner",
                                         "Straße",
                                         "PLZ",
                                         "Wohnort",
                                         "Vorwahl Telefon",
                                         "Telefon",
                                         "Vorwahl Fax",
                                         "Fax",
                                         "Vorwahl Mobil",
                                         "Mobil",
                                         "Email",
                                         "Homepage",
                                         "Art des Auftrages",
                                         "Kurzbeschreibung des Auftrages",
                                         "detailierte Autragsbeschreibung",
                                         "Terminwunsch 1",
                                         "Terminwunsch 2",
                                         "Terminwunsch 3",
                                         "Lagerplatz",
                                         "voraussichtliche Fertigstellung",
                                         "Auftragsstatus",
                                         "Erfasst am",
                                         "Erfasst von",
                                         "letzte Bearbeitung",
                                         "letzte Bearbeitung von",
                                         "Notizen / Bemerkungen zum Auftrag",
                                         "Anrede"};

// Beschreibung (18) and Notizen (29) are the fields whose line breaks are converted for storage;
// reading and writing both ask here, so they cannot disagree.
bool istMehrzeilig(int n) {
    return n == 18 || n == 29;
}

// A line with the pieces between its separators replaced where `neu` says so (index from 0);
// every other piece stays as it was stored, its quotes included.
QString stueckeErsetzen(QStringView zeile, const std::function<bool(int, QStringView, QString&)>& neu) {
    QStringList stuecke = zeile.toString().split(kTrenner);
    for (int i = 0; i < stuecke.size(); ++i) {
        QString wert;
        // The callback counts from 0 but feldAnsicht from 1, hence i + 1. Piece 0 carries the
        // line's opening quote, which has to be put back when that piece is replaced.
        if (neu(i, common::feldAnsicht(zeile, i + 1), wert))
            stuecke[i] = i == 0 ? QStringLiteral("'") + wert : wert;
    }
    return stuecke.join(kTrenner);
}

} // namespace

// Borrows the member table of the writable overload instead of repeating it. The cast does no
// harm, since the result is returned as a copy and nothing is written through it.
QString Auftrag::feld(int n) const {
    return const_cast<Auftrag*>(this)->feld(n);
}

// The order of this table is the record format: it must match the field numbers in the struct and
// the order of kBeschriftungen. Swapping two entries would read and write existing tables with
// exchanged fields.
QString& Auftrag::feld(int n) {
    QString* const felder[30] = {&Auftragsnummer,
                                 &KDNr,
                                 &KDName,
                                 &Ansprechpartner,
                                 &Strasse,
                                 &PLZ,
                                 &Wohnort,
                                 &Vorwahl1,
                                 &Tel,
                                 &Vorwahl2,
                                 &Fax,
                                 &Vorwahl3,
                                 &Mobil,
                                 &email,
                                 &Homepage,
                                 &Auftragsart,
                                 &Sonstiges,
                                 &Beschreibung,
                                 &Termin1,
                                 &Termin2,
                                 &Termin3,
                                 &Lagerplatz,
                                 &Fertigstellung,
                                 &Auftragstatus,
                                 &ErfasstAm,
                                 &ErfasstVon,
                                 &ZuletztAm,
                                 &ZuletztVon,
                                 &Notizen,
                                 &Anrede};
    Q_ASSERT(n >= 1 && n <= 30);
    // Where the assertion is compiled out, a number outside the range is pulled to the nearest
    // end: 0 gives field 1, and 31 gives field 30.
    return *felder[qBound(1, n, 30) - 1];
}

Auftrag auftragAusZeile(const QString& zeile) {
    const common::Felder f(zeile);
    Auftrag a;
    for (int n = 1; n <= 30; ++n)
        a.feld(n) = istMehrzeilig(n) ? common::multilineFromStored(f(n)) : f(n);
    return a;
}

// Adds the fields strictly in record order, each with its caption so that a refusal can name the
// box. The result holds either a line or an error, not both, so callers test `fehler` before using
// `zeile`.
Satz auftragsSatz(const Auftrag& a) {
    common::RecordBuilder b;
    for (int n = 1; n <= 30; ++n) {
        const QString name = QString::fromUtf8(kBeschriftungen[n - 1]);
        if (istMehrzeilig(n))
            b.addMultiline(a.feld(n), name);
        else
            b.add(a.feld(n), name);
    }
    if (!b.ok())
        return {QString(), b.error()};
    return {b.line(), QString()};
}

// For a first line '0001234','4711' the commas become blanks, the first word is '0001234' with its
// quotes, and the seven characters after the opening quote give 1234, so the result is 0001235.
// The highest number in the table is not searched for; the method relies on the newest order being
// in front.
std::optional<QString> naechsteAuftragsnummer(const QString& ersteZeile) {
    QString zeile = ersteZeile;
    zeile.replace(QLatin1Char(','), QLatin1Char(' '));
    // This start value is kept only for an empty first line. A line that is not empty but has no
    // leading digits counts as 0 and leads to 0000001.
    qlonglong zahl = 1000;
    if (!zeile.isEmpty()) {
        // The numeric value of the seven characters: their leading digits, as the old numbering
        // read them; none gives 0.
        const QString ziffern = ::GetWord(zeile, 1).mid(1, 7);
        qlonglong wert = 0;
        for (const QChar c : ziffern) {
            // Reading stops at the first other character, so 12A4567 counts as 12 and gives
            // 0000013.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                break;
            wert = wert * 10 + (c.unicode() - '0');
        }
        zahl = wert + 1;
    }
    // 9999999 is the last number that fits the seven places; its successor would be cut to seven
    // characters when read back, so numbering ends here.
    if (zahl > 9999999)
        return std::nullopt;
    return QStringLiteral("%1").arg(zahl, 7, 10, QLatin1Char('0'));
}

Speicherung auftragSpeichern(const QString& datenordner, const Auftrag& eingabe, const QDate& heute,
                             const QString* gelesen) {
    Speicherung s;
    // The table is read inside the lock, not before it. Otherwise two stations could derive the
    // same new number, or one could overwrite the other's change.
    const auto lauf = common::gesperrt(datenordner, [&] {
        common::Table t = common::Table::read(datenordner, tabellen::Auftraege);
        if (t.status() == common::Table::Status::Unreadable) {
            s.fehler = t.errorMessage();
            return;
        }
        // Number and date go into a copy. The caller's order stays as it was, and the caller takes
        // a new number from `nummer` in the result.
        Auftrag a = eingabe;
        a.ZuletztAm = heute.toString(QStringLiteral("dd.MM.yyyy"));
        s.neu = !common::hinweise::istNummer(a.Auftragsnummer);
        if (s.neu) {
            const auto nummer = naechsteAuftragsnummer(t.firstLine());
            if (!nummer) {
                s.fehler = QStringLiteral("Es ist keine siebenstellige Auftragsnummer mehr frei.\n"
                                          "Der Auftrag wurde nicht gespeichert.");
                return;
            }
            a.Auftragsnummer = *nummer;
        }
        const Satz satz = auftragsSatz(a);
        if (!satz.fehler.isEmpty()) {
            s.fehler = satz.fehler;
            return;
        }
        // Set before the write, so a failed save can also carry a number; `geschrieben` is what
        // tells success.
        s.nummer = a.Auftragsnummer;
        if (s.neu) {
            // In front, so that the next call of naechsteAuftragsnummer continues from this order.
            t.insertTop(satz.zeile);
        } else {
            int ersetzt = 0;
            QString gespeichert; // the last line of the order as stored now
            t.umschreiben([&](QStringView zeile) {
                if (!zeile.isEmpty() && common::feldAnsicht(zeile, 1) == a.Auftragsnummer) {
                    ++ersetzt;
                    // With several lines of the same number the last one wins, the same line that
                    // auftragszeile hands out. The later comparison with `gelesen` depends on both
                    // making that choice.
                    gespeichert = zeile.toString();
                    return common::Umschrift::ersetzen(satz.zeile);
                }
                return common::Umschrift::behalten();
            });
            if (ersetzt == 0) {
                s.fehler = QStringLiteral("Der Auftrag %1 steht nicht mehr in der Auftragstabelle.\n"
                                          "Die Änderungen wurden nicht gespeichert.")
                               .arg(a.Auftragsnummer);
                return;
            }
            // The lines have been replaced only in the table held in memory at this point.
            // Returning before save() drops that copy and leaves the file as the other station
            // wrote it.
            if (!common::unveraendert(gelesen, &gespeichert)) {
                s.fehler = common::anderswoGeaendert(QStringLiteral("Der Auftrag ") + a.Auftragsnummer);
                return;
            }
            t.appendLineBreak();
        }
        if (!t.save()) {
            s.fehler = t.errorMessage();
            return;
        }
        s.zeile = satz.zeile;
        s.geschrieben = true;
    });
    if (!lauf) {
        s.fehler = lauf.fehler;
    }
    return s;
}

std::optional<QString> auftragszeile(const QString& datenordner, const QString& nummer) {
    // Read as stored bytes; field 1 of each line is compared in place and only the line taken is
    // decoded.
    const QByteArray gesucht = platform::encode1252(nummer);
    // A number that changes on the way to code page 1252 and back cannot stand in the file as
    // given, and comparing its bytes could hit a different order. An empty number is refused too,
    // as it would match lines with an empty first field.
    if (nummer.isEmpty() || platform::decode1252(gesucht) != nummer)
        return std::nullopt;
    // A file that cannot be read gives no bytes and so ends as "not found". The views below point
    // into this buffer, so it must live until the hit is decoded.
    const QByteArray bytes = platform::readFileBytesOrEmpty(datenordner, tabellen::Auftraege);
    static constexpr int kFeld1[] = {1};
    std::array<QByteArrayView, 1> f;
    QByteArrayView treffer;
    bool gefunden = false;
    for (const QByteArrayView zeile : platform::splitCrLfViews(QByteArrayView(bytes))) {
        if (zeile.isEmpty())
            continue;
        common::feldAnsichten(zeile, kFeld1, f);
        if (f[0] == QByteArrayView(gesucht)) {
            treffer = zeile;
            gefunden = true;
        }
    }
    if (!gefunden)
        return std::nullopt;
    return platform::decode1252(treffer.toByteArray());
}

Loeschung auftragLoeschen(const QString& datenordner, const QString& nummer) {
    Loeschung l;
    const auto gesperrtLauf = common::gesperrt(datenordner, [&] {
        common::Table t = common::Table::read(datenordner, tabellen::Auftraege);
        if (t.status() == common::Table::Status::Unreadable) {
            l.fehler = t.errorMessage();
            return;
        }
        // Both tables are read before either is changed, so unreadable appointments stop the
        // deletion while the order is still there.
        common::Table termine = common::Table::read(datenordner, tabellen::Termine);
        if (termine.status() == common::Table::Status::Unreadable) {
            l.fehler = termine.errorMessage();
            return;
        }
        t.umschreiben([&](QStringView zeile) {
            if (!zeile.isEmpty() && common::feldAnsicht(zeile, 1) == nummer) {
                ++l.entfernt;
                return common::Umschrift::entfernen();
            }
            if (!zeile.isEmpty())
                l.verbleibend << zeile.toString();
            return common::Umschrift::behalten();
        });
        t.appendLineBreak();
        // Appointments without an order have an empty field 6, so an empty number would match all
        // of them. If the table has any status other than Ok here, only the order is deleted.
        if (!nummer.isEmpty() && termine.status() == common::Table::Status::Ok) {
            termine.umschreiben([&](QStringView zeile) {
                if (zeile.isEmpty() || common::feldAnsicht(zeile, kTerminAuftragsfeld) != nummer)
                    return common::Umschrift::behalten();
                ++l.termineGeloest;
                return common::Umschrift::ersetzen(
                    stueckeErsetzen(zeile, [](int i, QStringView, QString& wert) {
                        // Index 5 is field 6. The piece is replaced by nothing, so
                        // '5','0001234','x' becomes '5','','x' and the following fields keep their
                        // positions.
                        wert.clear();
                        return i == kTerminAuftragsfeld - 1;
                    }));
            });
        }
        // Both tables are handed to one run and written together; the appointments join only when
        // one of them was changed.
        common::Tabellenlauf lauf(datenordner);
        lauf.aufnehmen(t);
        if (l.termineGeloest > 0)
            lauf.aufnehmen(termine);
        if (!lauf.schreiben()) {
            l.fehler = lauf.errorMessage();
            // Nothing counts as deleted when the write fails, so the counts go back to zero.
            l.entfernt = 0;
            l.termineGeloest = 0;
            return;
        }
        // This is also reached when no line carried the number; `entfernt` tells whether an order
        // really went.
        l.geschrieben = true;
    });
    if (!gesperrtLauf) {
        l.fehler = gesperrtLauf.fehler;
    }
    return l;
}

} // namespace auftraege
