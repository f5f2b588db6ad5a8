// The Word templates shipped with the program hold only placeholders that the fill they are made
// for sets: filled as the program fills them, in body, headers and footers, nothing in brackets is
// left on paper. The mail-merge letter has one of its own, for the merge sets no contact person.
#include "auftraege/auftragsdruck.h"
#include "common/belegwerk_ctrl.h"
#include "gruppen/serienbrief.h"
#include "kunden/kundenpost.h"
#include "offeneposten/mahnung.h"
#include "platform/word_test_package.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

#include <QFile>

namespace {

// The program's Word control, whose printing keeps each filled letter as a document instead of
// printing it, so that the test reads what would stand on paper.
class BehaltendesWord : public platform::WordXChange {
public:
    // The folder is joined to file names without a separator, so ordner must already end in one.
    // The wrapped control gets its own profile path inside that folder.
    explicit BehaltendesWord(const QString& ordner)
        : echt_(platform::makeOfficeWord(ordner + QStringLiteral("profil"))), ordner_(ordner) {}

    bool OpenDocument(const QString& pfad) override { return echt_->OpenDocument(pfad); }
    bool SetField(const QString& n, const QString& w) override { return echt_->SetField(n, w); }
    bool SetHeaderField(const QString& n, const QString& w) override { return echt_->SetHeaderField(n, w); }
    bool SetFooterField(const QString& n, const QString& w) override { return echt_->SetFooterField(n, w); }
    bool SaveDocumentAs(const QString& pfad) override { return echt_->SaveDocumentAs(pfad); }
    // Takes the place of paper: the choice is ignored and the open, filled document is saved under
    // the next number. The number comes from the list's size before the append, so an empty list
    // gives gedruckt1.docx and the next print gedruckt2.docx. The path is listed before the save,
    // so an entry alone does not prove that a file exists; the return value tells that.
    bool PrintDocument(const platform::PrintChoice&) override {
        gedruckt << ordner_ + QStringLiteral("gedruckt%1.docx").arg(gedruckt.size() + 1);
        return echt_->SaveDocumentAs(gedruckt.last());
    }
    void CloseDocument() override { echt_->CloseDocument(); }
    void QuitWord() override { echt_->QuitWord(); }
    bool ShowWord() override { return echt_->ShowWord(); }
    QString shownFile() const override { return echt_->shownFile(); }
    bool isOpen() const override { return echt_->isOpen(); }
    QString lastError() const override { return echt_->lastError(); }

    // Paths in print order, read by the test once the letter is through.
    QStringList gedruckt;

private:
    std::unique_ptr<platform::WordXChange> echt_;
    QString ordner_;
};

// Fills the sender data that the program keeps in globals, so that the company placeholders have
// known values to be replaced with.
class MitgelieferteVorlagen : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        namespace B = Belegwerk_Ctrl;
        // The reset has to come before the assignments, or it would wipe them.
        B::resetAll();
        B::FirmenAbsender = QStringLiteral("Muster GmbH · Hauptstr. 1 · 12345 Musterstadt");
        B::FirmenAdresse1 = QStringLiteral("Muster GmbH");
        B::Steuernummer = QStringLiteral("123/456/78901");
        B::UmsatzsteuerIdentNr = QStringLiteral("DE123456789");
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        // These globals outlive the fixture; without the reset the sample company would leak into
        // later tests of the same process.
        Belegwerk_Ctrl::resetAll();
    }
};

} // namespace

TEST_F(MitgelieferteVorlagen, EachTemplateFilledByItsFillLeavesNoPlaceholderOnPaper) {
    const QDate heute(2026, 6, 15);
    const kunden::Kunde mitglied = beispiel::maxHuber();
    // The order carries the member's own name and address, because the check on the printed text
    // looks for mitglied.KDName whichever fill was used.
    auftraege::Auftrag auftrag;
    auftrag.Auftragsnummer = QStringLiteral("0001000");
    auftrag.KDNr = mitglied.KDNr;
    auftrag.KDName = mitglied.KDName;
    auftrag.Strasse = mitglied.Straße;
    auftrag.PLZ = mitglied.PLZ;
    auftrag.Wohnort = mitglied.Wohnort;
    belege::OBDatensatz rechnung = beispiel::teilbezahlteRechnung();
    // The sample invoice is renamed for the same reason.
    rechnung.KDName = mitglied.KDName;
    struct Fall {
        const char* vorlage;
        const char* fuellung;
        std::vector<kunden::Briefeintrag> felder;
    };
    // Eight cases over seven templates: Briefvorlage.dot runs with and without a contact person,
    // since an empty name must also clear its placeholder.
    const Fall faelle[] = {
        {"Serienbriefvorlage.dot", "Serienbrief", gruppen::serienbriefFelder(mitglied.KDNr, mitglied, heute)},
        {"Briefvorlage.dot", "Brief an den Ansprechpartner",
         kunden::briefFelder(mitglied, "Anna Huber", heute)},
        {"Briefvorlage.dot", "Brief ohne Ansprechpartner", kunden::briefFelder(mitglied, QString(), heute)},
        {"Mahnung1vorlage.dot", "Mahnung", offeneposten::mahnfelder(rechnung, "Herr", heute)},
        {"Mahnung2vorlage.dot", "Mahnung", offeneposten::mahnfelder(rechnung, "Herr", heute)},
        {"Mahnung3vorlage.dot", "Mahnung", offeneposten::mahnfelder(rechnung, "Herr", heute)},
        {"Auftragsbestätigungvorlage.dot", "Auftrag", auftraege::wordFelder(auftrag, "Herr", heute)},
        {"Leistungsnachweisvorlage.dot", "Auftrag", auftraege::wordFelder(auftrag, "Herr", heute)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.vorlage) + " / " + f.fuellung);
        const QString vorlage = dataDir() + QString::fromUtf8(f.vorlage);
        // QFile::copy refuses to overwrite, so the second Briefvorlage.dot case would fail at the
        // copy without this.
        QFile::remove(vorlage);
        ASSERT_TRUE(QFile::copy(QStringLiteral(":/programmordner/") + QString::fromUtf8(f.vorlage), vorlage));
        // A new control for each case starts with an empty list, which is why exactly one print is
        // expected below.
        BehaltendesWord word(dataDir());
        platform::PrintChoice wahl;
        wahl.accepted = true;
        // The merge's own step for one letter: open, fill, print, close.
        ASSERT_TRUE(
            gruppen::briefDrucken(word, vorlage, {mitglied.KDNr, mitglied.KDName, f.felder}, wahl).isEmpty());
        // Has to stop the test on failure, as first() below needs an entry.
        ASSERT_EQ(word.gedruckt.size(), 1);
        QStringList papier;
        // Body, header and footer are joined into one text, so a value may stand in any of them.
        for (const char* teil : {"word/document.xml", "word/header1.xml", "word/footer1.xml"})
            papier << wordtest::paragraphs(word.gedruckt.first(), QString::fromUtf8(teil));
        const QString text = papier.join(QLatin1Char('\n'));
        // The two positive checks keep an empty or unreadable document from passing, as it would
        // hold no bracket either.
        EXPECT_TRUE(text.contains(mitglied.KDName)) << text.toStdString();
        EXPECT_TRUE(text.contains("UStIdNr: DE123456789")) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
        // The next case saves to gedruckt1.docx again; removing it keeps an old letter from being
        // read in its place.
        QFile::remove(word.gedruckt.first());
    }
}
