// Rules of the appointments: times, the record, the overlap test, removal, order slots, the day
// grid and reading an appointment back from the selected rows.
#include "common/records.h"
#include "support/fixture.h"
#include "termine/auswahl.h"
#include "termine/tagesraster.h"
#include "termine/terminbestand.h"
#include "termine/terminzeiten.h"

#include <gtest/gtest.h>

using namespace termine;

namespace {

class Termine : public testsupport::BelegwerkTest {
protected:
    QString pfad(const QString& datei) const { return dataDir() + datei; }
    common::Table tabelle(const QStringList& zeilen) {
        common::Table t;
        t.setLines(zeilen);
        return t;
    }
};

} // namespace

TEST(Terminzeiten, ListsEndsAndDurationTexts) {
    const QStringList beginn = beginnListe();
    ASSERT_EQ(beginn.size(), 96);
    EXPECT_EQ(beginn[0], "00:00");
    EXPECT_EQ(beginn[30], "07:30");
    EXPECT_EQ(beginn[95], "23:45");
    const QStringList dauer = dauerListe();
    ASSERT_EQ(dauer.size(), 95);
    EXPECT_EQ(dauer[0], "00:15");
    EXPECT_EQ(dauer[1], "00:30");
    EXPECT_EQ(dauer[94], "23:45");

    struct Fall {
        const char *beginn, *dauer, *ende;
        bool naechsterTag, nachMitternacht;
    };
    for (const Fall& f :
         {Fall{"07:30", "01:45", "09:15", false, false}, Fall{"08:45", "01:30", "10:15", false, false},
          Fall{"23:00", "01:00", "24:00", true, false}, Fall{"23:45", "00:15", "24:00", true, false},
          Fall{"23:00", "02:30", "25:30", true, true}, Fall{"23:45", "23:45", "47:30", true, true}}) {
        const Endzeit e = endeBerechnen(f.beginn, f.dauer);
        EXPECT_EQ(e.text(), f.ende) << f.beginn << " + " << f.dauer;
        EXPECT_EQ(e.naechsterTag(), f.naechsterTag) << f.ende;
        EXPECT_EQ(e.nachMitternacht(), f.nachMitternacht) << f.ende;
    }

    EXPECT_EQ(dauerEintrag("07:30", "01:45"), "01:45 Std.   -    (bis 09:15 Uhr)");
    // The entry is rebuilt from its first five characters, whatever it showed before.
    EXPECT_EQ(dauerEintrag("23:00", "00:45 Std.   -    (bis 08:15 Uhr)"),
              "00:45 Std.   -    (bis 23:45 Uhr)");
    EXPECT_EQ(dauerEintrag("23:00", "01:00"), "01:00 Std.   -    ungültig!");

    // The duration of a stored appointment as the duration list starts its entries.
    struct D {
        const char *b, *e, *text;
    };
    for (const D& d :
         {D{"09:00", "10:30", "01:30"}, D{"07:00", "17:15", "10:15"}, D{"10:00", "10:45", "00:45"},
          D{"10:00", "10:00", "00:0"}, D{"23:00", "24:00", "01:00"}, D{"10:00", "11:10", "01"},
          D{"11:00", "10:00", "00:-60"}, D{"1000", "11:00", ""}})
        EXPECT_EQ(dauerText(d.b, d.e), d.text) << d.b << "-" << d.e;

    EXPECT_EQ(zeitNummer("07:30"), 730);
    EXPECT_EQ(zeitNummer("25:30"), 2530);
    EXPECT_EQ(tagMitDatum(QDate(2026, 6, 14)), "Sonntag, 14.06.2026");
    EXPECT_EQ(tagMitDatum(QDate(2026, 6, 15)), "Montag, 15.06.2026");
}

