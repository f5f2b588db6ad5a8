// The document printed through the rich-text template: placeholders page by page, the
// carry-over, the printer dialog per page and the status texts.
#include "belege/buchen/belegdruckrtf.h"

#include "common/belegwerk_ctrl.h"
#include "platform/richtext.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <QFile>

namespace B = Belegwerk_Ctrl;
using belege::Beleg;
using testsupport::recordingPrinting;

namespace {

// Fixture for the rich-text print. SetUp fills the global sender data that the page values are
// built from. The tests then either inspect the placeholder list per page directly, or print
// through drucken() and look at the recorded jobs, the queued dialogs and the collected status
// texts.
class BelegDruckRtf : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        B::resetAll();
        B::DBPath = dataDir();
        B::FirmenAbsender = "Muster GmbH · Hauptstr. 1";
        B::FirmenAdresse1 = "Muster GmbH";
        B::Bankdaten1 = "Musterbank";
        B::Steuernummer = "123/456";
        B::UmsatzsteuerIdentNr = "DE123";
    }
    void TearDown() override {
        B::resetAll();
        BelegwerkTest::TearDown();
    }

    // The sample invoice (Huber AG) as the kind, no delivery note, with `zeilen` used rows of 34
    // in place of its own; row i costs i + 1,50 euros, row 3 at the second rate.
    static Beleg beleg(int zeilen, const QString& art = "Rechnung") {
        // LieferscheinNr is emptied here, so a test that needs a delivery note number has to set
        // it after this call. Since only 34 rows are assigned, `zeilen` must not exceed 34.
        Beleg b = beispiel::rechnung();
        b.artText = art;
        b.LieferscheinNr.clear();
        b.Zeilen.assign(34, {});
        for (int i = 0; i < zeilen; ++i) {
            auto& z = b.Zeilen[i];
            z.LGNr = QString("#%1").arg(i, 5, 10, QChar('0'));
            z.ArtNr = "SCH00001";
            z.S = "1";
            z.B = QString("Teil %1").arg(i + 1);
            // The quantity is 1, so unit price and line total are the same text: i = 0 gives
            // "1,50", i = 16 gives "17,50".
            z.E = z.G = QString("%1,50").arg(i + 1);
            z.mwst2 = i == 2;
        }
        // The totals are fixed texts that do not match the rows: 20 rows would add up to 220,00. A
        // page showing 999,99 therefore took it from the document and did not add it up.
        b.Gesamt = "999,99";
        b.MWST = "19,00";
        b.MWST2 = "0,70";
        b.Betrag = "1019,69";
        return b;
    }
    // Returns the value of the first entry with this name. A missing placeholder is reported as a
    // failure, so an expected empty value cannot pass merely because the entry is absent.
    static QString wert(const belege::Platzhalterwerte& seite, const QString& platzhalter) {
        for (const auto& [p, w] : seite)
            if (p == platzhalter)
                return w;
        ADD_FAILURE() << "kein Platzhalter " << platzhalter.toStdString();
        return QString();
    }
    // `body` goes into the RTF group unescaped, so tests write control words such as \\par
    // themselves. Each \\par ends a paragraph, which the recorded job returns as one text.
    void vorlage(const QString& body) {
        writeText(dataDir() + "Belegvorlage.rtf",
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}");
    }
    static platform::PrintChoice kopien(int n) {
        platform::PrintChoice c;
        c.accepted = true;
        c.copies = n;
        return c;
    }
    // The status texts are appended in the order they arrive and are not cleared between calls, so
    // a test that compares the whole list should print once.
    bool drucken(const Beleg& b) {
        return belege::BelegDruckenRTF(b, rich, [this](const QString& s) { status << s; });
    }
    platform::RichText rich;
    QStringList status;
};

} // namespace

