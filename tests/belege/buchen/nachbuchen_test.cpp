// The posting after printing as a whole: which tables change, in which order the steps run, and
// what is asked.
#include "common/schreibsperre.h"
#include "common/tabellenlauf.h"
#include "platform/widgets/warteanzeige.h"
#include "posting_fixture.h"
#include "support/fremdesperre.h"
#include "support/warteanzeige_blick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <thread>

using belege::Buchungsbeleg;
using platform::MsgResult;
using testsupport::PostingTest;

namespace {
const QStringList kAlleSchritte{"Editor", "Zaehlen", "Druckwahl"};
}

TEST_F(PostingTest, NewDeliveryNoteAndInvoice) {
    writeText(lagerPfad(), crlf({lager("#01000", "5"), lager("#01005", "10"), lager("#01007", "1", "Wahr")}));
    writeText(obPfad(), crlf({ob("LS", "0007/2026", "50,00"), ob("AB", "0003/2026", "80,00")}));
    writeText(entwurfPfad(), crlf({"EF0149/2026=vom 14.06.2026 Huber AG, 94032 Passau"}));

    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    b.LieferscheinNr = "0007/2026";
    zeile(b, 0, "#01005", "2");
    zeile(b, 1, "#01007", "3");
    b.Zeilen[2].ArtNr = "SCH00001"; // an article without stock number
    zeile(b, 3, "#0100", "1");      // no such stock number: #01000 stays
    ASSERT_TRUE(nachbuchen(b));

    // Three rows with a stock number: three rewrites, three more empty lines.
    EXPECT_EQ(
        bytes(lagerPfad()),
        bytesOf(crlf({lager("#01000", "5"), lager("#01005", "8", "0", ausgang("2"))}) + "\r\n\r\n\r\n"));
    // The invoice goes first; the delivery note's line goes and it is listed as done.
    EXPECT_EQ(bytes(obPfad()),
              bytesOf(crlf({neu("RG", "0150/2026", "119,00", {"119,00"}), ob("AB", "0003/2026", "80,00")}) +
                      "\r\n"));
    EXPECT_EQ(bytes(erledigtPfad()), "'LS0007/2026',");
    EXPECT_TRUE(b.OBkill.isEmpty());
    EXPECT_EQ(schritte, kAlleSchritte);
    EXPECT_TRUE(dialogs().boxes().empty());

    // Printed again from the editor: no second issue, the invoice is known and unchanged, and its
    // delivery note stays listed once.
    const std::string lagerVorher = bytes(lagerPfad());
    b.startListIndex = belege::kRechnung;
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(lagerPfad()), lagerVorher);
    EXPECT_EQ(bytes(erledigtPfad()), "'LS0007/2026',");
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(erledigtPfad()), "'LS0007/2026',");
}

TEST_F(PostingTest, FirstPostingCreatesTheOpenDocumentsTable) {
    Buchungsbeleg b = beleg(belege::kRechnung);
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({neu("RG", "0150/2026", "119,00", {"119,00"})})));
    EXPECT_FALSE(QFileInfo::exists(erledigtPfad()));
    EXPECT_FALSE(QFileInfo::exists(lagerPfad()));
}

TEST_F(PostingTest, StoredInvoicePrintedAgainWithTheSameAmount) {
    const QString bezahlt = ob("RG", "0150/2026", "119,00", QStringList{"69,00", "50,00", "Rate*__*zwei"});
    writeText(obPfad(), crlf({ob("AB", "0001/2026", "1,00"), bezahlt}));
    writeText(lagerPfad(), crlf({lager("#01005", "10")}));
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    zeile(b, 0, "#01005", "2");
    ASSERT_TRUE(nachbuchen(b));
    // No question; the line with its payments stays, the table gains one empty line.
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({ob("AB", "0001/2026", "1,00"), bezahlt}) + "\r\n"));
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01005", "10")})));
    EXPECT_TRUE(dialogs().boxes().empty());
}