TEST(Terminsatz, LineSlotTextAndRefusedValues) {
    Termin t{"15.06.2026", "10:00", "11:00", "Kundenbesuch", "a\r\nb\r\nc", "", "16711680"};
    const Terminzeile z = terminZeile(t);
    ASSERT_TRUE(z.ok());
    // Without an order two separators stand side by side before the colour.
    EXPECT_EQ(z.zeile, "'15.06.2026','10:00','11:00','Kundenbesuch','a*__*b*__*c','','16711680");
    const Termin zurueck = Termin::ausZeile(z.zeile);
    EXPECT_EQ(zurueck.Notizen, "a\r\nb\r\nc");
    EXPECT_EQ(zurueck.schluessel(), (Terminschluessel{"15.06.2026", "10:00", "11:00"}));
    EXPECT_EQ(zurueck.Terminfarbe, "16711680");

    t.Betreff = "Meier','Schulz";
    EXPECT_FALSE(terminZeile(t).ok());
    EXPECT_TRUE(terminZeile(t).fehler.contains("Betreff"));

    const QString slot = slottext({"01.02.2026", "10:00", "11:30"});
    EXPECT_EQ(slot, "01.02.2026, 10:00 - 11:30");
    EXPECT_EQ(slot.size(), 25);
    EXPECT_EQ(slotZerlegen(slot), (Terminschluessel{"01.02.2026", "10:00", "11:30"}));
    EXPECT_FALSE(slotZerlegen(slot.left(24)));
    EXPECT_FALSE(slotZerlegen(slot + " "));
}

TEST_F(Termine, OverlapWithTheStoredTenToEleven) {
    const common::Table t = tabelle({"'15.06.2026','08:00','09:00','Frühstück','','','255",
                                     "'15.06.2026','10:00','11:00','Kunde Meier','','0001023','16711680",
                                     "'16.06.2026','10:00','11:00','Anderer Tag','','','0", ""});
    const QDate tag(2026, 6, 15);
    struct Fall {
        int b, e;
        bool konflikt;
    };
    for (const Fall& f :
         {Fall{1100, 1200, false}, Fall{900, 1000, false}, Fall{1030, 1130, true}, Fall{900, 1100, true},
          Fall{1000, 1200, true}, Fall{900, 1200, true}, Fall{1015, 1045, true}, Fall{1000, 1100, true}}) {
        const auto k = ueberschneidung(t, tag, f.b, f.e, {});
        EXPECT_EQ(k.has_value(), f.konflikt) << f.b << "-" << f.e;
        if (k) {
            EXPECT_EQ(*k, "15.06.2026, 10:00-11:00 : Kunde Meier");
        }
    }
    EXPECT_FALSE(ueberschneidung(t, QDate(2026, 6, 17), 1030, 1130, {}));
    // The stored version of an edited appointment is passed over.
    EXPECT_FALSE(ueberschneidung(t, tag, 1000, 1100, {"15.06.2026", "10:00", "11:00"}));
    // Of several conflicts the last in the file is named.
    const auto beide = ueberschneidung(t, tag, 830, 1030, {});
    ASSERT_TRUE(beide);
    EXPECT_EQ(*beide, "15.06.2026, 10:00-11:00 : Kunde Meier");
}

TEST_F(Termine, RemovalDropsKeyAndEmptyLinesAndNamesTheOrder) {
    writeText(pfad("Termindb.dbf"), "'15.06.2026','10:00','11:00','A','','0001023','255\r\n"
                                    "\r\n"
                                    "'15.06.2026','12:00','13:00','B','','','255\r\n"
                                    "'15.06.2026','10:00','11:00','A2','','','255\r\n"
                                    "\r\n"
                                    "'16.06.2026','10:00','11:00','C','','0001099','255\r\n");
    const Entfernen e = terminEntfernen(dataDir(), {"15.06.2026", "10:00", "11:00"});
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    EXPECT_EQ(e.entfernt, 2);
    EXPECT_EQ(e.auftragNr, "0001023");
    EXPECT_EQ(readBytes(pfad("Termindb.dbf")), "'15.06.2026','12:00','13:00','B','','','255\r\n"
                                               "'16.06.2026','10:00','11:00','C','','0001099','255\r\n");

    // A key that matches nothing still drops the empty lines; a missing table becomes empty.
    const Entfernen keiner = terminEntfernen(dataDir(), {"01.01.2026", "10:00", "11:00"});
    EXPECT_TRUE(keiner.ok);
    EXPECT_EQ(keiner.entfernt, 0);
    EXPECT_TRUE(keiner.auftragNr.isEmpty());
    QFile::remove(pfad("Termindb.dbf"));
    EXPECT_TRUE(terminEntfernen(dataDir(), {"15.06.2026", "12:00", "13:00"}).ok);
    EXPECT_EQ(readBytes(pfad("Termindb.dbf")), QByteArray());
}

