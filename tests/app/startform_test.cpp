// The control centre as a window, without the start-up: centres, counters and alarms, guards,
// hover focus, the appointment strip, the menus, the timers and the program end.
#include "app/ui/abrgnewdialog.h"
#include "app/ui/frmabout.h"
#include "app/ui/verbindungen.h"
#include "app_fixture.h"
#include "artikel/ui/artikelanlegen.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/ui/notizform.h"
#include "common/fensterschritte.h"
#include "common/tabellenlauf.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/einstellungen.h"
#include "common/ui/fortschritt.h"
#include "common/ui/lfrgform.h"
#include "common/ui/margenrechner.h"
#include "kunden/kundendb.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "platform/clock.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "support/beispieldaten.h"
#include "support/desktop_umgebung.h"
#include "support/recording_shell.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

namespace B = Belegwerk_Ctrl;
using platform::MsgResult;

namespace {

// Fixture for driving the hub window against table files in a data folder. A test usually writes
// its tables first, then calls hub(), which sets the data folder and shows the form, and then
// clicks controls or calls slots and timer handlers directly. Message boxes are announced
// beforehand through dialogs() and can be read back from it. Where a result comes from a file
// watch, a running timer or window activation, the test waits with a time limit; elsewhere it
// checks straight after the call.
class Hub : public apptest::AppTest {
protected:
    // The data folder is set before the form is fetched and shown, because the form works on the
    // tables while it comes up. Tables a test wants counted at that moment must be written before
    // this call.
    StartForm& hub() {
        useDataFolder();
        auto& h = forms::get<StartForm>();
        h.Show();
        return h;
    }
    // Uses isHidden(), which reports a widget's own hide state, so the answer does not depend on
    // whether its parent is on screen. Names come out in the order of the widgets passed in.
    static QStringList shown(const QList<QWidget*>& ws) {
        QStringList out;
        for (auto* w : ws)
            if (!w->isHidden())
                out << w->objectName();
        return out;
    }
    // Walks the centres 0 to 5 and joins their controls, so a control left showing by a centre
    // that should have closed turns up in the result too. The expected lists in the tests depend
    // on the order centreControls() returns.
    QStringList shownCentreControls(const StartForm& h) {
        QList<QWidget*> all;
        for (int c = 0; c < 6; ++c)
            all += h.centreControls(c);
        return shown(all);
    }
};

TEST_F(Hub, LoadLeavesEveryCentreClosed) {
    auto& h = hub();
    EXPECT_EQ(h.windowTitle(), "Belegwerk - KontrollCenter");
    EXPECT_TRUE(shownCentreControls(h).isEmpty());
    EXPECT_TRUE(h.Label19->isHidden());
    EXPECT_TRUE(h.Label20->isHidden());
    EXPECT_TRUE(h.Command22->isHidden());
    EXPECT_TRUE(h.Command27->isHidden());
    EXPECT_EQ(B::ZeilenProSeite, 17);
    // The tests take 15.06.2026, a Monday, as today; the dates and ages further down are reckoned
    // from it.
    EXPECT_EQ(h.MonthView->selectedDate(), QDate(2026, 6, 15));
    EXPECT_EQ(h.lblTermin->text(), "Termine: Mo. 15.06.2026");
    EXPECT_TRUE(h.Timer->isActive());
    EXPECT_EQ(h.Timer->interval(), 60000);
    EXPECT_TRUE(h.AktivFenster->isActive());
    EXPECT_EQ(h.AktivFenster->interval(), 50);
    // Daybold rests until a day is clicked or the year is changed, while the other two timers run
    // from the start.
    EXPECT_FALSE(h.Daybold->isActive());
    EXPECT_EQ(h.Command8->toolTip(),
              "Hier legen Sie Angebote, Rechnungen, Lieferscheine oder Gutschriften an.");
    EXPECT_TRUE(h.Command1->toolTip().isEmpty());
}

TEST_F(Hub, OpeningACentreShowsExactlyItsControlsAndCounts) {
    // Three customers and an empty row: KDAnz has to show 3, so the empty row must not be counted.
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden,
                               {beispiel::zeile(beispiel::huberAG()), beispiel::zeile(beispiel::maierKG()),
                                beispiel::zeile(beispiel::ziegler()), ""});
    writeText(data("Lieferantendb.dbf"), "'70001\r\n");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::kabel(), beispiel::netzwerkSwitch()});
    // Two rows start with the same letters in different case, yet ABAnz is expected to be 1 while
    // EntwurfAnz counts all three rows.
    writeText(data("Entwurfdb.dbf"), "EF0150/2026 a\r\nAB0042/2026 b\r\nab0001/2026 c\r\n");
    // Builds a row of 24 fields with "erledigt" in the last one, index 23. The second row has its
    // first field only, so AuftrAnz reaching 2 shows that a short row is counted as well, while
    // Label14 counts just one of the two.
    QStringList order(24);
    order[23] = "erledigt";
    writeText(data("Auftragsdb.dbf"), "'" + order.join("','") + "\r\n'1000002\r\n");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("AB", "0001/2026", "14.06.2026"),
                                           beispiel::offenerBeleg("AB", "0002/2026", "14.06.2026")});
    auto& h = hub();

    h.Command1->click();
    // The list covers the controls of all six centres, so equality proves both that this centre's
    // controls appeared and that no other centre shows anything.
    EXPECT_EQ(shownCentreControls(h), QStringList({"Command4", "Command5", "Command24", "Label5", "KDAnz"}));
    EXPECT_EQ(h.KDAnz->text(), "3");

    h.Command2->click();
    EXPECT_EQ(shownCentreControls(h),
              QStringList({"Command6", "Command7", "Command23", "Label6", "AuftrAnz", "Label13", "Label14"}));
    EXPECT_EQ(h.AuftrAnz->text(), "2");
    EXPECT_EQ(h.Label14->text(), "1");

    h.Command3->click();
    // Only the number of controls is checked for this centre; the figures below are read from
    // individual labels.
    EXPECT_EQ(shownCentreControls(h).size(), 10);
    EXPECT_EQ(h.EntwurfAnz->text(), "3");
    EXPECT_EQ(h.ABAnz->text(), "1");
    EXPECT_EQ(h.RGAnz->text(), "1");
    EXPECT_EQ(h.Command21->text(), "2 offene Belege");

    h.Command12->click();
    EXPECT_EQ(shownCentreControls(h), QStringList({"Command13", "Command14", "Label18", "LFAnz"}));
    EXPECT_EQ(h.LFAnz->text(), "1");

    h.Command19->click();
    EXPECT_EQ(shownCentreControls(h), QStringList({"Command15", "Command16", "Label22", "ArtAnz"}));
    EXPECT_EQ(h.ArtAnz->text(), "2");

    h.Command20->click();
    EXPECT_EQ(shownCentreControls(h), QStringList({"Command17", "Command18"}));

    // Clicking the open centre again recounts.
    h.Command19->click();
    beispiel::tabelleSchreiben(dataDir(), {beispiel::kabel()});
    // The figure is checked directly after the click, without the waiting used for the table
    // watch, so it has to come from the click itself.
    h.Command19->click();
    EXPECT_EQ(h.ArtAnz->text(), "1");
}

