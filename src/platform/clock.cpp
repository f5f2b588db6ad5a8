/*
 * Keeps the one clock that clock() hands out, a SystemClock by default, until setClock replaces it
 * for the whole process.
 */
#include "platform/clock.h"

#include "platform/service.h"

namespace platform {

namespace {
ServiceHolder<Clock>& holder() {
    static ServiceHolder<Clock> h([]() -> std::unique_ptr<Clock> { return std::make_unique<SystemClock>(); });
    return h;
}
} // namespace

const Clock& clock() {
    return holder().get();
}

void setClock(std::unique_ptr<Clock> c) {
    holder().set(std::move(c));
}

} // namespace platform
