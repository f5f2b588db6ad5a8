// The order table: record layout, numbering, save, deletion with the appointments, slot change,
// search and the order sheet.
#include "auftraege/auftrag.h"
#include "auftraege/auftragsdruck.h"
#include "auftraege/auftragssuche.h"
#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/tabellen.h"
#include "platform/richtext.h"
#include "platform/textfile.h"
#include "support/fixture.h"

#include <QFile>

using namespace auftraege;

namespace {

// The rewrite the table format asks for: every piece between CR LF written back with CR LF.
QString stueckweise(const QString& alt, const std::function<std::optional<QString>(const QString&)>& neu) {
    QString out;
    // The callback has three answers: nullopt keeps the piece, a null QString drops it and any
    // other text replaces it. A text ending in CR LF splits with an empty last piece, and that is
    // written back as well: "x\r\n" becomes "x\r\n\r\n". The tables compared with this result must
    // therefore carry that extra blank line after a rewrite.
    for (const QString& stueck : alt.split("\r\n")) {
        if (const auto z = neu(stueck)) {
            // isNull, not isEmpty: an empty but non-null answer would still write a blank line.
            if (!z->isNull())
                out += *z + "\r\n";
        } else {
            out += stueck + "\r\n";
        }
    }
    return out;
}

// With the default number the order counts as new and gets its number from the save; a test passes
// a number to mean an order already stored. Beschreibung and Notizen hold a line break because a
// record has to stay on one line.
Auftrag beispiel(const QString& nummer = common::hinweise::kOhneAuftragsnummer) {
    Auftrag a;
    a.Auftragsnummer = nummer;
    a.KDNr = "00101";
    a.KDName = "Maier KG";
    a.Ansprechpartner = "Herr Maier";
    a.Strasse = "Hauptstr. 1";
    a.PLZ = "12345";
    a.Wohnort = "Musterstadt";
    a.Auftragsart = "Reparatur";
    a.Sonstiges = "Pumpe";
    a.Beschreibung = "a\r\nb";
    a.Auftragstatus = "offen";
    a.ErfasstAm = "01.06.2026";
    a.ErfasstVon = "Eva";
    a.ZuletztVon = "Eva";
    a.Notizen = "n1\r\nn2";
    a.Anrede = "Firma";
    return a;
}

// Gives each test its own order and appointment tables, compared as whole text so that line ends
// and blank lines count too.
class AuftragTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        // The order functions take the folder as an argument, but AuftragsDokumentFuellen gets
        // none although its template lies in dataDir(), so the shared path is set as well.
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    QString tabelle() { return readText(dataDir() + tabellen::Auftraege); }
    QString termine() { return readText(dataDir() + tabellen::Termine); }
    // A fixed day, since the save writes its date into the record and the expected lines contain
    // it.
    const QDate heute{2026, 6, 15};
};

} // namespace

TEST_F(AuftragTest, RecordHoldsThirtyFieldsWithLineBreaksStoredAsMarkers) {
    const Satz s = auftragsSatz(beispiel("0001000"));
    ASSERT_TRUE(s.fehler.isEmpty());
    EXPECT_EQ(s.zeile,
              "'0001000','00101','Maier KG','Herr Maier','Hauptstr. 1','12345','Musterstadt','','','','',"
              "'','','','','Reparatur','Pumpe','a*__*b','','','','','','offen','01.06.2026','Eva','',"
              "'Eva','n1*__*n2','Firma");
    const Auftrag zurueck = auftragAusZeile(s.zeile);
    EXPECT_EQ(zurueck.Beschreibung, "a\r\nb");
    EXPECT_EQ(zurueck.Notizen, "n1\r\nn2");
    EXPECT_EQ(zurueck.Anrede, "Firma");

    Auftrag kaputt = beispiel();
    // The text holds the separator between two fields, so stored as typed it would read back as
    // two fields and shift all that follow. The record reports an error instead.
    kaputt.Sonstiges = "x','y";
    EXPECT_FALSE(auftragsSatz(kaputt).fehler.isEmpty());
}

// New orders go in front, so the first line carries the number to count on from. An empty line
// starts at 0001000, a word without digits counts as 0 and gives 0000001, and after 9999999 there
// is no number, as 10000000 would need an eighth digit.
TEST_F(AuftragTest, NumberingReadsTheFirstLineOnly) {
    const struct {
        QString ersteZeile;
        std::optional<QString> nummer;
    } faelle[] = {{"", "0001000"},
                  {"'0001000','00101'", "0001001"},
                  {"'0000041','x'", "0000042"},
                  {"'0001000,5','x'", "0001001"}, // commas read as blanks end the word
                  {"'abc','x'", "0000001"},
                  {"'9999999','x'", std::nullopt}};
    for (const auto& f : faelle)
        EXPECT_EQ(naechsteAuftragsnummer(f.ersteZeile), f.nummer) << f.ersteZeile.toStdString();
}

