#include "platform/dialogs.h"
#include "platform/widgets/forms.h"
#include "support/fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

namespace {

class FrmProbe : public forms::FormBase {
public:
    FrmProbe() : helfer(new QObject(this)) {}
    QPointer<QObject> helfer; // made by the constructor, not a control
    QPointer<QLineEdit> txtName;
    QPointer<QPushButton> cmdSchliessen;
    QPointer<QTimer> tmrUhr;
    QString gewaehlt; // a public variable: survives Unload
    int loads = 0, unloads = 0, queries = 0;
    bool cancelQuery = false;
    bool cancelUnload = false;

protected:
    void buildControls() override {
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(QStringLiteral("Entwurf"), this);
        txtName->setObjectName("txtName");
        cmdSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
        cmdSchliessen->setObjectName("cmdSchliessen");
        layout->addWidget(txtName);
        layout->addWidget(cmdSchliessen);
        connect(cmdSchliessen, &QPushButton::clicked, this, [this] { Unload(); });
        connect(txtName, &QLineEdit::returnPressed, this, [this] { Unload(); });
        tmrUhr = new QTimer(this);
        tmrUhr->setObjectName("tmrUhr");
        tmrUhr->setInterval(1000);
    }
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(bool& cancel) override {
        ++queries;
        cancel = cancelQuery;
    }
    void Form_Unload(bool& cancel) override {
        ++unloads;
        cancel = cancelUnload;
    }
};

// A window that watches its list and the list's viewport, as search windows watch their lists.
class FrmFilter : public forms::FormBase {
public:
    QPointer<QTreeWidget> Liste;
    bool entladen = false;
    int ereignisse = 0;             // events of a control while loaded
    int ereignisseNachEntladen = 0; // events of a control seen once its discarding began

protected:
    void buildControls() override {
        entladen = false;
        auto* layout = new QVBoxLayout(this);
        Liste = new QTreeWidget(this);
        Liste->setObjectName("Liste");
        layout->addWidget(Liste);
        new QTreeWidgetItem(Liste, QStringList{"eins"});
        Liste->installEventFilter(this);
        Liste->viewport()->installEventFilter(this);
    }
    void clearControlArrays() override { entladen = true; } // the first step of discarding
    bool eventFilter(QObject* o, QEvent* e) override {
        ++(entladen ? ereignisseNachEntladen : ereignisse);
        return forms::FormBase::eventFilter(o, e);
    }
};

// A second window that its neighbour's unload handler brings up.
class FrmNachbar : public forms::FormBase {
public:
    static inline int unloads = 0;

protected:
    void buildControls() override {}
    void Form_Unload(bool&) override { ++unloads; }
};

class FrmOeffnetBeimEntladen : public forms::FormBase {
protected:
    void buildControls() override {}
    void Form_Unload(bool&) override { forms::get<FrmNachbar>().Show(); }
};

// A window whose menu entry unloads it.
class FrmMenue : public forms::FormBase {
public:
    QPointer<QMenuBar> leiste;
    QPointer<QAction> mnuSchliessen;

protected:
    void buildControls() override {
        auto* layout = new QVBoxLayout(this);
        leiste = new QMenuBar(this);
        layout->setMenuBar(leiste);
        mnuSchliessen = leiste->addAction(QStringLiteral("Schließen"));
        connect(mnuSchliessen, &QAction::triggered, this, [this] { Unload(); });
        layout->addWidget(new QLineEdit(this));
    }
};

// Windows of a given size with nothing in them, for the placement.
template <int N> class FrmLeer : public forms::FormBase {
public:
    static inline QSize groesse{200, 100};

protected:
    void buildControls() override { resize(groesse); }
};

// A window of a given size with a search box at the top and its buttons at the bottom right.
class FrmBedien : public forms::FormBase {
public:
    static inline QSize groesse{300, 200};
    QPointer<QLineEdit> suche;
    QPointer<QPushButton> ok, abbrechen;

protected:
    void buildControls() override {
        auto* layout = new QVBoxLayout(this);
        suche = new QLineEdit(this);
        layout->addWidget(suche);
        layout->addStretch(1);
        auto* knoepfe = new QHBoxLayout;
        knoepfe->addStretch(1);
        ok = new QPushButton(QStringLiteral("OK"), this);
        abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
        knoepfe->addWidget(ok);
        knoepfe->addWidget(abbrechen);
        layout->addLayout(knoepfe);
        resize(groesse);
    }
};

QRect aufDemSchirm(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A window that shows one task at a time: its question answered by `freigeben`, its end kept
// loaded where `bleibt`, its unload refused where `unloadAbbruch`.
class FrmAufgabe : public forms::FormBase {
public:
    bool freigeben = true, bleibt = false, unloadAbbruch = false;
    int gefragt = 0;

protected:
    void buildControls() override { new QVBoxLayout(this); }
    void Form_QueryUnload(bool& cancel) override { cancel = unloadAbbruch; }
    bool aufgabeFreigeben() override {
        ++gefragt;
        return freigeben;
    }
    bool aufgabeBeenden() override { return bleibt || Unload(); }
};

class FormsTest : public testsupport::BelegwerkTest {};

// Two stand-ins of the calculators, 250×150 and 300×200.
std::pair<FrmLeer<7>&, FrmLeer<8>&> rechnerAttrappen() {
    FrmLeer<7>::groesse = QSize(250, 150);
    FrmLeer<8>::groesse = QSize(300, 200);
    return {forms::get<FrmLeer<7>>(), forms::get<FrmLeer<8>>()};
}

} // namespace

TEST_F(FormsTest, QueriesNeverLoad) {
    EXPECT_FALSE(forms::isLoaded<FrmProbe>());
    EXPECT_FALSE(forms::isVisible<FrmProbe>());
    EXPECT_TRUE(forms::unload<FrmProbe>());
    EXPECT_TRUE(forms::loadedForms().empty());

    auto& f = forms::get<FrmProbe>();
    EXPECT_EQ(&f, &forms::get<FrmProbe>()); // one object per window class
    EXPECT_FALSE(f.isFormLoaded());
    EXPECT_TRUE(f.txtName.isNull());
    EXPECT_EQ(f.loads, 0);
    EXPECT_FALSE(forms::isLoaded<FrmProbe>());
}

TEST_F(FormsTest, ShowLoadsOnceAndShows) {
    auto& f = forms::get<FrmProbe>();
    f.Show();
    f.Show();
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(forms::isLoaded<FrmProbe>());
    EXPECT_TRUE(forms::isVisible<FrmProbe>());
    ASSERT_FALSE(f.txtName.isNull());

    f.Hide();
    EXPECT_TRUE(forms::isLoaded<FrmProbe>());
    EXPECT_FALSE(forms::isVisible<FrmProbe>());
    EXPECT_EQ(forms::loadedForms(), std::vector<forms::FormBase*>{&f});
}

TEST_F(FormsTest, UnloadDiscardsControlsAndReloadStartsFromDesign) {
    auto& f = forms::get<FrmProbe>();
    f.Show();
    f.txtName->setText("geändert");
    f.tmrUhr->start();
    f.gewaehlt = "K-4711";

    EXPECT_TRUE(forms::unload<FrmProbe>());
    EXPECT_EQ(f.queries, 1);
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(forms::isLoaded<FrmProbe>());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.txtName.isNull());
    EXPECT_TRUE(f.cmdSchliessen.isNull());
    EXPECT_TRUE(f.tmrUhr.isNull()) << "a timer is a control and must not keep running";
    EXPECT_EQ(f.gewaehlt, "K-4711");
    EXPECT_FALSE(f.helfer.isNull());