TEST_F(PostingTest, StoredInvoicePrintedAgainWithANewAmount) {
    const struct {
        const char* name;
        QString lieferschein;
        QStringList zahlungen; // fields 19 on of the stored line
        MsgResult antwort;
        QStringList erwartet; // fields 18 on afterwards
    } faelle[] = {
        {"nichts bezahlt", "", {"100,00"}, MsgResult::Yes, {"119,00", "119,00"}},
        {"ohne Feld 20", "", {"40,00"}, MsgResult::Yes, {"119,00", "119,00"}},
        // 119 - 50,015 = 68,985: half to even gives 68,98.
        {"teilbezahlt", "", {"50,00", "50,015", "x"}, MsgResult::Yes, {"119,00", "68,98", "50,015", "x"}},
        {"Nein", "", {"50,00", "50,00"}, MsgResult::No, {"100,00", "50,00", "50,00"}},
        {"mit Lieferschein unbezahlt", "0007/2026", {"100,00"}, MsgResult::Yes, {"119,00", "119,00"}},
        {"mit Lieferschein teilbezahlt",
         "0007/2026",
         {"60,00", "40,00"},
         MsgResult::Yes,
         {"119,00", "60,00", "40,00"}},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        const QString andere = ob("GS", "0001/2026", "-5,00");
        writeText(obPfad(), crlf({andere, ob("RG", "0150/2026", "100,00", c.zahlungen)}));
        QFile::remove(erledigtPfad());
        dialogs().expectMsgBox("Zwischen dem Rechnungsbetrag der eben ausgedruckten Rechnung", c.antwort);
        Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
        b.LieferscheinNr = c.lieferschein;
        ASSERT_TRUE(nachbuchen(b));
        QStringList felder = c.erwartet;
        const QString rechnung = ob("RG", "0150/2026", felder.takeFirst(), felder);
        EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({andere, rechnung}) + "\r\n"));
        const auto& box = dialogs().letzteBox();
        EXPECT_EQ(box.title, "Rechnung in den offenen Belegen ändern?");
        EXPECT_EQ(box.text, "Zwischen dem Rechnungsbetrag der eben ausgedruckten Rechnung\n"
                            "und dem Betrag in der offenen Belege Liste, besteht ein Unterschied!\n"
                            "Soll der neue Betrag in die offenen Belege übernommen werden?");
        EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
    }
}

TEST_F(PostingTest, AChangedAmountChangesOnlyFieldsEighteenAndNineteen) {
    // A payment line with a stored line break in its notes and a field more than the window writes.
    QStringList mehr{"100,00", "", "Rate*__*zwei"};
    while (mehr.size() < 44)
        mehr << QString();
    mehr << "'Zusatz";
    writeText(obPfad(), crlf({ob("RG", "0150/2026", "100,00", mehr)}));
    dialogs().expectMsgBox("Zwischen dem Rechnungsbetrag", MsgResult::Yes);
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    ASSERT_TRUE(nachbuchen(b));
    mehr[0] = "119,00";
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({ob("RG", "0150/2026", "119,00", mehr)}) + "\r\n"));
}

TEST_F(PostingTest, AKeyThatOnlyBeginsAnotherNumberIsANewDocument) {
    // "'RG','0150/2026" and "'AB','0150/2026" stand in the text, but as the start of other numbers:
    // the documents printed now are still entered, never lost.
    const QString andere = crlf({ob("RG", "0150/20261", "5,00", {"5,00"}), ob("AB", "0150/20262", "9,00"),
                                 ob("LS", "0007/2026", "50,00")});
    writeText(obPfad(), andere);
    Buchungsbeleg r = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    r.LieferscheinNr = "0007/2026";
    ASSERT_TRUE(nachbuchen(r));
    const QString nachher = QString::fromLatin1(bytes(obPfad()));
    EXPECT_TRUE(nachher.startsWith("'RG','0150/2026','")) << nachher.toStdString();
    EXPECT_TRUE(nachher.contains("'RG','0150/20261','"));
    EXPECT_TRUE(nachher.contains("'AB','0150/20262','"));
    EXPECT_FALSE(nachher.contains("'LS','0007/2026'")); // the delivery note it names leaves
    EXPECT_EQ(bytes(erledigtPfad()), "'LS0007/2026',");

    writeText(obPfad(), andere);
    dialogs().expectMsgBox("Soll das Angebot", MsgResult::Yes);
    Buchungsbeleg a = beleg(belege::kAngebot, belege::kAngebot);
    ASSERT_TRUE(nachbuchen(a));
    EXPECT_TRUE(QString::fromLatin1(bytes(obPfad())).startsWith("'AB','0150/2026','"));
}

