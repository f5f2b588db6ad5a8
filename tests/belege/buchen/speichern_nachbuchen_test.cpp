// "Speichern + Drucken" in the editor, through the recording Word control, up to the tables the
// posting leaves behind.
#include "belege/editor/editor_fixture.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/ui/lfrgform.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/widgets/warteanzeige.h"
#include "support/beispieldaten.h"
#include "support/mehrplatz.h"
#include "support/recording_word.h"
#include "support/warteanzeige_blick.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <map>

using namespace belege;

namespace {

class SpeichernNachbuchen : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
    }
    // A stock line: the sample cable's record under the number, no minimum stock.
    static QString lagerzeile(const QString& nr, const QString& bestand, const QString& einzel,
                              const QString& status) {
        return beispiel::mitFeld(beispiel::lagerzeile(nr, beispiel::kabel().ArtNr, bestand, "", einzel), 36,
                                 status);
    }
};

// The colour a box is drawn on: the most frequent inside its frame, where its text takes the least.
QColor hintergrund(QLineEdit* e) {
    const QImage bild = e->grab().toImage();
    std::map<QRgb, int> anzahl;
    for (int y = 3; y < bild.height() - 3; ++y)
        for (int x = 3; x < bild.width() - 3; ++x)
            ++anzahl[bild.pixel(x, y)];
    return QColor(std::max_element(anzahl.begin(), anzahl.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

} // namespace

TEST_F(SpeichernNachbuchen, NewDeliveryNoteAndInvoiceAreBookedAfterPrinting) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeLines(lager, {lagerzeile("#01005", "10", "0", "Wareneingang am 01.06.2026"),
                       lagerzeile("#01006", "1", "1", "Wareneingang am 01.06.2026")});
    writeLines(dataDir() + "Entwurfdb.dbf",
               {"EF0101/2026=vom 14.06.2026 Bäckerei Sonne, 12345 Sonnenhausen"});
    writeText(dataDir() + "EF0101-2026.tmp", "Entwurf\r\n");

    auto& f = oeffnen();
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    f.Ansprechpartner->clear();
    zeile(f, 0, "2", "10,00", "Schrauben");
    zeile(f, 1, "1", "5,00", "Bohrer");
    f.LGNr[0]->setText("#01005");
    f.LGNr[1]->setText("#01006");

    druckwahlBeantworten(0); // delivery note and invoice
    f.Command1->click();

    // Printed as delivery note and invoice, each under its first number.
    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 2);
    ASSERT_EQ(f.ComboABRG->currentIndex(), 4);
    const auto rechnung = belegdatensatzLesen(
        platform::splitCrLf(readText(dataDir() + "Rechnungendb.dbf")).front(), Belegtyp::Rechnung);
    ASSERT_TRUE(rechnung);
    EXPECT_EQ(rechnung->ABRGNR, "0101/2026");
    EXPECT_EQ(rechnung->LieferscheinNr, "0101/2026");
    EXPECT_EQ(rechnung->Betrag, f.Betrag->text());

    // Stock issued once, the single item gone.
    EXPECT_EQ(readText(lager).toStdString(),
              (lagerzeile("#01005", "8", "0", "Warenausgang am 15.06.2026 - Menge: 2") + "\r\n\r\n\r\n")
                  .toStdString());
    // A draft that only carries the printed number is no draft of this document: nothing is
    // asked about it and it stays.
    EXPECT_TRUE(QFileInfo::exists(dataDir() + "EF0101-2026.tmp"));
    EXPECT_TRUE(readText(dataDir() + "Entwurfdb.dbf").contains("EF0101/2026"));
    // The invoice is open, its delivery note done.
    const QString ob = readText(dataDir() + "offeneBelegedb.dbf");
    EXPECT_TRUE(ob.startsWith("'RG','0101/2026','15.06.2026','10001','Bäckerei Sonne','',"))
        << ob.toStdString();
    EXPECT_TRUE(ob.contains("','Rechnung','Falsch','Wahr','" + f.Gesamt->text() + "','" + f.MWST->text() +
                            "','" + f.MWST2->text() + "','" + f.Betrag->text() + "','" + f.Betrag->text() +
                            "\r\n"));
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'LS0101/2026',");
    // The editor is closed for changes and the print choice is gone.
    EXPECT_FALSE(f.S[0]->isEnabled());
    EXPECT_TRUE(f.Command3->isVisible());
    EXPECT_FALSE(forms::isLoaded<LFRGForm>());
    EXPECT_TRUE(forms::get<LFRGForm>().LFRGNr.isEmpty());

    // Printed again from the editor: nothing is issued twice, the invoice amount is unchanged.
    const QByteArray lagerVorher = readBytes(lager);
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    f.Command1_Click();
    EXPECT_EQ(readBytes(lager), lagerVorher);
    EXPECT_EQ(platform::splitCrLf(readText(dataDir() + "offeneBelegedb.dbf")).front(),
              platform::splitCrLf(ob).front());
}