    f.Show();
    EXPECT_EQ(f.loads, 2);
    ASSERT_FALSE(f.txtName.isNull());
    EXPECT_EQ(f.txtName->text(), "Entwurf");
    EXPECT_EQ(f.findChildren<QLineEdit*>().size(), 1);
    EXPECT_EQ(f.findChildren<QTimer*>().size(), 1);
}

TEST_F(FormsTest, UnloadStopsEveryFilterBeforeTheControlsGo) {
    // A control being destroyed still sends events (it loses its children): a window filter
    // would see a control that is no longer what its member says.
    auto& w = forms::get<FrmFilter>();
    w.Show();
    QTest::qWait(10);
    ASSERT_TRUE(w.Unload());
    EXPECT_EQ(w.ereignisseNachEntladen, 0);
    EXPECT_TRUE(w.Liste.isNull());
    // Loaded again, the new list is watched as before.
    w.Show();
    w.ereignisse = 0;
    QTest::keyClick(w.Liste, Qt::Key_Down);
    EXPECT_GT(w.ereignisse, 0);
    w.Unload();
    EXPECT_EQ(w.ereignisseNachEntladen, 0);
}

TEST_F(FormsTest, CancellingHandlerKeepsTheWindowLoaded) {
    struct Case {
        const char* what;
        bool cancelQuery, cancelUnload;
        int unloadsAsked;
    };
    const Case cases[] = {{"QueryUnload", true, false, 0}, {"Unload", false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& f = forms::get<FrmProbe>();
        f.unloads = 0;
        f.cancelQuery = c.cancelQuery;
        f.cancelUnload = c.cancelUnload;
        f.Show();
        EXPECT_FALSE(forms::unload<FrmProbe>());
        EXPECT_EQ(f.unloads, c.unloadsAsked);
        EXPECT_TRUE(forms::isVisible<FrmProbe>());
        EXPECT_FALSE(f.txtName.isNull());

        // Closing by the frame asks the same handlers.
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(forms::isVisible<FrmProbe>());

        f.cancelQuery = f.cancelUnload = false;
        EXPECT_TRUE(forms::unload<FrmProbe>());
    }
}

TEST_F(FormsTest, ClosingByTheFrameUnloads) {
    auto& f = forms::get<FrmProbe>();
    f.Show();
    f.close();
    EXPECT_FALSE(forms::isLoaded<FrmProbe>());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_TRUE(f.txtName.isNull());
}

TEST_F(FormsTest, ControlThatUnloadsItsOwnWindow) {
    // The control still handles its own event as its window goes: it lives, out of the window,
    // until that event is over (the handlers after the window's own still find it).
    auto& f = forms::get<FrmProbe>();
    f.Show();
    bool knopfDa = false;
    QObject::connect(f.cmdSchliessen, &QPushButton::clicked, [&] {
        knopfDa = !f.isFormLoaded() && f.cmdSchliessen && f.cmdSchliessen->parent() != &f;
    });
    QTest::mouseClick(f.cmdSchliessen, Qt::LeftButton);
    EXPECT_TRUE(knopfDa);
    EXPECT_FALSE(forms::isLoaded<FrmProbe>());
    EXPECT_TRUE(f.cmdSchliessen.isNull());

    f.Show();
    bool zeileDa = false;
    QObject::connect(f.txtName, &QLineEdit::returnPressed,
                     [&] { zeileDa = f.txtName && f.txtName->isHidden(); });
    QTest::keyClick(f.txtName, Qt::Key_Return);
    EXPECT_TRUE(zeileDa);
    EXPECT_FALSE(forms::isLoaded<FrmProbe>());
    EXPECT_TRUE(f.txtName.isNull());

    // Loaded again, the window has its own controls, none of the last load's.
    f.Show();
    EXPECT_EQ(f.findChildren<QLineEdit*>().size(), 1);
}

// A window unloaded while a message box opened from it is open (a run's end, a timer): the box
// stays until the person answers it, the handler that opened it goes on with the window's
// controls, and the window opens again.
TEST_F(FormsTest, AWindowUnloadedWhileItsMessageBoxIsOpenLeavesTheBoxToItsCaller) {
    dialogs().echteMeldungen();
    auto& f = forms::get<FrmProbe>();
    f.Show();
    QApplication::setActiveWindow(&f);
    forms::zuletztAktiv(&f);
    auto* fragen = new QPushButton(QStringLiteral("Fragen"), &f);
    platform::MsgResult antwort = platform::MsgResult::Cancel;
    QString gelesen;
    QObject::connect(fragen, &QPushButton::clicked, &f, [&] {
        antwort = platform::MsgBox(QStringLiteral("Weiter?"), platform::MsgButtons::YesNo);
        gelesen = f.txtName->text();
    });
    bool boxVonFenster = false, boxBleibt = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxVonFenster = box->parentWidget() == &f;
        f.Unload();
        boxBleibt = !forms::isLoaded<FrmProbe>() && box->isVisible();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Ja"))
                b->click();
    });
    QTimer::singleShot(3000, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    QTest::mouseClick(fragen, Qt::LeftButton);
    EXPECT_TRUE(boxVonFenster);
    EXPECT_TRUE(boxBleibt);
    EXPECT_EQ(antwort, platform::MsgResult::Yes);
    EXPECT_EQ(gelesen, QStringLiteral("Entwurf"));
    EXPECT_TRUE(f.txtName.isNull());
    EXPECT_TRUE(f.findChildren<QMessageBox*>().isEmpty());

    f.Show();
    EXPECT_TRUE(f.isVisible());
    ASSERT_TRUE(f.txtName);
    EXPECT_EQ(f.txtName->text(), QStringLiteral("Entwurf"));
}

