#include "platform/printjob.h"

#include "platform/service.h"

namespace platform {

namespace {
// The program installs the Qt printing at its start (printjob_qt.h), the tests their recording one.
ServiceHolder<Printing>& holder() {
    static ServiceHolder<Printing> h;
    return h;
}
} // namespace

Printing& printing() {
    return holder().get();
}

void setPrinting(std::unique_ptr<Printing> impl) {
    holder().set(std::move(impl));
}

} // namespace platform