TEST_F(Hub, BelowMinimumGroupStaysWhateverCentreIsOpen) {
    // Stock 1 against a minimum of 5 puts this one article below its minimum.
    artikel::LagerArtikel kabel = beispiel::kabelLager();
    kabel.Lagerbestand = "1";
    kabel.MindestMenge = "5";
    beispiel::tabelleSchreiben(dataDir(), {kabel});
    auto& h = hub();
    h.MindestbestandZaehlen();
    EXPECT_FALSE(h.Label19->isHidden());
    EXPECT_EQ(h.Label20->text(), "1 Artikel");
    EXPECT_FALSE(h.Command22->isHidden());
    // Opening other centres hides their predecessors' controls; the alarm group belongs to none of
    // them and must survive both clicks.
    h.Command1->click();
    h.Command3->click();
    EXPECT_FALSE(h.Label20->isHidden());

    // Nothing below minimum any more: the stock centre's count hides the group.
    kabel.Lagerbestand = "5";
    // Stock 5 against a minimum of 5 no longer counts, so the alarm is for stock strictly under
    // the minimum.
    beispiel::tabelleSchreiben(dataDir(), {kabel});
    h.Command20->click();
    EXPECT_TRUE(h.Label19->isHidden());
    EXPECT_TRUE(h.Label20->isHidden());
    EXPECT_TRUE(h.Command22->isHidden());
}

// The figures follow the tables after every save or delete, without opening the centre again.
TEST_F(Hub, CountsFollowSavesAndDeletes) {
    auto& h = hub();
    h.Command1->click();
    EXPECT_EQ(h.KDAnz->text(), "0");
    // The recount runs later, from the event loop, so the text is polled for up to five seconds
    // while events are processed. A plain comparison right after the save would see the old
    // figure.
    const auto zeigt = [](QLabel* l, const QString& text) {
        return QTest::qWaitFor([&] { return l->text() == text; }, 5000);
    };

    kunden::Kunde k = beispiel::huberAG();
    ASSERT_TRUE(kunden::kundendb().anlegen(B::DBPath, k, QDate(2026, 6, 15)).geschrieben);
    EXPECT_TRUE(zeigt(h.KDAnz, "1")) << h.KDAnz->text().toStdString();
    // Deleting has to bring the count back to 0, and the label stays visible at 0 because the
    // customer centre is still open.
    ASSERT_TRUE(kunden::kundendb().loeschen(B::DBPath, k.KDNr).geschrieben);
    EXPECT_TRUE(zeigt(h.KDAnz, "0")) << h.KDAnz->text().toStdString();
    EXPECT_FALSE(h.KDAnz->isHidden());

    // The stock alarm follows its table whatever centre is open.
    artikel::LagerArtikel kabel = beispiel::kabelLager();
    kabel.Lagerbestand = "1";
    kabel.MindestMenge = "5";
    // Written straight to the file instead of through a database class, so the change has to be
    // noticed from the table itself.
    beispiel::tabelleSchreiben(dataDir(), {kabel});
    EXPECT_TRUE(zeigt(h.Label20, "1 Artikel"));
    // Visibility is waited for on its own, since the wait above looks only at the text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !h.Label20->isHidden(); }, 5000));
}

