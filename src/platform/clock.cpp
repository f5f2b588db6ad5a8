#include "platform/clock.h"

namespace platform {

namespace {
std::unique_ptr<Clock>& holder() {
    static std::unique_ptr<Clock> c = std::make_unique<SystemClock>();
    return c;
}
} // namespace

const Clock& clock() { return *holder(); }

void setClock(std::unique_ptr<Clock> c) { holder() = std::move(c); }

} // namespace platform
