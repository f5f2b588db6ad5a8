#pragma once
// What both ends of a support connection share: reading the arrivals as lines (or, during a file
// transfer, as raw bytes) and the keep-alive. After a quiet interval one side sends PING and waits
// for the PONG; a missing PONG is asked for again three times at a shorter interval, then the
// connection counts as broken. The client and the server connection add their own messages.
#include "fernwartung/supportprotokoll.h"
#include "platform/tcp.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace fernwartung {

// Intervals of the keep-alive in milliseconds.
struct KeepAliveZeiten {
    int ping;         // next PING after the start or a PONG
    int pong;         // wait for the PONG
    int pongNachfass; // after each missed PONG
};

class SupportVerbindung : public QObject {
    Q_OBJECT
public:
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
    // The line reader of this connection, to look at what it holds and what reading cost.
    const Zeilenleser& leser() const { return leser_; }

    // Timer ticks; public so that tests can tick them.
    void Ping_Timer();
    void Pong_Timer();
    QTimer* pingTimer() { return &ping_; }
    QTimer* pongTimer() { return &pong_; }

signals:
    void rohdaten(const QByteArray& daten);
    // An entry for the log box.
    void protokoll(const QString& eintrag);
    // A command of the transfer and support actions, once the key was accepted.
    void befehl(const QString& wort, const QString& zeile);
    // An "OK" arrived.
    void ok();

protected:
    // gegenseite: how the log names the peer ("Server", "Client"). nichtTrennen: whether missed
    // PONGs only get logged; none means they end the connection after the third follow-up.
    SupportVerbindung(platform::Leitung& leitung, QString gegenseite, KeepAliveZeiten zeiten,
                      std::function<bool()> nichtTrennen, QObject* parent);

    // Reads an arrival: raw file data while some is expected, then complete lines, each handed to
    // zeileBehandeln() with its bytes in rohzeile, as long as liest() holds. A line too long
    // leaves the reader overflowed (leser_.ueberlauf()); the caller ends the connection.
    void zeilenLesen(const QByteArray& daten);
    virtual bool liest() const = 0;
    virtual void zeileBehandeln(const QString& zeile) = 0;

    void senden(const QString& text);
    // The keep-alive from its start: the first PING after the ping interval.
    void keepAliveBeginnen();
    // The keep-alive's lines: a PING is answered unless the line is quiet, a PONG restarts the wait.
    void pingBeantworten();
    void pongEmpfangen();
    // Stops PING and the wait for the PONG.
    void keepAliveBeenden();
    // Before each follow-up PING to a missed PONG.
    virtual void pongFehlt() {}
    // The PONG stayed away after the follow-ups and that is logged; the side ends the connection.
    virtual void pongAusgefallen() = 0;

    // The peer's address as the log names it.
    virtual QString gegenstelle() const { return leitung_.gegenstelle(); }
    // The log entry of a connection this side ends: "<grund> vom Server 1.2.3.4", "Trenne Verbindung!".
    QString trennEintrag(const QString& grund) const;

    platform::Leitung& leitung_;
    Zeilenleser leser_;
    qint64 rohRest_ = 0;
    bool rohAnfang_ = false;
    bool stumm_ = false;

private:
    QString gegenseite_;
    int keinPong_ = 0;
    QTimer ping_, pong_;
    KeepAliveZeiten zeiten_;
    std::function<bool()> nichtTrennen_;
};

} // namespace fernwartung
