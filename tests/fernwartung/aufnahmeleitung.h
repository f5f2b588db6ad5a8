#pragma once
// A connection that records what is sent, for driving the support state machines with strings.
#include "platform/tcp.h"

#include <QStringList>

namespace fernwartungtest {

struct AufnahmeLeitung : platform::ClientLeitung {
    QByteArray gesendet;
    bool offen = true;
    int geschlossen = 0;
    QString host;

    void senden(const QByteArray& d) override {
        if (offen)
            gesendet += d;
    }
    void schliessen() override {
        ++geschlossen;
        offen = false;
    }
    bool verbunden() const override { return offen; }
    QString gegenstelle() const override { return QStringLiteral("10.0.0.7"); }
    void verbinden(const QString& h, quint16) override {
        host = h;
        offen = true;
    }
    // The lines sent so far, each without its CR LF; then forgotten.
    QStringList nehmen() {
        QStringList z = QString::fromLatin1(gesendet).split(QStringLiteral("\r\n"));
        if (!z.isEmpty() && z.last().isEmpty())
            z.removeLast();
        gesendet.clear();
        return z;
    }
};

} // namespace fernwartungtest