// A save makes the watch recount: it reads again only the tables the save changed, and the
// figures of the others stand as they were counted; a change of one of those, or of the day, is
// counted again.
TEST_F(Hub, WatchRecountReadsOnlyTheChangedTables) {
    artikel::LagerArtikel kabel = beispiel::kabelLager();
    kabel.Lagerbestand = "1";
    kabel.MindestMenge = "5";
    beispiel::tabelleSchreiben(dataDir(), {kabel});
    // Dated 01.01.2026 and so 165 days old on 15.06.2026, well past the 30 days of the warning.
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.01.2026")});
    auto& h = hub();
    h.Command1->click();
    // Stricter than a text comparison: the widget must also be showing, because an alarm label can
    // hold its text while hidden.
    const auto zeigt = [](const auto& w, const QString& text) {
        return QTest::qWaitFor([&] { return w->text() == text && !w->isHidden(); }, 5000);
    };
    // The timer is found by its object name, so renaming it in the form makes this test stop at
    // the assertion below.
    const auto* nachzaehlen = h.findChild<QTimer*>("Nachzaehlen");
    ASSERT_NE(nachzaehlen, nullptr);
    // Waits until the recount timer has stopped. Without this pause, reads from an earlier recount
    // could land in the list after it was cleared and be blamed on the next save.
    const auto ruhig = [&] { return QTest::qWaitFor([&] { return !nachzaehlen->isActive(); }, 5000); };
    QStringList gelesen;
    // Replaces the hook that runs before a file is read. It notes the file name and then passes
    // the path on to common::vorDemLesen, the hook it stands in for, so the reading goes on as
    // usual.
    platform::setzeLesevorlauf([&](const QString& pfad) {
        gelesen << QFileInfo(pfad).fileName();
        common::vorDemLesen(pfad);
    });
    // Puts the normal hook back on each way out, including the early return of a failed ASSERT.
    // The installed lambda refers to the local list, so it must not outlive this test. Being
    // declared after the list, this guard is destroyed before it.
    struct Zurueck {
        ~Zurueck() { platform::setzeLesevorlauf(common::vorDemLesen); }
    } zurueck;

    kunden::Kunde k = beispiel::huberAG();
    // The first save only sets the baseline: both alarms are counted once here, and what was read
    // for that is not checked.
    ASSERT_TRUE(kunden::kundendb().anlegen(B::DBPath, k, QDate(2026, 6, 15)).geschrieben);
    ASSERT_TRUE(zeigt(h.KDAnz, "1"));
    ASSERT_TRUE(ruhig());
    EXPECT_TRUE(zeigt(h.Label20, "1 Artikel"));
    EXPECT_TRUE(zeigt(h.Label23, "1 offenen Beleg gefunden, der älter als 30 Tage ist!"));

    // A second customer: only the customer table is read again; both alarms stay.
    gelesen.clear();
    // The same sample customer again; it is added as a second row, so the count goes to 2.
    kunden::Kunde k2 = beispiel::huberAG();
    ASSERT_TRUE(kunden::kundendb().anlegen(B::DBPath, k2, QDate(2026, 6, 15)).geschrieben);
    ASSERT_TRUE(zeigt(h.KDAnz, "2"));
    ASSERT_TRUE(ruhig());
    // The customer table must have been read, which proves the recount took place; the two checks
    // after it would otherwise pass on an empty list.
    EXPECT_TRUE(gelesen.contains(tabellen::Kunden)) << gelesen.join(' ').toStdString();
    EXPECT_FALSE(gelesen.contains(tabellen::LagerArtikel)) << gelesen.join(' ').toStdString();
    EXPECT_FALSE(gelesen.contains(tabellen::OffeneBelege)) << gelesen.join(' ').toStdString();
    EXPECT_TRUE(zeigt(h.Label20, "1 Artikel"));
    EXPECT_TRUE(zeigt(h.Label23, "1 offenen Beleg gefunden, der älter als 30 Tage ist!"));
    EXPECT_EQ(h.Command21->text(), "1 offene Belege");

    // The stock and the open documents changed: each is counted again.
    artikel::LagerArtikel kabel2 = kabel;
    // Another stock number makes this a second article below its minimum, so the alarm goes from 1
    // to 2.
    kabel2.LagerNr = "#9002";
    beispiel::tabelleSchreiben(dataDir(), {kabel, kabel2});
    EXPECT_TRUE(zeigt(h.Label20, "2 Artikel"));
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.01.2026"),
                                           beispiel::offenerBeleg("RG", "0002/2026", "01.02.2026")});
    EXPECT_TRUE(zeigt(h.Label23, "2 offene Belege gefunden, die älter als 30 Tage sind!"));
    ASSERT_TRUE(ruhig());

    // A new day with the same tables: the open documents counted again by it (a document of
    // 20.05. is overdue from 19.06. on).
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.01.2026"),
                                           beispiel::offenerBeleg("RG", "0002/2026", "01.02.2026"),
                                           beispiel::offenerBeleg("RG", "0003/2026", "20.05.2026")});
    // The documents centre is closed: its button (hidden) carries the count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.Command21->text() == "3 offene Belege"; }, 5000));
    ASSERT_TRUE(ruhig());
    // From 20.05. to 15.06. are 26 days, so the third document counts as open but not yet as
    // overdue.
    EXPECT_EQ(h.Label23->text(), "2 offene Belege gefunden, die älter als 30 Tage sind!");
    // On 01.07. the document of 20.05. is 42 days old. Moving the clock triggers nothing by
    // itself; the customer saved below sets off the recount, which must notice the new day
    // although the documents table is unchanged.
    platform::setClock(std::make_unique<platform::FixedClock>(QDateTime(QDate(2026, 7, 1), QTime(10, 0))));
    kunden::Kunde k3 = beispiel::huberAG();
    ASSERT_TRUE(kunden::kundendb().anlegen(B::DBPath, k3, QDate(2026, 7, 1)).geschrieben);
    EXPECT_TRUE(zeigt(h.Label23, "3 offene Belege gefunden, die älter als 30 Tage sind!"));
}

