#pragma once
// Fetching a small file from a web server: GET over http or https, with a time-out and a limit on
// the size of the answer. The caller waits with the windows painting and the user's input held
// back (platform::waitForWork).
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform {

struct HttpAntwort {
    bool ok = false;
    QByteArray daten; // the body of a successful answer (status 2xx)
    QString fehler;   // why it failed, for logs and tests; empty when ok
};

// Fetches `url` (http or https only, no other scheme). Fails when no answer is complete within
// `zeitlimitMs`, when the answer is or announces more than `hoechstBytes` bytes, when the server
// answers with an error status, when a redirect leads from https to http or to another scheme, and
// when the program is ending. Nothing is cached.
HttpAntwort httpHolen(const QUrl& url, int zeitlimitMs, qint64 hoechstBytes);

} // namespace platform