TEST_F(FormsTest, MenuEntryThatUnloadsItsOwnWindow) {
    // The menu bar still handles the click when the entry unloads the window: it must outlive it.
    auto& f = forms::get<FrmMenue>();
    f.Show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QPointer<QMenuBar> bar = f.leiste;
    // A handler connected after the window's own still finds the bar, out of sight: it goes by
    // the one rule for controls still in use, once the click is delivered.
    bool waehrendDesKlicks = false;
    QObject::connect(f.mnuSchliessen, &QAction::triggered,
                     [&] { waehrendDesKlicks = !forms::isLoaded<FrmMenue>() && bar && !bar->isVisible(); });
    const QRect r = bar->actionGeometry(f.mnuSchliessen);
    QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(waehrendDesKlicks);
    EXPECT_FALSE(forms::isLoaded<FrmMenue>());
    EXPECT_TRUE(bar.isNull());
    f.Show(); // a reload builds a fresh bar
    EXPECT_TRUE(f.leiste && f.leiste != bar);
}

TEST_F(FormsTest, EnterPressesTheDefaultButton) {
    auto& f = forms::get<FrmProbe>();
    f.Show();
    int clicks = 0;
    QObject::connect(f.cmdSchliessen, &QPushButton::clicked, [&] { ++clicks; });
    QTest::keyClick(&f, Qt::Key_Return); // no default button: nothing
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(forms::isLoaded<FrmProbe>());
    f.cmdSchliessen->setDefault(true);
    QTest::keyClick(&f, Qt::Key_Enter);
    EXPECT_FALSE(forms::isLoaded<FrmProbe>()); // its click unloads the window
}

