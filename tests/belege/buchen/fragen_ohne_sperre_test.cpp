// The posting's questions are asked with the data folder's lock let go, and an answer holds only
// for what it was asked about: a change another installation makes while a question is open is
// asked about anew, never overwritten by the posting's plan made before it.
#include "common/schreibsperre.h"
#include "posting_fixture.h"

#include <QFile>

using belege::Buchungsbeleg;
using platform::MsgResult;
using testsupport::PostingTest;

namespace {

const QString kEntwurfFrage = "noch folgender Entwurf (EF0150/2026)";
const QString kBetragFrage = "Zwischen dem Rechnungsbetrag der eben ausgedruckten Rechnung";

} // namespace

class PostingQuestionTest : public PostingTest {
protected:
    // Checks, while a question is up, that no lock of the data folder is held: not by this
    // thread, and no lock file another installation would wait for.
    std::function<void()> ohneSperre(std::function<void()> danach = {}) {
        return [this, danach] {
            EXPECT_FALSE(common::Schreibsperre::haeltDieseThread(dataDir()));
            EXPECT_FALSE(QFile::exists(dataDir() + common::kSchreibsperreDatei));
            ++gefragt;
            if (danach)
                danach();
        };
    }
    int gefragt = 0;
};

TEST_F(PostingQuestionTest, EveryQuestionIsAskedWithoutTheLock) {
    // An invoice printed again with a new amount and a draft under its number; an offer.
    writeText(obPfad(), crlf({ob("RG", "0150/2026", "100,00", {"100,00"})}));
    writeText(entwurfPfad(), crlf({"EF0150/2026=vom 14.06.2026 Huber AG, 94032 Passau"}));
    dialogs().expectMsgBox(kEntwurfFrage, MsgResult::Yes, ohneSperre());
    dialogs().expectMsgBox(kBetragFrage, MsgResult::Yes, ohneSperre());
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    b.entwurf = ausgangsentwurf("EF0150/2026");
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(gefragt, 2);
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({ob("RG", "0150/2026", "119,00", {"119,00"})}) + "\r\n"));
    EXPECT_EQ(schritte, QStringList({"Entwurf EF0150/2026", "Editor", "Zaehlen", "Druckwahl"}));

    dialogs().expectMsgBox("Soll das Angebot 0150/2026 an Huber AG zur Nachverfolgung", MsgResult::Yes,
                           ohneSperre());
    Buchungsbeleg angebot = beleg(belege::kAngebot, belege::kAngebot);
    ASSERT_TRUE(nachbuchen(angebot));
    EXPECT_EQ(gefragt, 3);
    EXPECT_TRUE(readText(obPfad()).startsWith(neu("AB", "0150/2026", "119,00")));
}

TEST_F(PostingQuestionTest, AnAmountChangedElsewhereWhileAskedIsAskedAboutAgain) {
    // While "Ja" is on its way for 100,00 -> 119,00, another workstation sets the stored amount to
    // 110,00 and pays 10,00 of it: the posting plans again on that line and asks again.
    const QString anderswo = ob("RG", "0150/2026", "110,00", {"100,00", "10,00"});
    writeText(obPfad(), crlf({ob("RG", "0150/2026", "100,00", {"100,00"})}));
    dialogs().expectMsgBox(kBetragFrage, MsgResult::Yes,
                           ohneSperre([&] { writeText(obPfad(), crlf({anderswo})); }));
    dialogs().expectMsgBox(kBetragFrage, MsgResult::No, ohneSperre());
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    ASSERT_TRUE(nachbuchen(b));
    EXPECT_EQ(gefragt, 2);
    // "Nein" to the amount as it stands now: the other workstation's line stays whole.
    EXPECT_EQ(bytes(obPfad()), bytesOf(crlf({anderswo}) + "\r\n"));
}

// Another workstation saves a draft of its own under the key while the person is asked: that draft
// is not the one the document was made from, so it is not asked about; the answer given goes to
// the deletion, which keeps what was saved since.
TEST_F(PostingQuestionTest, ADraftReplacedWhileAskedIsNotAskedAbout) {
    writeText(entwurfPfad(), crlf({"EF0150/2026=vom 14.06.2026 Huber AG, 94032 Passau"}));
    writeText(erledigtPfad(), "'RG0150/2026',"); // nothing else is asked
    const QString neuerEntwurf = "EF0150/2026=vom 15.06.2026 Maier KG, 80331 München";
    dialogs().expectMsgBox(kEntwurfFrage, MsgResult::Yes,
                           ohneSperre([&] { writeText(entwurfPfad(), crlf({neuerEntwurf})); }));
    dialogs().expectMsgBox("Der Entwurf EF0150/2026 ist inzwischen anders gespeichert");
    Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
    b.entwurf = ausgangsentwurf("EF0150/2026");
    belege::Nachbuchungsschritte s;
    s.entwurfLoeschen = [&](const QString& k, const belege::GespeicherterEntwurf& gefragt) {
        EntwurfLoeschen(k, &gefragt);
    };
    ASSERT_TRUE(belege::BelegNachbuchen(dataDir(), b, s));
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(readText(entwurfPfad()), crlf({neuerEntwurf}));
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(PostingQuestionTest, OnlyTheDraftAskedAboutIsDeleted) {
    const QString eintrag = "EF0150/2026=vom 14.06.2026 Huber AG, 94032 Passau";
    const QString datei = path("EF0150-2026.tmp");
    const QString anderer = "Entwurf eines anderen Arbeitsplatzes\r\n";
    // When another workstation saves its own draft under the key (same index line, other file).
    enum class Wann { Nie, WaehrendDerFrage, NachDerBuchung };
    for (Wann wann : {Wann::Nie, Wann::WaehrendDerFrage, Wann::NachDerBuchung}) {
        SCOPED_TRACE(int(wann));
        writeText(entwurfPfad(), crlf({eintrag}));
        writeText(datei, "Entwurf Huber AG\r\n");
        writeText(erledigtPfad(), "'RG0150/2026',"); // nothing else is asked
        const auto speichertAnderswo = [&] { writeText(datei, anderer); };
        dialogs().expectMsgBox(
            kEntwurfFrage, MsgResult::Yes,
            ohneSperre(wann == Wann::WaehrendDerFrage ? speichertAnderswo : std::function<void()>()));
        if (wann != Wann::Nie)
            dialogs().expectMsgBox("Der Entwurf EF0150/2026 ist inzwischen anders gespeichert als bei der "
                                   "Frage nach dem Löschen.\nEr wurde nicht gelöscht.");
        belege::Nachbuchungsschritte s;
        // The editor's step: the posting's lock is let go before it runs.
        s.entwurfLoeschen = [&](const QString& k, const belege::GespeicherterEntwurf& gefragt) {
            if (wann == Wann::NachDerBuchung)
                speichertAnderswo();
            EntwurfLoeschen(k, &gefragt);
        };
        Buchungsbeleg b = beleg(belege::kRechnung, belege::kRechnung);
        b.entwurf = ausgangsentwurf("EF0150/2026");
        ASSERT_TRUE(belege::BelegNachbuchen(dataDir(), b, s));
        if (wann == Wann::Nie) {
            EXPECT_FALSE(QFile::exists(datei));
            EXPECT_FALSE(readText(entwurfPfad()).contains("EF0150/2026"));
        } else {
            EXPECT_EQ(readText(datei), anderer);
            EXPECT_EQ(readText(entwurfPfad()), crlf({eintrag}));
        }
        EXPECT_EQ(dialogs().pending(), 0);
    }
}