// The invoice counter set back below the drafts of the year: a draft taken up from the drafts list
// and printed under the counter's number, which another customer's draft carries. Only the draft
// the invoice was made from is asked about and deleted on "Ja"; the other customers' drafts stay.
TEST_F(SpeichernNachbuchen, OnlyTheDraftTakenUpIsAskedAboutAfterPrinting) {
    writeLines(dataDir() + "Rechnungendb.dbf",
               {"'short','0053/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    const QStringList index{"EF0050/2026=vom 23.10.2026 Richter OHG, 10115 Berlin",
                            "EF0052/2026=vom 14.06.2026 Bäckerei Sonne, 12345 Sonnenhausen",
                            "EF0054/2026=vom 12.06.2026 Stefan Wolf, 80331 München"};
    writeLines(dataDir() + "Entwurfdb.dbf", index);
    belege::Entwurf e;
    e.KDNr = "10001";
    e.KDName = "Bäckerei Sonne";
    e.ABRGNR = "0052/2026";
    e.Datum = "14.06.2026";
    e.art = kLieferscheinRechnung;
    e.Netto = true;
    e.Zeilen.assign(17, {});
    e.Zeilen[0].S = "2";
    e.Zeilen[0].E = "10,00";
    e.Zeilen[0].B = "Schrauben";
    for (const QString nr : {"0050", "0052", "0054"})
        ASSERT_TRUE(platform::writeTextFile(dataDir() + "EF" + nr + "-2026.tmp", belege::entwurfText(e)));

    // Taken up through the drafts list; the draft is kept for now.
    auto& liste = forms::get<Entwurfdialog>();
    liste.Show();
    liste.ComboEntwurf->setCurrentIndex(1);
    dialogs().expectMsgBox("Soll der vorhandene Entwurf gelöscht werden?", platform::MsgResult::No);
    liste.OKButton->click();
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.KDName->text(), "Bäckerei Sonne");

    druckwahlBeantworten(1); // invoice only
    dialogs().expectMsgBox("noch folgender Entwurf (EF0052/2026)", platform::MsgResult::Yes);
    f.Command1->click();

    EXPECT_EQ(f.ABRGNR->text(), "0054/2026");
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(readText(dataDir() + "Entwurfdb.dbf"), platform::joinCrLf({index[0], index[2]}));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "EF0052-2026.tmp"));
    EXPECT_TRUE(QFileInfo::exists(dataDir() + "EF0050-2026.tmp"));
    EXPECT_TRUE(QFileInfo::exists(dataDir() + "EF0054-2026.tmp"));

    // "Weiterer Beleg" to the same customer is made from no draft: its print asks nothing.
    f.Command8->click();
    zeile(f, 0, "1", "5,00", "Bohrer");
    druckwahlBeantworten(1);
    f.Command1->click();
    EXPECT_EQ(f.ABRGNR->text(), "0055/2026");
    EXPECT_EQ(readText(dataDir() + "Entwurfdb.dbf"), platform::joinCrLf({index[0], index[2]}));
}

// The same counter: a new document saved as a draft is not offered another customer's draft to
// overwrite but takes the next number no draft holds, which the number box never shows (not even
// under the closing message); printed then, the invoice asks about that draft alone, so the same
// work does not stay behind to be printed twice.
TEST_F(SpeichernNachbuchen, ADraftOfANewDocumentTakesAFreeNumberAndIsAskedAboutWhenPrinted) {
    writeLines(dataDir() + "Rechnungendb.dbf",
               {"'short','0053/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    const QStringList index{"EF0050/2026=vom 23.10.2026 Richter OHG, 10115 Berlin",
                            "EF0054/2026=vom 12.06.2026 Stefan Wolf, 80331 München"};
    writeLines(dataDir() + "Entwurfdb.dbf", index);
    auto& f = oeffnen();
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "2", "10,00", "Schrauben");

    QString nummerUnterDerMeldung;
    dialogs().expectMsgBox("Entwurf wurde unter EF0055/2026 gespeichert!", platform::MsgResult::OK,
                           [&] { nummerUnterDerMeldung = f.ABRGNR->text(); });
    f.EntwurfSpeichern->trigger();
    EXPECT_EQ(nummerUnterDerMeldung, "\?\?\?\?/2026");
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(platform::splitCrLf(readText(dataDir() + "Entwurfdb.dbf")).mid(0, 2), index);

    druckwahlBeantworten(1); // invoice only
    dialogs().expectMsgBox("noch folgender Entwurf (EF0055/2026)", platform::MsgResult::Yes);
    f.Command1->click();
    EXPECT_EQ(f.ABRGNR->text(), "0054/2026");
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(readText(dataDir() + "Entwurfdb.dbf"), platform::joinCrLf(index));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "EF0055-2026.tmp"));
}

