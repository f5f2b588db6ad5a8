// Customer groups as plain rules: the group file, the member rows, the member search, the mail
// merge's plan and one letter through the Word control, and opening a template for editing.
#include "gruppen/gruppe.h"
#include "gruppen/serienbrief.h"

#include "common/belegwerk_ctrl.h"
#include "platform/office.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"

#include <QDir>
#include <QUrl>

using gruppen::Einstellung;

namespace {

// Gtest messages are built through a std::ostream, so texts go through this conversion before they
// are streamed behind a check.
std::string s(const QString& t) {
    return t.toStdString();
}

// Keeps the order and the duplicates of the rows, so a comparison with its result checks which
// customers were found, how often and in what order.
QStringList nummern(const std::vector<gruppen::Mitglied>& zeilen) {
    QStringList out;
    for (const auto& m : zeilen)
        out << m.KDNr;
    return out;
}

// The views point into the strings of the list passed in and own nothing. That list must outlive
// the result, which is why the tests keep their table in a named local instead of passing a
// temporary.
QList<QStringView> ansichten(const QStringList& zeilen) {
    QList<QStringView> v;
    for (const QString& z : zeilen)
        v << z;
    return v;
}

// The settings in Belegwerk_Ctrl are global and some tests here set them (data path, company
// texts). They are reset before and after each test, so no test depends on what an earlier one
// left behind.
class GruppeTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
};

// An empty return text means the save succeeded. Comparing bytes pins the stored form: the flags
// true and false become 1 and 0, each line ends in CRLF, and the members follow the three settings
// in the order given.
TEST_F(GruppeTest, WritesTheGroupFileLineByLine) {
    const QString pfad = dataDir() + "Rundbrief.grp";
    EXPECT_TRUE(gruppen::gruppeSpeichern(dataDir(), pfad, true, false, "C:\\Vorlagen\\Rundbrief.dot",
                                         {"00100", "00110"})
                    .isEmpty());
    EXPECT_EQ(readBytes(pfad),
              QByteArray("Serienbrief=1\r\nSerienEmail=0\r\nVorlage=C:\\Vorlagen\\Rundbrief.dot\r\n"
                         "KdNr=00100\r\nKdNr=00110\r\n"));
    // Reads the written file back. The indexes rely on the settings coming out in file order:
    // letter flag, e-mail flag, template.
    const gruppen::Gruppendatei g = gruppen::gruppeLesen(readText(pfad));
    ASSERT_EQ(g.einstellungen.size(), 3u);
    EXPECT_TRUE(g.einstellungen[0].an());
    EXPECT_FALSE(g.einstellungen[1].an());
    EXPECT_EQ(g.einstellungen[2].wert, "C:\\Vorlagen\\Rundbrief.dot");
    EXPECT_EQ(g.nummern, QStringList({"00100", "00110"}));
}

TEST_F(GruppeTest, AFailedSaveIsReportedAndAPathTheCodePageCannotHoldIsRefused) {
    // The folder does not exist, so the file cannot be created. The message names the file alone,
    // without its path.
    const QString fehlt = dataDir() + "gibtsnicht/Kunden.grp";
    EXPECT_EQ(gruppen::gruppeSpeichern(dataDir(), fehlt, false, true, "", {"00100"}),
              "Die Gruppe Kunden.grp konnte nicht gespeichert werden.");

    const QString pfad = dataDir() + "Kunden.grp";
    // The template path holds Cyrillic letters, which Windows-1252 cannot represent. The message
    // names the field and the first such character, and the check at the end shows that no file
    // was created by the refused save.
    const QString fehler =
        gruppen::gruppeSpeichern(dataDir(), pfad, true, false, QString::fromUtf8("/home/Брief.dot"), {"1"});
    EXPECT_TRUE(
        fehler.startsWith(QString::fromUtf8("Das Feld „Serienbrief verwenden“ enthält das Zeichen „Б“")))
        << s(fehler);
    EXPECT_TRUE(fehler.contains("nichts gespeichert")) << s(fehler);
    EXPECT_FALSE(QFile::exists(pfad));
}

