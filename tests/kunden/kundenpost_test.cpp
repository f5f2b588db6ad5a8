// Letters, e-mails and the homepage of a customer.
#include "kunden/kundenpost.h"

#include "common/belegwerk_ctrl.h"
#include "kunden/kundendatenblatt.h"
#include "lieferanten/lieferantenpost.h"
#include "platform/richtext.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_mail.h"
#include "support/recording_printing.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"

#include <functional>

namespace B = Belegwerk_Ctrl;
using kunden::Briefeintrag;
using Ort = kunden::Briefeintrag::Ort;

namespace {

// Each test starts from reset program globals and its own data folder. Printing, mail, Word and
// the shell are replaced by recorders, so the tests check what would have gone out.
class KundenpostTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        // The base class runs first because dataDir() is needed below. DBPath is set after
        // resetAll(), so the reset cannot undo it.
        BelegwerkTest::SetUp();
        B::resetAll();
        B::DBPath = dataDir();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        // Tests assign globals such as Steuernummer directly. Without this reset the values would
        // carry over into the next test in the process.
        B::resetAll();
    }
    // Returns the value of the first entry that matches both place and field name, since the same
    // name occurs in body, header and footer. A missing entry records a failure and yields a
    // marker, so a test expecting an empty value cannot pass by accident.
    static QString wert(const std::vector<Briefeintrag>& f, Ort ort, const QString& feld) {
        for (const auto& e : f)
            if (e.ort == ort && e.feld == feld)
                return e.wert;
        ADD_FAILURE() << "kein Feld " << feld.toStdString();
        return "<fehlt>";
    }
    // The private sample customer with two blanks and a second word in the name.
    static kunden::Kunde huber() {
        kunden::Kunde k = beispiel::maxHuber();
        // Tells apart three ways to get the surname: everything after the first word is "Huber
        // Sohn", the last word alone would be "Sohn", and a plain cut at the first blank would
        // keep a leading one.
        k.KDName = "Max  Huber Sohn";
        return k;
    }
};

} // namespace

