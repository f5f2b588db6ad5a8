#pragma once
// The customer side of a support connection, driven by the socket's events and its timers:
// connect with its time-out, the answers to the greeting, key and identification, chat,
// keep-alive and the server's "Disconnect". Connecting never waits: the socket reports when the
// connection stands. Support actions are taken only once the server accepted the key.
#include "fernwartung/supportprotokoll.h"
#include "platform/tcp.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace fernwartung {

struct ClientZeiten {
    int verbinden = 10000;
    int ping = 30000;
    int pong = 20000;
    int pongNachfass = 5000;
};

class ClientVerbindung : public QObject {
    Q_OBJECT
public:
    enum class Phase { Getrennt, Verbindet, Verbunden, KeyGesendet, Freigegeben };

    // key: the text of the key box as typed, read when the server asks for it.
    ClientVerbindung(platform::ClientLeitung& leitung, std::function<QString()> key, ClientZeiten zeiten = {},
                     QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    int keinPong() const { return keinPong_; }
    QString EigeneIP;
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

    // "Verbinden": starts connecting and the connect time-out.
    void verbinden(const QString& host, quint16 port = SupportPort);
    // "Trennen": closes without a message to the server.
    void trennen();
    // A chat line; false (nothing sent) while not connected.
    bool chatSenden(const QString& text);

    // Socket events.
    void aufgebaut();
    void empfangen(const QByteArray& daten);
    void fehler(const QString& beschreibung, bool verweigert);

    // Timer ticks; public so that tests can tick them.
    void CltTimer_Timer();
    void Ping_Timer();
    void Pong_Timer();
    QTimer* cltTimer() { return &clt_; }
    QTimer* pingTimer() { return &ping_; }
    QTimer* pongTimer() { return &pong_; }

signals:
    void rohdaten(const QByteArray& daten);
    // Entries for the boxes "Status" and "Protokoll"; the one Status entry that is appended
    // without the cut comes by statusOhneKuerzen.
    void status(const QString& eintrag);
    void statusOhneKuerzen(const QString& eintrag);
    void protokoll(const QString& eintrag);
    // The connection stands (Verbinden off, Trennen on).
    void verbunden();
    // The server greeted us (Trennen, Senden and "Datei(en) senden" on).
    void bereit();
    // Back to idle (Verbinden on, the others off).
    void getrennt();
    // A support action of the server, once the key was accepted.
    void befehl(const QString& wort, const QString& zeile);
    // An "OK" arrived.
    void ok();

private:
    void zeileBehandeln(const QString& zeile);
    void senden(const QString& text);
    void keepAliveStarten();
    void transferZuruecksetzen();

    platform::ClientLeitung& leitung_;
    std::function<QString()> key_;
    ClientZeiten zeiten_;
    Phase phase_ = Phase::Getrennt;
    int keinPong_ = 0;
    Zeilenleser leser_;
    qint64 rohRest_ = 0;
    bool rohAnfang_ = false;
    bool stumm_ = false;
    QTimer clt_, ping_, pong_;
};

// Hands the socket's events to the connection's state machine.
void anschliessen(platform::TcpVerbindung& socket, ClientVerbindung& verbindung);

} // namespace fernwartung