TEST_F(AuftragTest, NewOrdersGoInFrontAndAChangedOneKeepsItsPlace) {
    Speicherung s = auftragSpeichern(dataDir(), beispiel(), heute);
    ASSERT_TRUE(s.geschrieben) << s.fehler.toStdString();
    EXPECT_TRUE(s.neu);
    EXPECT_EQ(s.nummer, "0001000");
    // The expected line is the sample with the two things the save fills in: the number and the
    // day of saving as ZuletztAm.
    const QString erste = auftragsSatz([&] {
                              Auftrag a = beispiel("0001000");
                              a.ZuletztAm = "15.06.2026";
                              return a;
                          }())
                              .zeile;
    EXPECT_EQ(tabelle(), erste + "\r\n");

    s = auftragSpeichern(dataDir(), beispiel(), heute);
    EXPECT_EQ(s.nummer, "0001001");
    const QString vorher = tabelle();
    EXPECT_TRUE(vorher.startsWith("'0001001'"));

    // A real number makes this a change of the second line. The save must replace that line where
    // it stands: moved to the front, 0001000 would become the base for the next number and 0001001
    // would be given twice.
    Auftrag geaendert = beispiel("0001000");
    geaendert.Auftragstatus = "erledigt";
    s = auftragSpeichern(dataDir(), geaendert, heute.addDays(3));
    ASSERT_TRUE(s.geschrieben);
    EXPECT_FALSE(s.neu);
    // The save stamps the day it is given, here 15 June plus three days.
    geaendert.ZuletztAm = "18.06.2026";
    const QString neueZeile = auftragsSatz(geaendert).zeile;
    EXPECT_EQ(tabelle(), stueckweise(vorher, [&](const QString& z) -> std::optional<QString> {
                  if (z.startsWith("'0001000'"))
                      return neueZeile;
                  return std::nullopt;
              }));
}

TEST_F(AuftragTest, SavingAnOrderThatIsGoneOrATableThatCannotBeReadWritesNothing) {
    // The table knows only 0001005, so the save of 0001000 must fail and not add the order again
    // as a new one.
    writeLines(dataDir() + tabellen::Auftraege, {"'0001005','x'"});
    const Speicherung s = auftragSpeichern(dataDir(), beispiel("0001000"), heute);
    EXPECT_FALSE(s.geschrieben);
    EXPECT_FALSE(s.fehler.isEmpty());
    EXPECT_EQ(tabelle(), "'0001005','x'\r\n");

    QFile f(dataDir() + tabellen::Auftraege);
    // Write-only: the file exists and could be overwritten, but not read. A save that took the
    // failed read for an empty table would replace all orders with one line.
    f.setPermissions(QFileDevice::WriteOwner);
    if (!f.open(QIODevice::ReadOnly)) { // root reads every file
        EXPECT_FALSE(auftragSpeichern(dataDir(), beispiel(), heute).geschrieben);
        // Reading has to be allowed again before the table can be compared.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(tabelle(), "'0001005','x'\r\n");
    }
    // Needed for the case where the file could be opened and the block above was skipped.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(AuftragTest, OpeningFindsTheLastLineWithTheNumber) {
    // The blank line is there for the last lookup: an empty number must find nothing, not the
    // empty line.
    writeLines(dataDir() + tabellen::Auftraege, {"'0001001','neu'", "", "'0001000','a'", "'0001000','b'"});
    EXPECT_EQ(auftragszeile(dataDir(), "0001000"), "'0001000','b'");
    EXPECT_EQ(auftragszeile(dataDir(), "0001002"), std::nullopt);
    EXPECT_EQ(auftragszeile(dataDir(), ""), std::nullopt);
    // A short record: the missing fields read empty.
    EXPECT_EQ(auftragAusZeile("'0001000','a'").Termin3, "");
}