// A page holds 17 rows, so 20 rows split into 17 and 3. The total of page 1 is the running sum,
// which page 2 repeats as its carry-over; the last page shows the document's own total.
TEST_F(BelegDruckRtf, TwentyRowsGiveTwoPagesWithCarryOver) {
    const auto seiten = belege::belegRtfSeiten(beleg(20));
    ASSERT_EQ(seiten.size(), 2u);
    const auto& s1 = seiten[0];
    const auto& s2 = seiten[1];
    EXPECT_EQ(wert(s1, "[Seitenangabe]"), "Seite 1 von 2");
    EXPECT_EQ(wert(s1, "[Uebertragtext]"), "Übertrag:");
    // The first of several pages carries "0", whereas a document of a single page leaves both
    // carry-over fields empty.
    EXPECT_EQ(wert(s1, "[Uebertrag]"), "0");
    // 1,50 + 2,50 + ... + 17,50
    EXPECT_EQ(wert(s1, "[Gesamt]"), "161,50");
    EXPECT_EQ(wert(s2, "[Seitenangabe]"), "Seite 2 von 2");
    EXPECT_EQ(wert(s2, "[Uebertrag]"), "161,50");
    EXPECT_EQ(wert(s2, "[Gesamt]"), "999,99");

    // Rows: row r of page 2 is editor row 16 + r; rows past the document are empty.
    EXPECT_EQ(wert(s1, "[L1]"), "#00000");
    // Row 3 is at the second rate, which puts an asterisk before its line total but not before its
    // unit price.
    EXPECT_EQ(wert(s1, "[G3]"), "*3,50");
    EXPECT_EQ(wert(s1, "[E3]"), "3,50");
    EXPECT_EQ(wert(s2, "[B1]"), "Teil 18");
    EXPECT_EQ(wert(s2, "[S3]"), "1");
    EXPECT_EQ(wert(s2, "[B4]"), "");
    EXPECT_EQ(wert(s2, "[G17]"), "");

    // The order of replacement: head, page, sender, rows, then the totals.
    QStringList reihenfolge;
    for (const auto& [p, w] : s1)
        reihenfolge << p;
    EXPECT_EQ(reihenfolge.mid(0, 3), QStringList({"[KDNr]", "[Anrede]", "[KDName]"}));
    // indexOf gives -1 for a missing name, which can never equal a found position plus one, so
    // these comparisons also fail if the later placeholder is absent.
    EXPECT_EQ(reihenfolge.indexOf("[Seitenangabe]"), reihenfolge.indexOf("[Datum]") + 1);
    EXPECT_EQ(reihenfolge.indexOf("[L1]"), reihenfolge.indexOf("[USTIDNR]") + 1);
    EXPECT_EQ(reihenfolge.mid(reihenfolge.indexOf("[L2]"), 6),
              QStringList({"[L2]", "[A2]", "[S2]", "[B2]", "[E2]", "[G2]"}));
    EXPECT_EQ(reihenfolge.indexOf("[Gesamt]"), reihenfolge.indexOf("[G17]") + 1);
    EXPECT_EQ(reihenfolge.back(), "[Text2]");
}

TEST_F(BelegDruckRtf, OnePageDocumentHasNoCarryOver) {
    // 17 rows fill the page exactly and must not open an empty second one; 3 leave it partly
    // filled.
    for (int zeilen : {17, 3}) {
        SCOPED_TRACE(zeilen);
        const auto seiten = belege::belegRtfSeiten(beleg(zeilen));
        ASSERT_EQ(seiten.size(), 1u);
        EXPECT_EQ(wert(seiten[0], "[Seitenangabe]"), "Seite 1 von 1");
        EXPECT_EQ(wert(seiten[0], "[Uebertrag]"), "");
        EXPECT_EQ(wert(seiten[0], "[Uebertragtext]"), "");
        EXPECT_EQ(wert(seiten[0], "[Gesamt]"), "999,99");
    }
}

// With no rows there is no page to go through: no template is opened, no dialog is queued, and the
// closing status is the only one.
TEST_F(BelegDruckRtf, ADocumentWithoutRowsHasNoPage) {
    EXPECT_TRUE(belege::belegRtfSeiten(beleg(0)).empty());
    vorlage("[Seitenangabe]\\par");
    ASSERT_TRUE(drucken(beleg(0)));
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);
    EXPECT_EQ(status, QStringList{"Beleg 0150/2026 wurde gedruckt!"});
}