TEST_F(Hub, OverdueWarningGivesWayToTheDocumentsCentre) {
    // One document is 165 days old, the other one day old: both count as open, only the first as
    // overdue.
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.01.2026"),
                                           beispiel::offenerBeleg("AB", "0002/2026", "14.06.2026")});
    auto& h = hub();
    h.OffeneBelegePruefen();
    EXPECT_FALSE(h.Label23->isHidden());
    // The sentence has a singular form of its own; the plural follows further down with three
    // documents.
    EXPECT_EQ(h.Label23->text(), "1 offenen Beleg gefunden, der älter als 30 Tage ist!");
    EXPECT_EQ(h.Command21->text(), "2 offene Belege");

    h.Command3->click();
    EXPECT_TRUE(h.Label23->isHidden());
    // While the documents centre is open the check changes nothing.
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.01.2026"),
                                           beispiel::offenerBeleg("RG", "0003/2026", "01.02.2026"),
                                           beispiel::offenerBeleg("RG", "0004/2026", "01.03.2026")});
    // The handler is called directly instead of waiting for the 60-second timer. The table now
    // holds three documents, yet the button keeps its 2, because the check does nothing while this
    // centre is open.
    h.Timer_Timer();
    EXPECT_TRUE(h.Label23->isHidden());
    EXPECT_EQ(h.Command21->text(), "2 offene Belege");

    // Opening another centre lifts the block, and the next tick finds all three documents overdue,
    // the youngest being of 01.03.2026.
    h.Command1->click();
    h.Timer_Timer();
    EXPECT_FALSE(h.Label23->isHidden());
    EXPECT_EQ(h.Label23->text(), "3 offene Belege gefunden, die älter als 30 Tage sind!");
    EXPECT_EQ(h.Command21->text(), "3 offene Belege");

    // An empty table: "0 offene Belege" and no warning.
    beispiel::tabelleSchreiben(dataDir(), tabellen::OffeneBelege, {});
    h.Timer_Timer();
    EXPECT_EQ(h.Command21->text(), "0 offene Belege");
    EXPECT_TRUE(h.Label23->isHidden());
}

TEST_F(Hub, GuardRefusesASecondOpening) {
    // A result of false means the window may be opened. No message is announced here, and the
    // count of one box below confirms that this call showed none.
    EXPECT_FALSE(StartForm::guardOpen(false, StartForm::kGuardKDsuchen));
    // Only the first line is given here, although the box shows two; the full text is compared
    // afterwards from the recorded box.
    dialogs().expectMsgBox("Das Fenster zum Kunden suchen ist bereits geöffnet!");
    EXPECT_TRUE(StartForm::guardOpen(true, StartForm::kGuardKDsuchen));
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes()[0].text, "Das Fenster zum Kunden suchen ist bereits geöffnet!\n"
                                         "Bitte Fenster schließen und erneut versuchen.");
    EXPECT_EQ(dialogs().boxes()[0].buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(dialogs().boxes()[0].title.isEmpty());
}

// A window asked for again while it is open comes to the front after its notice, out of the
// taskbar where it was minimized, so that the person finds the window the notice names.
TEST_F(Hub, AWindowOpenAlreadyComesToTheFrontAfterItsNotice) {
    auto& h = hub();
    // Each case pairs one way of opening a window with a way of asking for it again. Some second
    // requests take another route than the first, so the notice cannot depend on a single button.
    const struct {
        const char* satz;
        std::function<QWidget*()> oeffnen; // opens the window and gives it
        std::function<void()> nochmal;     // asks for it again
    } faelle[] = {
        {"Das Fenster um Kunden neu anzulegen ist bereits geöffnet!",
         [&] {
             h.Command4->click(); // "Neukunden anlegen"
             return &forms::get<KDanlegen>();
         },
         [&] { h.Command4->click(); }},
        {"Das Fenster zum Kunden suchen ist bereits geöffnet!",
         [&] {
             h.Command5->click(); // "Kunden bearbeiten"
             return &forms::get<KDsuchen>();
         },
         [&] { h.Command8->click(); }}, // "Neuer Beleg"
        {"Das Fenster um Lieferanten neu anzulegen ist bereits geöffnet!",
         [&] {
             h.Command13->click();
             return &forms::get<LFanlegen>();
         },
         [&] {
             // The supplier search has to be open to reach its "Neu anlegen", so this case leaves
             // one window more behind; the clean-up at the end of the round closes it.
             h.Command14->click(); // "Lieferanten bearbeiten", then its "Neu anlegen"
             forms::get<LFsuchen>().LFneu->trigger();
         }},
        {"Das Fenster zum Lieferanten suchen ist bereits geöffnet!",
         [&] {
             h.Command14->click();
             return &forms::get<LFsuchen>();
         },
         [&] {
             // The search is requested from a different window here, the article form, not from
             // the hub.
             Artikelanlegen::NeuenArtikelAnlegen();
             forms::get<Artikelanlegen>().Command1->click(); // the first supplier slot's "..."
         }},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.satz);
        QWidget* fenster = c.oeffnen();
        ASSERT_TRUE(fenster->isVisible());
        fenster->showMinimized();
        // The hub is made active first, so the window under test being active at the end can only
        // come from the second request.
        QApplication::setActiveWindow(&h);
        dialogs().expectMsgBox(QString::fromUtf8(c.satz) + "\nBitte Fenster schließen und erneut versuchen.");
        c.nochmal();
        // Nothing pending means the announced notice was really shown.
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_TRUE(fenster->isVisible());
        EXPECT_FALSE(fenster->isMinimized());
        // Activation reaches the application through window events, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == fenster; }, 2000));
        // Closes all five windows, whichever were opened, so the next case starts with none. For
        // example, the supplier search left over from the third case would make the opening step
        // of the fourth run into the guard.
        for (auto* w : std::initializer_list<forms::FormBase*>{
                 &forms::get<KDanlegen>(), &forms::get<KDsuchen>(), &forms::get<LFanlegen>(),
                 &forms::get<LFsuchen>(), &forms::get<Artikelanlegen>()})
            w->Unload();
        dialogs().clear();
    }
}