TEST_F(GruppeTest, ReadsKeysExactlyAndEveryOtherLineWithAValueAsAMember) {
    // One line of a group file with what reading it must yield: a template, members, or neither.
    struct Fall {
        const char* zeile;
        const char* vorlage; // expected template, nullptr: no template line
        QStringList mitglieder;
    };
    // Only the first "=" separates key and value; a further one in a template path comes out as a
    // space. Blanks before the path go, blanks inside it stay. Keys are compared with their case,
    // so "serienbrief=1" is no setting but yields the member "1". A blank on either side of the
    // "=" in a member line, or an empty value, yields no member.
    const Fall faelle[] = {
        {"Vorlage=C:\\Vorlagen\\Brief=neu.dot", "C:\\Vorlagen\\Brief neu.dot", {}},
        {"Vorlage=  /vorlagen/brief.dot", "/vorlagen/brief.dot", {}},
        {"Vorlage=/vor  lagen.dot", "/vor  lagen.dot", {}},
        {"KdNr=00100", nullptr, {"00100"}},
        {"Mitglied=00100", nullptr, {"00100"}},
        {"serienbrief=1", nullptr, {"1"}},
        {"KdNr =00100", nullptr, {}},
        {"KdNr= 00100", nullptr, {}},
        {"KdNr=", nullptr, {}},
        {"", nullptr, {}},
    };
    // Each line is read as a file of its own, so the sizes and lists checked below come from that
    // line alone.
    for (const Fall& f : faelle) {
        const gruppen::Gruppendatei g = gruppen::gruppeLesen(QString::fromUtf8(f.zeile) + "\r\n");
        if (f.vorlage) {
            // Has to be an ASSERT: the next checks index the first setting, which would be out of
            // range if none was read.
            ASSERT_EQ(g.einstellungen.size(), 1u) << f.zeile;
            EXPECT_EQ(g.einstellungen[0].art, Einstellung::Art::Vorlage);
            EXPECT_EQ(g.einstellungen[0].wert, QString::fromUtf8(f.vorlage)) << f.zeile;
        } else {
            EXPECT_TRUE(g.einstellungen.empty()) << f.zeile;
        }
        EXPECT_EQ(g.nummern, f.mitglieder) << f.zeile;
    }
    // The settings keep the file's order.
    const auto g = gruppen::gruppeLesen("Vorlage=/a.dot\r\nSerienbrief=0\r\nSerienEmail=1\r\n");
    // The order has an effect in the group window: a letter flag of 0 that follows the template
    // line empties the template again.
    ASSERT_EQ(g.einstellungen.size(), 3u);
    EXPECT_EQ(g.einstellungen[0].art, Einstellung::Art::Vorlage);
    EXPECT_EQ(g.einstellungen[1].art, Einstellung::Art::Serienbrief);
    EXPECT_TRUE(g.einstellungen[2].an());
}