TEST_F(BelegDruckRtf, HeadAndSenderValues) {
    // The first line of strings holds the inputs, the second the expected values. Without a
    // contact person the company moves into [Ansprechpartner] and [KDName] stays empty. The
    // delivery note number appears on an invoice only, and the sentence on the time of supply only
    // on an invoice without one. A missing tax number gives an empty text, a missing UStId a
    // single space.
    const struct {
        const char* name;
        QString art, lieferschein, ansprechpartner, steuernummer, ustId;
        QString lsText, leistung, kdName, ap, st, ust;
    } faelle[] = {
        {"Rechnung mit Lieferschein", "Rechnung", "0007/2026", "Herr Huber", "1/2", "DE1",
         "Lieferschein-Nr.: 0007/2026", "", "Huber AG", "Herr Huber", "Steuernummer: 1/2", "UStIdNr: DE1"},
        {"Rechnung ohne", "Rechnung", "", "", "", "", "",
         "Liefer-/Leistungszeitpunkt entspricht dem Rechnungsdatum (wenn nicht gesondert angegeben)", "",
         "Huber AG", "", " "},
        {"Lieferschein", "Lieferschein", "0007/2026", "", "1/2", "", "", "", "", "Huber AG",
         "Steuernummer: 1/2", " "},
        {"Angebot", "Angebot", "", "Frau Maier", "", "DE1", "", "", "Huber AG", "Frau Maier", "",
         "UStIdNr: DE1"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        Beleg b = beleg(1, c.art);
        b.LieferscheinNr = c.lieferschein;
        b.Ansprechpartner = c.ansprechpartner;
        // The sender data is global and read while the pages are built, so it has to be set before
        // belegRtfSeiten is called.
        B::Steuernummer = c.steuernummer;
        B::UmsatzsteuerIdentNr = c.ustId;
        // front() needs at least one page, hence the one row in the document. The page is copied
        // and so does not depend on the returned list staying alive.
        const auto s = belege::belegRtfSeiten(b).front();
        EXPECT_EQ(wert(s, "[LieferscheinNr]"), c.lsText);
        EXPECT_EQ(wert(s, "[Leistungszeitpunkt]"), c.leistung);
        EXPECT_EQ(wert(s, "[KDName]"), c.kdName);
        EXPECT_EQ(wert(s, "[Ansprechpartner]"), c.ap);
        EXPECT_EQ(wert(s, "[Steuernummer]"), c.st);
        EXPECT_EQ(wert(s, "[USTIDNR]"), c.ust);
        EXPECT_EQ(wert(s, "[Mehrwertsteuer]"), "19");
        EXPECT_EQ(wert(s, "[Mehrwertsteuer2]"), "7");
        EXPECT_EQ(wert(s, "[Absenderadresse]"), "Muster GmbH · Hauptstr. 1");
        EXPECT_EQ(wert(s, "[FB1]"), "Musterbank");
    }
}

TEST_F(BelegDruckRtf, EachPageThroughThePrinterDialogOncePerCopy) {
    vorlage("[Seitenangabe] [Uebertragtext] [Uebertrag]\\par [B1] [G1]\\par Summe [Gesamt]\\par");
    // One answer is queued per page, in page order. Two copies of page 1 and one of page 2 make
    // three jobs, as each copy is a job of its own.
    dialogs().expectPrintDialog(kopien(2));
    dialogs().expectPrintDialog(kopien(1));
    ASSERT_TRUE(drucken(beleg(20)));

    const auto& jobs = recordingPrinting().jobs();
    ASSERT_EQ(jobs.size(), 3u);
    const QStringList seite1{"Seite 1 von 2 Übertrag: 0", "Teil 1 1,50", "Summe 161,50"};
    EXPECT_EQ(jobs[0]->texts(), seite1);
    EXPECT_EQ(jobs[1]->texts(), seite1);
    EXPECT_EQ(jobs[2]->texts(),
              QStringList({"Seite 2 von 2 Übertrag: 161,50", "Teil 18 18,50", "Summe 999,99"}));
    // The template is opened and filled once per page, not per copy: two pairs of texts for three
    // jobs.
    EXPECT_EQ(status, QStringList({"Vorlage öffnen", "Daten übernehmen", "Vorlage öffnen", "Daten übernehmen",
                                   "Beleg 0150/2026 wurde gedruckt!"}));
}

TEST_F(BelegDruckRtf, CancelOnTheSecondPageKeepsTheFirst) {
    vorlage("[Seitenangabe]\\par");
    dialogs().expectPrintDialog(kopien(1));
    // A default PrintChoice is not accepted and stands for the cancelled dialog. Page 1 has
    // already gone out by then, yet the call returns false and the status reports the whole
    // document as not printed.
    dialogs().expectPrintDialog(platform::PrintChoice{});
    EXPECT_FALSE(drucken(beleg(20)));
    ASSERT_EQ(recordingPrinting().jobsCreated(), 1);
    EXPECT_EQ(recordingPrinting().lastJob().texts(), QStringList({"Seite 1 von 2"}));
    EXPECT_EQ(status.back(), "Abbruch durch den Benutzer! Auftrag 0150/2026 wurde nicht gedruckt!");
}

TEST_F(BelegDruckRtf, APrintJobThatCannotBeginEndsTheDocumentUnprinted) {
    vorlage("[Seitenangabe]\\par");
    recordingPrinting().setBeginResult(false);
    dialogs().expectPrintDialog(kopien(1));
    dialogs().expectMsgBox("Der Drucker konnte nicht geöffnet werden.");
    EXPECT_FALSE(drucken(beleg(20)));
    // The job is counted although it could not begin. The count of one also shows that page 2 was
    // not tried.
    EXPECT_EQ(recordingPrinting().jobsCreated(), 1);
    EXPECT_EQ(status.back(), "Beleg 0150/2026 wurde nicht gedruckt!");
    EXPECT_FALSE(status.contains("Beleg 0150/2026 wurde gedruckt!"));
}

// vorlage() is not called, so the data folder has no template. The run stops after its first
// status text, without a closing one.
TEST_F(BelegDruckRtf, MissingTemplateEndsBeforeThePrinterDialog) {
    dialogs().expectMsgBox("Belegvorlage.rtf wurde im Datenordner nicht gefunden");
    EXPECT_FALSE(drucken(beleg(1)));
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);
    EXPECT_EQ(status, QStringList({"Vorlage öffnen"}));
}

