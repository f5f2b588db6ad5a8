#include "platform/waituntil.h"
#include "support/fixture.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace platform;

namespace {

class WaitUntilTest : public testsupport::BelegwerkTest {
protected:
    void TearDown() override {
        resetProgramEnd();
        BelegwerkTest::TearDown();
    }
};

} // namespace

TEST_F(WaitUntilTest, ReturnsDoneWhenTheStateChanges) {
    bool closed = false;
    bool later = false;
    QTimer::singleShot(10, [&] {
        closed = true;
        notifyStateChanged();
        // Queued behind the check the notification queues; the safety poll would see the change
        // only after this has run.
        QMetaObject::invokeMethod(
            qApp, [&] { later = true; }, Qt::QueuedConnection);
    });
    bool seenBeforeLater = false;
    EXPECT_EQ(waitUntil([&] {
                  if (closed)
                      seenBeforeLater = !later;
                  return closed;
              }),
              WaitResult::Done);
    EXPECT_TRUE(closed);
    // Woken by the notification, not by the safety poll.
    EXPECT_TRUE(seenBeforeLater);
}

TEST_F(WaitUntilTest, StateChangedWithoutNotificationIsStillNoticed) {
    bool closed = false;
    QTimer::singleShot(10, [&] { closed = true; });
    EXPECT_EQ(waitUntil([&] { return closed; }), WaitResult::Done);
}

TEST_F(WaitUntilTest, ReturnsAtOnceWhenAlreadyTrue) {
    int calls = 0;
    EXPECT_EQ(waitUntil([&] { return ++calls > 0; }), WaitResult::Done);
    EXPECT_EQ(calls, 1);
}

TEST_F(WaitUntilTest, ProgramEndEndsEveryWait) {
    // Nested waits: the inner one is entered from the outer one's loop.
    WaitResult inner = WaitResult::Done;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(10, [] { requestProgramEnd(); });
        inner = waitUntil([] { return false; });
    });
    EXPECT_EQ(waitUntil([] { return false; }), WaitResult::ProgramEnding);
    EXPECT_EQ(inner, WaitResult::ProgramEnding);
    EXPECT_TRUE(programEnding());
    // No new wait starts while the program ends.
    EXPECT_EQ(waitUntil([] { return false; }), WaitResult::ProgramEnding);

    resetProgramEnd();
    EXPECT_FALSE(programEnding());
    EXPECT_EQ(waitUntil([] { return true; }), WaitResult::Done);
}

// A run that lets the person work on: the waits of its own code let a click through, while an
// action started from such a wait is not the run: its own wait holds the click back.
TEST_F(WaitUntilTest, OnlyTheRunsOwnWaitsLetInputThrough) {
    QPushButton knopf(QStringLiteral("Knopf"));
    knopf.show();
    int klicks = 0;
    QObject::connect(&knopf, &QPushButton::clicked, [&] { ++klicks; });
    const auto klick = [&] { QTest::mouseClick(&knopf, Qt::LeftButton); };

    // Without a run, a wait for another program holds every click back.
    bool fertig = false;
    QTimer::singleShot(0, [&] {
        klick();
        fertig = true;
        notifyStateChanged();
    });
    EXPECT_TRUE(waitForWork([&] { return fertig; }, -1));
    EXPECT_EQ(klicks, 0);

    const OffenesWarten offen;
    EXPECT_TRUE(offen.eigenerAufruf());
    fertig = false;
    QTimer::singleShot(0, [&] {
        klick();
        EXPECT_EQ(klicks, 1);
        EXPECT_FALSE(offen.eigenerAufruf());
        bool innenFertig = false;
        QTimer::singleShot(0, [&] {
            klick();
            innenFertig = true;
            notifyStateChanged();
        });
        EXPECT_TRUE(waitForWork([&] { return innenFertig; }, -1));
        EXPECT_EQ(klicks, 1);
        fertig = true;
        notifyStateChanged();
    });
    EXPECT_TRUE(waitForWork([&] { return fertig; }, -1));
    EXPECT_EQ(klicks, 1);
    EXPECT_TRUE(offen.eigenerAufruf());
}

TEST(WaitUntilDeathTest, ApplicationQuitEndsTheWait) {
    // Quitting the application leaves every event loop; the wait must not report Done then.
    // In a child process, since a quit cannot be undone for the following tests.
    EXPECT_EXIT(
        {
            QTimer::singleShot(10, [] { QCoreApplication::exit(0); });
            QTimer::singleShot(3000, [] { std::_Exit(2); }); // never wait forever
            const WaitResult r = waitUntil([] { return false; });
            std::_Exit(r == WaitResult::ProgramEnding && programEnding() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