TEST_F(PostingTest, CreditNoteIsStoredNegativeWithOneSign) {
    const struct {
        QString betrag, gespeichert;
    } faelle[] = {{"119,00", "-119,00"}, {"-119,00", "-119,00"}, {"0,00", "0,00"}};
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.betrag.toStdString());
        writeText(obPfad(), crlf({ob("RG", "0001/2026", "5,00", {"5,00"})}));
        writeText(lagerPfad(), crlf({lager("#01005", "10")}));
        Buchungsbeleg b = beleg(belege::kGutschrift, belege::kGutschrift);
        b.Betrag = c.betrag;
        zeile(b, 0, "#01005", "2");
        schritte.clear();
        ASSERT_TRUE(nachbuchen(b));
        EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({neu("GS", "0150/2026", c.gespeichert),
                                                 ob("RG", "0001/2026", "5,00", {"5,00"})})));
        EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01005", "10")})));
        EXPECT_EQ(schritte, kAlleSchritte);
    }
}

TEST_F(PostingTest, OfferIsEnteredOnlyWhenTheUserAgrees) {
    const QString alt = crlf({ob("RG", "0001/2026", "5,00", {"5,00"})});
    writeText(obPfad(), alt);
    dialogs().expectMsgBox("Soll das Angebot 0150/2026 an Huber AG zur Nachverfolgung", MsgResult::No);
    Buchungsbeleg b = beleg(belege::kAngebot, belege::kAngebot);
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()), bytesOf(alt));
    const auto& box = dialogs().letzteBox();
    EXPECT_EQ(box.title, "Angebot in offene Belege aufnehmen?");
    EXPECT_EQ(box.text, "Soll das Angebot 0150/2026 an Huber AG zur Nachverfolgung\n"
                        "in die Datenbank der offenen Belege aufgenommen werden?");

    dialogs().expectMsgBox("Soll das Angebot", MsgResult::Yes);
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({neu("AB", "0150/2026", "119,00")}) + alt));

    // Printed again with other values: the line is replaced in its place.
    writeText(obPfad(), crlf({ob("RG", "0002/2026", "1,00", {"1,00"}), ob("AB", "0150/2026", "9,00"),
                              ob("RG", "0001/2026", "5,00", {"5,00"})}));
    dialogs().expectMsgBox("Soll das Angebot", MsgResult::Yes);
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()),
              bytesOf(crlf({ob("RG", "0002/2026", "1,00", {"1,00"}), neu("AB", "0150/2026", "119,00"),
                            ob("RG", "0001/2026", "5,00", {"5,00"})}) +
                      "\r\n"));

    // An offer already done is neither asked about nor entered.
    writeText(obPfad(), alt);
    writeText(erledigtPfad(), "'AB0150/2026',");
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()), bytesOf(alt));
}

TEST_F(PostingTest, DeliveryNoteAloneIsEnteredUnderItsOwnNumber) {
    writeText(obPfad(), crlf({ob("RG", "0001/2026", "5,00", {"5,00"})}));
    Buchungsbeleg b = beleg(belege::kLieferschein, belege::kLieferschein);
    b.ABRGNR = "\?\?\?\?/2026";
    b.LieferscheinNr = "0008/2026";
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()),
              bytesOf(crlf({neu("LS", "0008/2026", "119,00"), ob("RG", "0001/2026", "5,00", {"5,00"})})));

    // Without a number there is nothing to enter, and another delivery note in the done list
    // does not make this one done either.
    writeText(erledigtPfad(), "'LS0001/2026',");
    writeText(obPfad(), crlf({ob("LS", "", "3,00")}));
    b.LieferscheinNr.clear();
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({ob("LS", "", "3,00")})));
}