// "Bestände anzeigen" brings the minimum-stock window back where it was minimized, in front and
// active, as it opens it the first time.
TEST_F(Hub, BestaendeAnzeigenBringsAMinimizedMinimumStockListBack) {
    artikel::LagerArtikel kabel = beispiel::kabelLager();
    kabel.Lagerbestand = "1";
    kabel.MindestMenge = "5";
    beispiel::tabelleSchreiben(dataDir(), {kabel});
    auto& h = hub();
    // Counting makes Command22 appear, which the next step needs to click it.
    h.MindestbestandZaehlen();
    ASSERT_FALSE(h.Command22->isHidden());
    h.Command22->click(); // "Bestände anzeigen"
    auto& liste = forms::get<MindestbestandSuche>();
    ASSERT_TRUE(liste.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &liste; }, 2000));

    liste.showMinimized();
    QApplication::setActiveWindow(&h);
    // Makes sure the hub has really taken over; otherwise the last wait could succeed because the
    // list had never lost its place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &h; }, 2000));
    h.Command22->click();
    EXPECT_TRUE(liste.isVisible());
    EXPECT_FALSE(liste.isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &liste; }, 2000));
    liste.Unload();
}

TEST_F(Hub, HoverFocusOnlyWhileTheHubIsActive) {
    auto& h = hub();
    h.Command1->click();
    // Sends a move event without buttons straight to the widget, so the test does not depend on
    // where the real pointer is.
    auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Calls the polling handler directly to refresh the active flag instead of relying on the next
    // 50 ms tick.
    h.AktivFenster_Timer();
    EXPECT_FALSE(h.isFensterAktiv());
    move(h.Command5);
    // The move is ignored because another window is active: hovering must not pull the focus
    // within a hub in the background.
    EXPECT_FALSE(h.Command5->hasFocus());

    h.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h));
    h.AktivFenster_Timer();
    EXPECT_TRUE(h.isFensterAktiv());
    move(h.Command5);
    EXPECT_TRUE(h.Command5->hasFocus());
    // A second button takes the focus over from the first, so it follows the pointer rather than
    // staying where it was first set.
    move(h.Command4);
    EXPECT_TRUE(h.Command4->hasFocus());

    // Opening the drafts dialog hands the focus away.
    h.Command11_Click();
    EXPECT_FALSE(h.isFensterAktiv());
    move(h.Command5);
    // The flag is already down, so the move over Command5 has no effect and Command4 keeps the
    // focus it had.
    EXPECT_TRUE(h.Command4->hasFocus());
}

TEST_F(Hub, NewAppointmentRefusesPastDays) {
    auto& h = hub();
    // One day before today, the nearest date that must be refused.
    h.MonthView->setSelectedDate(QDate(2026, 6, 14));
    dialogs().expectMsgBox("Termin liegt in der Vergangenheit!");
    h.Command25->click();
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes()[0].text, "Termin liegt in der Vergangenheit!");
    // Today is allowed.
    h.MonthView->setSelectedDate(QDate(2026, 6, 15));
    h.Command25->click();
    // Still the one box from before, so today's date raised no refusal.
    EXPECT_EQ(dialogs().boxes().size(), 1u);
}

// ---- appointment strip ----