TEST_F(KundenpostTest, LetterFieldsForTheCustomerAndForAContact) {
    B::FirmenAbsender = "Muster GmbH, Hauptstr. 1";
    B::FirmenAdresse1 = "Muster GmbH";
    B::FirmenAdresse6 = "Zeile 6";
    B::Bankdaten3 = "BIC";
    B::Steuernummer = "123/456";
    B::UmsatzsteuerIdentNr = "DE1";

    // With no contact chosen, the customer's own name moves to Ansprechpartner and KDName stays
    // empty, so the name is not given twice.
    const auto ohne = kunden::briefFelder(huber(), "", QDate(2026, 6, 15));
    EXPECT_EQ(wert(ohne, Ort::Text, "KDName"), "");
    EXPECT_EQ(wert(ohne, Ort::Text, "Ansprechpartner"), "Max  Huber Sohn");
    EXPECT_EQ(wert(ohne, Ort::Text, "Straße"), "Hauptstr. 1");
    EXPECT_EQ(wert(ohne, Ort::Text, "Absenderadresse"), "Muster GmbH, Hauptstr. 1");
    EXPECT_EQ(wert(ohne, Ort::Text, "Datum"), "15.06.2026");
    EXPECT_EQ(wert(ohne, Ort::Text, "Nachname"), "Huber Sohn"); // leading blanks removed
    EXPECT_EQ(wert(ohne, Ort::Text, "Anrede"), "Herr");
    for (Ort ort : {Ort::Text, Ort::Kopfzeile, Ort::Fusszeile}) {
        EXPECT_EQ(wert(ohne, ort, "FA1"), "Muster GmbH");
        EXPECT_EQ(wert(ohne, ort, "FA6"), "Zeile 6");
        EXPECT_EQ(wert(ohne, ort, "FB3"), "BIC");
        EXPECT_EQ(wert(ohne, ort, "Steuernummer"), "Steuernummer: 123/456");
        EXPECT_EQ(wert(ohne, ort, "USTIDNR"), "UStIdNr: DE1");
    }
    for (const auto& e : ohne)
        EXPECT_NE(e.feld, "KDNr");
    // The order of filling: address, sender, headers, footers, then date, surname, salutation.
    ASSERT_EQ(ohne.size(), 5u + 1u + 3u * 11u + 3u);
    // The count is asserted first because the fixed indexes below need 42 entries. Five address
    // fields, the sender and eleven body entries put the first header entry at 5 + 1 + 11 = 17,
    // and eleven more put the first footer entry at 28.
    EXPECT_EQ(ohne.front().feld, "KDName");
    EXPECT_EQ(ohne[17].ort, Ort::Kopfzeile);
    EXPECT_EQ(ohne[17].feld, "FA1");
    EXPECT_EQ(ohne[28].ort, Ort::Fusszeile);
    EXPECT_EQ(ohne.back().feld, "Anrede");

    // A contact takes the Ansprechpartner place and the customer's name returns to KDName. The
    // surname still comes from the customer: "Anna Huber" would have given "Huber".
    const auto mit = kunden::briefFelder(huber(), "Anna Huber", QDate(2026, 6, 15));
    EXPECT_EQ(wert(mit, Ort::Text, "KDName"), "Max  Huber Sohn");
    EXPECT_EQ(wert(mit, Ort::Text, "Ansprechpartner"), "Anna Huber");
    EXPECT_EQ(wert(mit, Ort::Text, "Nachname"), "Huber Sohn");

    // Empty tax numbers: the body keeps the tax number empty, everything else gets one blank.
    B::Steuernummer.clear();
    B::UmsatzsteuerIdentNr.clear();
    kunden::Kunde einWort = huber();
    // A name of one word has nothing after its first blank, so the surname is empty and not the
    // whole name.
    einWort.KDName = "Huber";
    const auto leer = kunden::briefFelder(einWort, "", QDate(2026, 6, 15));
    EXPECT_EQ(wert(leer, Ort::Text, "Steuernummer"), "");
    EXPECT_EQ(wert(leer, Ort::Kopfzeile, "Steuernummer"), " ");
    EXPECT_EQ(wert(leer, Ort::Fusszeile, "Steuernummer"), " ");
    for (Ort ort : {Ort::Text, Ort::Kopfzeile, Ort::Fusszeile})
        EXPECT_EQ(wert(leer, ort, "USTIDNR"), " ");
    EXPECT_EQ(wert(leer, Ort::Text, "Nachname"), "");
}

TEST_F(KundenpostTest, MailGoesToTheAddressesOfTheBox) {
    EXPECT_TRUE(kunden::MailVerfassen("a@b.de"));
    EXPECT_TRUE(kunden::MailVerfassen("a@b.de; c@d.de;"));
    // Only blanks and a separator leave no address: the call reports false and no message is
    // recorded, hence two messages below.
    EXPECT_FALSE(kunden::MailVerfassen(" ; "));
    const auto& m = testsupport::recordingMail().messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].to, QStringList({"a@b.de"}));
    // The semicolon at the end of the box adds no empty recipient, and the blank after the first
    // one is trimmed.
    EXPECT_EQ(m[1].to, QStringList({"a@b.de", "c@d.de"}));
    EXPECT_TRUE(m[1].subject.isEmpty() && m[1].body.isEmpty() && m[1].attachments.isEmpty());
}