TEST_F(BelegDruckRtf, ShippedTemplateHoldsEveryPlaceholder) {
    QFile res(":/programmordner/Belegvorlage.rtf");
    ASSERT_TRUE(res.open(QIODevice::ReadOnly));
    const QByteArray rtf = res.readAll();
    // Latin-1 maps each byte to one character, so the template is taken over without interpreting
    // its contents.
    writeText(dataDir() + "Belegvorlage.rtf", QString::fromLatin1(rtf));
    const auto seiten = belege::belegRtfSeiten(beleg(1));
    // One row is enough, because a page lists the placeholders of all 17 rows, empty ones
    // included. This checks that the template has each placeholder the code fills; the search for
    // '[' below checks the reverse, that none is left unfilled.
    for (const auto& [p, w] : seiten.front())
        EXPECT_TRUE(rtf.contains(p.toLatin1())) << p.toStdString();

    dialogs().expectPrintDialog(kopien(1));
    // Three rows are needed to get the row at the second rate, which supplies the "*3,50" looked
    // for below.
    Beleg b = beleg(3);
    b.LieferscheinNr = "0007/2026";
    ASSERT_TRUE(drucken(b));
    const QString text = recordingPrinting().lastJob().texts().join("\n");
    EXPECT_FALSE(text.contains('[')) << text.toStdString();
    for (const char* teil : {"Anna Huber", "94032 Passau", "Beleg-Nr. 0150/2026",
                             "Lieferschein-Nr.: 0007/2026", "Seite 1 von 1", "Teil 3", "*3,50", "19 % MwSt.",
                             "1019,69", "Steuernummer: 123/456", "UStIdNr: DE123", "ermäßigter"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil;
}