TEST_F(GruppeTest, SaveForcesTheEnding) {
    // An ending of three letters is replaced, whatever its case: "Kunden.txt" becomes
    // "Kunden.grp". Endings of two or four letters count as part of the name, so "Kunden.ab"
    // becomes "Kunden.ab.grp". "ab" covers a name shorter than an ending.
    const std::pair<const char*, const char*> faelle[] = {
        {"/d/Kunden", "/d/Kunden.grp"},           {"/d/Kunden.txt", "/d/Kunden.grp"},
        {"/d/Kunden.GRP", "/d/Kunden.grp"},       {"/d/Kunden.ab", "/d/Kunden.ab.grp"},
        {"/d/Kunden.html", "/d/Kunden.html.grp"}, {"ab", "ab.grp"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(gruppen::mitGruppenendung(ein), aus) << ein;
}

TEST_F(GruppeTest, ListsFilesEndingInGrpDirectlyInTheFolder) {
    // The last letters decide, without regard to case and without needing a dot directly before
    // them: "Test.xgrp" is listed, "Kunden.grp.bak" is not.
    for (const char* n : {"Test.xgrp", "ALT.GRP", "Kunden.grp.bak", "Kundendb.dbf"})
        writeText(dataDir() + n, "Serienbrief=0\r\n");
    QDir().mkpath(dataDir() + "Unter");
    writeText(dataDir() + "Unter/Innen.grp", "x");
    // A folder whose name ends in .grp must not be offered as a group.
    QDir().mkpath(dataDir() + "Ordner.grp");
    EXPECT_EQ(gruppen::gruppenDateien(dataDir()), QStringList({"ALT.GRP", "Test.xgrp"}));
}

TEST_F(GruppeTest, MembersAreLookedUpByExactNumberInTableOrder) {
    // The table has an empty line, which must yield no row, and two customers sharing the number
    // 00100.
    const QStringList tabelle{beispiel::zeile(beispiel::huberAG()), "", beispiel::zeile(beispiel::maierKG()),
                              beispiel::zeile(beispiel::kunde("00100", "Huber Zweit", "Linz")),
                              beispiel::zeile(beispiel::ziegler())};
    // The result follows the requested numbers, and table order applies only among rows with the
    // same number. 00102 gives one row, 00100 two, 0010 none because a prefix is no match, 00999
    // none, and the repeated 00102 its row again: four rows.
    const auto zeilen =
        gruppen::mitgliederSuchen(ansichten(tabelle), {"00102", "00100", "0010", "00999", "00102"});
    EXPECT_EQ(nummern(zeilen), QStringList({"00102", "00100", "00100", "00102"}));
    EXPECT_EQ(zeilen[1], (gruppen::Mitglied{"00100", "Huber AG", "94032", "Passau"}));
    EXPECT_EQ(zeilen[2].KDName, "Huber Zweit");
}

TEST_F(GruppeTest, LoadingReadsTheFileAndTheTableAndTellsAnUnreadableTable) {
    Belegwerk_Ctrl::DBPath = dataDir();
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG(), beispiel::maierKG()});
    // 00555 is not in the table. Loading still succeeds and leaves that number out of the members.
    writeText(dataDir() + "G.grp", "Serienbrief=1\r\nKdNr=00101\r\nKdNr=00555\r\n");
    const auto r = gruppen::gruppeLaden(dataDir() + "G.grp", dataDir());
    ASSERT_TRUE(r.ok()) << s(r.fehler);
    EXPECT_EQ(nummern(r.mitglieder), QStringList({"00101"}));

    EXPECT_FALSE(gruppen::gruppeLaden(dataDir() + "Fehlt.grp", dataDir()).ok());
    QFile::remove(dataDir() + "Kundendb.dbf");
    // A folder in the table's place exists but cannot be read as a file, which provokes the read
    // error without depending on file permissions.
    QDir().mkpath(dataDir() + "Kundendb.dbf");
    const auto kaputt = gruppen::gruppeLaden(dataDir() + "G.grp", dataDir());
    EXPECT_EQ(kaputt.fehler,
              "Die Kundendatenbank Kundendb.dbf kann nicht gelesen werden. Die Gruppe wurde nicht geladen.");
}

