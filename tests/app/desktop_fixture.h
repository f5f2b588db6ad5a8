#pragma once
// The fixture of the tests on a real X server under a window manager: the windows read back as
// the window manager framed and placed them. On the offscreen test screen these tests skip.
#include "alle_fenster.h"
#include "app_fixture.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "platform/waituntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <xcb/xcb.h>

namespace apptest {

inline xcb_connection_t* x11() {
    auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

template <class T> struct XAntwort {
    T* p;
    ~XAntwort() { free(p); }
};

// The outermost window the window manager has put around `w`, as it stands on the screen; none
// while `w` is not shown in a frame.
inline std::optional<QRect> rahmenAufDemSchirm(const QWidget& w) {
    xcb_connection_t* c = x11();
    if (!c || !w.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto client = static_cast<xcb_window_t>(w.winId());
    xcb_window_t aussen = client;
    for (;;) {
        XAntwort<xcb_query_tree_reply_t> baum{xcb_query_tree_reply(c, xcb_query_tree(c, aussen), nullptr)};
        if (!baum.p)
            return std::nullopt;
        if (baum.p->parent == baum.p->root || baum.p->parent == XCB_WINDOW_NONE)
            break;
        aussen = baum.p->parent;
    }
    if (aussen == client)
        return std::nullopt;
    XAntwort<xcb_get_window_attributes_reply_t> attr{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, aussen), nullptr)};
    XAntwort<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c, xcb_get_geometry(c, aussen), nullptr)};
    if (!attr.p || !g.p || attr.p->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    return QRect(g.p->x, g.p->y, g.p->width + 2 * g.p->border_width, g.p->height + 2 * g.p->border_width);
}

// ---- Input as a person gives it, through the X server: the window manager sees every click
// (it raises and focuses the window clicked, or takes a click on a title bar itself), and Qt turns
// two quick clicks into a double-click by the X server's times, as for a person.

inline bool xdotool(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ok) << "xdotool " << argumente.join(QLatin1Char(' ')).toStdString() << ": "
                    << p.readAllStandardError().toStdString();
    return ok;
}

// `anzahl` clicks of the left button at the global point (2: a double-click), then the events
// handled. One xdotool run, so that the pointer has moved before the button is pressed.
inline void xKlick(const QPoint& global, int anzahl = 1) {
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(anzahl),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QTest::qWait(150);
}

// A click into the widget at its point `lokal` (its middle without one).
inline void xKlick(const QWidget* w, std::optional<QPoint> lokal = std::nullopt) {
    xKlick(w->mapToGlobal(lokal.value_or(w->rect().center())));
}

// Text typed on the keyboard into whatever has the focus.
inline void xTippen(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    QTest::qWait(150);
}

// The windows a property of the root window names (at most `hoechstens`); none without it.
inline std::vector<xcb_window_t> wurzelFenster(const char* name, uint32_t hoechstens) {
    std::vector<xcb_window_t> out;
    xcb_connection_t* c = x11();
    if (!c)
        return out;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    XAntwort<xcb_intern_atom_reply_t> atom{
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr)};
    if (!atom.p || atom.p->atom == XCB_ATOM_NONE)
        return out;
    XAntwort<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c, xcb_get_property(c, 0, s->root, atom.p->atom, XCB_ATOM_WINDOW, 0, hoechstens), nullptr)};
    if (!p.p)
        return out;
    const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(p.p));
    out.assign(w, w + xcb_get_property_value_length(p.p) / int(sizeof(xcb_window_t)));
    return out;
}

// The windows the window manager manages, bottom to top.
inline std::vector<xcb_window_t> stapel() {
    return wurzelFenster("_NET_CLIENT_LIST_STACKING", 4096);
}

// Where the window stands in the window manager's stacking, counted from the bottom; -1 when it
// is not there.
inline int stapelplatz(const QWidget& w) {
    const auto s = stapel();
    const auto it = std::find(s.begin(), s.end(), static_cast<xcb_window_t>(w.winId()));
    return it == s.end() ? -1 : int(it - s.begin());
}

// The window `w` is a dialog of, as its WM_TRANSIENT_FOR names it for the window manager; none
// without the property.
inline xcb_window_t besitzerImX(const QWidget& w) {
    xcb_connection_t* c = x11();
    if (!c || !w.testAttribute(Qt::WA_WState_Created))
        return XCB_WINDOW_NONE;
    XAntwort<xcb_get_property_reply_t> p{
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(w.winId()),
                                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               nullptr)};
    if (!p.p || xcb_get_property_value_length(p.p) < int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.p));
}

// Waits until the window stands framed and still; its frame then.
inline std::optional<QRect> gesetzterRahmen(const QWidget& w) {
    QElapsedTimer uhr;
    uhr.start();
    std::optional<QRect> vorher;
    int gleich = 0;
    while (uhr.elapsed() < 5000) {
        QTest::qWait(25);
        const auto r = rahmenAufDemSchirm(w);
        gleich = r && r == vorher ? gleich + 1 : 0;
        if (gleich >= 3)
            return r;
        vorher = r;
    }
    return std::nullopt;
}