TEST_F(FormsTest, DestroyAllUnloadsEverything) {
    FrmNachbar::unloads = 0;
    forms::get<FrmOeffnetBeimEntladen>().Show();
    auto& f = forms::get<FrmProbe>();
    f.Show();
    int probeUnloads = -1;
    QObject::connect(&f, &forms::FormBase::loadedChanged, [&](bool loaded) {
        if (!loaded)
            probeUnloads = f.unloads;
    });

    forms::destroyAll();
    EXPECT_EQ(probeUnloads, 1);
    // A window loaded by an unload handler is unloaded as well, and every object is gone.
    EXPECT_EQ(FrmNachbar::unloads, 1);
    EXPECT_TRUE(forms::loadedForms().empty());
    EXPECT_TRUE(forms::detail::entries().empty());
    EXPECT_FALSE(forms::isLoaded<FrmNachbar>());
}

// A new task: asked only while the window is shown, kept where the person says so or the unload
// is refused (the window then in front), else ended, with aufgabeEndet.
TEST_F(FormsTest, ANewTaskAsksWhileShownThenEndsTheShownOne) {
    const struct {
        const char* fall;
        bool laden, zeigen, freigeben, bleibt, unloadAbbruch;
        bool begonnen;
        int gefragt;
        bool geladenDanach;
    } faelle[] = {
        {"not loaded", false, false, true, false, false, true, 0, false},
        {"loaded, hidden: not asked", true, false, false, false, false, true, 0, false},
        {"shown, agreed", true, true, true, false, false, true, 1, false},
        {"shown, agreed, the window stays loaded", true, true, true, true, false, true, 1, true},
        {"shown, kept", true, true, false, false, false, false, 1, true},
        {"shown, the unload refused", true, true, true, false, true, false, 1, true},
    };
    auto& f = forms::get<FrmAufgabe>();
    auto& andere = forms::get<FrmProbe>();
    int endet = 0;
    QObject::connect(&f, &forms::FormBase::aufgabeEndet, [&endet] { ++endet; });
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.fall);
        f.unloadAbbruch = false;
        f.Unload();
        if (c.laden)
            f.ensureLoaded();
        if (c.zeigen)
            f.Show();
        andere.Show();
        QApplication::setActiveWindow(&andere);
        f.freigeben = c.freigeben;
        f.bleibt = c.bleibt;
        f.unloadAbbruch = c.unloadAbbruch;
        f.gefragt = endet = 0;
        EXPECT_EQ(f.AufgabeBeginnen(), c.begonnen);
        EXPECT_EQ(f.gefragt, c.gefragt);
        EXPECT_EQ(f.isFormLoaded(), c.geladenDanach);
        EXPECT_EQ(endet, c.begonnen && c.laden ? 1 : 0);
        if (!c.begonnen) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f)) << "the kept window in front";
        }
    }
    f.unloadAbbruch = false;
    f.Unload();
}

