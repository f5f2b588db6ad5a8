// The editor at work: from the document read for "Speichern + Drucken" until its posting has
// ended, what the person types or clicks in the editor changes nothing of the document, neither
// the record stored nor the record a reprint stores.
#include "belege/editor/editor_fixture.h"
#include "belege/speichern/belegdatensatz.h"
#include "platform/textfile.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"

#include <QTest>
#include <QTimer>
#include <optional>

using namespace belege;

namespace {

class DruckSperre : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
    }
    void TearDown() override {
        testsupport::recordingWord().setBeimDrucken({});
        EditorTest::TearDown();
    }
};

} // namespace

// Typed ahead while "Drucke RG…" stands in the status line: row values, "weiterer Beleg", "Zeile
// hinzufügen", "Speichern + Drucken", the draft menu, "Beenden" and the close box.
TEST_F(DruckSperre, WhatIsTypedWhileTheInvoicePrintsReachesNeitherItsRecordNorItsReprint) {
    auto& f = oeffnenAktiv();
    f.KDNr->setText("10001");
    f.KDName->setText("Schulz KG");
    zeile(f, 0, "2", "10,00", "Schrauben");
    zeile(f, 1, "1", "5,00", "Bohrer");
    const int rowsVorher = f.rowCount();

    QString statusBeimDruck;
    int drucke = 0;
    std::optional<testsupport::DruckwahlWache> wache;
    testsupport::recordingWord().setBeimDrucken([&] {
        // A second print means the editor took the click: it is not played again.
        if (++drucke > 1)
            return;
        wache.emplace();
        statusBeimDruck = f.statusText();
        f.LGNr[0]->setFocus();
        QTest::keyClicks(f.LGNr[0], "130");
        QTest::keyClicks(f.B[1], " 8 mm");
        QTest::keyClick(f.S[0], Qt::Key_Return);
        // "Zeile hinzufügen", clicked through the window system's window as a click arrives
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {},
                          f.Command13->mapTo(&f, f.Command13->rect().center()));
        for (QPushButton* knopf : {f.Command8.data(), f.Command13.data(), f.Command14.data(),
                                   f.Command1.data(), f.Command6.data(), f.Command4.data()})
            knopf->click(); // "weiterer Beleg", the rows, "Speichern + Drucken", "Vorschau", "Beenden"
        f.EntwurfSpeichern->trigger();
        f.close(); // the close box
    });

    druckwahlBeantworten(1); // the invoice only
    f.Command1->click();     // "Speichern + Drucken"

    ASSERT_TRUE(wache);
    EXPECT_FALSE(wache->gefragt) << "Die Druckwahl wurde während des Drucks gefragt.";
    wache.reset();
    ASSERT_EQ(drucke, 1); // nothing printed a second time meanwhile
    EXPECT_TRUE(statusBeimDruck.startsWith("Drucke ")) << statusBeimDruck.toStdString();
    EXPECT_EQ(dialogs().pending(), 0);
    ASSERT_TRUE(f.isFormLoaded());
    EXPECT_TRUE(f.isVisible());
    const auto gespeichert = neuesteRechnung();
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(gespeichert->ABRGNR, "0101/2026");
    EXPECT_TRUE(gespeichert->Zeilen[0].LGNr.isEmpty());
    EXPECT_EQ(gespeichert->Zeilen[1].B, "Bohrer");
    // Closed for changes, it shows and holds what is stored: the rows as they were, nothing unsaved.
    EXPECT_FALSE(f.S[0]->isEnabled());
    EXPECT_TRUE(f.Command3->isVisible());
    EXPECT_EQ(f.rowCount(), rowsVorher);
    ASSERT_EQ(gespeichert->Zeilen.size(), 2u);
    for (int i = 0; i < f.rowCount(); ++i)
        EXPECT_EQ(f.zeileninhalt(i), i < 2 ? gespeichert->Zeilen[size_t(i)] : Zeileninhalt())
            << "Zeile " << i + 1;
    EXPECT_FALSE(f.ungespeicherterInhalt());

    // Printed again: the record stored is the one stored before.
    testsupport::recordingWord().setBeimDrucken({});
    const QString tabelle = readText(dataDir() + tabellen::Rechnungen);
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 2);
    EXPECT_EQ(platform::splitCrLf(readText(dataDir() + tabellen::Rechnungen)).front(),
              platform::splitCrLf(tabelle).front());
    const auto nachdruck = neuesteRechnung();
    ASSERT_TRUE(nachdruck);
    EXPECT_TRUE(nachdruck->Zeilen[0].LGNr.isEmpty());
    EXPECT_EQ(nachdruck->Zeilen[1].B, "Bohrer");

    // The editor takes typing again once its work has ended.
    f.Command3->click(); // "Beleg nachbearbeiten"
    ASSERT_TRUE(f.LGNr[0]->isEnabled());
    QTest::keyClicks(f.LGNr[0], "130");
    EXPECT_EQ(f.LGNr[0]->text(), "130");
}

// "Neuer Beleg" while a mail merge makes its letters: the invoice is stored, printed with the
// program's Word control and posted between two letters, none of it through the run's control.
TEST_F(DruckSperre, AnInvoiceIsStoredPrintedAndPostedWhileAMailMergeMakesALetter) {
    testsupport::waehrendEinesSerienbriefs([&] {
        auto& f = oeffnenAktiv();
        f.KDNr->setText("10001");
        f.KDName->setText("Schulz KG");
        zeile(f, 0, "2", "10,00", "Schrauben");
        druckwahlBeantworten(1); // the invoice only
        f.Command1->click();     // "Speichern + Drucken"
        EXPECT_EQ(dialogs().pending(), 0);
        const auto gespeichert = neuesteRechnung();
        ASSERT_TRUE(gespeichert);
        EXPECT_EQ(gespeichert->ABRGNR, "0101/2026");
        EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 1);
        EXPECT_TRUE(readText(dataDir() + tabellen::OffeneBelege).startsWith("'RG','0101/2026'"));
        EXPECT_EQ(f.statusText(), "Rechnung drucken - fertig!");
    });
}