TEST_F(Hub, StripListsTheSelectedDaySortedAndMarksEveryDay) {
    // The rows are out of order on purpose: 10:00 stands before 08:15, a row for another day lies
    // between them, and there is a blank line. The strip must leave out the other day and the
    // blank and sort the remaining three by start time.
    writeText(data("Termindb.dbf"), "'15.06.2026','10:00','11:00','Kunde Meier','','','16711680\r\n"
                                    "'20.06.2026','09:00','10:00','Lieferung','','','255\r\n"
                                    "'15.06.2026','08:15','09:00','Besprechung','','','16711680\r\n"
                                    "\r\n"
                                    "'15.06.2026','14:30','15:00','Telefonat','','','16711680\r\n");
    auto& h = hub();
    h.Termin_Check();
    ASSERT_EQ(h.ListView->topLevelItemCount(), 3);
    QStringList rows;
    for (int i = 0; i < 3; ++i)
        rows << h.ListView->topLevelItem(i)->text(0) + " " + h.ListView->topLevelItem(i)->text(1);
    EXPECT_EQ(rows, QStringList({"08:15 Besprechung", "10:00 Kunde Meier", "14:30 Telefonat"}));
    // The rows are in order although the view's own sorting is off, so the order comes from how
    // the list is filled.
    EXPECT_FALSE(h.ListView->isSortingEnabled());
    // Enabled and hidden are separate states: the day has appointments, which enables the button,
    // but nothing has made it visible.
    EXPECT_TRUE(h.Command27->isEnabled());
    EXPECT_TRUE(h.Command27->isHidden());
    // The 20th is not the selected day; the marks come from the whole table, not just from the day
    // listed.
    EXPECT_EQ(h.MonthView->dateTextFormat(QDate(2026, 6, 20)).fontWeight(), QFont::Bold);
    EXPECT_EQ(h.MonthView->dateTextFormat(QDate(2026, 6, 15)).fontWeight(), QFont::Bold);
    EXPECT_NE(h.MonthView->dateTextFormat(QDate(2026, 6, 16)).fontWeight(), QFont::Bold);

    // A day without appointments: an empty list, Command27 disabled, the marks stay.
    h.MonthView_DateClick(QDate(2026, 6, 16));
    EXPECT_EQ(h.lblTermin->text(), "Termine: Di. 16.06.2026");
    EXPECT_TRUE(h.Daybold->isActive());
    // The click only starts the timer; running its handler here fills the strip without the wait.
    h.Daybold_Timer();
    EXPECT_EQ(h.ListView->topLevelItemCount(), 0);
    EXPECT_FALSE(h.Command27->isEnabled());
    EXPECT_EQ(h.MonthView->dateTextFormat(QDate(2026, 6, 20)).fontWeight(), QFont::Bold);

    // The appointment deletion takes a mark away.
    h.setDayBold(QDate(2026, 6, 20), false);
    EXPECT_NE(h.MonthView->dateTextFormat(QDate(2026, 6, 20)).fontWeight(), QFont::Bold);
}

TEST_F(Hub, DayboldFillsTheStripOnceAfterAClick) {
    // The row ends after the fourth field and its last quote is not closed; it still has to give
    // one entry.
    writeText(data("Termindb.dbf"), "'17.06.2026','10:00','11:00','Kunde Meier\r\n");
    auto& h = hub();
    EXPECT_EQ(h.Daybold->interval(), 100);
    EXPECT_TRUE(h.Daybold->isSingleShot());
    h.MonthView_DateClick(QDate(2026, 6, 17));
    // This time the timer runs out by itself, which checks that it is really connected to the
    // filling of the strip. Being single-shot, it is inactive afterwards.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.ListView->topLevelItemCount() == 1; }, 2000));
    EXPECT_FALSE(h.Daybold->isActive());
}

TEST_F(Hub, YearButtonsMoveTheMonthViewAndRebuild) {
    auto& h = hub();
    h.Command28->click();
    EXPECT_EQ(h.MonthView->selectedDate(), QDate(2027, 6, 15));
    EXPECT_EQ(h.MonthView->yearShown(), 2027);
    // A change of year goes through the same delayed rebuild as a click on a day.
    EXPECT_TRUE(h.Daybold->isActive());
    h.Command29->click();
    // Two steps back from 2027 lead to 2025, so the button also goes below the starting year; day
    // and month stay the same.
    h.Command29->click();
    EXPECT_EQ(h.MonthView->selectedDate(), QDate(2025, 6, 15));
}

TEST_F(Hub, ListTooltipFollowsTheRowUnderThePointer) {
    writeText(data("Termindb.dbf"), "'15.06.2026','08:00','09:00','Frühstück\r\n"
                                    "'15.06.2026','10:00','11:00','Kunde Meier\r\n");
    auto& h = hub();
    // Gives the list room to lay out its rows, because the position of the second row is used as
    // the pointer position below.
    h.resize(1240, 760);
    h.Termin_Check();
    EXPECT_EQ(h.ListView->toolTip(), "keinen Termin gefunden!");
    auto* second = h.ListView->topLevelItem(1);
    // The centre of the row's rectangle is in the coordinates of the list's viewport. The move
    // makes the row current and starts Listview_Select; the tooltip changes only when that timer's
    // handler runs.
    h.ListView_MouseMove(h.ListView->visualItemRect(second).center());
    EXPECT_EQ(h.ListView->currentItem(), second);
    EXPECT_TRUE(h.Listview_Select->isActive());
    h.Listview_Select_Timer();
    EXPECT_EQ(h.ListView->toolTip(), "Kunde Meier");
    // Showing the tooltip starts the second timer, whose handler empties the text again after 500
    // ms, so no tooltip is left for a row the pointer may have left.
    EXPECT_TRUE(h.Listview_Deselect->isActive());
    EXPECT_EQ(h.Listview_Deselect->interval(), 500);
    h.Listview_Deselect_Timer();
    EXPECT_TRUE(h.ListView->toolTip().isEmpty());
}

// ---- menus, about box, program end ----