// A window opens over the one it is opened from (the active window unless the caller names one),
// wholly inside the screen's free area and no larger than it; shown again while loaded, it stays
// where it was.
TEST_F(FormsTest, AWindowOpensWhollyOnTheScreenOverTheWindowItIsOpenedFrom) {
    QWidget oeffner;
    oeffner.setGeometry(300, 200, 500, 400);
    oeffner.show();
    QApplication::setActiveWindow(&oeffner);
    const QRect frei = oeffner.screen()->availableGeometry();
    const auto nahe = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 20; };

    auto& f = forms::get<FrmProbe>();
    f.ensureLoaded();
    f.resize(200, 100);
    f.Show();
    EXPECT_TRUE(nahe(f.frameGeometry().center(), oeffner.frameGeometry().center())) << f.x() << "," << f.y();

    // Moved by the user, hidden and shown again: where the user put it.
    f.move(40, 50);
    f.Hide();
    f.Show();
    EXPECT_EQ(f.pos(), QPoint(40, 50));

    // Loaded anew over a window at the screen's edge, and taller than the screen: whole on it.
    f.Unload();
    oeffner.move(frei.right() - 100, frei.bottom() - 100);
    f.ensureLoaded();
    f.resize(300, frei.height() + 400);
    f.Show(&oeffner);
    EXPECT_TRUE(frei.contains(f.frameGeometry()))
        << f.x() << "," << f.y() << " " << f.width() << "×" << f.height();

    // Opened with no window to open it from: in the middle of the screen.
    f.Unload();
    oeffner.hide();
    f.ensureLoaded();
    f.resize(200, 100);
    f.Show(&oeffner);
    EXPECT_TRUE(nahe(f.frameGeometry().center(), frei.center())) << f.x() << "," << f.y();
}