TEST_F(Termine, RemovalLeavesAnUnreadableTableAlone) {
    QDir().mkpath(pfad("Termindb.dbf")); // a folder under the table's name cannot be read
    const Entfernen e = terminEntfernen(dataDir(), {"15.06.2026", "10:00", "11:00"});
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.fehler.isEmpty());
    EXPECT_TRUE(QFileInfo(pfad("Termindb.dbf")).isDir());
}

TEST_F(Termine, OrderSlotsAreReplacedFieldByField) {
    const QString alt = "15.06.2026, 10:00 - 11:00";
    const QString neu = "15.06.2026, 12:00 - 13:00";
    auto auftrag = [&](const QString& nr, const QString& t1, const QString& t2, const QString& notiz) {
        QStringList f;
        f << nr;
        for (int i = 2; i <= 18; ++i)
            f << QString("F%1").arg(i);
        f << t1 << t2 << "" << notiz << ""
          << "offen";
        return "'" + f.join("','");
    };
    // The slot text also stands in the notes (field 22) and in another order: both stay.
    const QString a = auftrag("0001023", alt, "", alt);
    const QString b = auftrag("0001024", alt, "", "");
    writeText(pfad("Auftragsdb.dbf"), a + "\r\n" + b + "\r\n");

    const Slotaenderung r = auftragsslotsErsetzen(dataDir(), "0001023", alt, neu);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.geaendert);
    EXPECT_EQ(readText(pfad("Auftragsdb.dbf")), auftrag("0001023", neu, "", alt) + "\r\n" + b + "\r\n");

    // Clearing a slot empties the field; a slot holding another text is left.
    ASSERT_TRUE(auftragsslotsErsetzen(dataDir(), "0001023", neu, "").geaendert);
    EXPECT_EQ(readText(pfad("Auftragsdb.dbf")), auftrag("0001023", "", "", alt) + "\r\n" + b + "\r\n");
    const QDateTime vorher = QFileInfo(pfad("Auftragsdb.dbf")).lastModified();
    const Slotaenderung nichts = auftragsslotsErsetzen(dataDir(), "0001023", neu, "");
    EXPECT_TRUE(nichts.ok);
    EXPECT_FALSE(nichts.geaendert);
    EXPECT_EQ(QFileInfo(pfad("Auftragsdb.dbf")).lastModified(), vorher);

    // A value's own leading apostrophe is read as GetField reads it.
    EXPECT_EQ(slotsErsetzen(auftrag("0001023", "'" + alt, "", ""), alt, neu),
              auftrag("0001023", neu, "", ""));
    EXPECT_FALSE(slotsErsetzen(auftrag("0001023", "", "", ""), alt, neu));
}

namespace {
QStringList spalten(const Rasterzeile& z) {
    return {z.uhrzeit, z.beginn, z.ende, z.beschreibung, z.auftragNr};
}
int zeile(const QString& zeit) {
    return beginnListe().indexOf(zeit);
}
} // namespace

