// The save-and-print run asks with the data folder's lock let go, and plans again on the tables
// as they are after the answer.
#include "belege/speichern/speicherlauf.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "saving_fixture.h"

#include <QFile>

using namespace belege;
using platform::MsgResult;
using testsupport::SavingTest;

class RunQuestionTest : public SavingTest {
protected:
    std::function<void()> ohneSperre(std::function<void()> danach = {}) {
        return [this, danach] {
            const QString ordner = Belegwerk_Ctrl::DBPath;
            EXPECT_FALSE(common::Schreibsperre::haeltDieseThread(ordner));
            EXPECT_FALSE(QFile::exists(ordner + common::kSchreibsperreDatei));
            ++gefragt;
            if (danach)
                danach();
        };
    }
    int gefragt = 0;
};

TEST_F(RunQuestionTest, TheCopyQuestionIsAskedWithoutTheLockAndNumbersFromTheTableAsItIsThen) {
    fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026"), "'1','0050/2026','alt"});
    const QString anderswo = "'1','0101/2026','anderswo";
    Editorstand e = stand(kAngebot);
    e.ABRGNR = "0050/2026";
    dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?", MsgResult::Yes);
    drucker();
    // While the question is open another workstation stores offer 0101/2026 on top.
    dialogs().expectMsgBox(
        "Das Angebot existiert bereits in der Datenbank!", MsgResult::No, ohneSperre([&] {
            fuellen(Belegtyp::Angebot, {anderswo, nummernsatz("0100/2026"), "'1','0050/2026','alt"});
        }));
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(e.ABRGNR, "0102/2026");
    const QStringList z = zeilen(Belegtyp::Angebot);
    ASSERT_GE(z.size(), 4);
    EXPECT_EQ(GetField(z[0], 2), "0102/2026");
    EXPECT_EQ(z[1], anderswo); // the other workstation's offer stays
    EXPECT_EQ(z[3], "'1','0050/2026','alt");
    ASSERT_EQ(word().documents().size(), 1u);
    EXPECT_EQ(word().documents()[0].field("Angebotsnummer"), "0102/2026");
}

TEST_F(RunQuestionTest, ACopyOfAnOfferDeletedMeanwhileIsNotAskedAboutAgain) {
    // "Ja" (a copy) was the answer about offer 0050/2026 standing in the table; gone meanwhile, the
    // run plans it as a new offer without applying the answer to a record that is no more.
    fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026"), "'1','0050/2026','alt"});
    Editorstand e = stand(kAngebot);
    e.ABRGNR = "0050/2026";
    dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?", MsgResult::No);
    drucker();
    dialogs().expectMsgBox("Das Angebot existiert bereits in der Datenbank!", MsgResult::Yes,
                           ohneSperre([&] { fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")}); }));
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
    EXPECT_EQ(e.ABRGNR, "0101/2026");
    const QStringList z = zeilen(Belegtyp::Angebot);
    ASSERT_GE(z.size(), 2);
    EXPECT_EQ(GetField(z[0], 2), "0101/2026");
    EXPECT_EQ(z[1], nummernsatz("0100/2026"));
}
