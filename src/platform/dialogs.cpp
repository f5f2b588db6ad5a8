#include "platform/dialogs.h"

#include <QtGlobal>

namespace platform {

namespace {
std::unique_ptr<Dialogs>& holder() {
    static std::unique_ptr<Dialogs> d;
    return d;
}
} // namespace

Dialogs& dialogs() {
    auto& d = holder();
    // The program installs the Qt dialogs at its start, the tests their scripted ones.
    if (!d)
        qFatal("platform::dialogs(): no implementation installed");
    return *d;
}

void setDialogs(std::unique_ptr<Dialogs> impl) {
    holder() = std::move(impl);
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon) {
    return dialogs().msgBox(text, buttons, title, icon);
}

} // namespace platform