TEST_F(PostingTest, ConvertedDocumentsLeaveTheOpenDocumentsAndAreListedDone) {
    writeText(obPfad(),
              "\r\n" + crlf({ob("AB", "0003/2026", "80,00"), ob("RG", "0001/2026", "5,00", {"5,00"}), "",
                             ob("LS", "0004/2026", "20,00")}));
    writeText(erledigtPfad(), "'RG0000/2026',");
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    b.OBkill = " AB0003/2026 LS0004/2026 AB0003/2026";
    ASSERT_TRUE(nachbuchen(b));
    // The leading blank gives an empty key, which takes the empty lines along; each of the
    // other three keys rewrites the table once more. A key named twice is listed once.
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({neu("RG", "0150/2026", "119,00", {"119,00"}),
                                             ob("RG", "0001/2026", "5,00", {"5,00"})}) +
                                       "\r\n\r\n\r\n"));
    EXPECT_EQ(bytes(erledigtPfad()), "'RG0000/2026','AB0003/2026','LS0004/2026',");
    EXPECT_TRUE(b.OBkill.isEmpty());

    // An invoice already done is not entered again, but its sources are still booked.
    writeText(obPfad(), crlf({ob("AB", "0005/2026", "80,00")}));
    writeText(erledigtPfad(), "'RG0150/2026',");
    b.OBkill = " AB0005/2026";
    b.LieferscheinNr = "0009/2026";
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(obPfad()), "\r\n");
    EXPECT_EQ(bytes(erledigtPfad()), "'RG0150/2026','AB0005/2026',");
}

TEST_F(PostingTest, OpenDocumentsAndTheDoneListAreWrittenTogether) {
    // The open documents can be read but not written: a link to a file of the kernel.
    if (!QFileInfo("/proc/version").isFile())
        GTEST_SKIP() << "no /proc/version";
    ASSERT_TRUE(QFile::link("/proc/version", obPfad()));
    writeText(erledigtPfad(), "'RG0000/2026',");
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    b.OBkill = " AB0003/2026";
    dialogs().expectMsgBox("offeneBelegedb.dbf konnte nicht geschrieben werden");
    EXPECT_FALSE(nachbuchen(b));
    EXPECT_TRUE(dialogs().letzteBox().text.contains("- die offenen und die erledigten Belege"));
    // The offer is still open, so it is not listed as done; its key stays for a later posting.
    EXPECT_EQ(bytes(erledigtPfad()), "'RG0000/2026',");
    EXPECT_EQ(b.OBkill, " AB0003/2026");
    EXPECT_TRUE(QDir(dataDir()).entryList({"*.neu-im-lauf", "*.jnl"}).isEmpty());

    // A cut after the open documents are replaced: the next start lists the offer as done too.
    QFile::remove(obPfad());
    writeText(obPfad(), crlf({ob("AB", "0003/2026", "80,00")}));
    b.OBkill = " AB0003/2026";
    common::Tabellenlauf::stoerungBeiSchritt(5, common::Tabellenlauf::Stoerung::Abbruch);
    dialogs().expectMsgBox("nicht gebucht");
    nachbuchen(b);
    common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
    ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(bytes(erledigtPfad()), "'RG0000/2026','AB0003/2026',");
    EXPECT_EQ(readText(obPfad()).count("AB','0003/2026"), 0);
}

TEST_F(PostingTest, GatheredOfferRowsAreIssuedOnceWithTheInvoice) {
    writeText(lagerPfad(), crlf({lager("#01001", "5"), lager("#01017", "1", "1")}));
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    b.OBAngebotsartikel = " '#01001','2 '#01017','1";
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01001", "3", "0", ausgang("2"))})));
    EXPECT_TRUE(b.OBAngebotsartikel.isEmpty());
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01001", "3", "0", ausgang("2"))})));

    // Other kinds leave the gathered rows for the invoice.
    Buchungsbeleg angebot = beleg(belege::kLieferschein, belege::kLieferschein);
    angebot.LieferscheinNr = "0001/2026";
    angebot.OBAngebotsartikel = " '#01001','2";
    ASSERT_TRUE(nachbuchen(angebot));
    EXPECT_EQ(angebot.OBAngebotsartikel, " '#01001','2");
}