TEST_F(GruppeTest, SearchFindsRawLinesAndLeavesOutChosenCustomers) {
    // Besides three ordinary customers the table holds a blank line, which never becomes a row,
    // and a short line with an empty number, which does.
    const QString tabelle = beispiel::zeile(beispiel::huberAG()) + "\r\n\r\n" +
                            beispiel::zeile(beispiel::maierKG()) + "\r\n" +
                            beispiel::zeile(beispiel::ziegler()) + "\r\n" + "'','Ohne Nummer'\r\n";
    EXPECT_EQ(nummern(gruppen::sucheMitglieder(tabelle, "", {})),
              QStringList({"00100", "00101", "00102", ""}));
    // Case is ignored, and the match may lie in another field than the name.
    EXPECT_EQ(nummern(gruppen::sucheMitglieder(tabelle, "HAMBURG", {})), QStringList({"00101"}));
    // The text "','" occurs only between two fields, so finding all four rows shows that the
    // stored line is searched, not the separate field values.
    EXPECT_EQ(nummern(gruppen::sucheMitglieder(tabelle, "','", {})).size(), 4);
    // A chosen number keeps its customer out; an empty number goes once anything is chosen; a
    // number inside a longer chosen text counts as chosen.
    EXPECT_EQ(nummern(gruppen::sucheMitglieder(tabelle, "", {"00101"})), QStringList({"00100", "00102"}));
    EXPECT_EQ(nummern(gruppen::sucheMitglieder(tabelle, "", {"X00102X"})), QStringList({"00100", "00101"}));
    EXPECT_EQ(gruppen::sucheMitglieder(tabelle, "ziegler", {})[0],
              (gruppen::Mitglied{"00102", "Ziegler GmbH", "61348", "Homburg"}));
}

