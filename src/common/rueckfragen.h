#pragma once
// Questions and notices of a write that runs under the data folder's lock (schreibsperre.h). No
// installation waits on a person at another: the step under the lock asks nothing and shows
// nothing. Where its plan needs an answer it has not got yet, it notes the question and ends
// without writing; the lock is let go, the question asked, and the step reads, plans and checks
// again under the lock with the answers given so far. An answer counts only for the question it
// was given to: the question's key names what it is about (a number, a stored line, an amount),
// so that a change made elsewhere meanwhile asks anew instead of acting on a stale answer.
// Notices are gathered and shown once the lock is let go.
#include "common/schreibsperre.h"
#include "platform/dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace common {

class Rueckfragen {
public:
    // The answer to the question `schluessel`. Within a locked pass: the one given before, or
    // none, and the question is noted for asking (the step is then to end without writing).
    // Outside a pass the question is asked at once.
    std::optional<platform::MsgResult> antwort(const QString& schluessel, const QString& text,
                                               platform::MsgButtons knoepfe, const QString& titel = {});
    // A notice: within a locked pass shown once the lock is let go, outside one at once.
    void melden(const QString& text);
    // True once a pass noted a question it has no answer for.
    bool frageOffen() const { return offen_.has_value(); }

    // For work nobody watches (what a program that is gone left due): every question gets
    // `antwort` without being asked, and the notices are kept for the caller (meldungen()), as
    // are the titles of the questions so answered (unbeantwortet(), each once), for the caller to
    // tell the person what was done without asking.
    void ohneFragen(platform::MsgResult antwort) { ohneFragen_ = antwort; }
    QStringList meldungen() const { return meldungen_; }
    QStringList unbeantwortet() const { return unbeantwortet_; }

    // Runs `schritt` under the lock of `datenordner`, again after every pass that ended on a
    // question, until a pass ends without one; between the passes the lock is let go and the
    // question asked. The last pass's notices are shown after the lock is let go. False, with the
    // lock's notice in `fehler`, when the lock could not be had; else what the last pass returned.
    // `warten` and `vorgang` as for Schreibsperre.
    bool unterSperre(const QString& datenordner, const std::function<bool()>& schritt,
                     QString* fehler = nullptr, Sperrwarten warten = Sperrwarten::Begrenzt,
                     const QString& vorgang = QString());
    // Why unterSperre's lock was refused (Schreibsperre::Grund::Abgebrochen: the person ended the
    // wait); Keiner when it was had.
    Schreibsperre::Grund sperrgrund() const { return sperrgrund_; }

private:
    struct Frage {
        QString schluessel, text;
        platform::MsgButtons knoepfe;
        QString titel;
    };
    bool imDurchgang_ = false;
    Schreibsperre::Grund sperrgrund_ = Schreibsperre::Grund::Keiner;
    std::vector<std::pair<QString, platform::MsgResult>> antworten_;
    std::optional<Frage> offen_;
    std::optional<platform::MsgResult> ohneFragen_;
    QStringList meldungen_;
    QStringList unbeantwortet_;
};

} // namespace common