TEST_F(Termine, DayGridDrawsEachAppointmentFromFirstToLastRow) {
    const common::Table t = tabelle(
        {"'15.06.2026','09:00','10:30','Kunde','','0001023','255",
         "'15.06.2026','14:00','14:15','Kurz','','','", "'15.06.2026','15:00','16:00','Eins','','','65280",
         "'15.06.2026','16:00','17:00','Zwei','','','abc", "'15.06.2026','23:00','24:00','Spät','','','255",
         "'15.06.2026','07:10','07:40','Krumm','','','255",
         "'20.07.2026','09:00','10:00','Anderer Monat','','','255", "",
         "'kein Datum','09:00','10:00','x','','','255"});
    const Tagesansicht a = tagesansicht(t, QDate(2026, 6, 15));
    ASSERT_EQ(a.zeilen.size(), 96u);
    const auto& r = a.zeilen;
    EXPECT_EQ(spalten(r[zeile("09:00")]), QStringList({"09:00", "09:00 -", " ", "Kunde", "0001023"}));
    EXPECT_EQ(spalten(r[zeile("09:15")]), QStringList({"09:15", "", " ", "Kunde", ""}));
    EXPECT_EQ(spalten(r[zeile("10:15")]), QStringList({"10:15", "", "- 10:30", "Kunde", ""}));
    EXPECT_EQ(spalten(r[zeile("10:30")]), QStringList({"10:30", "", "", "", ""}));
    EXPECT_EQ(r[zeile("09:30")].farbe, QColor(255, 0, 0));
    EXPECT_FALSE(r[zeile("10:30")].farbe);
    EXPECT_TRUE(r[zeile("09:00")].fett);
    EXPECT_TRUE(r[zeile("10:00")].fett);
    EXPECT_FALSE(r[zeile("09:15")].fett);
    EXPECT_TRUE(r[zeile("09:00")].eigen.isEmpty());
    // A quarter hour: one row that is first and last; no colour of its own: dark blue.
    EXPECT_EQ(spalten(r[zeile("14:00")]), QStringList({"14:00", "14:00 -", "- 14:15", "Kurz", ""}));
    EXPECT_EQ(r[zeile("14:00")].farbe, QColor(0, 0, 192));
    // Back to back; a colour that is no number leaves the list's own.
    EXPECT_EQ(r[zeile("15:45")].ende, "- 16:00");
    EXPECT_EQ(r[zeile("16:00")].beginn, "16:00 -");
    EXPECT_FALSE(r[zeile("16:00")].farbe);
    // Ending at midnight: the last row shows the end.
    EXPECT_EQ(spalten(r[zeile("23:45")]), QStringList({"23:45", "", "- 24:00", "Spät", ""}));
    // A begin off the grid has no rows, its day is still marked.
    EXPECT_TRUE(r[zeile("07:00")].beschreibung.isEmpty());
    EXPECT_TRUE(r[zeile("07:15")].beschreibung.isEmpty());
    EXPECT_EQ(a.termintage, (QSet<QDate>{QDate(2026, 6, 15), QDate(2026, 7, 20)}));
}

TEST_F(Termine, DayGridLaterLinesWinAndLateEndsFillTheDay) {
    const common::Table t = tabelle(
        {"'15.06.2026','09:00','11:00','Lang','','','255", "'15.06.2026','10:00','10:30','Drin','','','255",
         "'15.06.2026','13:00','14:00','Erst','','','255", "'15.06.2026','13:00','13:30','Dann','','','255",
         "'15.06.2026','23:00','25:00','Über Mitternacht','','','255"});
    const auto r = tagesansicht(t, QDate(2026, 6, 15)).zeilen;
    // The later appointment takes the rows from its first row on; the earlier shows no end.
    EXPECT_EQ(r[zeile("09:45")].beschreibung, "Lang");
    EXPECT_EQ(spalten(r[zeile("10:00")]), QStringList({"10:00", "10:00 -", " ", "Drin", ""}));
    EXPECT_EQ(r[zeile("10:15")].ende, "- 10:30");
    EXPECT_EQ(r[zeile("10:30")].beschreibung, "");
    // Same date and begin: the later line fills the first row.
    EXPECT_EQ(r[zeile("13:00")].beschreibung, "Dann");
    EXPECT_EQ(r[zeile("13:15")].ende, "- 13:30");
    // An end after midnight fills the rows to 23:45 and shows no end.
    EXPECT_EQ(r[zeile("23:45")].beschreibung, "Über Mitternacht");
    EXPECT_EQ(r[zeile("23:45")].ende, " ");
    // Nothing in the table: 96 free rows, full hours bold.
    const auto leer = tagesansicht(common::Table(), QDate(2026, 6, 15));
    int fett = 0;
    for (const auto& z : leer.zeilen) {
        EXPECT_TRUE(z.beschreibung.isEmpty());
        fett += z.fett;
    }
    EXPECT_EQ(fett, 24);
    EXPECT_TRUE(leer.termintage.isEmpty());
}

namespace {
// Rows from the day grid, the selection given as a set of row numbers.
std::vector<Listenzeile> liste(const common::Table& t, std::initializer_list<int> gewaehlt) {
    std::vector<Listenzeile> out;
    for (const auto& z : tagesansicht(t, QDate(2026, 6, 15)).zeilen)
        out.push_back({false, z.beginn, z.ende, z.beschreibung, z.auftragNr});
    for (int i : gewaehlt)
        out[size_t(i)].gewaehlt = true;
    return out;
}
} // namespace