TEST_F(PostingTest, StockValueThatIsNoNumberStopsThePostingWithAMessage) {
    const QString lagerVorher = crlf({lager("#01001", "10"), lager("#01005", "")});
    const QString obVorher = crlf({ob("LS", "0007/2026", "50,00")});
    writeText(lagerPfad(), lagerVorher);
    writeText(obPfad(), obVorher);
    writeText(entwurfPfad(), crlf({"EF0150/2026=vom 15.06.2026 Huber AG, 94032 Passau"}));
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    b.LieferscheinNr = "0007/2026";
    b.OBkill = " AB0001/2026";
    b.OBAngebotsartikel = " '#01001','1";
    zeile(b, 0, "#01001", "1");
    zeile(b, 1, "#01005", "2");

    dialogs().expectMsgBox("Der Lagerbestand „“ der Lagernummer #01005 ist keine Zahl.");
    EXPECT_FALSE(nachbuchen(b));
    EXPECT_EQ(dialogs().letzteBox().text.toStdString(),
              "Der Lagerbestand „“ der Lagernummer #01005 ist keine Zahl.\n"
              "Bitte tragen Sie beim Lagerartikel #01005 im Feld „Lagerbestand“ eine Zahl ein "
              "(in der Lagerverwaltung).\n\n"
              "Der Beleg RG0150/2026 wurde gedruckt, aber nicht gebucht:\n"
              "- der Warenausgang der Belegzeilen\n"
              "- der Warenausgang der Angebotsartikel der Sammelrechnung\n"
              "- die offenen und die erledigten Belege\n"
              "- die Frage nach einem Entwurf des Belegs\n\n"
              "Der Lagerbestand ist insoweit unverändert.");
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(lagerVorher));
    EXPECT_EQ(bytes(obPfad()), bytesOf(obVorher));
    EXPECT_FALSE(QFileInfo::exists(erledigtPfad()));
    EXPECT_TRUE(schritte.isEmpty());
    EXPECT_EQ(b.OBkill, " AB0001/2026");
    EXPECT_EQ(b.OBAngebotsartikel, " '#01001','1");

    // A gathered item that fails after the rows were planned: the rows are not issued either.
    const QString lagerZwei = crlf({lager("#01001", "10"), lager("#01005", "x")});
    writeText(lagerPfad(), lagerZwei);
    b.startListIndex = belege::kLieferscheinRechnung;
    b.OBAngebotsartikel = " '#01005','1";
    b.Zeilen[1] = {};
    dialogs().expectMsgBox("Der Lagerbestand „x“ der Lagernummer #01005 ist keine Zahl.");
    EXPECT_FALSE(nachbuchen(b));
    EXPECT_TRUE(dialogs().letzteBox().text.contains("Belegzeilen"));
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(lagerZwei));
}

TEST_F(PostingTest, StockAndOpenDocumentsAreWrittenInOneRun) {
    const QString lagerVorher = crlf({lager("#01001", "10")});
    const QString obVorher = crlf({ob("LS", "0007/2026", "50,00")});
    writeText(lagerPfad(), lagerVorher);
    writeText(obPfad(), obVorher);
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    b.LieferscheinNr = "0007/2026";
    zeile(b, 0, "#01001", "2");

    // A cut after the new stock table replaced the old one: the next start completes the run,
    // so the open documents follow the stock.
    common::Tabellenlauf::stoerungBeiSchritt(5, common::Tabellenlauf::Stoerung::Abbruch);
    dialogs().expectMsgBox("nicht gebucht");
    EXPECT_FALSE(nachbuchen(b));
    common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
    ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01001", "8", "0", ausgang("2"))}) + "\r\n"));
    EXPECT_TRUE(readText(obPfad()).contains("'RG','0150/2026'"));
    EXPECT_FALSE(readText(obPfad()).contains("'LS','0007/2026'"));

    // A failure before the journal: neither table changes.
    writeText(lagerPfad(), lagerVorher);
    writeText(obPfad(), obVorher);
    QFile::remove(erledigtPfad());
    b.OBkill.clear();
    common::Tabellenlauf::stoerungBeiSchritt(2, common::Tabellenlauf::Stoerung::Fehler);
    dialogs().expectMsgBox("konnte nicht geschrieben werden");
    EXPECT_FALSE(nachbuchen(b));
    common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
    EXPECT_EQ(dialogs().letzteBox().text.count("- der Warenausgang der Belegzeilen"), 1);
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(lagerVorher));
    EXPECT_EQ(bytes(obPfad()), bytesOf(obVorher));
    EXPECT_FALSE(QFileInfo::exists(erledigtPfad()));
    EXPECT_TRUE(QDir(dataDir()).entryList({"*.neu-im-lauf", "*.jnl"}).isEmpty());
}

