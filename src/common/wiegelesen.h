#pragma once
// The one form of a stored record as a window read it: its line as the table held it (or as the
// window's own last save wrote it); none for a record the window did not read from a table (a new
// one). The save hands the line to the writer, which compares it with the line stored now.
#include <QString>
#include <optional>
#include <utility>

namespace common {

// The comparison of every save that keeps a record as read: the record is unchanged only while
// the line stored now (nullptr: there is none any more) is exactly the line read; a record not
// read (nullptr) loses nothing.
inline bool unveraendert(const QString* gelesen, const QString* jetzt) {
    return !gelesen || (jetzt && *jetzt == *gelesen);
}

class WieGelesen {
public:
    WieGelesen() = default;
    explicit WieGelesen(QString zeile) : zeile_(std::move(zeile)) {}

    bool gelesen() const { return zeile_.has_value(); }
    // The line, or nullptr for a record not read: what the writers take (nothing to compare).
    const QString* zeile() const { return zeile_ ? &*zeile_ : nullptr; }
    void vergessen() { zeile_.reset(); }

private:
    std::optional<QString> zeile_;
};

} // namespace common