// A window opened when the dialog that led to it has just closed stands over the window that
// dialog came from, not where the dialog was nor in a corner.
TEST_F(FormsTest, AWindowOpenedAsItsDialogClosesStandsOverTheWindowBeforeIt) {
    auto& suche = forms::get<FrmLeer<1>>();
    suche.Show();
    suche.setGeometry(100, 80, 500, 400);
    QApplication::setActiveWindow(&suche);
    auto& dialog = forms::get<FrmLeer<2>>();
    dialog.Show();
    QApplication::setActiveWindow(&dialog);
    dialog.Unload();
    // As on a desktop, where the window manager activates another window only later.
    QApplication::setActiveWindow(nullptr);

    auto& folge = forms::get<FrmLeer<3>>();
    folge.Show();
    EXPECT_LE((folge.geometry().center() - suche.geometry().center()).manhattanLength(), 2)
        << folge.x() << "," << folge.y();
}

// Beside the window named: right of it, else left of it, else over it where neither side has room.
TEST_F(FormsTest, ShowNebenPutsTheWindowRightElseLeftElseOver) {
    QWidget neben;
    neben.show();
    const QRect frei = neben.screen()->availableGeometry();
    struct Fall {
        const char* was;
        QRect neben;
        int seite; // 1 right, -1 left, 0 over
    };
    const Fall faelle[] = {
        {"links auf dem Schirm", QRect(frei.left() + 50, 200, 400, 300), 1},
        {"rechts auf dem Schirm", QRect(frei.right() - 450, 200, 400, 300), -1},
        {"fast so breit wie der Schirm", QRect(frei.left() + 100, 200, frei.width() - 300, 300), 0},
    };
    FrmLeer<4>::groesse = QSize(300, 200);
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        neben.setGeometry(fall.neben);
        auto& f = forms::get<FrmLeer<4>>();
        f.ShowNeben(&neben);
        const QRect g = f.geometry();
        EXPECT_TRUE(frei.contains(g));
        EXPECT_LE(std::abs(g.center().y() - neben.geometry().center().y()), 2);
        if (fall.seite == 1)
            EXPECT_GT(g.left(), neben.geometry().right());
        else if (fall.seite == -1)
            EXPECT_LT(g.right(), neben.geometry().left());
        else
            EXPECT_LE(std::abs(g.center().x() - neben.geometry().center().x()), 2);
        f.Unload();
    }
}

// Windows that one action opens stand side by side over the window they are opened from; a row
// wider than the screen spans it with the windows overlapping evenly, none wholly covered.
TEST_F(FormsTest, WindowsOpenedTogetherStandSideBySide) {
    QWidget oeffner;
    oeffner.setGeometry(300, 200, 600, 400);
    oeffner.show();
    const QRect frei = oeffner.screen()->availableGeometry();
    FrmLeer<5>::groesse = QSize(335, 171);
    FrmLeer<6>::groesse = QSize(455, 255);
    auto& a = forms::get<FrmLeer<5>>();
    auto& b = forms::get<FrmLeer<6>>();
    forms::FormBase::ShowNebeneinander({&a, &b}, &oeffner);
    ASSERT_TRUE(a.isVisible() && b.isVisible());
    EXPECT_LT(a.geometry().right(), b.geometry().left());
    const int mitte = (a.geometry().left() + b.geometry().right()) / 2;
    EXPECT_LE(std::abs(mitte - oeffner.geometry().center().x()), 8);
    EXPECT_TRUE(frei.contains(a.geometry()) && frei.contains(b.geometry()));

    // Shown again together while one is still open: that one stays where it is.
    const QPoint bleibt = b.pos();
    a.Unload();
    forms::FormBase::ShowNebeneinander({&a, &b}, &oeffner);
    EXPECT_EQ(b.pos(), bleibt);
    a.Unload();
    b.Unload();

    FrmLeer<5>::groesse = QSize(844, 600);
    FrmLeer<6>::groesse = QSize(frei.width() - 186, 650);
    forms::FormBase::ShowNebeneinander({&a, &b}, &oeffner);
    EXPECT_TRUE(frei.contains(a.geometry()) && frei.contains(b.geometry()));
    EXPECT_LT(a.geometry().left(), b.geometry().left());
    EXPECT_LT(a.geometry().right(), b.geometry().right());
}

