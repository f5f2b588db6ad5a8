// The one preview window and its openers: each opening shows the buttons, key and customer its
// opener gives it, whichever opener showed the window before.
#include "app/ui/startform.h"
#include "belege/editor/editor_fixture.h"
#include "belege/suche/belegsuche.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "common/tabellen.h"
#include "kunden/ui/kdsuchen.h"
#include "kundenhistorie/kundenhistorie.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "offeneposten/ui/obsuche.h"
#include "support/beispieldaten.h"

#include <QTest>
#include <functional>

namespace bsp = beispiel;
using belege::Belegtyp;

namespace {

// A click into a list's row, as a person clicks it; `doppelt` the events of a double click.
void klickAufZeile(QTreeWidget* liste, int zeile, bool doppelt = false) {
    // Mouse events for a list are delivered to its viewport, and visualItemRect() answers in
    // viewport coordinates, so the point needs no conversion. The row has to exist, which is why
    // the callers assert the row count before they click.
    QWidget* v = liste->viewport();
    const QPoint p = liste->visualItemRect(liste->topLevelItem(zeile)).center();
    QTest::mouseClick(v, Qt::LeftButton, {}, p);
    // The plain click above has already run, so a double click reaches the list as a complete
    // single click followed by press, double click and release.
    if (doppelt) {
        QTest::mousePress(v, Qt::LeftButton, {}, p);
        QTest::mouseDClick(v, Qt::LeftButton, {}, p);
        QTest::mouseRelease(v, Qt::LeftButton, {}, p);
    }
}

// What the preview must show after an opening: `beleg` is compared with VorschauBeleg, `kunde`
// with KDName, and the three flags with the visibility of Command1, Command3 and Command4. An
// empty text is an expectation too: nothing may be left over from the opening before.
struct Erwartet {
    QString beleg, kunde;
    bool drucken, bearbeiten, notizen;
};

// One way to the preview. `oeffnen` runs the whole path again at each call and may find its
// windows still open from an earlier run; `name` appears in the failure trace.
struct Oeffner {
    const char* name;
    std::function<void()> oeffnen;
    Erwartet erwartet;
};

// SetUp stores one offer, one invoice, one customer and one open document, so the searches below
// can expect exactly one row and click row 0.
class VorschauOeffnerTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                              {bsp::belegdatensatz(bsp::angebot(), Belegtyp::Angebot)});
        bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung,
                              {bsp::belegdatensatz(bsp::rechnung(), Belegtyp::Rechnung)});
        bsp::tabelleSchreiben(dataDir(), tabellen::Kunden, {bsp::zeile(bsp::huberAG())});
        // Type and number together give the key RG0150/2026 that the preview is expected to show
        // for this entry.
        bsp::tabelleSchreiben(dataDir(),
                              QList<belege::OBDatensatz>{bsp::offenerBeleg("RG", "0150/2026", "01.03.2026")});
    }

    // The order matters: the second test picks its openers by index, 1 for "Belegsuche" and 2 for
    // "Offene Belege". Two of the functions capture `this`, so the list must not outlive the
    // fixture.
    std::vector<Oeffner> oeffner() {
        const QString kunde = bsp::huberAG().KDName;
        return {
            {"Belegeditor",
             [this] {
                 // This calls the fixture's oeffnen(), not the member of Oeffner. The editor's
                 // preview is expected without key, customer and the three buttons, which makes it
                 // the strictest check for leftovers.
                 auto& f = oeffnen();
                 f.belegZeigen(bsp::angebot());
                 f.Command6->click(); // "Vorschau"
             },
             {"", "", false, false, false}},
            {"Belegsuche",
             [] {
                 forms::get<StartForm>().Command9->click();
                 auto& s = forms::get<ABRGsuche>();
                 // The kind is chosen before searching, as an invoice is stored besides the offer
                 // and the key expected is the offer's.
                 s.AngeboteButton->click();
                 s.Command1->click(); // "Suchen"
                 ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
                 klickAufZeile(s.Suchergebnis, 0);
                 s.Command4->click(); // "Vorschau"
             },
             {"AB0150/2026", kunde, true, true, true}},
            {"Offene Belege",
             [] {
                 // The function runs eight times in the pair test; unloading makes each run start
                 // with a fresh window and list.
                 forms::unload<OBsuche>();
                 forms::get<StartForm>().Command21->click();
                 auto& l = forms::get<OBsuche>();
                 ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
                 l.Suchergebnis->setCurrentItem(l.Suchergebnis->topLevelItem(0));
                 klickAufZeile(l.Suchergebnis, 0);
                 l.Command4->click(); // "Vorschau"
             },
             {"RG0150/2026", kunde, true, false, false}},
            {"Kundensuche",
             [] {
                 forms::unload<KDsuchen>();
                 auto& k = forms::get<KDsuchen>();
                 k.Show();
                 k.KDName->clear();
                 k.Command1->click(); // "Suchen"
                 ASSERT_EQ(k.Suchergebnis->topLevelItemCount(), 1);
                 klickAufZeile(k.Suchergebnis, 0);
                 ASSERT_EQ(k.Suchergebnis2->topLevelItemCount(), 1);
                 // No button is pressed here: the double click in the second list is itself the
                 // opening.
                 klickAufZeile(k.Suchergebnis2, 0, true);
             },
             {"RG0150/2026", kunde, true, false, false}},
            {"Kundenhistorie",
             [this, kunde] {
                 // Only slot 0, the offers, is filled; the other three stay without a value. The
                 // period must cover the offer's date, or the list would be empty and the row
                 // check below would fail.
                 std::array<std::optional<kundenhistorie::Historienteil>, 4> teile;
                 teile[0] = kundenhistorie::historienteil(
                     belege::suche::belegtabelleBytes(dataDir(), Belegtyp::Angebot), bsp::huberAG().KDNr,
                     QDate(2026, 1, 1), QDate(2026, 12, 31), {});
                 auto& h = forms::get<Kundenhistorie_Form>();
                 h.HistorieZeigen(kunde, QDate(2026, 1, 1), QDate(2026, 12, 31), teile);
                 ASSERT_EQ(h.ABSuchergebnis->topLevelItemCount(), 1);
                 klickAufZeile(h.ABSuchergebnis, 0);
                 h.Command1->click(); // "Vorschau" of the offers
             },
             {"AB0150/2026", kunde, true, false, true}},
        };
    }
};

} // namespace