// Both lines of 0001002 go, though they are not adjacent. Its appointment stays in the calendar
// and loses only the order number in its sixth field; the appointment of 0001001 is untouched.
TEST_F(AuftragTest, DeletingRemovesEveryLineOfTheNumberAndFreesItsAppointments) {
    const QStringList auftraege{"'0001002','c'", "'0001001','b'", "'0001002','d'", "'0001000','a'"};
    writeLines(dataDir() + tabellen::Auftraege, auftraege);
    writeLines(dataDir() + tabellen::Termine, {"'01.07.2026','10:00','11:00','Besuch','','0001002','255'",
                                               "'02.07.2026','10:00','11:00','Andere','','0001001','255'"});
    const QString vorher = tabelle();
    const Loeschung l = auftragLoeschen(dataDir(), "0001002");
    ASSERT_TRUE(l.geschrieben) << l.fehler.toStdString();
    EXPECT_EQ(l.entfernt, 2);
    EXPECT_EQ(l.termineGeloest, 1);
    EXPECT_EQ(l.verbleibend, QStringList({"'0001001','b'", "'0001000','a'"}));
    EXPECT_EQ(tabelle(), stueckweise(vorher, [](const QString& z) -> std::optional<QString> {
                  if (z.startsWith("'0001002'"))
                      return QString();
                  return std::nullopt;
              }));
    EXPECT_EQ(termine(), "'01.07.2026','10:00','11:00','Besuch','','','255'\r\n"
                         "'02.07.2026','10:00','11:00','Andere','','0001001','255'\r\n");

    // The newest order deleted: its number is given again.
    EXPECT_TRUE(auftragLoeschen(dataDir(), "0001001").geschrieben);
    // The first line is now 0001000, so counting on gives 0001001.
    EXPECT_EQ(auftragSpeichern(dataDir(), beispiel(), heute).nummer, "0001001");
}

TEST_F(AuftragTest, SearchByPaddedNumberOrTextWithDoneOrdersHidden) {
    const auto zeile = [](const char* nr, const char* name, const char* status, const char* notiz) {
        Auftrag a;
        a.Auftragsnummer = nr;
        a.KDName = QString::fromUtf8(name);
        a.Wohnort = "Ort";
        a.Auftragstatus = status;
        a.ErfasstAm = "01.06.2026";
        a.ZuletztAm = "02.06.2026";
        a.Notizen = notiz;
        return auftragsSatz(a).zeile;
    };
    const QStringList zeilen{zeile("0000042", "Müller", "erledigt", ""), "",
                             zeile("0001042", "Schmidt", "Erledigt", "geheime Notiz"),
                             zeile("0001000", "Huber", "", "")};
    // Filled with zeros to seven digits; a longer entry is left as it is, not cut.
    EXPECT_EQ(nummerAuffuellen("42"), "0000042");
    EXPECT_EQ(nummerAuffuellen("00000042"), "00000042");

    // A number, if given, decides alone: "Huber" is ignored in the first case. It may match any
    // part, so "042" finds 0000042 and 0001042. Text is sought without regard to case in the whole
    // stored line, which is why a single quote finds every order but not the blank line, and why
    // notes are found though the list does not show them.
    const struct {
        Suchanfrage anfrage;
        QStringList nummern;
    } faelle[] = {
        {{"0000042", "Huber", false}, {"0000042"}},
        {{"042", "", false}, {"0000042", "0001042"}},
        {{"", "müller", false}, {"0000042"}},
        {{"", "MÜLLER", false}, {"0000042"}},
        {{"", "'", false}, {"0000042", "0001042", "0001000"}},
        {{"", "geheime", false}, {"0001042"}},
        {{"", "", true}, {"0001042", "0001000"}}, // "Erledigt" is not "erledigt"
    };
    // The same table as Windows-1252 bytes. Both forms of the search must agree, including
    // "MÜLLER" for "Müller", where the umlaut is one byte.
    const QByteArray bytes = platform::encode1252(zeilen.join("\r\n") + "\r\n");
    for (const auto& f : faelle) {
        QStringList gefunden, inBytes;
        for (const auto& z : auftraegeSuchen(zeilen, f.anfrage))
            gefunden << z.nummer();
        for (const auto& z : auftraegeSuchen(bytes, f.anfrage))
            inBytes << z.nummer();
        EXPECT_EQ(inBytes, gefunden);
        EXPECT_EQ(gefunden, f.nummern)
            << f.anfrage.nummer.toStdString() << "/" << f.anfrage.text.toStdString();
    }
    const Listenzeile z = listenzeile(zeilen[0]);
    EXPECT_EQ(z.spalten,
              QStringList({"0000042", "Müller", "Ort", "", "", "01.06.2026", "02.06.2026", "erledigt"}));
}

TEST_F(AuftragTest, StatusColours) {
    EXPECT_EQ(statusFarbe("Erledigt"), QColor(0, 128, 0));
    EXPECT_EQ(statusFarbe("in Arbeit"), QColor(128, 128, 0));
    EXPECT_EQ(statusFarbe("zurückgestellt"), QColor(192, 0, 0));
    EXPECT_EQ(statusFarbe("wiedervorlage"), QColor(0, 0, 192));
    // Empty or unknown states have no colour, so a caller has to handle nullopt.
    EXPECT_EQ(statusFarbe(""), std::nullopt);
    EXPECT_EQ(statusFarbe("fertig"), std::nullopt);
}

