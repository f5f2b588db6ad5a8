#pragma once
// One customer connection of the support server, driven by the socket's events and its own
// timers: greeting, key check, identification, chat, keep-alive and the delayed close. It never
// waits: every arrival is handled at once, line by line, and a question a later action puts to
// the user must be asked without blocking, so that PING, PONG, OK and BREAK are still handled.
//
// Before the key is accepted only SUPPORTKEY, PING and PONG are acted on; after a wrong key
// nothing is, and the connection closes. Every other line is only logged.
#include "fernwartung/supportverbindung.h"

#include <QTimer>
#include <functional>

namespace fernwartung {

// Intervals in milliseconds; tests shorten them.
struct ServerZeiten {
    int ping = 15000;        // next PING after the greeting or a PONG
    int pong = 20000;        // wait for the PONG
    int pongNachfass = 5000; // after each missed PONG
    int schliessen = 5000;   // delayed close after "Disconnect"
    int keyWarten = 30000;   // a connection that has not sent a right key by then is closed
};

class ServerVerbindung : public SupportVerbindung {
    Q_OBJECT
public:
    enum class Phase { KeyErwartet, Abgelehnt, Freigegeben, Identifiziert, Beendet };

    // key: the window's current support key, read at each check. nichtTrennen: whether missed
    // PONGs only get logged ("Verbindung bei PONG-Ausfall nicht trennen!").
    ServerVerbindung(int nummer, platform::Leitung& leitung, std::function<QString()> key,
                     std::function<bool()> nichtTrennen, ServerZeiten zeiten = {}, QObject* parent = nullptr);

    int nummer() const { return nummer_; }
    // The peer's address when the connection was accepted; what the window shows.
    QString adresse() const { return adresse_; }
    Phase phase() const { return phase_; }
    bool freigegeben() const { return phase_ == Phase::Freigegeben || phase_ == Phase::Identifiziert; }
    QString rechnername() const { return rechnername_; }

    // Sends "CONNECTED" and "SUPPPORTKEY?" and starts the keep-alive and the key guard.
    void begruessen();
    // Every arrival of the socket.
    void empfangen(const QByteArray& daten);
    // A chat line, only to a connection whose key was accepted; false when nothing was sent.
    bool chatSenden(const QString& text);
    // The server is being stopped: the peer is told and asked to disconnect.
    void serverStoppt();
    // The socket has ended (peer closed, or our own close went through).
    void leitungBeendet();

    // The tick of the key guard and the delayed close; public so that tests can tick it.
    void SrvTimer_Timer();
    QTimer* srvTimer() { return &srv_; }

signals:
    void identifiziert(const fernwartung::Ident& ident);
    // A received chat entry: "Rechnername: text".
    void chat(const QString& eintrag);
    // Keep-alive failed: "Disconnect" sent, the close follows.
    void pongAusfall();
    void beendet();

private:
    bool liest() const override { return phase_ != Phase::Abgelehnt && phase_ != Phase::Beendet; }
    void zeileBehandeln(const QString& zeile) override;
    void pongAusgefallen() override;
    QString gegenstelle() const override { return adresse_; }
    void keyPruefen(const QString& zeile);
    void ueberlaufen();
    void timerStoppen();

    int nummer_;
    std::function<QString()> key_;
    ServerZeiten zeiten_;
    QString adresse_, rechnername_;
    Phase phase_ = Phase::KeyErwartet;
    QTimer srv_;
};

} // namespace fernwartung
