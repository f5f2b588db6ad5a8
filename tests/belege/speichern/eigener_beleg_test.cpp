// The editor's next save of a document it stored itself is compared with the stored record, as a
// document taken up again is; and the draft save asks its overwrite question with the data
// folder's lock let go.
#include "belege/editor/editor_fixture.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/schreibsperre.h"
#include "platform/textfile.h"
#include "support/recording_word.h"

#include <QFile>

using namespace belege;
using platform::MsgResult;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class OwnDocumentTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
    }
    QString rechnungen() const { return dataDir() + "Rechnungendb.dbf"; }
    QStringList zeilen() { return platform::splitCrLf(readText(rechnungen())); }
    void drucker() {
        platform::PrintChoice c;
        c.accepted = true;
        dialogs().expectPrintDialog(c);
    }
    std::function<void()> ohneSperre(std::function<void()> danach = {}) {
        return [this, danach] {
            EXPECT_FALSE(common::Schreibsperre::haeltDieseThread(dataDir()));
            EXPECT_FALSE(QFile::exists(dataDir() + common::kSchreibsperreDatei));
            if (danach)
                danach();
        };
    }
    static testsupport::RecordingWord& word() { return testsupport::recordingWord(); }
    // A new invoice of one row, stored and printed by the editor ("nur Rechnung drucken").
    ABRGForm& gespeicherteRechnung() {
        auto& f = oeffnen();
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        zeile(f, 0, "2", "10,00", "Brötchen");
        druckwahlBeantworten(1);
        f.Command1->click();
        EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
        return f;
    }
};

TEST_F(OwnDocumentTest, ItsOwnInvoiceSavedAgainIsReplacedWithoutARefusal) {
    auto& f = gespeicherteRechnung();
    f.Command3->click(); // "Beleg nachbearbeiten"
    f.S[0]->setText("3");
    drucker();
    dialogs().expectMsgBox("Zwischen dem Rechnungsbetrag", MsgResult::Yes); // the posting
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    const auto satz = belegdatensatzLesen(zeilen().front(), Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->ABRGNR, "0101/2026");
    EXPECT_EQ(satz->Zeilen[0].S, "3");
}

TEST_F(OwnDocumentTest, ItsOwnInvoiceChangedElsewhereIsRefusedAndTheTypedWorkStays) {
    auto& f = gespeicherteRechnung();
    // Another workstation changes the stored invoice right after this editor stored it.
    QStringList z = zeilen();
    const QString anderswo = QString(z[0]).replace("Bäckerei Sonne", "Bäckerei Mond");
    ASSERT_NE(anderswo, z[0]);
    z[0] = anderswo;
    writeText(rechnungen(), platform::joinCrLf(z));
    const int seiten = int(word().documents().size());

    f.Command3->click(); // "Beleg nachbearbeiten"
    f.S[0]->setText("4");
    drucker();
    dialogs().expectMsgBox("Der Beleg 0101/2026 (Rechnung) wurde inzwischen an einem anderen Arbeitsplatz "
                           "geändert");
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(zeilen().front(), anderswo);
    EXPECT_EQ(int(word().documents().size()), seiten); // nothing printed
    EXPECT_EQ(f.S[0]->text(), "4");
    EXPECT_TRUE(f.S[0]->isEnabled());
}

TEST_F(OwnDocumentTest, TheDraftOverwriteQuestionIsAskedWithoutTheLockAndNotAboutAnotherDraft) {
    const QString index = dataDir() + "Entwurfdb.dbf";
    auto& f = oeffnen();
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "2", "10,00", "Brötchen");
    dialogs().expectMsgBox("Entwurf wurde unter EF0101/2026 gespeichert!");
    f.EntwurfSpeichern->trigger();
    const QString eigener = readText(index);

    // Saved again: its own draft is offered for overwriting, without the lock. "Abbrechen" keeps
    // it as it was.
    zeile(f, 1, "1", "3,00", "Butter");
    dialogs().expectMsgBox("Unter EF0101/2026 wurde folgender Entwurf gespeichert:\n\n" + eigener.trimmed(),
                           MsgResult::Cancel, ohneSperre());
    f.EntwurfSpeichern->trigger();
    EXPECT_EQ(readText(index), eigener);

    // While "Ja" is on its way, another workstation saves its own draft under that key: that one
    // is not this document's and is not offered; the draft takes the next free number.
    const QString anderer = "EF0101/2026=vom 15.06.2026 Maier KG, 1 B";
    dialogs().expectMsgBox("Soll dieser Entwurf überschrieben werden ?", MsgResult::Yes,
                           ohneSperre([&] { writeLines(index, {anderer}); }));
    dialogs().expectMsgBox("Entwurf wurde unter EF0102/2026 gespeichert!");
    f.EntwurfSpeichern->trigger();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(platform::splitCrLf(readText(index)).value(0), anderer);
    EXPECT_TRUE(QFile::exists(entwurfDatei(dataDir(), "EF0102/2026")));
}
