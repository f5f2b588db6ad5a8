#include "platform/dialogs.h"

#include "platform/service.h"

namespace platform {

namespace {
// The program installs the Qt dialogs at its start (dialogs_qt.h), the tests their scripted ones.
ServiceHolder<Dialogs>& holder() {
    static ServiceHolder<Dialogs> h;
    return h;
}

int offeneMeldungen = 0;
} // namespace

bool meldungOffen() {
    return offeneMeldungen > 0;
}

MeldungOffen::MeldungOffen() {
    ++offeneMeldungen;
}

MeldungOffen::~MeldungOffen() {
    --offeneMeldungen;
}

Dialogs& dialogs() {
    return holder().get();
}

void setDialogs(std::unique_ptr<Dialogs> impl) {
    holder().set(std::move(impl));
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon) {
    const MeldungOffen offen;
    return dialogs().msgBox(text, buttons, title, icon);
}

} // namespace platform
