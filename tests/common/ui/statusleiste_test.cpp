// The status bar's date and time follow the program's clock.
#include "common/ui/statusleiste.h"

#include "support/fixture.h"

#include <QTest>

using common::Statusleiste;

// Sets the program's clock through the fixture and reads the bar's panels back as text, once with
// tick() called directly and once with the bar left to update itself while the event loop runs.
class StatusleisteTest : public testsupport::BelegwerkTest {};

TEST_F(StatusleisteTest, DateAndTimeStandWhereTheWindowWantsThemAndFollowTheClock) {
    struct Fall {
        Statusleiste::Anordnung anordnung;
        int datum, zeit, leer;
    };
    for (const Fall& f : {Fall{Statusleiste::Anordnung::DatumZeitLeer, 1, 2, 3},
                          Fall{Statusleiste::Anordnung::LeerDatumZeit, 2, 3, 1}}) {
        // Set before the bar is built, since the first readings are expected without any tick().
        setToday(QDate(2026, 6, 15), QTime(23, 58));
        Statusleiste leiste(nullptr, f.anordnung);
        EXPECT_EQ(leiste.panel(f.datum), "15.06.2026");
        EXPECT_EQ(leiste.panel(f.zeit), "23:58");
        EXPECT_EQ(leiste.panel(f.leer), "");
        EXPECT_EQ(leiste.panel(4), "Status");

        // Five minutes on, past midnight, so one tick() has to change the date as well as the
        // time.
        setToday(QDate(2026, 6, 16), QTime(0, 3));
        leiste.tick();
        EXPECT_EQ(leiste.panel(f.datum), "16.06.2026");
        EXPECT_EQ(leiste.panel(f.zeit), "00:03");
        EXPECT_EQ(leiste.panel(f.leer), "");
    }
}

TEST_F(StatusleisteTest, ItsTimerKeepsTheTimeCurrentAndTheStatusTextStays) {
    Statusleiste leiste(nullptr);
    leiste.setStatus("Suche beendet!");
    // Set after the bar was built and without a tick(), so 10:07 can appear only through the bar's
    // own update.
    setToday(QDate(2026, 6, 15), QTime(10, 7));
    EXPECT_TRUE(QTest::qWaitFor([&] { return leiste.panel(2) == "10:07"; }, 3000));
    EXPECT_EQ(leiste.status(), "Suche beendet!");
}