// The terms accepted first: their dialog unloaded unaccepted ends the program.
inline void entladen(forms::FormBase& w) {
    if (auto* lizenz = dynamic_cast<Dialog_Lizenz*>(&w))
        lizenz->Check1->setChecked(true);
    w.Unload();
}

// Asks again while the window manager is still busy with a window that just went (a loaded
// machine can keep it so for a while).
inline bool aktiviert(QWidget& w) {
    for (int versuch = 0; versuch < 10; ++versuch) {
        w.raise();
        w.activateWindow();
        if (QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 1000))
            return true;
    }
    return false;
}

inline void verborgen(const QWidget& w) {
    (void)QTest::qWaitFor([&w] { return !rahmenAufDemSchirm(w); }, 3000);
}

inline QString text(const QRect& r) {
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a frame of this size belongs: in the middle of `mitte`, wholly inside the free area.
inline QRect mittig(const QSize& groesse, const QPoint& mitte, const QRect& frei) {
    QRect r(QPoint(0, 0), groesse);
    r.moveCenter(mitte);
    r.moveLeft(std::clamp(r.left(), frei.left(), std::max(frei.left(), frei.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), frei.top(), std::max(frei.top(), frei.bottom() + 1 - r.height())));
    return r;
}

// A few pixels for the frame that the very first window of a run guesses before any is known.
constexpr int kToleranz = 6;

inline bool nahe(const QRect& ist, const QRect& soll) {
    return std::abs(ist.x() - soll.x()) <= kToleranz && std::abs(ist.y() - soll.y()) <= kToleranz;
}

// What a person must see of a window another covers: its title bar's start and its edge.
constexpr int kStreifen = 200;

// Answers the choice of documents as a person does, once it is the active window, while the
// object lives: `vorher` sees the dialog, then OK is pressed.
class BelegauswahlBeantworten {
public:
    explicit BelegauswahlBeantworten(std::function<void(BelegdruckDialog&)> vorher = {}) {
        QObject::connect(&uhr_, &QTimer::timeout, [this, vorher = std::move(vorher)] {
            if (beantwortet_ || !forms::isVisible<BelegdruckDialog>())
                return;
            auto& d = forms::get<BelegdruckDialog>();
            if (QApplication::activeWindow() != &d)
                return;
            beantwortet_ = true;
            if (vorher)
                vorher(d);
            d.OKButton->click();
        });
        uhr_.start(20);
    }
    bool beantwortet() const { return beantwortet_; }

private:
    QTimer uhr_;
    bool beantwortet_ = false;
};

class FensterplatzDesktop : public apptest::AppTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "braucht einen X-Server mit Fensterverwalter";
        AppTest::SetUp();
        ASSERT_TRUE(QTest::qWaitFor([] { return fensterverwalterLaeuft(); }, 10000))
            << "kein Fensterverwalter auf dem X-Server";
    }
    void TearDown() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        forms::destroyAll();
        AppTest::TearDown();
    }
    static bool fensterverwalterLaeuft() { return !wurzelFenster("_NET_SUPPORTING_WM_CHECK", 1).empty(); }
    QRect frei() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The control centre as the program shows it after a start with complete settings.
    StartForm& zentrale() {
        StartForm::runStartupOnLoad = false;
        useDataFolder();
        auto& start = forms::get<StartForm>();
        EXPECT_TRUE(start.isVisible());
        return start;
    }
    // Every window closed, the control centre shown afresh and active.
    StartForm& neueZentrale() {
        forms::destroyAll();
        // The control centre closed with the rest ended the program: it starts again.
        platform::resetProgramEnd();
        auto& start = zentrale();
        gesetzterRahmen(start);
        EXPECT_TRUE(aktiviert(start));
        return start;
    }
    // Every window of the shared list opened from the control centre, handed to `pruefen` with its
    // name, then closed again (the control centre stays).
    void jedesFensterOeffnen(StartForm& start,
                             const std::function<void(forms::FormBase&, const QString&)>& pruefen) {
        for (const auto& f : apptest::alleFenster()) {
            forms::FormBase& w = f.laden();
            if (&w != &start) {
                EXPECT_TRUE(aktiviert(start)) << f.name;
                w.Show();
            }
            pruefen(w, QString::fromUtf8(f.name));
            if (&w != &start) {
                entladen(w);
                verborgen(w);
            }
        }
    }
    // A frame that must lie inside the free area and in the middle of `mitte`.
    void pruefeMittig(const char* was, const std::optional<QRect>& rahmen, const QPoint& mitte,
                      QStringList& fehler) {
        if (!rahmen) {
            fehler << QStringLiteral("%1: kein Rahmen").arg(QString::fromUtf8(was));
            return;
        }
        const QRect soll = mittig(rahmen->size(), mitte, frei());
        if (!frei().contains(*rahmen) || !nahe(*rahmen, soll))
            fehler << QStringLiteral("%1 bei %2, erwartet %3")
                          .arg(QString::fromUtf8(was), text(*rahmen), text(soll));
    }
};

} // namespace apptest
