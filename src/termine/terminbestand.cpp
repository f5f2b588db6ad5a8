/*
 * Reads, checks and rewrites the appointment table and the appointment slots kept in the order
 * table. The main path is terminSpeichern: under one lock it loads the table, compares the stored
 * record with the line the dialog read, tests for an overlap, takes the old record out, appends
 * the new one and saves once. Only after that does auftragsslotsErsetzen touch the order. Tables
 * are read inside the same lock they are written under, so a change is never based on an older
 * state of the file, and an unreadable table ends the call before a write.
 */
#include "termine/terminbestand.h"

#include "common/gdate.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"
#include "termine/tagesraster.h"
#include "termine/terminzeiten.h"

#include <QHash>

#include <array>

namespace termine {

namespace {
// Stands between two quoted fields of a record line; splitting at it and joining with it again
// gives back the same line.
const QString kTrenner = QStringLiteral("','");
} // namespace

common::Table termintabelle(const QString& dbPath) {
    return common::Table::read(dbPath, tabellen::Termine);
}

std::optional<QString> ueberschneidung(const common::Table& termine, const QDate& tag, int b, int e,
                                       const Terminschluessel& ausser) {
    std::optional<QString> konflikt;
    // Dates are compared as days: the stored bytes are walked, each day text read as a date once,
    // and only the lines of the day are decoded.
    Tagestexte tage;
    static constexpr std::array<int, 4> felder{1, 2, 3, 4};
    std::array<QByteArrayView, 4> f;
    // The views in `f` point into these bytes, so the array has to outlive the walk.
    const QByteArray bytes = termine.bytes();
    zeilenDurchgehen(bytes, [&](QByteArrayView zeile) {
        common::feldAnsichten(zeile, felder, f);
        if (tage.datum(f[0]) != tag)
            return;
        const QString datum = platform::decode1252(f[0].toByteArray());
        const QString beginn = platform::decode1252(f[1].toByteArray());
        const QString ende = platform::decode1252(f[2].toByteArray());
        // Compared as text, like the record key elsewhere. An empty `ausser`, passed for a new
        // appointment, skips no record that has a day text.
        if (datum == ausser.Datum && beginn == ausser.Beginn && ende == ausser.Ende)
            return;
        // Both comparisons are strict, so appointments that only touch do not conflict. A new
        // 07:30 to 08:00 against a stored 08:00 to 09:00 gives 730 < 900 but not 800 > 800; ending
        // at 08:15 it would conflict, as 815 > 800.
        if (b < zeitNummer(ende) && e > zeitNummer(beginn))
            konflikt = datum + QStringLiteral(", ") + beginn + QLatin1Char('-') + ende +
                       QStringLiteral(" : ") + platform::decode1252(f[3].toByteArray());
    });
    return konflikt;
}

namespace {

// Takes every record with the key and every empty line out of the table read, one empty line
// ending it; the number of records taken, and the order number of the last one that has one.
int schluesselEntfernen(common::Table& t, const Terminschluessel& k, QString* auftragNr) {
    int entfernt = 0;
    static constexpr std::array<int, 4> felder{1, 2, 3, 6};
    std::array<QStringView, 4> f;
    const qsizetype verbliebene = t.umschreiben([&](QStringView zeile) {
        if (zeile.isEmpty())
            return common::Umschrift::entfernen();
        common::feldAnsichten(zeile, felder, f);
        if (f[0] == k.Datum && f[1] == k.Beginn && f[2] == k.Ende) {
            ++entfernt;
            // `auftragNr` may be null: terminSpeichern takes the order number from the new record
            // and does not need the old one.
            if (!f[3].isEmpty() && auftragNr)
                *auftragNr = f[3].toString();
            return common::Umschrift::entfernen();
        }
        return common::Umschrift::behalten();
    });
    t.leereZeilenAnfuegen(verbliebene, 1);
    return entfernt;
}

// The last record line whose fields 1 to 3 are the key, as stored.
std::optional<QString> letzterSatz(const common::Table& t, const Terminschluessel& k) {
    // With several records of one key the last one wins, as it does when the dialog loads an
    // appointment. Both must pick the same record, or the comparison with `gelesen` would fail
    // without a change.
    std::optional<QString> gefunden;
    for (const QString& zeile : t.lines()) {
        if (zeile.isEmpty())
            continue;
        const common::Felder f(zeile);
        if (f(1) == k.Datum && f(2) == k.Beginn && f(3) == k.Ende)
            gefunden = zeile;
    }
    return gefunden;
}

} // namespace

Schreiben terminAnhaengen(common::Table& termine, const QString& zeile) {
    if (termine.status() == common::Table::Status::Unreadable)
        return {false, termine.errorMessage()};
    // Changes only the table in memory. After a failed save it still holds the new line, so the
    // caller must not pass it on as the stored state.
    termine.appendBottom(zeile);
    if (!termine.save())
        return {false, termine.errorMessage()};
    return {true, QString()};
}

Entfernen terminEntfernen(const QString& dbPath, const Terminschluessel& k) {
    Entfernen r;
    const auto lauf = common::gesperrt(dbPath, [&] {
        common::Table t = termintabelle(dbPath);
        if (t.status() == common::Table::Status::Unreadable) {
            r.fehler = t.errorMessage();
            return;
        }
        r.entfernt = schluesselEntfernen(t, k, &r.auftragNr);
        // Saves even when no record had the key; the caller learns that from `entfernt` being 0.
        if (!t.save()) {
            r.fehler = t.errorMessage();
            return;
        }
        r.ok = true;
    });
    if (!lauf) {
        r.fehler = lauf.fehler;
    }
    return r;
}

std::optional<QString> slotsErsetzen(const QString& auftragszeile, const QString& alt, const QString& neu) {
    // A line with fewer than 21 fields gives fewer parts, and the loop bound then leaves the
    // absent slots out. Only whole values are replaced: a slot that merely contains `alt` stays.
    QStringList teile = auftragszeile.split(kTrenner);
    bool geaendert = false;
    // Fields 19 to 21 stand at 18 to 20 of the split line; each is read as GetField reads it.
    for (int i = 18; i <= 20 && i < teile.size(); ++i) {
        QStringView wert(teile[i]);
        if (wert.startsWith(QLatin1Char('\'')))
            wert = wert.mid(1);
        if (wert == alt) {
            teile[i] = neu;
            geaendert = true;
        }
    }
    if (!geaendert)
        return std::nullopt;
    return teile.join(kTrenner);
}

Slotaenderung auftragsslotsErsetzen(const QString& dbPath, const QString& auftragNr, const QString& alt,
                                    const QString& neu) {
    Slotaenderung r;
    // An empty `alt` would equal each free slot and fill it with `neu`, and an empty number would
    // match records without one. Both count as success with nothing to do.
    if (auftragNr.isEmpty() || alt.isEmpty()) {
        r.ok = true;
        return r;
    }
    const auto lauf = common::gesperrt(dbPath, [&] {
        common::Table t = common::Table::read(dbPath, tabellen::Auftraege);
        if (t.status() == common::Table::Status::Unreadable) {
            r.fehler = t.errorMessage();
            return;
        }
        // Does not stop at the first hit, so several records with the same number are all changed.
        t.umschreiben([&](QStringView zeile) {
            if (zeile.isEmpty() || common::feldAnsicht(zeile, 1) != auftragNr)
                return common::Umschrift::behalten();
            if (auto neueZeile = slotsErsetzen(zeile.toString(), alt, neu)) {
                r.geaendert = true;
                return common::Umschrift::ersetzen(*neueZeile);
            }
            return common::Umschrift::behalten();
        });
        if (r.geaendert && !t.save()) {
            r.fehler = t.errorMessage();
            return;
        }
        r.ok = true;
    });
    if (!lauf) {
        r.fehler = lauf.fehler;
    }
    return r;
}

Terminspeicherung terminSpeichern(const QString& dbPath, const Termin& neu, const QString& zeile,
                                  const QDate& tag, int b, int e, const std::optional<Terminschluessel>& alt,
                                  const std::optional<QString>& gelesen) {
    using Art = Terminspeicherung::Art;
    Terminspeicherung r;
    const auto lauf = common::gesperrt(dbPath, [&] {
        common::Table t = termintabelle(dbPath);
        if (t.status() == common::Table::Status::Unreadable) {
            r.meldung = t.errorMessage();
            return;
        }
        // A record that has vanished yields nothing from letzterSatz, which also differs from
        // `gelesen`, so a deleted appointment is refused like a changed one.
        if (alt && gelesen && letzterSatz(t, *alt) != *gelesen) {
            r.art = Art::Abgelehnt;
            r.meldung = common::anderswoGeaendert(
                QStringLiteral("Der Termin am %1, %2 - %3").arg(alt->Datum, alt->Beginn, alt->Ende));
            return;
        }
        // Tested before the old version is removed, so that version must be passed over or an
        // appointment would conflict with itself.
        if (const auto konflikt = ueberschneidung(t, tag, b, e, alt.value_or(Terminschluessel{}))) {
            r.art = Art::Ueberschneidung;
            r.meldung = *konflikt;
            return;
        }
        // Removed in memory only; the save in terminAnhaengen writes removal and addition
        // together, and no file state in between lacks the appointment.
        if (alt)
            schluesselEntfernen(t, *alt, nullptr);
        const Schreiben s = terminAnhaengen(t, zeile);
        if (!s.ok) {
            r.meldung = s.fehler;
            return;
        }
        // Set before the order is touched: the appointment is stored by now, and a failed slot
        // change is reported separately in `auftragsslots`.
        r.art = Art::Gespeichert;
        if (alt && !neu.AuftragNr.isEmpty())
            r.auftragsslots =
                auftragsslotsErsetzen(dbPath, neu.AuftragNr, slottext(*alt), slottext(neu.schluessel()));
        else
            r.auftragsslots.ok = true;
        // `tabelle` has a value on this path only, so callers test for Gespeichert before using
        // it.
        r.tabelle = std::move(t);
    });
    if (!lauf) {
        r.art = Art::Abgelehnt;
        r.meldung = lauf.fehler;
    }
    return r;
}

} // namespace termine