TEST_F(Termine, KeyFromTheSelectedRows) {
    const common::Table t = tabelle({"'15.06.2026','09:00','10:30','Kunde','','0001023','255",
                                     "'15.06.2026','11:00','11:30','Zweiter','','','255",
                                     "'15.06.2026','23:00','24:00','Spät','','0001099','255"});
    const int neun = zeile("09:00"), elf = zeile("11:00");
    auto k = schluesselAusAuswahl(liste(t, {neun, neun + 1, neun + 2, neun + 3, neun + 4, neun + 5}));
    EXPECT_EQ(k.beginn, "09:00");
    EXPECT_EQ(k.ende, "10:30");
    EXPECT_EQ(k.betreff, "Kunde");
    EXPECT_EQ(k.auftragNr, "0001023");
    // Two runs: begin and end of the later one.
    k = schluesselAusAuswahl(liste(t, {neun, neun + 1, elf, elf + 1}));
    EXPECT_EQ(k.beginn, "11:00");
    EXPECT_EQ(k.ende, "11:30");
    EXPECT_EQ(k.auftragNr, "");
    // A run reaching the day's last row ends with the list.
    k = schluesselAusAuswahl(liste(t, {92, 93, 94, 95}));
    EXPECT_EQ(k.beginn, "23:00");
    EXPECT_EQ(k.ende, "24:00");
    EXPECT_EQ(k.auftragNr, "0001099");
    // A further row first gives no begin; nothing selected gives no order number.
    k = schluesselAusAuswahl(liste(t, {neun + 1}));
    EXPECT_EQ(k.beginn, "");
    EXPECT_FALSE(schluesselAusAuswahl(liste(t, {})).auftragNr);
}

TEST_F(Termine, AClickSelectsTheWholeAppointmentAndSetsTheButtons) {
    const common::Table t = tabelle({"'15.06.2026','09:00','10:00','Eins','','0001023','255",
                                     "'15.06.2026','10:00','10:30','Zwei','','','255",
                                     "'15.06.2026','14:00','14:15','Kurz','','','255",
                                     "'15.06.2026','23:00','25:00','Lang','','','255"});
    const auto rows = liste(t, {});
    const int neun = zeile("09:00");
    for (int geklickt = neun; geklickt < neun + 4; ++geklickt) {
        const Klick k = listenklick(rows, geklickt, false, "");
        EXPECT_EQ(k.erste, neun);
        EXPECT_EQ(k.letzte, neun + 3);
        EXPECT_EQ(k.beginn, "09:00");
    }
    Klick k = listenklick(rows, zeile("10:15"), false, "");
    EXPECT_EQ(k.erste, zeile("10:00"));
    EXPECT_EQ(k.letzte, zeile("10:15"));
    k = listenklick(rows, zeile("14:00"), false, "");
    EXPECT_EQ(k.erste, k.letzte);
    // An appointment past midnight is selected to the last row.
    EXPECT_EQ(listenklick(rows, zeile("23:30"), false, "").letzte, 95);
    // A free row: nothing selected, "Auftrag bearbeiten" left as it was.
    k = listenklick(rows, zeile("12:00"), false, "");
    EXPECT_EQ(k.erste, -1);
    EXPECT_TRUE(k.beginn.isEmpty());
    EXPECT_FALSE(k.auftragBearbeiten);
    EXPECT_TRUE(k.terminBearbeiten);

    struct Regel {
        int zeile;
        bool slot;
        const char* auftrag;
        bool auftragBearbeiten, terminBearbeiten;
    };
    for (const Regel& r :
         {Regel{neun, false, "", true, true}, Regel{neun, true, "0001023", false, true},
          Regel{neun, true, "0001024", false, false}, Regel{zeile("10:00"), false, "", false, true},
          Regel{zeile("10:00"), true, "0001023", false, true}}) {
        const Klick c = listenklick(rows, r.zeile, r.slot, r.auftrag);
        EXPECT_EQ(c.auftragBearbeiten, r.auftragBearbeiten) << r.zeile << r.slot << r.auftrag;
        EXPECT_EQ(c.terminBearbeiten, r.terminBearbeiten) << r.zeile << r.slot << r.auftrag;
    }
}
