/*
 * Accepts connections, pairs each socket with a ServerVerbindung in verbindungen_ and passes the
 * session's signals on with the connection's number. annehmen() builds and wires the pair, enters
 * it in the map, limits the connections without a key and greets the peer last. Data goes from the
 * socket straight to the session, while the socket's end comes back queued to beenden(), which
 * takes the entry out. Work that may run later carries the number and looks the entry up again, as
 * it can be gone by then.
 */
#include "fernwartung/supportserverbetrieb.h"

#include "platform/clock.h"

namespace fernwartung {

SupportServerBetrieb::SupportServerBetrieb(ServerZeiten zeiten, QObject* parent)
    : QObject(parent), zeiten_(zeiten) {
    connect(&server_, &platform::TcpServer::neueVerbindung, this, &SupportServerBetrieb::annehmen);
}

SupportServerBetrieb::~SupportServerBetrieb() {
    // The sockets go first, without reporting to a window that may be gone.
    for (auto& [n, e] : verbindungen_) {
        // The entries themselves are destroyed after this body, in each the session before the
        // socket it refers to.
        e.leitung->disconnect(this);
        e.sitzung->disconnect(this);
    }
}

bool SupportServerBetrieb::starten(quint16 port) {
    return server_.lauschen(port);
}

void SupportServerBetrieb::stoppen() {
    // Goes through a copy of the numbers and looks each one up again, so an entry may vanish while
    // the peers are being told.
    for (int n : offeneNummern())
        if (auto* v = verbindung(n))
            v->serverStoppt();
    server_.schliessen();
}

bool SupportServerBetrieb::lauscht() const {
    return server_.lauscht();
}

QString SupportServerBetrieb::fehlerText() const {
    return server_.fehlerText();
}

quint16 SupportServerBetrieb::port() const {
    return server_.port();
}

ServerVerbindung* SupportServerBetrieb::verbindung(int nummer) const {
    const auto it = verbindungen_.find(nummer);
    return it == verbindungen_.end() ? nullptr : it->second.sitzung.get();
}

std::vector<int> SupportServerBetrieb::offeneNummern() const {
    std::vector<int> n;
    // std::map keeps the numbers ascending, so the oldest connection comes first.
    for (const auto& [nr, e] : verbindungen_)
        n.push_back(nr);
    return n;
}

void SupportServerBetrieb::senden(int nummer, const QByteArray& daten) {
    const auto it = verbindungen_.find(nummer);
    // Data for a number that is no longer open is dropped without a report.
    if (it != verbindungen_.end())
        it->second.leitung->senden(daten);
}

void SupportServerBetrieb::annehmen(platform::TcpVerbindung* neu) {
    // Takes ownership at once, so the early return below deletes the socket.
    std::unique_ptr<platform::TcpVerbindung> leitung(neu);
    const QString adresse = leitung->gegenstelle();
    // The number is used up even when the peer turns out to be gone already.
    const int n = ++intMax_;
    emit protokoll(QStringLiteral("ConnectRequest ") + QString::number(n) + QStringLiteral(" von ") +
                   adresse);
    emit protokoll(QStringLiteral("Verbindung zu ") + adresse + QStringLiteral(" wird aufgebaut..."));
    if (!leitung->verbunden()) {
        // Gone before it could be served.
        emit protokoll(QStringLiteral("Verbindung zu ") + adresse + QStringLiteral(" wurde getrennt!"));
        return;
    }
    // Both functions read the members when they are called, so a changed SupportKey or
    // nichtTrennen counts for open connections too.
    auto sitzung = std::make_unique<ServerVerbindung>(
        n, *leitung, [this] { return SupportKey; }, [this] { return nichtTrennen && nichtTrennen(); },
        zeiten_);
    ServerVerbindung* s = sitzung.get();
    connect(leitung.get(), &platform::TcpVerbindung::datenEmpfangen, s, &ServerVerbindung::empfangen);
    // The end is reported once the socket's own handler has returned.
    connect(
        leitung.get(), &platform::TcpVerbindung::beendet, this, [this, n] { beenden(n); },
        Qt::QueuedConnection);
    connect(leitung.get(), &platform::TcpVerbindung::fehler, this, [this](const QString& text, bool) {
        emit protokoll(QStringLiteral("Fehler aufgetreten: \r\n") + text);
    });
    connect(s, &ServerVerbindung::protokoll, this, &SupportServerBetrieb::protokoll);
    connect(s, &ServerVerbindung::identifiziert, this,
            [this, n](const Ident& i) { emit identifiziert(n, i); });
    connect(s, &ServerVerbindung::chat, this, [this, n](const QString& e) { emit chat(n, e); });
    connect(s, &ServerVerbindung::pongAusfall, this, [this, n] { emit pongAusfall(n); });
    connect(s, &ServerVerbindung::befehl, this,
            [this, n](const QString& w, const QString& z) { emit befehl(n, w, z); });
    verbindungen_.emplace(n, Eintrag{std::move(leitung), std::move(sitzung)});
    // Comes after the entry is made, so the new connection counts as well; with the highest number
    // it is the last to give way.
    ohneKeyBegrenzen();

    emit protokoll(QStringLiteral("Verbindung zu ") + adresse + QStringLiteral(" wurde aufgebaut!"));
    emit verbindungAufgebaut(n, adresse, platform::clock().now().time());
    // The greeting starts the exchange and the timers, so it waits until the owner has been told
    // of the number.
    s->begruessen();
}

void SupportServerBetrieb::ohneKeyBegrenzen() {
    // The numbers are gathered first because beenden() erases from the map, which must not happen
    // while the loop walks it.
    std::vector<int> warten;
    for (const auto& [nr, e] : verbindungen_)
        if (e.sitzung->phase() == ServerVerbindung::Phase::KeyErwartet)
            warten.push_back(nr);
    // The oldest give way, so that a flood cannot keep a customer out for long.
    for (std::size_t i = 0; i + MaxOhneKey < warten.size(); ++i) {
        // With 17 waiting, i = 0 passes (0 + 16 < 17) and i = 1 does not, so just the oldest goes.
        // The reference ends with beenden() and is not used after it.
        auto& e = verbindungen_.at(warten[i]);
        emit protokoll(QStringLiteral("Zu viele Verbindungen ohne Support-Schlüssel. Trenne ") +
                       e.sitzung->adresse() + QStringLiteral("!"));
        e.leitung->abbrechen();
        beenden(warten[i]);
    }
}

void SupportServerBetrieb::beenden(int nummer) {
    // A connection can be ended twice, by ohneKeyBegrenzen() and by the queued end of its socket;
    // the second call finds no entry.
    const auto it = verbindungen_.find(nummer);
    if (it == verbindungen_.end())
        return;
    // Taken out before anything is reported, so a slot that asks verbindung() or Verbindungen()
    // finds the connection gone.
    Eintrag e = std::move(it->second);
    verbindungen_.erase(it);
    const QString adresse = e.sitzung->adresse();
    // Stops the session's timers, which could otherwise still fire before the deferred deletion.
    e.sitzung->leitungBeendet();
    emit protokoll(QStringLiteral("Verbindung zu ") + adresse + QStringLiteral(" wurde getrennt!"));
    emit verbindungBeendet(nummer, adresse);
    // Deleted once the signal that may have brought us here has returned.
    e.leitung.release()->deleteLater();
    e.sitzung.release()->deleteLater();
}

} // namespace fernwartung