// A backup played back while the pages print takes the invoice and its delivery note away again:
// the posting books nothing for it, asks nothing about the draft of its number, and the editor
// stays open with what was typed.
TEST_F(SpeichernNachbuchen, AnInvoiceGoneWhileItsPagesPrintIsNotBooked) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeLines(lager, {lagerzeile("#01005", "10", "0", "Wareneingang am 01.06.2026")});
    writeLines(dataDir() + "Entwurfdb.dbf",
               {"EF0101/2026=vom 14.06.2026 Bäckerei Sonne, 12345 Sonnenhausen"});
    const QStringList gesichert{"Rechnungendb.dbf", "Lieferscheinedb.dbf", "LagerArtikeldb.dbf",
                                "Entwurfdb.dbf"};
    std::map<QString, QByteArray> sicherung;
    for (const QString& t : gesichert)
        sicherung[t] = readBytes(dataDir() + t);
    testsupport::recordingWord().setBeimDrucken([&] {
        for (const auto& [t, bytes] : sicherung) {
            QFile f(dataDir() + t);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    });

    auto& f = oeffnen();
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "2", "10,00", "Schrauben");
    f.LGNr[0]->setText("#01005");
    druckwahlBeantworten(0); // delivery note and invoice
    dialogs().expectMsgBox("Der Beleg RG0101/2026 (Rechnung an Bäckerei Sonne) steht nicht mehr in der Datei "
                           "Rechnungendb.dbf");
    f.Command1->click();

    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 2);
    for (const auto& [t, bytes] : sicherung)
        EXPECT_EQ(readBytes(dataDir() + t), bytes) << t.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "offeneBelegedb.dbf"));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "erledigteBelegedb.dbf"));
    // Its due mark went with it: nobody books the invoice that is gone later.
    EXPECT_TRUE(common::Table::read(dataDir(), tabellen::FaelligeBuchungen).records().isEmpty());
    EXPECT_TRUE(f.S[0]->isEnabled());
    EXPECT_FALSE(f.Command3->isVisible());
    EXPECT_EQ(f.B[0]->text(), "Schrauben");
}

// While the pages print, the invoice is stored and its posting due (a program killed now leaves
// it to the next lock); after the click it is booked and nothing is due any more.
TEST_F(SpeichernNachbuchen, ThePostingIsDueWhileThePagesPrintAndBookedAfterwards) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeLines(lager, {lagerzeile("#01005", "10", "0", "Wareneingang am 01.06.2026")});
    const auto faellig = [this] {
        return common::Table::read(dataDir(), tabellen::FaelligeBuchungen).records();
    };
    auto& f = oeffnen();
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "2", "10,00", "Schrauben");
    f.LGNr[0]->setText("#01005");
    QStringList waehrendDesDrucks;
    QString lagerWaehrendDesDrucks;
    testsupport::recordingWord().setBeimDrucken([&] {
        waehrendDesDrucks = faellig();
        lagerWaehrendDesDrucks = readText(lager);
    });

    druckwahlBeantworten(0);
    f.Command1->click();

    ASSERT_EQ(waehrendDesDrucks.size(), 1);
    EXPECT_TRUE(waehrendDesDrucks.first().contains("','0101/2026','0101/2026','"))
        << waehrendDesDrucks.first().toStdString();
    EXPECT_TRUE(lagerWaehrendDesDrucks.contains("','10','")) << lagerWaehrendDesDrucks.toStdString();
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_TRUE(
        readText(lager).startsWith(lagerzeile("#01005", "8", "0", "Warenausgang am 15.06.2026 - Menge: 2")));
    EXPECT_TRUE(QDir(dataDir()).entryList({"Buchung-*"}, QDir::Files).isEmpty());
}