// Every opener after every other: the buttons one opener hid or showed, its key and its customer
// never reach the next opening.
TEST_F(VorschauOeffnerTest, EachOpeningShowsWhatItsOpenerGivesWhicheverOpenedItBefore) {
    const std::vector<Oeffner> alle = oeffner();
    for (const Oeffner& vorher : alle) {
        for (const Oeffner& jetzt : alle) {
            // Both references point into the same vector, so comparing addresses is enough to skip
            // an opener paired with itself. Five openers leave 20 ordered pairs.
            if (&vorher == &jetzt)
                continue;
            SCOPED_TRACE(std::string(jetzt.name) + " nach " + vorher.name);
            vorher.oeffnen();
            // An ASSERT inside an opener leaves only that function, not this test, so the first
            // opening is confirmed here before the second one is judged.
            ASSERT_TRUE(forms::isVisible<ABRGvorschau>());
            jetzt.oeffnen();
            auto& v = forms::get<ABRGvorschau>();
            ASSERT_TRUE(v.isVisible());
            const Erwartet& e = jetzt.erwartet;
            EXPECT_EQ(v.VorschauBeleg, e.beleg);
            EXPECT_EQ(v.KDName, e.kunde);
            EXPECT_EQ(v.Command1->isVisible(), e.drucken) << "Beleg drucken";
            if (e.drucken) {
                EXPECT_TRUE(v.Command1->isEnabled()) << "Beleg drucken";
            }
            EXPECT_EQ(v.Command3->isVisible(), e.bearbeiten) << "Beleg bearbeiten";
            EXPECT_EQ(v.Command4->isVisible(), e.notizen) << "Notizen";
            EXPECT_TRUE(v.Command2->isVisible());
            EXPECT_GT(v.Artikel->topLevelItemCount(), 0);
            // The document number has to appear in the text even for the editor, whose key is
            // expected to be empty.
            EXPECT_TRUE(v.ABRGtext->text().contains("0150/2026"));
        }
    }
}

// A reprint that found no saved pages disabled "Beleg drucken": the next document's preview
// offers it again.
TEST_F(VorschauOeffnerTest, ADisabledReprintIsOfferedAgainForTheNextDocument) {
    const std::vector<Oeffner> alle = oeffner();
    alle[1].oeffnen();
    auto& v = forms::get<ABRGvorschau>();
    // The box is announced before the click because it comes up while click() is still running.
    dialogs().expectMsgBox("Es wurde kein Word-Dokument im Belegeordner gefunden!");
    v.Command1->click();
    ASSERT_FALSE(v.Command1->isEnabled());
    alle[2].oeffnen();
    EXPECT_TRUE(v.Command1->isVisible());
    EXPECT_TRUE(v.Command1->isEnabled());
    // The invoice's key shows that the button belongs to the new document and not to the offer
    // opened first.
    EXPECT_EQ(v.VorschauBeleg, "RG0150/2026");
}
