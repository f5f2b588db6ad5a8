/*
 * Wraps Qt's TCP sockets so that the caller sees bytes, an opening, an error and an end. Accepted
 * sockets arrive through TcpServer, outgoing ones start with verbinden(); both pass through
 * anschliessen(), which turns the socket's signals into those of TcpVerbindung.
 */
#include "platform/tcp.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace platform {

QString rechnername() {
    return QHostInfo::localHostName();
}

namespace {
// An IPv4 peer of a dual-stack socket reads "::ffff:127.0.0.1"; the windows show "127.0.0.1".
QString punktAdresse(const QHostAddress& a) {
    bool v4 = false;
    const quint32 ip = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : a.toString();
}
} // namespace

// An accepted socket is already connected, so aufgebaut() does not come for it. Taking over as
// parent detaches it from the server, whose end it then survives.
TcpVerbindung::TcpVerbindung(QTcpSocket* socket, QObject* parent) : QObject(parent), socket_(socket) {
    socket_->setParent(this);
    anschliessen();
}

TcpVerbindung::TcpVerbindung(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    anschliessen();
}

TcpVerbindung::~TcpVerbindung() {
    if (socket_) {
        // Disconnected first: abort() can emit disconnected, which would send beendet() from an
        // object being destroyed.
        socket_->disconnect(this);
        socket_->abort();
    }
}

void TcpVerbindung::anschliessen() {
    // Stop-and-wait sends short answers: they go out at once, not held back for more data.
    if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit aufgebaut();
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        // Takes whatever has arrived. TCP keeps no message limits, so one block may hold part of a
        // line or several.
        const QByteArray daten = socket_->readAll();
        if (!daten.isEmpty())
            emit datenEmpfangen(daten);
    });
    connect(socket_, &QTcpSocket::disconnected, this, &TcpVerbindung::beendet);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer closing is no error of ours; it is reported by beendet().
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;
        // A refused connect gives fehler(text, true) and then, the socket being unconnected,
        // beendet().
        emit fehler(socket_->errorString(), e == QAbstractSocket::ConnectionRefusedError);
        // A connect that failed never reaches "disconnected".
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            emit beendet();
    });
}

void TcpVerbindung::verbinden(const QString& host, quint16 port) {
    // Frees the socket for a new attempt; if it was connected, beendet() is emitted before the new
    // connect begins.
    socket_->abort();
    socket_->connectToHost(host, port);
}

// Without a connection the bytes are dropped, not kept for later.
void TcpVerbindung::senden(const QByteArray& daten) {
    if (verbunden())
        socket_->write(daten);
}

void TcpVerbindung::schliessen() {
    // A connection that is still being made is given up at once.
    if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->disconnectFromHost();
    else if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
}

void TcpVerbindung::abbrechen() {
    socket_->abort();
}

bool TcpVerbindung::verbunden() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool TcpVerbindung::verbindetGerade() const {
    return socket_ && (socket_->state() == QAbstractSocket::HostLookupState ||
                       socket_->state() == QAbstractSocket::ConnectingState);
}

QString TcpVerbindung::gegenstelle() const {
    return socket_ ? punktAdresse(socket_->peerAddress()) : QString();
}

TcpServer::TcpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is emptied. The
        // connection gets no parent, because the receiver owns it.
        while (QTcpSocket* s = server_->nextPendingConnection())
            emit neueVerbindung(new TcpVerbindung(s));
    });
}

TcpServer::~TcpServer() = default;

bool TcpServer::lauschen(quint16 port) {
    // Already listening counts as success and keeps the old port, even if another is asked for;
    // changing it needs schliessen() first.
    if (server_->isListening())
        return true;
    return server_->listen(QHostAddress::Any, port);
}

// Ends only the listening; connections already handed over go on.
void TcpServer::schliessen() {
    server_->close();
}

bool TcpServer::lauscht() const {
    return server_->isListening();
}

QString TcpServer::fehlerText() const {
    return server_->errorString();
}

quint16 TcpServer::port() const {
    return server_->serverPort();
}

} // namespace platform
