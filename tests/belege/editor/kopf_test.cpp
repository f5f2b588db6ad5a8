// Number and date checks of the header, with the old-year rules.
#include "editor_fixture.h"

using platform::MsgButtons;
using platform::MsgResult;
using testsupport::EditorTest;

namespace {
const char* kUngueltig = "ungültiges Belegdatum erkannt!\nBitte Belegdatum korrigieren!";
const char* kFormat = "Datum weist falsches Format auf!\n wie folgt ändern:\nBsp. 29.06.2007";
// The rows use this text only with AltesJahr "1" and a date in 2008: 15.01.2008 is set back to
// 31.12.2007 and the number keeps /2007.
const char* kAltesJahr = "Die Belegedatenbanken sind noch nicht auf das neue Jahr umgestellt worden!\n"
                         "Belegdatum wird auf dem 31.12.2007 gestellt.\n"
                         "Um die Datenbanken umzustellen, starten Sie die Belegwerk neu!";
const char* kAnpassen =
    "Jahreszahl im Belegdatum stimmt nicht mit dem aktuellen Datum überein!\n"
    "Wenn Sie einen neuen Beleg erstellen, drücken Sie auf 'OK' und das Belegdatum wird angepasst!\n"
    "Möchten Sie eine Kopie eines älteren Beleges ausdrucken drücken Sie auf 'Abbrechen'";
} // namespace

// Calls the check directly for each row, so no focus change or event loop is involved. With
// AltesJahr "0" and today in 2008, a 2008 date pulls the number's year along without a box
// (0150/2007 becomes 0150/2008, and a number still made of question marks follows too). For
// 15.12.2007 the person is asked: OK moves only the date to 15.12.2008, Cancel leaves both fields
// alone. An empty AltesJahr gives the same result as "0" on Cancel.
TEST_F(EditorTest, BelegdatumPruefen) {
    const struct {
        const char* altesJahr;
        QDate heute;
        const char *datum, *nummer;
        const char* meldung; // nullptr: no box
        MsgResult antwort;
        const char *datumNachher, *nummerNachher;
    } faelle[] = {
        {"0", QDate(2008, 1, 20), "31.02.2007", "0150/2007", kUngueltig, MsgResult::OK, "31.02.2007",
         "0150/2007"},
        {"0", QDate(2008, 1, 20), "abc", "0150/2007", kUngueltig, MsgResult::OK, "abc", "0150/2007"},
        {"0", QDate(2008, 1, 20), "1.7.2007", "0150/2007", kFormat, MsgResult::OK, "1.7.2007", "0150/2007"},
        {"0", QDate(2008, 1, 20), "15.01.2008", "\?\?\?\?/2007", nullptr, MsgResult::OK, "15.01.2008",
         "\?\?\?\?/2008"},
        {"0", QDate(2008, 1, 20), "15.01.2008", "0150/2007", nullptr, MsgResult::OK, "15.01.2008",
         "0150/2008"},
        {"0", QDate(2008, 1, 20), "15.12.2007", "0150/2007", kAnpassen, MsgResult::OK, "15.12.2008",
         "0150/2007"},
        {"0", QDate(2008, 1, 20), "15.12.2007", "0150/2007", kAnpassen, MsgResult::Cancel, "15.12.2007",
         "0150/2007"},
        {"", QDate(2008, 1, 20), "15.12.2007", "0150/2007", kAnpassen, MsgResult::Cancel, "15.12.2007",
         "0150/2007"},
        {"1", QDate(2008, 1, 20), "15.01.2008", "\?\?\?\?/2007", kAltesJahr, MsgResult::OK, "31.12.2007",
         "\?\?\?\?/2007"},
        {"1", QDate(2008, 1, 20), "20.11.2007", "\?\?\?\?/2007", nullptr, MsgResult::OK, "20.11.2007",
         "\?\?\?\?/2007"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(std::string(c.datum) + " AltesJahr=" + c.altesJahr);
        setToday(c.heute);
        Belegwerk_Ctrl::AltesJahr = c.altesJahr;
        auto& f = oeffnen();
        f.Datum->setText(c.datum);
        f.ABRGNR->setText(c.nummer);
        // Has to come before the expectation is queued; the count further down then covers only
        // boxes raised by the check itself.
        dialogs().clear();
        if (c.meldung)
            dialogs().expectMsgBox(QString::fromUtf8(c.meldung), c.antwort);
        f.Datum_LostFocus();
        EXPECT_EQ(f.Datum->text(), c.datumNachher);
        EXPECT_EQ(f.ABRGNR->text(), c.nummerNachher);
        // Stops the test on a wrong count, so front() below is never reached with an empty list.
        ASSERT_EQ(dialogs().boxes().size(), c.meldung ? 1u : 0u);
        if (c.meldung) {
            const auto& box = dialogs().boxes().front();
            EXPECT_EQ(box.text, QString::fromUtf8(c.meldung));
            // Compares pointers, not text: this works because the rows hold the constant itself. A
            // row with the same wording as its own literal could land in the other branch.
            if (c.meldung == kAnpassen) {
                EXPECT_EQ(box.buttons, MsgButtons::OKCancel);
                EXPECT_EQ(box.title, "Belegdatum dem aktuellen Datum anpassen?");
            } else {
                EXPECT_EQ(box.buttons, MsgButtons::OK);
                EXPECT_TRUE(box.title.isEmpty());
            }
        }
        forms::unload<ABRGForm>();
    }
}

// 1.7.2026 is a real date but lacks the leading zeros, so it gets the format notice, not the
// invalid-date one.
TEST_F(EditorTest, FalschesDatumBehaeltDenFokus) {
    auto& f = oeffnenAktiv();
    f.Datum->setFocus();
    f.Datum->setText("1.7.2026");
    dialogs().expectMsgBox(kFormat);
    f.KDName->setFocus();
    // The notice comes after the focus change.
    EXPECT_TRUE(dialogs().boxes().empty());
    // Lets the event loop run once, which delivers the deferred notice and puts the focus back
    // into the date box.
    QTest::qWait(0);
    EXPECT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(fokus(), f.Datum.data());

    // Corrected and left again: the number follows the year without a box.
    f.Datum->setText("01.07.2026");
    f.ABRGNR->setText("0150/2025");
    f.KDName->setFocus();
    QTest::qWait(0);
    // The list was not cleared, so the one box is still the notice from the first attempt.
    EXPECT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(f.ABRGNR->text(), "0150/2026");
    EXPECT_EQ(fokus(), f.KDName.data());
}

TEST_F(EditorTest, BelegnummerMussNeunZeichenHaben) {
    auto& f = oeffnenAktiv();
    // Qt gives no focus to a disabled widget, and without focus there would be nothing to leave.
    f.ABRGNR->setEnabled(true);
    f.ABRGNR->setFocus();
    // Eight characters, one short of 0150/2007; the text is refused but left as typed.
    f.ABRGNR->setText("150/2007");
    dialogs().expectMsgBox("Rechnungsnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                           "Format-Beispiel :   0150/2007");
    f.Datum->setFocus();
    QTest::qWait(0);
    EXPECT_EQ(fokus(), f.ABRGNR.data());
    EXPECT_EQ(f.ABRGNR->text(), "150/2007");

    // Only the length counts.
    f.ABRGNR->setText("abcd/efgh");
    f.Datum->setFocus();
    QTest::qWait(0);
    EXPECT_EQ(fokus(), f.Datum.data());
    EXPECT_EQ(dialogs().boxes().size(), 1u);
}