TEST_F(AuftragTest, OrderSheetFillsEveryPlaceholderOnceAndLiterally) {
    writeText(dataDir() + kAuftragsdokument,
              "{\\rtf1\\ansi Nr <<Auftragsnummer>>|<<KDName>>|<<Ansprechpartner>>|<<Termin2>>|<<Termin2>>"
              "\\par <<Auftragsbeschreibung>>Ende\\par <<Notizen>>|<<Notizen>>|<<Sonstiges>>}");
    Auftrag a = beispiel("0001000");
    a.Ansprechpartner.clear();
    a.Termin2 = "01.07.2026, 10:00 - 11:00";
    a.Beschreibung = "z1\r\nz2\r\nz3";
    // Looks like a placeholder and like RTF on purpose: inserted text must be neither filled again
    // nor read as formatting.
    a.Sonstiges = "<<Notizen>> {\\b x}";
    a.Notizen = "";
    platform::RichText t;
    ASSERT_TRUE(AuftragsDokumentFuellen(t, a));
    // Without a contact person the customer's name moves to that place and its own stays empty.
    // Termin2 is filled at both places, and the description ends with a line break, which puts
    // "Ende" on a new line.
    EXPECT_EQ(t.text(), "Nr 0001000||Maier KG|01.07.2026, 10:00 - 11:00|01.07.2026, 10:00 - 11:00\r\n"
                        "z1\r\nz2\r\nz3\r\nEnde\r\n||<<Notizen>> {\\b x}");

    a.Notizen = "n1\r\nn2";
    a.Ansprechpartner = "Herr Maier";
    ASSERT_TRUE(AuftragsDokumentFuellen(t, a));
    // The notes go into their first placeholder, followed by a line break; the second one is
    // emptied.
    EXPECT_TRUE(t.text().contains("\r\nn1\r\nn2\r\n||<<Notizen>>"));
    EXPECT_TRUE(t.text().contains("|Maier KG|Herr Maier|"));

    QFile::remove(dataDir() + kAuftragsdokument);
    EXPECT_FALSE(AuftragsDokumentFuellen(t, a));
}

TEST_F(AuftragTest, WordFieldsAndSalutation) {
    // Two lines of one number: the later one counts. Field 30 is the salutation.
    const QString mitte = QString("','").repeated(28);
    // One separator after the number and 28 after the "x" make 29, so the last word is field 30.
    writeLines(dataDir() + tabellen::Kunden, {"'00101','x" + mitte + "Frau", "'00101','x" + mitte + "Herr"});
    EXPECT_EQ(kunden::briefAnrede(dataDir(), "00101"), "Herr");
    EXPECT_EQ(kunden::briefAnrede(dataDir(), "90001"), "");

    Auftrag a = beispiel("0001000");
    a.KDName = "Dr. Hans Müller";
    a.Ansprechpartner.clear();
    const auto felder = wordFelder(a, "Herr", QDate(2026, 6, 15));
    // Returns "<fehlt>" for a missing field, so that a field present but empty can be told apart
    // from it.
    auto wert = [&](const QString& name) {
        for (const auto& f : felder)
            if (f.feld == name && f.ort == kunden::Briefeintrag::Ort::Text)
                return f.wert;
        return QString("<fehlt>");
    };
    EXPECT_EQ(felder.front().feld, "KDNr");
    EXPECT_EQ(felder.back().feld, "Anrede");
    // As on the order sheet, a customer without a contact person is passed as the contact and
    // KDName stays empty.
    EXPECT_EQ(wert("KDName"), "");
    EXPECT_EQ(wert("Ansprechpartner"), "Dr. Hans Müller");
    EXPECT_EQ(wert("Nachname"), "Hans Müller");
    EXPECT_EQ(wert("Kurzbeschreibung"), "Reparatur - Pumpe");
    EXPECT_EQ(wert("Datum"), "15.06.2026");
    // The kind "Sonstiges" is left out of the short description. The comparison is exact, so
    // "sonstiges" below is kept.
    a.Auftragsart = "Sonstiges";
    EXPECT_EQ(kurzbeschreibung(a), "Pumpe");
    a.Auftragsart = "sonstiges";
    EXPECT_EQ(mailBetreff(a), "Auftrag Nr. 0001000, sonstiges - Pumpe");
    // A customer stored with the salutation box's hint gives the papers no salutation.
    EXPECT_EQ(wordFelder(a, "Anrede", QDate(2026, 6, 15)).back().wert, "");
}