// A posting writes everything it owes or nothing: with the open documents or the done list
// unreadable, the stock is not issued either, and the editor stays open.
TEST_F(PostingTest, UnreadableOpenDocumentsBookNothingWithAMessage) {
    const QString lagerVorher = crlf({lager("#01001", "10")});
    writeText(lagerPfad(), lagerVorher);
    for (const bool erledigtUnlesbar : {false, true}) {
        SCOPED_TRACE(erledigtUnlesbar);
        QDir().rmdir(obPfad());
        QFile::remove(erledigtPfad());
        QDir().mkpath(erledigtUnlesbar ? erledigtPfad() : obPfad());
        if (!erledigtUnlesbar)
            writeText(erledigtPfad(), "'AB0001/2026',");
        schritte.clear();
        Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
        b.LieferscheinNr = "0007/2026";
        b.OBkill = " AB0003/2026";
        zeile(b, 0, "#01001", "2");
        const QString datei = erledigtUnlesbar ? "erledigteBelegedb.dbf" : "offeneBelegedb.dbf";
        dialogs().expectMsgBox(datei + " konnte nicht gelesen werden");
        EXPECT_FALSE(nachbuchen(b));
        EXPECT_EQ(dialogs().letzteBox().text.toStdString(),
                  "Die Datei " + datei.toStdString() +
                      " konnte nicht gelesen werden. Es wurde nichts geändert.\n\n"
                      "Der Beleg RG0150/2026 wurde gedruckt, aber nicht gebucht:\n"
                      "- der Warenausgang der Belegzeilen\n"
                      "- die offenen und die erledigten Belege\n\n"
                      "Der Lagerbestand ist insoweit unverändert.");
        EXPECT_EQ(bytes(lagerPfad()), bytesOf(lagerVorher));
        if (erledigtUnlesbar)
            EXPECT_FALSE(QFileInfo::exists(obPfad()));
        else
            EXPECT_EQ(bytes(erledigtPfad()), "'AB0001/2026',");
        EXPECT_EQ(b.OBkill, " AB0003/2026");
        EXPECT_TRUE(schritte.isEmpty());
    }
}

// Only the draft the document was made from is offered for deletion, while it stands as the
// document was made from it; a draft that merely carries the printed number (another customer's,
// met because the counter was set back) is never asked about and stays.
TEST_F(PostingTest, OnlyTheDraftTheDocumentWasMadeFromIsOfferedForDeletion) {
    const QString zeileEF = "EF0150/2026=vom 15.06.2026 Huber AG, 94032 Passau";
    const QString richter = "EF0150/2026=vom 23.10.2026 Richter OHG, 10115 Berlin";
    const QString eigener = "EF0049/2026=vom 14.06.2026 Huber AG, 94032 Passau";
    const QString angebot = "AB0150/2026=vom 15.06.2026 Huber AG, 94032 Passau";
    const struct {
        const char* name;
        int art;
        QStringList index;
        QString ausgang; // the draft it was made from; empty: none
        std::vector<MsgResult> antworten;
        QStringList geloescht;
        QStringList danach = {}; // the index saved anew before the posting
    } faelle[] = {
        {"Ja",
         belege::kRechnung,
         {"EF0001/2026=vom x", zeileEF},
         "EF0150/2026",
         {MsgResult::Yes},
         {"Entwurf EF0150/2026"}},
        {"Nein", belege::kRechnung, {zeileEF}, "EF0150/2026", {MsgResult::No}, {}},
        {"Lieferschein/Rechnung",
         belege::kLieferscheinRechnung,
         {zeileEF},
         "EF0150/2026",
         {MsgResult::Yes},
         {"Entwurf EF0150/2026"}},
        {"letzte Antwort zählt",
         belege::kRechnung,
         {zeileEF, zeileEF},
         "EF0150/2026",
         {MsgResult::Yes, MsgResult::No},
         {}},
        {"nur im Text", belege::kRechnung, {"EF0001/2026=vom EF0150/2026"}, "EF0150/2026", {}, {}},
        {"aus keinem Entwurf", belege::kRechnung, {richter}, "", {}, {}},
        {"aus seinem Entwurf unter anderer Nummer",
         belege::kRechnung,
         {richter, eigener},
         "EF0049/2026",
         {MsgResult::Yes},
         {"Entwurf EF0049/2026"}},
        {"inzwischen anders gespeichert", belege::kRechnung, {zeileEF}, "EF0150/2026", {}, {}, {richter}},
        {"Angebot aus seinem Entwurf",
         belege::kAngebot,
         {angebot},
         "AB0150/2026",
         {MsgResult::Yes},
         {"Entwurf AB0150/2026"}},
        {"Gutschrift", belege::kGutschrift, {angebot}, "", {}, {}},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        writeText(entwurfPfad(), crlf(c.index));
        writeText(erledigtPfad(), "'AB0150/2026','RG0150/2026',"); // nothing else is asked
        dialogs().clear();
        for (MsgResult a : c.antworten)
            dialogs().expectMsgBox("noch folgender Entwurf (" + c.ausgang + ")", a);
        schritte.clear();
        Buchungsbeleg b = beleg(c.art, c.art);
        if (!c.ausgang.isEmpty())
            b.entwurf = ausgangsentwurf(c.ausgang);
        if (!c.danach.isEmpty())
            writeText(entwurfPfad(), crlf(c.danach));
        ASSERT_TRUE(nachbuchen(b));
        EXPECT_EQ(schritte, c.geloescht + kAlleSchritte);
        EXPECT_EQ(int(dialogs().boxes().size()), int(c.antworten.size()));
    }

    writeText(entwurfPfad(), crlf({zeileEF}));
    dialogs().expectMsgBox("", MsgResult::No);
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    b.entwurf = ausgangsentwurf("EF0150/2026");
    ASSERT_TRUE(nachbuchen(b));
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().front().title, "Entwurf löschen?");
    EXPECT_EQ(dialogs().boxes().front().text.toStdString(),
              "Es existiert zu dem eben gedrucken Beleg\n"
              "noch folgender Entwurf (EF0150/2026): \n" +
                  zeileEF.toStdString() +
                  "\n\n"
                  "Durch die automatische Nummernvergabe ist es möglich, dass dieser Entwurf\n"
                  "zu einem anderen Vorgang gehört!!!\n"
                  "Soll dieser Entwurf gelöscht werden?");
}