// A desktop that names no program for PDF files: the manual says why and what to install.
TEST_F(Hub, TheManualWithoutAPdfViewerSaysWhatToInstall) {
    testsupport::DesktopUmgebung desktop; // no program for any type
    // Uses the real Qt shell instead of the recording one, so the reason in the message comes from
    // an actual lookup in the empty desktop set up above.
    platform::setShell(platform::makeQtShell());
    auto& h = hub();
    // Puts the manual in place; without it the menu would stop at the message for a missing file
    // and never look for a viewer.
    ASSERT_TRUE(platform::populateProgramFolder(programDir()));
    dialogs().expectMsgBox("Das Handbuch konnte nicht geöffnet werden:\n" + programDir() +
                           "Handbuch_Belegwerk.pdf\n\nFür Dateien vom Typ application/pdf ist auf diesem "
                           "Rechner kein Programm eingerichtet.\n\nBitte installieren Sie ein Programm zum "
                           "Anzeigen von PDF-Dateien, z. B. MuPDF (Paket mupdf).");
    h.Handbuch->trigger();
}

TEST_F(Hub, ManualSupportAndInfo) {
    auto& h = hub();
    // A missing manual says so in German; nothing is opened.
    dialogs().expectMsgBox("Das Handbuch wurde nicht gefunden:\n" + programDir() + "Handbuch_Belegwerk.pdf");
    h.Handbuch->trigger();
    EXPECT_TRUE(testsupport::recordingShell().opened().isEmpty());
    ASSERT_TRUE(platform::populateProgramFolder(programDir()));
    h.Handbuch->trigger();
    EXPECT_EQ(testsupport::recordingShell().opened(), QStringList({programDir() + "Handbuch_Belegwerk.pdf"}));
    // The file exists now but opening it fails, which must give a different message from the one
    // for a missing file.
    testsupport::recordingShell().setOpenResult(false);
    dialogs().expectMsgBox("Das Handbuch konnte nicht geöffnet werden");
    h.Handbuch->trigger();

    dialogs().expectMsgBox("Belegwerk Support");
    h.Support->trigger();
    dialogs().expectMsgBox("support@belegwerk.example");
    h.Image2_Click();
    dialogs().expectMsgBox("www.belegwerk.example");
    h.Image3_Click();

    h.Info->trigger();
    ASSERT_TRUE(forms::isVisible<frmAbout>());
    auto& about = forms::get<frmAbout>();
    EXPECT_EQ(about.windowTitle(), "Info zu Belegwerk");
    EXPECT_EQ(about.lblTitle->text(), "Belegwerk");
    EXPECT_EQ(about.lblVersion->text(), "Version " + platform::programVersion().text());
    // OK unloads the box, not just hides it, so the next opening builds it afresh.
    about.cmdOK->click();
    EXPECT_FALSE(forms::isLoaded<frmAbout>());

    h.EinstellungenButton->trigger();
    EXPECT_TRUE(forms::isVisible<Einstellungen>());
}

TEST_F(Hub, SystemInformationToolIsTheFirstInstalledOne) {
    auto& about = forms::get<frmAbout>();
    about.Show();
    auto& shell = testsupport::recordingShell();

    // No program is registered with the recording shell yet, so nothing can be started.
    dialogs().expectMsgBox("Systeminformationen sind momentan nicht verfügbar");
    about.cmdSysInfo->click();
    EXPECT_TRUE(shell.started().empty());

    // The task manager is registered first, yet the system monitor is expected to start: the
    // choice follows the about box's own order of preference, not the order here. Exactly one
    // program is started.
    shell.setProgram("xfce4-taskmanager", "/usr/bin/xfce4-taskmanager");
    shell.setProgram("gnome-system-monitor", "/usr/bin/gnome-system-monitor");
    about.StartSysInfo();
    ASSERT_EQ(shell.started().size(), 1u);
    EXPECT_EQ(shell.started()[0].program, "/usr/bin/gnome-system-monitor");
    EXPECT_TRUE(shell.started()[0].args.isEmpty());

    // A program that is found but does not start leads to the same message as none being
    // installed.
    shell.setStartResult(false);
    dialogs().expectMsgBox("Systeminformationen sind momentan nicht verfügbar");
    about.StartSysInfo();
}

TEST_F(Hub, NoToTheEndQuestionChangesNothing) {
    auto& h = hub();
    dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::No);
    h.Command10->click();
    EXPECT_TRUE(forms::isVisible<StartForm>());
    // After "Nein" the ending flag must be untouched as well as the window, since the flag is what
    // marks the program as closing.
    EXPECT_FALSE(platform::programEnding());
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes()[0].title, "Wirklich beenden");
    EXPECT_EQ(dialogs().boxes()[0].buttons, platform::MsgButtons::YesNo);

    // The same button answered with "Ja" shows that the earlier refusal left nothing behind that
    // blocks the end.
    dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
    h.Command10->click();
    EXPECT_FALSE(forms::isLoaded<StartForm>());
    EXPECT_TRUE(platform::programEnding());
}