// Windows that fill a box of a window (the calculators) stand side by side where they hide least of
// it: beside it where the screen has room, else over it but never over the box they fill.
TEST_F(FormsTest, WindowsThatFillABoxOpenBesideTheWindowElseLeaveTheBoxInSight) {
    QWidget fuer;
    auto* feld = new QLineEdit(&fuer);
    fuer.show();
    const QRect frei = fuer.screen()->availableGeometry();
    auto [a, b] = rechnerAttrappen();
    struct Fall {
        const char* was;
        QRect fenster;
        QRect feld; // inside the window
        int seite;  // 1 right of the window, -1 left of it, 0 over it
    };
    const Fall faelle[] = {
        {"Platz rechts", QRect(frei.left(), frei.top() + 50, 200, 300), QRect(10, 10, 80, 20), 1},
        {"Platz links", QRect(frei.right() - 200, frei.top() + 50, 200, 300), QRect(10, 10, 80, 20), -1},
        {"ganzer Schirm, Feld in der Mitte", frei,
         QRect(frei.width() / 2 - 40, frei.height() / 2 - 10, 80, 20), 0},
        {"ganzer Schirm, Feld unten rechts", frei, QRect(frei.width() - 150, frei.height() - 60, 80, 20), 0},
        {"ganzer Schirm, Feld oben links", frei, QRect(20, 20, 80, 20), 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fuer.setGeometry(fall.fenster);
        feld->setGeometry(fall.feld);
        const QRect box(feld->mapToGlobal(QPoint(0, 0)), feld->size());
        forms::FormBase::ShowBeiseite({&a, &b}, &fuer, {feld});
        ASSERT_TRUE(a.isVisible() && b.isVisible());
        const QRect ga = a.frameGeometry();
        const QRect gb = b.frameGeometry();
        EXPECT_TRUE(frei.contains(ga) && frei.contains(gb));
        // Side by side, neither over the other.
        EXPECT_LT(ga.right(), gb.left());
        EXPECT_FALSE(ga.intersects(box) || gb.intersects(box));
        if (fall.seite == 1) {
            EXPECT_GT(ga.left(), fuer.frameGeometry().right());
        } else if (fall.seite == -1) {
            EXPECT_LT(gb.right(), fuer.frameGeometry().left());
        }
        a.Unload();
        b.Unload();
    }
}

// A window opened while windows that fill a box are shown (the calculators): wholly beside them where
// the screen has room; else its buttons and its search box clear of them, the calculators moved
// aside where the window cannot go, the box they fill still in sight.
TEST_F(FormsTest, AWindowOpenedWhileTheCalculatorsAreShownKeepsItsControlsClearOfThem) {
    QWidget fuer;
    auto* feld = new QLineEdit(&fuer);
    auto* knopf = new QPushButton(QStringLiteral("Speichern"), &fuer);
    fuer.show();
    const QRect frei = fuer.screen()->availableGeometry();
    fuer.setGeometry(frei);
    auto [a, b] = rechnerAttrappen();
    struct Fall {
        const char* was;
        QRect feld; // inside the window the calculators fill
        QSize groesse;
        bool ganzDaneben;
    };
    const Fall faelle[] = {
        {"Platz für beide", QRect(frei.width() / 2 - 40, frei.height() / 2 - 10, 80, 20), QSize(400, 250),
         true},
        {"Fenster fast so groß wie der Schirm, Feld unten rechts",
         QRect(frei.width() - 260, frei.height() - 140, 80, 20), frei.size() - QSize(60, 80), false},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.was);
        feld->setGeometry(fall.feld);
        knopf->setGeometry(20, 20, 100, 30);
        forms::FormBase::ShowBeiseite({&a, &b}, &fuer, {feld});
        ASSERT_TRUE(a.isVisible() && b.isVisible());
        FrmBedien::groesse = fall.groesse;
        auto& neu = forms::get<FrmBedien>();
        neu.Show(&fuer);
        ASSERT_TRUE(neu.isVisible());
        for (const QWidget* rechner : {static_cast<QWidget*>(&a), static_cast<QWidget*>(&b)}) {
            const QRect r = rechner->frameGeometry();
            EXPECT_TRUE(frei.contains(r));
            EXPECT_FALSE(r.intersects(aufDemSchirm(feld))) << "über dem Feld, das sie füllen";
            EXPECT_FALSE(r.intersects(aufDemSchirm(knopf))) << "über dem Knopf ihres Fensters";
            for (const QWidget* w : {static_cast<QWidget*>(neu.suche), static_cast<QWidget*>(neu.ok),
                                     static_cast<QWidget*>(neu.abbrechen)})
                EXPECT_FALSE(r.intersects(aufDemSchirm(w))) << w->metaObject()->className();
            if (fall.ganzDaneben) {
                EXPECT_FALSE(r.intersects(neu.frameGeometry()));
            }
        }
        EXPECT_TRUE(frei.contains(neu.frameGeometry()));
        neu.Unload();
        a.Unload();
        b.Unload();
    }
}

