#pragma once
// A thin layer over Qt's TCP sockets for the remote support: a connection that hands over every
// arrival as bytes and reports its end, and a listening server. The line protocol and every
// decision live above it (src/fernwartung/), which sees a connection only as a `Leitung`.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace platform {

// What the protocol needs of one connection; tests give it a recording stand-in.
class Leitung {
public:
    virtual ~Leitung() = default;
    virtual void senden(const QByteArray& daten) = 0;
    // Ends the connection after what was sent has gone out.
    virtual void schliessen() = 0;
    virtual bool verbunden() const = 0;
    // The peer's address as dotted text ("127.0.0.1"); empty when there is none.
    virtual QString gegenstelle() const = 0;
};

// A connection that is opened from this side.
class ClientLeitung : public Leitung {
public:
    virtual void verbinden(const QString& host, quint16 port) = 0;
};

// The name of this computer, as the support windows show and send it.
QString rechnername();

class TcpVerbindung : public QObject, public ClientLeitung {
    Q_OBJECT
public:
    // A connection the server accepted (takes the socket over) ...
    explicit TcpVerbindung(QTcpSocket* socket, QObject* parent = nullptr);
    // ... or one that connects by verbinden().
    explicit TcpVerbindung(QObject* parent = nullptr);
    ~TcpVerbindung() override;

    void verbinden(const QString& host, quint16 port) override;
    void senden(const QByteArray& daten) override;
    void schliessen() override;
    // Drops the connection at once, without sending what is still queued.
    void abbrechen();
    bool verbunden() const override;
    bool verbindetGerade() const;
    QString gegenstelle() const override;

signals:
    void aufgebaut();
    void datenEmpfangen(const QByteArray& daten);
    // The connection has ended (by either side or by an error).
    void beendet();
    // verweigert: the peer refused the connection.
    void fehler(const QString& beschreibung, bool verweigert);

private:
    void anschliessen();
    QPointer<QTcpSocket> socket_;
};

class TcpServer : public QObject {
    Q_OBJECT
public:
    explicit TcpServer(QObject* parent = nullptr);
    ~TcpServer() override;
    // Listens on every local address; false (with fehlerText()) when the port cannot be opened.
    bool lauschen(quint16 port);
    void schliessen();
    bool lauscht() const;
    QString fehlerText() const;
    // The port listened on (useful when lauschen(0) let the system choose).
    quint16 port() const;

signals:
    // A new connection, owned by the receiver from now on.
    void neueVerbindung(platform::TcpVerbindung* verbindung);

private:
    QTcpServer* server_;
};

} // namespace platform
