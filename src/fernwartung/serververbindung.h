#pragma once
// One customer connection of the support server, driven by the socket's events and its own
// timers: greeting, key check, identification, chat, keep-alive and the delayed close. It never
// waits: every arrival is handled at once, line by line, and a question a later action puts to
// the user must be asked without blocking, so that PING, PONG, OK and BREAK are still handled.
//
// Before the key is accepted only SUPPORTKEY, PING and PONG are acted on; after a wrong key
// nothing is, and the connection closes. Every other line is only logged.
#include "fernwartung/supportprotokoll.h"
#include "platform/tcp.h"

#include <QObject>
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

class ServerVerbindung : public QObject {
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
    int keinPong() const { return keinPong_; }
    bool okEmpfangen = false;
    bool breakEmpfangen = false;

    // Raw file data: the next `bytes` bytes that arrive are handed over by rohdaten() instead of
    // being read as lines; what follows them is read as lines again.
    void rohErwarten(qint64 bytes) {
        rohRest_ = qMax<qint64>(0, bytes);
        rohAnfang_ = rohRest_ > 0;
    }
    // The bytes of the line being handled, for the file transfer's lines.
    QByteArray rohzeile;
    // A file transfer pauses the keep-alive and keeps the line quiet (no PING, PONG or chat), so
    // that nothing comes between its raw chunks; starting the keep-alive again ends the pause.
    void keepAliveAnhalten();
    void keepAliveStarten(int ms);
    bool stumm() const { return stumm_; }
    qint64 rohErwartet() const { return rohRest_; }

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

    // Timer ticks; public so that tests can tick them.
    void Ping_Timer();
    void Pong_Timer();
    void SrvTimer_Timer();

    QTimer* pingTimer() { return &ping_; }
    QTimer* pongTimer() { return &pong_; }
    QTimer* srvTimer() { return &srv_; }

signals:
    void rohdaten(const QByteArray& daten);
    // An entry for the server's log box.
    void protokoll(const QString& eintrag);
    void identifiziert(const fernwartung::Ident& ident);
    // A received chat entry: "Rechnername: text".
    void chat(const QString& eintrag);
    // Keep-alive failed: "Disconnect" sent, the close follows.
    void pongAusfall();
    void beendet();
    // A command of the transfer and support actions on a connection whose key was accepted.
    void befehl(const QString& wort, const QString& zeile);
    // An "OK" arrived.
    void ok();

private:
    void zeileBehandeln(const QString& zeile);
    void senden(const QString& text);
    void keyPruefen(const QString& zeile);
    void ueberlaufen();
    void timerStoppen();

    int nummer_;
    platform::Leitung& leitung_;
    std::function<QString()> key_;
    std::function<bool()> nichtTrennen_;
    ServerZeiten zeiten_;
    QString adresse_, rechnername_;
    Phase phase_ = Phase::KeyErwartet;
    int keinPong_ = 0;
    Zeilenleser leser_;
    qint64 rohRest_ = 0;
    bool rohAnfang_ = false;
    bool stumm_ = false;
    QTimer ping_, pong_, srv_;
};

} // namespace fernwartung
