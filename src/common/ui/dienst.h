#pragma once
// A window that serves another window's task keeps a Dienst: the window it serves and the task
// that window showed when it was named (forms::FormBase::aufgabe). The customer and supplier
// searches and editors, the contact picker, the group member search, the calculators and the
// windows filling a document row hand over only while the window still shows that task, and may
// be told when the task ends (FormBase::aufgabeEndet, or the window unloads), so that nothing
// worked out for one task reaches another.
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QObject;

namespace common {

class Dienst {
public:
    Dienst() = default;
    Dienst(const QWidget* fenster) { *this = fenster; } // NOLINT: assigned like a pointer
    // A copy serves the same window and task; the call at the task's end stays with the original.
    Dienst(const Dienst& d) : fenster_(d.fenster_), aufgabe_(d.aufgabe_) {}
    Dienst& operator=(const Dienst& d);
    ~Dienst() { loesen(); }
    // Serves `fenster` (none: nobody) and the task it shows now; a call set before is let go.
    Dienst& operator=(const QWidget* fenster);
    operator const QWidget*() const { return fenster_; } // NOLINT: read like a pointer

    // A window is named and still shows the task it showed when it was named.
    bool dientNoch() const;
    // The task served, as the window named it then.
    const QVariant& aufgabe() const { return aufgabe_; }
    // `d` names the same window and the same task of it (both none: the same).
    bool selbeAufgabe(const Dienst& d) const { return fenster_ == d.fenster_ && aufgabe_ == d.aufgabe_; }
    // Tells that `was` ("Der Kunde") was not handed over: the window served shows another task by
    // now, or is closed.
    void verfallenMelden(const QString& was) const;

    // Serves `fenster` as above, and runs `endet` once where that task ends or the window unloads,
    // within the lifetime of `empfaenger` (the serving window). Then the window stays named, but
    // no longer served.
    void dienen(const QWidget* fenster, QObject* empfaenger, std::function<void()> endet);
    // The same for the window and task `d` names (the task it showed when it was named, not the
    // one it shows now); where that task is over already, `endet` runs at once.
    void dienen(const Dienst& d, QObject* empfaenger, std::function<void()> endet);
    // The call at the task's end is let go; the window stays named.
    void loesen();

private:
    // Runs `endet` once where the task noted ends or the window unloads (see dienen).
    void beobachten(QObject* empfaenger, std::function<void()> endet);
    QPointer<const QWidget> fenster_;
    QVariant aufgabe_;
    QMetaObject::Connection aufgabeEndet_, entladen_;
};

// A window opened from a row of the document editor to fill it (the article search, the stock
// centre, the article editor they hand that row on to): the row it serves, kept while the editor
// shows the task it showed then. Its public variables are the row's.
class Belegzeilendienst {
public:
    bool RGÜbernahme = false; // a row is served: "übernehmen" fills it
    int Zeile = -1;           // that row of the document editor; -1 without one

protected:
    // From now on row `zeile` (none: no row) of the task the editor `editor` shows now. Where that
    // task ends or the editor unloads, `vergessen` runs once within the lifetime of `fenster`
    // (the window serving the row), to forget the row its own way.
    void zeileDienen(std::optional<int> zeile, const QWidget* editor, QObject* fenster,
                     std::function<void()> vergessen);

private:
    Dienst belegWache_;
};

} // namespace common
