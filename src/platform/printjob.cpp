#include "platform/printjob.h"

#include <QtGlobal>

namespace platform {

namespace {
std::unique_ptr<Printing>& holder() {
    static std::unique_ptr<Printing> p;
    return p;
}
} // namespace

Printing& printing() {
    auto& p = holder();
    // The program installs the Qt printing at its start, the tests their recording one.
    if (!p)
        qFatal("platform::printing(): no implementation installed");
    return *p;
}

void setPrinting(std::unique_ptr<Printing> impl) {
    holder() = std::move(impl);
}

} // namespace platform
