#pragma once
// The fixture of the tests on a real X server under a window manager: the windows read back as
// the window manager framed and placed them. On the offscreen test screen these tests skip.
#include "alle_fenster.h"
#include "app_fixture.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "platform/waituntil.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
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

inline xcb_atom_t xAtom(const char* name) {
    xcb_connection_t* c = x11();
    XAntwort<xcb_intern_atom_reply_t> a{
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr)};
    return a.p ? a.p->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The values of the property `name` of the window `fenster` (at most `hoechstens`); none without it.
template <class T>
std::vector<T> xEigenschaft(xcb_window_t fenster, const char* name, xcb_atom_t typ, uint32_t hoechstens) {
    std::vector<T> out;
    xcb_connection_t* c = x11();
    if (!c)
        return out;
    XAntwort<xcb_get_property_reply_t> p{
        xcb_get_property_reply(c, xcb_get_property(c, 0, fenster, xAtom(name), typ, 0, hoechstens), nullptr)};
    if (!p.p)
        return out;
    const auto* w = static_cast<const T*>(xcb_get_property_value(p.p));
    out.assign(w, w + xcb_get_property_value_length(p.p) / int(sizeof(T)));
    return out;
}

inline xcb_window_t wurzel() {
    return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root;
}

// The windows a property of the root window names (at most `hoechstens`); none without it.
inline std::vector<xcb_window_t> wurzelFenster(const char* name, uint32_t hoechstens) {
    return x11() ? xEigenschaft<xcb_window_t>(wurzel(), name, XCB_ATOM_WINDOW, hoechstens)
                 : std::vector<xcb_window_t>{};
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
    if (!x11() || !w.testAttribute(Qt::WA_WState_Created))
        return XCB_WINDOW_NONE;
    const auto besitzer = xEigenschaft<xcb_window_t>(static_cast<xcb_window_t>(w.winId()), "WM_TRANSIENT_FOR",
                                                     XCB_ATOM_WINDOW, 1);
    return besitzer.empty() ? xcb_window_t(XCB_WINDOW_NONE) : besitzer.front();
}

// ---- Waiting for the window manager and the program by their answers, never by the clock.

// How long a wait for the window manager or the program may last: long enough for a machine busy
// with builds on every core. Each wait ends as soon as what it waits for holds.
constexpr int kFrist = 30000;

// A round trip through the window manager, which handles what it is sent in turn: it is asked for
// the frame it would give a window it never shows (_NET_REQUEST_FRAME_EXTENTS) and answers by
// setting that window's _NET_FRAME_EXTENTS. Qt hands on the X server's events in order, so once
// the answer's event has passed, the window manager has handled every request the program made
// before, and the program has taken every event that came before the answer.
class Fensterverwalterrunde : public QAbstractNativeEventFilter {
public:
    static Fensterverwalterrunde& instanz() {
        static auto* runde = new Fensterverwalterrunde; // as long as the program takes events
        return *runde;
    }
    // False when the window manager has not answered by the deadline.
    bool drehen(int frist = kFrist) {
        xcb_connection_t* c = x11();
        if (!c || fenster_ == XCB_WINDOW_NONE)
            return false;
        const quint64 bisher = antworten_;
        xcb_delete_property(c, fenster_, rahmenAtom_);
        xcb_client_message_event_t frage{};
        frage.response_type = XCB_CLIENT_MESSAGE;
        frage.format = 32;
        frage.window = fenster_;
        frage.type = frageAtom_;
        xcb_send_event(c, 0, wurzel(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&frage));
        xcb_flush(c);
        if (!QTest::qWaitFor([this, bisher] { return antworten_ > bisher; }, frist))
            return false;
        // What the events before the answer posted in turn.
        QCoreApplication::processEvents();
        return true;
    }
    bool nativeEventFilter(const QByteArray&, void* nachricht, qintptr*) override {
        const auto* e = static_cast<const xcb_generic_event_t*>(nachricht);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (p->window == fenster_ && p->atom == rahmenAtom_ && p->state == XCB_PROPERTY_NEW_VALUE)
                ++antworten_;
        }
        return false;
    }

private:
    Fensterverwalterrunde() {
        xcb_connection_t* c = x11();
        if (!c)
            return;
        fenster_ = xcb_generate_id(c);
        const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, fenster_, wurzel(), -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &maske);
        frageAtom_ = xAtom("_NET_REQUEST_FRAME_EXTENTS");
        rahmenAtom_ = xAtom("_NET_FRAME_EXTENTS");
        qApp->installNativeEventFilter(this);
    }
    xcb_window_t fenster_ = XCB_WINDOW_NONE;
    xcb_atom_t frageAtom_ = XCB_ATOM_NONE;
    xcb_atom_t rahmenAtom_ = XCB_ATOM_NONE;
    quint64 antworten_ = 0;
};

inline bool fensterverwalterRunde(int frist = kFrist) {
    return Fensterverwalterrunde::instanz().drehen(frist);
}

// The milliseconds left of a deadline begun at `uhr`.
inline int rest(const QElapsedTimer& uhr, int frist = kFrist) {
    return std::max(0, frist - int(uhr.elapsed()));
}

