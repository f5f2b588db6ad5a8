#pragma once
// The application-wide mouse pointer as an hourglass.
namespace platform {

// The mouse pointer shows the hourglass while an object of this class lives (work on the
// user-interface thread that does not yield, a list printout for instance) and is normal again
// when the object ends. Nests; without a GUI application it does nothing.
class Sanduhr {
public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;

private:
    bool gesetzt_ = false;
};

} // namespace platform