// The person ends the posting's wait for another workstation with "Abbrechen": the posting gets
// the lock's refusal, writes nothing and says that the wait was cancelled.
TEST_F(PostingTest, ACancelledWaitForAnotherWorkstationPostsNothingAndSaysSo) {
    writeText(lagerPfad(), crlf({lager("#01005", "10")}));
    const std::string lagerVorher = bytes(lagerPfad());
    platform::setzeWarteanzeigeNachMs(100);
    const testsupport::FremdeSperre fremd(dataDir(), "KASSE-2");
    testsupport::WarteanzeigeBlick person(testsupport::WarteanzeigeBlick::Abbruch::Knopf);
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    zeile(b, 0, "#01005", "2");
    dialogs().expectMsgBox("Das Warten auf den Computer 'KASSE-2' wurde abgebrochen.");
    const bool gebucht = nachbuchen(b);
    person.stop();
    platform::setzeWarteanzeigeNachMs(0);
    EXPECT_FALSE(gebucht);
    EXPECT_TRUE(person.gedrueckt());
    EXPECT_EQ(bytes(lagerPfad()), lagerVorher);
    EXPECT_FALSE(QFileInfo::exists(obPfad()));
}

// Printed pages are posted however long another workstation keeps the data folder's lock: the
// posting waits (showing whom for) and then issues the stock and enters the invoice.
TEST_F(PostingTest, APrintedInvoiceWaitsForAnotherWorkstationsLockAndIsPosted) {
    writeText(lagerPfad(), crlf({lager("#01005", "10")}));
    platform::setzeWarteanzeigeNachMs(100);
    const testsupport::FremdeSperre fremd(dataDir(), "KASSE-2");
    std::thread weg([this] {
        QThread::msleep(1500); // far beyond the usual wait for another computer
        QFile::remove(path(common::kSchreibsperreDatei));
    });
    testsupport::WarteanzeigeBlick blick;
    const QString& gezeigt = blick.gezeigt();
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
    zeile(b, 0, "#01005", "2");
    const bool gebucht = nachbuchen(b);
    blick.stop();
    weg.join();
    platform::setzeWarteanzeigeNachMs(0);
    ASSERT_TRUE(gebucht);
    EXPECT_TRUE(gezeigt.startsWith("Warte auf den Computer 'KASSE-2' …")) << gezeigt.toStdString();
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01005", "8", "0", ausgang("2"))}) + "\r\n"));
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({neu("RG", "0150/2026", "119,00", {"119,00"})})));
    EXPECT_TRUE(dialogs().boxes().empty());
}
