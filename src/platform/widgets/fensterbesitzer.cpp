/*
 * Tells an X11 window manager which window another one belongs to, through the WM_TRANSIENT_FOR
 * property. The owner is the window's transient parent if that has a native window, else the group
 * leader read from WM_CLIENT_LEADER; with neither, the property is removed. On other platforms, or
 * before the window is shown, nothing happens.
 */
#include "platform/widgets/fensterbesitzer.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace forms {

namespace {
// Waits for the server's answer. A failed request gives XCB_ATOM_NONE, and the reply must be
// released with free().
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The window the program's windows name as their group's leader (WM_CLIENT_LEADER); none without.
xcb_window_t gruppenleiter(xcb_connection_t* c, xcb_window_t fenster) {
    const xcb_atom_t leiter = atom(c, "WM_CLIENT_LEADER");
    if (leiter == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, fenster, leiter, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t w = XCB_WINDOW_NONE;
    // A window without the property still gets a reply, but with length 0, so the value is read
    // only when a whole window id is there.
    if (p && xcb_get_property_value_length(p) >= int(sizeof(xcb_window_t)))
        w = *static_cast<const xcb_window_t*>(xcb_get_property_value(p));
    std::free(p);
    return w;
}
} // namespace

void besitzerMitteilen(QWindow* fenster) {
    if (!fenster || !fenster->isVisible() || !fenster->handle() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x ? x->connection() : nullptr;
    if (!c)
        return;
    const auto eigen = static_cast<xcb_window_t>(fenster->winId());
    const QWindow* besitzer = fenster->transientParent();
    // The handle is tested first because winId() would create a native window for an owner that
    // has none.
    const xcb_window_t ziel = besitzer && besitzer->handle() ? static_cast<xcb_window_t>(besitzer->winId())
                                                             : gruppenleiter(c, eigen);
    if (ziel == XCB_WINDOW_NONE)
        xcb_delete_property(c, eigen, XCB_ATOM_WM_TRANSIENT_FOR);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, eigen, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &ziel);
    // xcb buffers requests; without the flush the change could wait there unsent.
    xcb_flush(c);
}

} // namespace forms