// While a window kept above all others is shown, a dialog opens above it as well; its own keeping
// above stays, and a dialog kept above by the rule is as it was made once no such window is shown.
TEST_F(FormsTest, ADialogIsKeptAboveWhileAWindowKeptAboveIsShown) {
    const auto oben = [](const QWidget& w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    QWidget rechner(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QWidget frage(nullptr, Qt::Dialog);
    QWidget fenster; // a window, not a dialog
    QWidget eigen(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);

    forms::ueberObenGehaltenen(&frage);
    EXPECT_FALSE(oben(frage)) << "ohne einen Rechner";

    rechner.show();
    for (QWidget* w : {&frage, &fenster, &eigen})
        forms::ueberObenGehaltenen(w);
    EXPECT_TRUE(oben(frage));
    EXPECT_FALSE(oben(fenster));
    EXPECT_TRUE(oben(eigen));

    rechner.hide();
    for (QWidget* w : {&frage, &eigen})
        forms::ueberObenGehaltenen(w);
    EXPECT_FALSE(oben(frage));
    EXPECT_TRUE(oben(eigen));

    // A dialog window of the program, opened through Show while the calculator is shown.
    rechner.show();
    auto& dialog = forms::get<FrmLeer<9>>();
    dialog.setWindowFlags(Qt::Dialog);
    dialog.Show();
    EXPECT_TRUE(oben(dialog));
}

TEST_F(FormsTest, ADialogLiftedForACalculatorIsAnOrdinaryDialogAgainWhenItCloses) {
    const auto oben = [](const QWidget& w) {
        return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
               (w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    };
    QWidget rechner(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QWidget fortschritt(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    QWidget frage(nullptr, Qt::Dialog);
    QWidget spaeter(nullptr, Qt::Dialog);

    rechner.show();
    fortschritt.show();
    forms::ueberObenGehaltenen(&frage);
    frage.show();
    ASSERT_TRUE(oben(frage));

    rechner.hide();
    EXPECT_TRUE(oben(frage)) << "still lifted while the progress window is shown";
    fortschritt.hide();
    EXPECT_FALSE(oben(frage));
    EXPECT_TRUE(frage.isVisible()) << "the dialog stays shown where it is";
    EXPECT_TRUE(oben(rechner) && oben(fortschritt)) << "the windows kept above keep their own hint";
    // Opened while that dialog is still shown: nothing lifts it.
    forms::ueberObenGehaltenen(&spaeter);
    EXPECT_FALSE(oben(spaeter));

    // No window of the program is kept above the others any longer but those of their own.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w != &rechner && w != &fortschritt) {
            EXPECT_FALSE(oben(*w)) << w->objectName().toStdString();
        }
    }
}