// A posting not booked at once (the stock table unreadable for a moment while the pages print, or
// another computer's lock whose wait the person cancels) stays due, to be booked later: the
// document is stored, so the editor is closed for changes as after a posting, and its "Beenden"
// and its close box go without "Wollen Sie ohne Speichern beenden?".
TEST_F(SpeichernNachbuchen, APostingLeftDueLeavesNothingUnsavedInTheEditor) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    const QString sperre = dataDir() + common::kSchreibsperreDatei;
    using Abbruch = testsupport::WarteanzeigeBlick::Abbruch;
    const struct {
        const char* was;
        std::function<void()> beimDrucken;
        Abbruch person;
        std::function<void(ABRGForm&)> schliessen;
    } faelle[] = {
        {"the stock table unreadable, then Beenden",
         [lager] {
             QFile::remove(lager);
             QDir().mkpath(lager);
         },
         Abbruch::Keiner, [](ABRGForm& f) { f.Command4->click(); }},
        {"another computer's lock, its wait cancelled, then the close box",
         [this] { testsupport::fremdeSperreSchreiben(dataDir(), "KASSE-2", 0); }, Abbruch::Knopf,
         [](ABRGForm& f) { f.close(); }},
    };
    platform::setzeWarteanzeigeNachMs(100);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        QDir(lager).removeRecursively();
        writeLines(lager, {lagerzeile("#01005", "10", "0", "Wareneingang am 01.06.2026")});
        auto& f = oeffnenAktiv();
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        zeile(f, 0, "2", "10,00", "Schrauben");
        f.LGNr[0]->setText("#01005");
        testsupport::recordingWord().setBeimDrucken(fall.beimDrucken);

        druckwahlBeantworten(0); // delivery note and invoice
        dialogs().expectMsgBox("Die Buchung bleibt vorgemerkt");
        {
            testsupport::WarteanzeigeBlick person(fall.person);
            f.Command1->click(); // "Speichern + Drucken"
        }
        testsupport::recordingWord().setBeimDrucken({});
        QFile::remove(sperre);
        QDir(lager).removeRecursively();
        ASSERT_EQ(dialogs().pending(), 0);
        EXPECT_TRUE(dialogs().letzteBox().text.contains("wurde gedruckt, aber nicht gebucht"));
        EXPECT_EQ(common::Table::read(dataDir(), tabellen::FaelligeBuchungen).records().size(), 1);

        // Stored as it shows: closed for changes, "Beleg nachbearbeiten" the way on.
        EXPECT_FALSE(f.S[0]->isEnabled());
        EXPECT_FALSE(f.KDName->isEnabled());
        EXPECT_TRUE(f.Command3->isVisible());
        EXPECT_FALSE(f.ungespeicherterInhalt());
        fall.schliessen(f); // any question fails the test
        EXPECT_FALSE(f.isFormLoaded());
        EXPECT_EQ(dialogs().pending(), 0);

        QFile::remove(dataDir() + tabellen::FaelligeBuchungen);
        for (const QString& datei : QDir(dataDir()).entryList({"Buchung-*"}, QDir::Files))
            QFile::remove(dataDir() + datei);
        dialogs().clear();
    }
    platform::setzeWarteanzeigeNachMs(0);
}

// Rows a person typed into, the last on yellow as the current row, then "Speichern + Drucken": the
// editor is closed for changes and every box of the rows looks like every other locked box, none
// white as one to type into.
TEST_F(SpeichernNachbuchen, EveryBoxOfTheRowsLooksLockedAfterPrinting) {
    auto& f = oeffnenAktiv();
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    f.Ansprechpartner->clear();
    const struct {
        QLineEdit* box;
        const char* text;
    } eingaben[] = {{f.S[0], "2"}, {f.E[0], "10,00"}, {f.B[0], "Schrauben"},
                    {f.S[1], "1"}, {f.E[1], "5,00"},  {f.B[1], "Bohrer"}};
    for (const auto& [box, text] : eingaben) {
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus()) << box->objectName().toStdString();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }
    ASSERT_TRUE(gelb(f.B[1]));
    const QColor weiss = hintergrund(f.B[0]);

    druckwahlBeantworten(0); // delivery note and invoice
    f.Command1->click();
    ASSERT_TRUE(f.Command3->isVisible()) << "closed for changes";

    ASSERT_FALSE(f.KDName->isEnabled());
    const QColor gesperrt = hintergrund(f.KDName);
    ASSERT_NE(gesperrt, weiss);
    for (int k : {0, 1, 2, 16})
        for (QLineEdit* e : {f.LGNr[k].data(), f.ArtNr[k].data(), f.S[k].data(), f.B[k].data(), f.E[k].data(),
                             f.G[k].data()}) {
            SCOPED_TRACE(e->objectName().toStdString());
            // The line total is read-only and drawn on the window's background, as a locked box.
            EXPECT_TRUE(!e->isEnabled() || e == f.G[k]);
            EXPECT_EQ(hintergrund(e).name(), gesperrt.name());
        }
}