// The process ends: the program's event loop is really left, whichever way the hub goes. (Asking
// Qt to quit while the hub is still on screen is refused, and the process ran on without windows.)
TEST_F(Hub, EveryWayOfEndingLeavesTheEventLoop) {
    struct Weg {
        const char* name;
        std::function<void(StartForm&)> beenden;
    };
    const std::vector<Weg> wege = {
        {"Belegwerk beenden, Ja",
         [this](StartForm& h) {
             dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
             h.Command10->click();
         }},
        {"close box", [](StartForm& h) { h.close(); }},
        {"a window ends the program", [](StartForm&) { common::fensterschritte().programmBeenden(); }},
    };
    for (const auto& weg : wege) {
        SCOPED_TRACE(weg.name);
        // The previous round left the ending flag set; it has to be cleared before a new hub is
        // shown.
        platform::resetProgramEnd();
        auto& h = hub();
        // A second window is open, so the end has to take more than the hub with it.
        forms::get<KDsuchen>().Show();
        app::ProgrammendeVerbinden();
        // Runs only once exec() is processing events, because leaving a loop that has not started
        // would have no effect.
        QTimer::singleShot(0, &h, [&] { weg.beenden(h); });
        // A loop that is not left in time ends with another code, and the test fails.
        QTimer haenger;
        haenger.setSingleShot(true);
        QObject::connect(&haenger, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        haenger.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_FALSE(forms::isLoaded<StartForm>());
        EXPECT_FALSE(forms::isLoaded<KDsuchen>());
        EXPECT_TRUE(platform::programEnding());
        // Removes the form objects so that the next round starts with a newly made hub.
        forms::destroyAll();
    }
}

// Changed notes are asked about at the end; "Nein" keeps the program and its event loop running,
// "Ja" then ends both.
TEST_F(Hub, UnsavedNotesQuestionDecidesWhetherTheLoopEnds) {
    auto& h = hub();
    app::ProgrammendeVerbinden();
    // The notes window takes its document from these globals, so they are set before it is fetched
    // and shown.
    B::NotizBelegNr = "0150/2026";
    B::NotizKunde = "Kunde";
    auto& notiz = forms::get<Notizform>();
    notiz.Show();
    // A single typed character is enough for the text to count as changed, which brings up the
    // question on closing.
    QTest::keyClicks(notiz.Notiztext, "x");
    const QString frage = "Text wurde verändert, wirklich abbrechen ?";
    bool nochDa = false;
    // The steps are nested so that the second runs in a later turn of the loop, after the close
    // was refused. If "Nein" had ended the loop after all, the inner step would not get to set
    // nochDa, and the check after exec() would fail.
    QTimer::singleShot(0, &h, [&] {
        dialogs().expectMsgBox(frage, MsgResult::No);
        h.close();
        QTimer::singleShot(0, &h, [&] {
            nochDa = forms::isLoaded<StartForm>() && forms::isLoaded<Notizform>();
            // Two questions are announced for this way out: the hub's own about ending, then the
            // one about the changed notes. The close box above brought only the second.
            dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
            dialogs().expectMsgBox(frage, MsgResult::Yes);
            h.Command10_Click();
        });
    });
    QTimer haenger;
    haenger.setSingleShot(true);
    QObject::connect(&haenger, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    haenger.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(nochDa);
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    EXPECT_FALSE(forms::isLoaded<StartForm>());
}

// A window the hub knows nothing about; the program end takes it too.
class SpaeteresFenster : public forms::FormBase {
public:
    // The name is needed because the closing order is recorded by object name.
    SpaeteresFenster() { setObjectName("SpaeteresFenster"); }

protected:
    void buildControls() override {}
};

TEST_F(Hub, CloseBoxUnloadsEveryWindowInOrderWithoutAsking) {
    auto& h = hub();
    QStringList order;
    // Loads the window and then notes its name at the moment it is unloaded. The signal also
    // reports loading, so only the change to false is recorded.
    auto track = [&](forms::FormBase& f) {
        f.ensureLoaded();
        QObject::connect(&f, &forms::FormBase::loadedChanged, &h, [&order, &f](bool loaded) {
            if (!loaded)
                order << f.objectName();
        });
    };
    // Loaded in an order of their own; the program end keeps its fixed one.
    track(forms::get<SpaeteresFenster>());
    track(forms::get<Margenrechner>());
    track(forms::get<KDsuchen>());
    track(forms::get<LFRGForm>());
    track(forms::get<Fortschritt2>());
    track(forms::get<APAuswahl>());
    track(forms::get<Einstellungen>());
    track(forms::get<frmAbout>());
    track(forms::get<KDanlegen>());
    track(forms::get<ABRGNewDialog>());
    track(forms::get<ABRGForm>());
    // Must not appear in the recorded order, and ending the program must cope with a form that
    // exists without having been loaded.
    forms::get<Fortschritt>(); // made but never loaded
    // (BruttoNetto and Margenrechner are never loaded together: each unloads the other.)
    h.close();
    // The expected order differs from the loading order: ABRGForm was loaded last and goes first,
    // while SpaeteresFenster was loaded first and goes last, after the windows with a fixed place.
    EXPECT_EQ(order.join(", "), "ABRGForm, ABRGNewDialog, APAuswahl, Einstellungen, KDanlegen, KDsuchen, "
                                "LFRGForm, frmAbout, Fortschritt2, Margenrechner, SpaeteresFenster");
    EXPECT_FALSE(forms::isLoaded<StartForm>());
    EXPECT_TRUE(forms::loadedForms().empty());
    EXPECT_TRUE(platform::programEnding());
}

} // namespace

namespace apptest {

// Runs on the base fixture directly, without Hub's helpers, so it sets the data folder and shows
// the hub itself, in the same order as hub() does.
TEST_F(AppTest, NeuerBelegOpensTheDocumentEditor) {
    useDataFolder();
    auto& hub = forms::get<StartForm>();
    hub.Show();
    hub.Command8->click();
    EXPECT_TRUE(forms::isVisible<ABRGForm>());
}

} // namespace apptest