TEST_F(KundenpostTest, OnlyWebAddressesOpen) {
    struct Case {
        const char* text;
        const char* url; // nullptr: not opened
    };
    const Case cases[] = {
        {"www.huber.de", "http://www.huber.de"},
        {" huber.de/kontakt ", "http://huber.de/kontakt"},
        {"https://huber.de", "https://huber.de"},
        {"HTTP://Huber.de", "http://huber.de"},
        {"localhost:8080", "http://localhost:8080"},
        {"ftp://huber.de", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:a@b.de", nullptr},
        {"file:///etc/passwd", nullptr},
        {"", nullptr},
        {"www.hu ber.de", nullptr},
    };
    for (const Case& c : cases) {
        const auto url = kunden::homepageAdresse(QString::fromUtf8(c.text));
        if (c.url) {
            ASSERT_TRUE(url.has_value()) << c.text;
            EXPECT_EQ(url->toStdString(), c.url);
        } else {
            EXPECT_FALSE(url.has_value()) << c.text;
        }
    }
    // Opening applies the same check, and a refused address must not reach the shell at all.
    EXPECT_FALSE(kunden::HomepageOeffnen("javascript:alert(1)").ok);
    EXPECT_TRUE(testsupport::recordingShell().opened().isEmpty());
}

// Customers and suppliers are stored with the hints left in their boxes. None of them is printed:
// the data sheet (the printed text read back) and the letter (the Word fields) leave those places
// empty, the surname too, which would otherwise come from a hint.
TEST_F(KundenpostTest, AStoredRecordsHintsFillNothingOnItsPapers) {
    // Brackets and bars make empty places visible: seven placeholders give six bars, so only
    // number and phone remain in "[00105||||||1234]". The supplier's sheet is expected in the same
    // form.
    writeText(dataDir() + kunden::kAdressdatenVorlage,
              "{\\rtf1\\ansi [<<KDNr>>|<<Anrede>>|<<KDName>>|<<Strasse>>|<<PLZ>>|<<Wohnort>>|<<Tel>>]}");
    writeText(dataDir() + kunden::kBriefvorlage, "Vorlage");
    kunden::Kunde k;
    k.KDNr = "00105";
    // Taken as a real name, this hint would put "/ Vorname, Name" into the surname field.
    k.KDName = "Firmenname / Vorname, Name";
    k.Anrede = "Anrede";
    k.Straße = "Straße und Hausnummer";
    k.PLZ = "PLZ";
    k.Wohnort = "Wohnort";
    k.Tel = "1234";
    lieferanten::Lieferant l;
    l.LFNr = "90001";
    l.LFName = "Firmenname";
    l.Anrede = "Anrede";
    l.Straße = "Straße und Hausnummer";
    l.PLZ = "PLZ";
    l.Wohnort = "Wohnort";
    l.Tel = "1234";
    // Wraps the customer and supplier calls alike so one loop checks both. The lambdas hold k and
    // l by reference, so both records must outlive the table.
    struct Fall {
        const char* name;
        QString blatt;
        std::function<void(platform::RichText&)> datenblatt;
        std::function<void()> brief;
    };
    const Fall faelle[] = {
        {"customer", "[00105||||||1234]", [&](platform::RichText& t) { kunden::KundendatenDrucken(t, k); },
         [&] { kunden::BriefErstellen(k, ""); }},
        {"supplier", "[90001||||||1234]",
         [&](platform::RichText& t) { lieferanten::LieferantendatenDrucken(t, l, false); },
         [&] { lieferanten::BriefErstellen(l, ""); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        platform::RichText text;
        platform::PrintChoice wahl;
        wahl.accepted = true;
        wahl.copies = 1;
        // The answer to the print dialog has to be queued before the sheet is printed, once per
        // pass.
        dialogs().expectPrintDialog(wahl);
        f.datenblatt(text);
        EXPECT_EQ(testsupport::recordingPrinting().lastJob().texts().join(""), f.blatt);

        f.brief();
        // Fetched after the letter is made, so back() is this pass's document and not the one
        // before.
        const auto& brief = testsupport::recordingWord().documents().back();
        for (const char* feld :
             {"KDName", "Ansprechpartner", "Straße", "PLZ", "Wohnort", "Nachname", "Anrede"}) {
            // Checks that the field was filled at all, since an empty value alone would not show
            // that. The supplier's letter uses the same field names, KDName included.
            EXPECT_TRUE(brief.hasField(feld)) << feld;
            EXPECT_EQ(brief.field(feld), "") << feld;
        }
    }
}
