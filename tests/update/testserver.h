#pragma once
// A web server on 127.0.0.1 for the update tests: every request gets the one canned answer (or
// none at all, for the time-out), and the request lines are kept.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace updatetest {

class Testserver : public QObject {
public:
    Testserver() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { lesen(s); });
            }
        });
    }
    bool laeuft() const { return server_.isListening(); }
    QString adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // The answer: status 200 with this body (Windows-1252 bytes of the text).
    void antworte(const QByteArray& body, int status = 200) {
        body_ = body;
        status_ = status;
        stumm_ = false;
    }
    // Accepts the connection and never answers.
    void schweige() { stumm_ = true; }
    // Sends this many bytes without a Content-Length (the size only shows while reading).
    void ohneLaenge(bool an) { ohneLaenge_ = an; }

    const QStringList& anfragen() const { return anfragen_; }

private:
    void lesen(QTcpSocket* s) {
        QByteArray& puffer = puffer_[s];
        puffer += s->readAll();
        const qsizetype ende = puffer.indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        anfragen_ << QString::fromLatin1(puffer.left(puffer.indexOf("\r\n")));
        puffer.clear();
        if (stumm_)
            return;
        QByteArray antwort = "HTTP/1.1 " + QByteArray::number(status_) + " X\r\nConnection: close\r\n";
        if (!ohneLaenge_)
            antwort += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
        antwort += "Content-Type: text/plain\r\n\r\n" + body_;
        s->write(antwort);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray body_;
    int status_ = 200;
    bool stumm_ = false, ohneLaenge_ = false;
    QStringList anfragen_;
    QHash<QTcpSocket*, QByteArray> puffer_;
};

// Points the update check at the server for the life of the object.
class ServerUmgebung {
public:
    explicit ServerUmgebung(const QString& adresse) : alt_(qgetenv("BELEGWERK_UPDATESERVER")) {
        qputenv("BELEGWERK_UPDATESERVER", adresse.toLatin1());
    }
    ~ServerUmgebung() { qputenv("BELEGWERK_UPDATESERVER", alt_); }

private:
    QByteArray alt_;
};

} // namespace updatetest