TEST_F(GruppeTest, ContainmentTestsMatchTheDirectComparison) {
    const QStringList texte{"00100", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"};
    // Answers whether a text occurs inside at least one of the given texts. The loop checks it
    // against a plain search through them, with a short text, an empty one and a long one, and
    // with numbers that match whole, in part or not at all.
    const gruppen::Enthaltentest drin(texte);
    for (const char* nr : {"00100", "010", "0", "XYZ0123", "00101", "ZZ"}) {
        bool erwartet = false;
        for (const QString& t : texte)
            erwartet = erwartet || (!t.isEmpty() && t.contains(QString::fromLatin1(nr)));
        EXPECT_EQ(drin.enthalten(QString::fromLatin1(nr)), erwartet) << nr;
    }
    // An empty text counts as contained once there is a non-empty text to contain it; with only an
    // empty text in the list it does not. This is the same rule by which the member search drops a
    // customer without a number as soon as anything is chosen.
    EXPECT_TRUE(drin.enthalten(u""));
    EXPECT_FALSE(gruppen::Enthaltentest({""}).enthalten(u""));

    // The opposite direction: whether the given text contains one of the listed parts. "X00100"
    // contains "001", "00200" does not.
    const gruppen::Teiltexttest teil({"001", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"});
    EXPECT_TRUE(teil.enthaeltEinen(u"X00100"));
    EXPECT_FALSE(teil.enthaeltEinen(u"00200"));
    EXPECT_TRUE(teil.enthaeltEinen(u"--ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789--"));
    // "9" does not occur in "00100", so the hit comes from the empty part, which matches any
    // non-empty text. An empty text matches nothing, not even an empty part.
    EXPECT_TRUE(gruppen::Teiltexttest({"", "9"}).enthaeltEinen(u"00100"));
    EXPECT_FALSE(gruppen::Teiltexttest({""}).enthaeltEinen(u""));
}

TEST_F(GruppeTest, LetterPlanTakesTheLastLineAndListsMissingMembers) {
    namespace B = Belegwerk_Ctrl;
    B::FirmenAbsender = "Muster GmbH - Weg 1 - 12345 Stadt";
    B::FirmenAdresse1 = "Muster GmbH";
    B::Steuernummer = "";
    B::UmsatzsteuerIdentNr = "";
    // A second row with the number 00100, placed after Huber AG. The letter takes its values from
    // this later row, whereas the member search returns both.
    auto spaet = beispiel::kunde("00100", "Anna Maria Huber", "Linz");
    spaet.Straße = "Neuweg 5";
    spaet.Anrede = "Frau";
    const QStringList tabelle{beispiel::zeile(beispiel::huberAG()), beispiel::zeile(spaet),
                              beispiel::zeile(beispiel::kunde("00104", "Einwort"))};
    // Four numbers requested, three letters planned: the repeated 00100 gets a letter each time,
    // and the unknown 00777 goes to the missing list instead of producing an empty letter.
    const auto plan = gruppen::serienbriefPlanen(ansichten(tabelle), {"00100", "00777", "00104", "00100"},
                                                 QDate(2026, 6, 15));
    ASSERT_EQ(plan.briefe.size(), 3u);
    EXPECT_EQ(plan.fehlend, QStringList({"00777"}));
    // Looks up one field at one place of the letter. The marker "<fehlt>" keeps a field that was
    // never planned apart from one planned with an empty value.
    auto wert = [](const gruppen::Brief& b, kunden::Briefeintrag::Ort ort, const QString& feld) {
        for (const auto& e : b.felder)
            if (e.ort == ort && e.feld == feld)
                return e.wert;
        return QStringLiteral("<fehlt>");
    };
    using Ort = kunden::Briefeintrag::Ort;
    const gruppen::Brief& b = plan.briefe[0];
    EXPECT_EQ(b.felder.front().feld, "KDNr");
    EXPECT_EQ(wert(b, Ort::Text, "KDNr"), "00100");
    EXPECT_EQ(wert(b, Ort::Text, "KDName"), "Anna Maria Huber");
    EXPECT_EQ(wert(b, Ort::Text, "Straße"), "Neuweg 5");
    EXPECT_EQ(wert(b, Ort::Text, "Wohnort"), "Linz");
    // The surname is everything after the first word of the name, so "Anna Maria Huber" gives
    // "Maria Huber". A name of one word gives an empty surname, as the second letter shows.
    EXPECT_EQ(wert(b, Ort::Text, "Nachname"), "Maria Huber");
    EXPECT_EQ(wert(b, Ort::Text, "Anrede"), "Frau");
    EXPECT_EQ(wert(b, Ort::Text, "Datum"), "15.06.2026");
    EXPECT_EQ(wert(b, Ort::Text, "Absenderadresse"), "Muster GmbH - Weg 1 - 12345 Stadt");
    EXPECT_EQ(wert(b, Ort::Text, "Ansprechpartner"), "<fehlt>");
    // An empty company value stays empty in the body text but becomes a single space in the header
    // and footer.
    EXPECT_EQ(wert(b, Ort::Text, "Steuernummer"), "");
    EXPECT_EQ(wert(b, Ort::Kopfzeile, "Steuernummer"), " ");
    EXPECT_EQ(wert(b, Ort::Fusszeile, "USTIDNR"), " ");
    EXPECT_EQ(wert(b, Ort::Kopfzeile, "FA1"), "Muster GmbH");
    EXPECT_EQ(b.felder.back().feld, "Anrede");
    EXPECT_EQ(wert(plan.briefe[1], Ort::Text, "Nachname"), "");
    // 42 entries in all. The total catches an added or lost field that none of the checks above
    // names.
    EXPECT_EQ(b.felder.size(), 5u + 1u + 3u * 11u + 3u);
}

TEST_F(GruppeTest, OneLetterIsFilledPrintedPerCopyClosedAndWordEnded) {
    auto& word = testsupport::recordingWord();
    gruppen::Brief brief{"00100", "Huber AG", {{kunden::Briefeintrag::Ort::Text, "KDName", "Huber AG"}}};
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 3;
    // The copies are made by repeated print calls, so three copies appear as three PrintDocument
    // entries between one opening and one closing of the document.
    EXPECT_TRUE(gruppen::briefDrucken(word, "/v/Brief.dot", brief, wahl).isEmpty());
    EXPECT_EQ(word.ops(), QStringList({"OpenDocument", "SetField", "PrintDocument", "PrintDocument",
                                       "PrintDocument", "CloseDocument", "QuitWord"}));
    ASSERT_EQ(word.documents().size(), 1u);
    EXPECT_EQ(word.documents()[0].field("KDName"), "Huber AG");

    word.setOpenResult(false);
    EXPECT_FALSE(gruppen::briefDrucken(word, "/v/Brief.dot", brief, wahl).isEmpty());
    // The recorder counts across calls: still the 3 prints from the first letter, so nothing was
    // printed after the document failed to open.
    EXPECT_EQ(word.count("PrintDocument"), 3);
    word.setOpenResult(true);
    word.setPrintResult(false);
    EXPECT_FALSE(gruppen::briefDrucken(word, "/v/Brief.dot", brief, wahl).isEmpty());
    EXPECT_EQ(word.count("PrintDocument"), 4); // the first copy failed, no further one tried
    // Word is ended after a failed print too, so no instance stays behind.
    EXPECT_EQ(word.ops().last(), "QuitWord");
}

TEST_F(GruppeTest, GroupMailTakesEveryCheckedAddressOfEveryLine) {
    // Two rows share the number 00100. Their address fields also cover both separators, a blank
    // and a semicolon, and one entry that is no address.
    auto a = beispiel::kunde("00100", "A");
    a.email = "a@example.de b@example.de";
    auto a2 = beispiel::kunde("00100", "A zwei");
    a2.email = "a2@example.de;kein-adresse";
    auto ohne = beispiel::kunde("00101", "Ohne");
    const QStringList tabelle{beispiel::zeile(a), beispiel::zeile(ohne), beispiel::zeile(a2)};
    // Both rows of 00100 contribute, unlike in the letter plan, where the last one wins. A
    // customer without an address appears in none of the lists; only 00999, which has no row, is
    // reported missing.
    const auto m = gruppen::serienmailPlanen(ansichten(tabelle), {"00100", "00101", "00999"});
    EXPECT_EQ(m.bcc, QStringList({"a@example.de", "b@example.de", "a2@example.de"}));
    EXPECT_EQ(m.ungueltig, QStringList({"kein-adresse"}));
    EXPECT_EQ(m.fehlend, QStringList({"00999"}));
}

TEST_F(GruppeTest, TemplateIsOpenedForEditingWithItsPathAsArgumentAndMacrosOff) {
    auto& shell = testsupport::recordingShell();
    const QString vorlage = dataDir() + "Rundbrief.dot";
    const QString profil = dataDir() + "profil";
    writeText(vorlage, "x");
    // No office program is known to the recording shell yet, so the call must fail.
    EXPECT_FALSE(platform::imOfficeBearbeiten(vorlage, profil)) << "ohne Office-Programm";
    shell.setProgram("soffice", "/usr/bin/soffice");
    EXPECT_FALSE(platform::imOfficeBearbeiten(dataDir() + "fehlt.dot", profil));
    ASSERT_TRUE(platform::imOfficeBearbeiten(vorlage, profil));
    // A single start shows that the two refused calls before it, without a program and with a
    // missing template, launched nothing.
    ASSERT_EQ(shell.started().size(), 1u);
    const auto& aufruf = shell.started()[0];
    EXPECT_EQ(aufruf.program, "/usr/bin/soffice");
    ASSERT_GE(aufruf.args.size(), 2);
    // With -o the office program opens the template itself; without it a template would open as a
    // new untitled document. The path is absolute, so it does not depend on the working directory.
    EXPECT_EQ(aufruf.args.mid(aufruf.args.size() - 2),
              QStringList({"-o", QFileInfo(vorlage).absoluteFilePath()}));
    // The editor runs on a profile of its own, and the macro lock is stored in that profile, so
    // the person's usual office settings are not involved.
    EXPECT_TRUE(aufruf.args.contains("-env:UserInstallation=" + QUrl::fromLocalFile(profil).toString()));
    EXPECT_TRUE(readBytes(profil + "/user/registrymodifications.xcu").contains("DisableMacrosExecution"));

    // With no settings yet, a complete lock is produced from nothing.
    const QByteArray neu = platform::makroSperre({});
    EXPECT_TRUE(
        neu.contains("<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value>"));
    EXPECT_TRUE(neu.contains("<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value>"));
    const QByteArray alt =
        "<?xml version=\"1.0\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
        "oor:name=\"MacroSecurityLevel\" "
        "oor:op=\"fuse\"><value>0</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop "
        "oor:name=\"ooLocale\"><value>de</value></prop></item>\n"
        "</oor:items>\n";
    // In existing settings the old macro level is replaced while unrelated entries such as the
    // language survive. Applying the lock again changes no byte, so it can be repeated on the same
    // profile.
    const QByteArray gesperrt = platform::makroSperre(alt);
    EXPECT_FALSE(gesperrt.contains("<value>0</value>"));
    EXPECT_TRUE(gesperrt.contains("ooLocale"));
    EXPECT_EQ(platform::makroSperre(gesperrt), gesperrt);
}

} // namespace

namespace {

// The readers of stored bytes give the rows the readers of decoded text give.
TEST_F(GruppeTest, ByteReadersAgreeWithTheTextReaders) {
    // Ö and Š differ from their small letters by different distances in Windows-1252 (0x20 and
    // 0x10), so ignoring case for ASCII letters alone, or by one fixed offset, would fail on this
    // row.
    auto umlaut = beispiel::kunde("00105", QString::fromUtf8("ÖLMÜHLE Šimek"), QString::fromUtf8("Köln"));
    auto zwei = beispiel::kunde("00100", "Zweiter Huber", "Linz");
    const QStringList zeilen{beispiel::zeile(beispiel::huberAG()),
                             "",
                             beispiel::zeile(umlaut),
                             beispiel::zeile(beispiel::maierKG()),
                             "'','Ohne Nummer'",
                             beispiel::zeile(zwei),
                             beispiel::zeile(beispiel::ziegler())};
    const QString text = zeilen.join("\r\n") + "\r\n";
    const QByteArray bytes = platform::encode1252(text);
    // Ten search texts with three selections each. They cover the empty text, both cases of
    // umlauts, a field separator, a number, and "x€", which occurs in no row.
    for (const char* such :
         {"", "huber", "HUBER", "ölmühle", "ÖLMÜHLE", "šimek", "KÖLN", "','", "x€", "00100"})
        for (const QStringList& gewaehlt : {QStringList{}, QStringList{"00101"}, QStringList{"X00105"}}) {
            const QString s8 = QString::fromUtf8(such);
            EXPECT_EQ(gruppen::sucheMitglieder(QByteArrayView(bytes), s8, gewaehlt),
                      gruppen::sucheMitglieder(QStringView(text), s8, gewaehlt))
                << such << " / " << gewaehlt.join(",").toStdString();
        }
    // Agreement alone would also hold if both readers found nothing. This pins a real hit: the
    // small š finds the row stored with a capital Š.
    EXPECT_EQ(gruppen::sucheMitglieder(QByteArrayView(bytes), QString::fromUtf8("šimek"), {}).size(), 1u);
    // The local name hides the helper function of the same name for the rest of this test.
    const QStringList nummern{"00105", "00100", "00999", "", "00102"};
    EXPECT_EQ(gruppen::mitgliederSuchen(QByteArrayView(bytes), nummern),
              gruppen::mitgliederSuchen(platform::splitCrLfViews(QStringView(text)), nummern));
    // 00105 and 00102 give one row each, 00100 two, 00999 none. The empty number finds nothing
    // either, although the table holds a row without a number.
    EXPECT_EQ(gruppen::mitgliederSuchen(QByteArrayView(bytes), nummern).size(), 4u);
}

} // namespace