// What the screen shows of the program: each shown window's frame and its place as Qt knows it,
// the stacking, and the active window for the window manager and for Qt.
struct Anblick {
    std::map<WId, std::pair<std::optional<QRect>, QRect>> fenster;
    std::vector<xcb_window_t> stapel;
    std::vector<xcb_window_t> aktiv;
    const QWidget* qtAktiv = nullptr;
    bool operator==(const Anblick&) const = default;
};

inline Anblick anblick() {
    Anblick a;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created))
            a.fenster[w->winId()] = {rahmenAufDemSchirm(*w), w->geometry()};
    a.stapel = stapel();
    a.aktiv = wurzelFenster("_NET_ACTIVE_WINDOW", 1);
    a.qtAktiv = QApplication::activeWindow();
    return a;
}

// Waits until the window manager and the program have answered what they were asked (a click, a
// window shown, moved or closed): what the screen shows of the program stays the same over a
// round trip through the window manager. False when it still changes at the deadline.
inline bool ruhig() {
    QElapsedTimer uhr;
    uhr.start();
    Anblick vorher = anblick();
    for (;;) {
        if (!fensterverwalterRunde(rest(uhr)))
            return false;
        Anblick jetzt = anblick();
        if (jetzt == vorher)
            return true;
        vorher = std::move(jetzt);
    }
}

// Waits until the window stands framed and placed and the program knows where: its frame on the
// screen, the window manager's _NET_FRAME_EXTENTS on it, Qt's frame of the window the same, and
// all of it unchanged over a round trip through the window manager. Its frame then; none when it
// is not shown in a frame by the deadline.
inline std::optional<QRect> gesetzterRahmen(const QWidget& w) {
    QElapsedTimer uhr;
    uhr.start();
    std::optional<QRect> vorher;
    while (w.isVisible()) {
        const auto r = rahmenAufDemSchirm(w);
        const bool gemeldet = r && !xEigenschaft<uint32_t>(static_cast<xcb_window_t>(w.winId()),
                                                           "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4)
                                        .empty();
        if (gemeldet && r == vorher && w.windowHandle() && w.windowHandle()->frameGeometry() == *r)
            return r;
        vorher = r;
        if (!fensterverwalterRunde(rest(uhr)))
            break;
    }
    return std::nullopt;
}

// Makes the window the active one, as the program asks for it: once it stands framed (a window
// not yet mapped is not activated), asked again after each round trip through the window manager
// that left another window active (one that just went may have taken the focus meanwhile), until
// the deadline.
inline bool aktiviert(QWidget& w) {
    QElapsedTimer uhr;
    uhr.start();
    if (!gesetzterRahmen(w))
        return false;
    while (QApplication::activeWindow() != &w) {
        if (uhr.elapsed() >= kFrist)
            return false;
        w.raise();
        w.activateWindow();
        if (!fensterverwalterRunde(rest(uhr)))
            return false;
    }
    return true;
}

// Waits until the window manager has taken the window off the screen and answered what follows
// (the focus passed on); false when it is still there at the deadline.
inline bool verborgen(const QWidget& w) {
    QElapsedTimer uhr;
    uhr.start();
    return QTest::qWaitFor([&w] { return !rahmenAufDemSchirm(w); }, kFrist) &&
           fensterverwalterRunde(rest(uhr));
}

// ---- Input as a person gives it, through the X server: the window manager sees every click
// (it raises and focuses the window clicked, or takes a click on a title bar itself), and Qt turns
// two quick clicks into a double-click by the X server's times, as for a person.

inline bool xdotool(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    const bool ok = p.waitForFinished(kFrist) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(ok) << "xdotool " << argumente.join(QLatin1Char(' ')).toStdString() << ": "
                    << p.readAllStandardError().toStdString();
    return ok;
}

// Since the last click of the left button ended.
inline QElapsedTimer& letzterKlick() {
    static QElapsedTimer uhr;
    return uhr;
}

// `anzahl` clicks of the left button at the global point (2: a double-click), then the window
// manager's and the program's answers awaited. One xdotool run, so that the pointer has moved
// before the button is pressed; xdotool ends once the X server has taken the clicks.
inline void xKlick(const QPoint& global, int anzahl = 1) {
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(anzahl),
             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    letzterKlick().start();
    ruhig();
}

// A click into the widget at its point `lokal` (its middle without one).
inline void xKlick(const QWidget* w, std::optional<QPoint> lokal = std::nullopt) {
    xKlick(w->mapToGlobal(lokal.value_or(w->rect().center())));
}

// Text typed on the keyboard into whatever has the focus.
inline void xTippen(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    ruhig();
}

// The terms accepted first: their dialog unloaded unaccepted ends the program.
inline void entladen(forms::FormBase& w) {
    if (auto* lizenz = dynamic_cast<Dialog_Lizenz*>(&w))
        lizenz->Check1->setChecked(true);
    w.Unload();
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
        ASSERT_TRUE(QTest::qWaitFor([] { return fensterverwalterLaeuft(); }, kFrist))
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
