#pragma once
// The current implementation of a platform service: the program's own, made on first use, or a
// stand-in that a test installed in its place. A service whose program implementation needs
// widgets has no default here: main() installs it, and using it before is a programming error.
#include <QtGlobal>
#include <memory>
#include <utility>

namespace platform {

template <class T> class ServiceHolder {
public:
    using Factory = std::unique_ptr<T> (*)();
    explicit ServiceHolder(Factory makeDefault = nullptr) : makeDefault_(makeDefault) {}

    T& get() {
        if (!impl_ && makeDefault_)
            impl_ = makeDefault_();
        if (!impl_)
            qFatal("platform service used before main() installed it");
        return *impl_;
    }
    // Replaces the current implementation; an empty one brings back the default on next use.
    void set(std::unique_ptr<T> impl) { impl_ = std::move(impl); }

private:
    Factory makeDefault_;
    std::unique_ptr<T> impl_;
};

} // namespace platform
