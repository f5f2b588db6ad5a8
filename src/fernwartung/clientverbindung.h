#pragma once
// The customer side of a support connection, driven by the socket's events and its timers:
// connect with its time-out, the answers to the greeting, key and identification, chat,
// keep-alive and the server's "Disconnect". Connecting never waits: the socket reports when the
// connection stands. Support actions are taken only once the server accepted the key.
#include "fernwartung/supportverbindung.h"

#include <QTimer>
#include <functional>

namespace fernwartung {

struct ClientZeiten {
    int verbinden = 10000;
    int ping = 30000;
    int pong = 20000;
    int pongNachfass = 5000;
};

class ClientVerbindung : public SupportVerbindung {
    Q_OBJECT
public:
    enum class Phase { Getrennt, Verbindet, Verbunden, KeyGesendet, Freigegeben };

    // key: the text of the key box as typed, read when the server asks for it.
    ClientVerbindung(platform::ClientLeitung& leitung, std::function<QString()> key, ClientZeiten zeiten = {},
                     QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    QString EigeneIP;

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

    // The connect time-out's tick; public so that tests can tick it.
    void CltTimer_Timer();
    QTimer* cltTimer() { return &clt_; }

signals:
    // Entries for the box "Status" (those for "Protokoll" come by protokoll()); the one Status
    // entry that is appended without the cut comes by statusOhneKuerzen.
    void status(const QString& eintrag);
    void statusOhneKuerzen(const QString& eintrag);
    // The connection stands (Verbinden off, Trennen on).
    void verbunden();
    // The server greeted us (Trennen, Senden and "Datei(en) senden" on).
    void bereit();
    // Back to idle (Verbinden on, the others off).
    void getrennt();

private:
    bool liest() const override { return phase_ != Phase::Getrennt; }
    void zeileBehandeln(const QString& zeile) override;
    void pongFehlt() override;
    void pongAusgefallen() override;
    void transferZuruecksetzen();

    platform::ClientLeitung& clientLeitung_;
    std::function<QString()> key_;
    ClientZeiten zeiten_;
    Phase phase_ = Phase::Getrennt;
    QTimer clt_;
};

// Hands the socket's events to the connection's state machine.
void anschliessen(platform::TcpVerbindung& socket, ClientVerbindung& verbindung);

} // namespace fernwartung
