#include "fernwartung/clientverbindung.h"

#include "common/toolbase.h"

namespace fernwartung {

ClientVerbindung::ClientVerbindung(platform::ClientLeitung& leitung, std::function<QString()> key,
                                   ClientZeiten zeiten, QObject* parent)
    : QObject(parent), leitung_(leitung), key_(std::move(key)), zeiten_(zeiten) {
    connect(&clt_, &QTimer::timeout, this, &ClientVerbindung::CltTimer_Timer);
    connect(&ping_, &QTimer::timeout, this, &ClientVerbindung::Ping_Timer);
    connect(&pong_, &QTimer::timeout, this, &ClientVerbindung::Pong_Timer);
}

void ClientVerbindung::senden(const QString& text) {
    if (leitung_.verbunden())
        leitung_.senden(zeileKodieren(text));
}

void ClientVerbindung::verbinden(const QString& host, quint16 port) {
    emit protokoll(QStringLiteral("Versuche Verbindung zum Server aufzubauen...."));
    leitung_.schliessen();
    leser_.restVerwerfen();
    phase_ = Phase::Verbindet;
    leitung_.verbinden(host, port);
    emit status(QStringLiteral("Verbinde zum Support-Server..."));
    clt_.start(zeiten_.verbinden);
}

void ClientVerbindung::keepAliveStarten() {
    clt_.stop();
    ping_.start(zeiten_.ping);
    pong_.stop();
    pong_.setInterval(zeiten_.pong);
    keinPong_ = 0;
}

void ClientVerbindung::aufgebaut() {
    if (phase_ == Phase::Verbindet)
        phase_ = Phase::Verbunden;
    emit verbunden();
    emit status(QStringLiteral("Verbindung zum Support-Server wurde aufgebaut!"));
    keepAliveStarten();
    emit protokoll(QStringLiteral("Verbindung zum Server aufgebaut!"));
}

void ClientVerbindung::transferZuruecksetzen() {
    okEmpfangen = false;
    breakEmpfangen = false;
    rohRest_ = 0;
    rohAnfang_ = false;
    stumm_ = false;
}

void ClientVerbindung::trennen() {
    emit protokoll(QStringLiteral("Trenne Verbindung zum Server...."));
    leitung_.schliessen();
    ping_.stop();
    pong_.stop();
    phase_ = Phase::Getrennt;
    leser_.restVerwerfen();
    emit protokoll(QStringLiteral("Verbindung zum Server wurde getrennt!"));
    emit status(QStringLiteral("Verbindung zum Server wurde getrennt!"));
    emit getrennt();
    transferZuruecksetzen();
}

bool ClientVerbindung::chatSenden(const QString& text) {
    if (!leitung_.verbunden() || stumm_)
        return false;
    senden(wort::MSG + u' ' + text);
    emit status(platform::rechnername() + QStringLiteral(" :") + text);
    return true;
}

void ClientVerbindung::empfangen(const QByteArray& daten) {
    if (phase_ == Phase::Getrennt)
        return;
    leser_.anfuegen(daten);
    while (phase_ != Phase::Getrennt) {
        if (leser_.ueberlauf()) {
            emit protokoll(QStringLiteral("Zeile zu lang vom Server ") + leitung_.gegenstelle() +
                           QStringLiteral("\r\nTrenne Verbindung!"));
            trennen();
            return;
        }
        if (rohRest_ > 0) {
            // A "BREAK" where the next chunk would begin is the sender's cancel: it sends
            // nothing after it, so it stands alone (a chunk of exactly its length excepted).
            if (rohAnfang_ && rohRest_ != 7 && leser_.restIst("BREAK\r\n")) {
                rohRest_ = 0;
                rohAnfang_ = false;
                continue;
            }
            const QByteArray teil = leser_.rohNehmen(rohRest_);
            if (teil.isEmpty())
                break;
            rohRest_ -= teil.size();
            rohAnfang_ = false;
            emit rohdaten(teil);
            continue;
        }
        const auto zeile = leser_.naechsteZeile();
        if (!zeile)
            break;
        rohzeile = *zeile;
        zeileBehandeln(zeileDekodieren(*zeile));
    }
    // The one message that travels without a line end counts when it stands alone.
    if (phase_ != Phase::Getrennt && leser_.restIst(ohneZeilenende(wort::MakeBackup))) {
        leser_.restVerwerfen();
        zeileBehandeln(wort::MakeBackup);
    }
}

void ClientVerbindung::zeileBehandeln(const QString& zeile) {
    emit protokoll(gekuerzt(zeile));
    const QString w = befehlswort(zeile);
    if (w == wort::PING) {
        if (!stumm_)
            senden(wort::PONG);
    } else if (w == wort::PONG) {
        if (keinPong_ > 0)
            emit status(QStringLiteral("Verbindungsprobleme behoben!"));
        keinPong_ = 0;
        pong_.stop();
        ping_.start(zeiten_.ping);
    } else if (w == wort::CONNECTED) {
        if (phase_ == Phase::Verbindet)
            phase_ = Phase::Verbunden;
        emit bereit();
        keepAliveStarten();
        EigeneIP = GetWord(zeile, 2);
        emit status(QStringLiteral("Verbindung zum Support-Server wurde aufgebaut!"));
        emit protokoll(QStringLiteral("Verbindung zum Server aufgebaut!"));
    } else if (w == wort::SUPPPORTKEY_FRAGE) {
        if (phase_ == Phase::Verbunden || phase_ == Phase::Verbindet) {
            senden(wort::SUPPORTKEY + u' ' + (key_ ? key_() : QString()));
            phase_ = Phase::KeyGesendet;
            emit status(QStringLiteral("Sende SupportKey..."));
        }
    } else if (w == wort::IDENT_FRAGE) {
        // Our identity goes only to the server that asked for our key.
        if (phase_ == Phase::KeyGesendet) {
            emit status(QStringLiteral("Support-Key wurde akzeptiert! Sende Identifikation.."));
            senden(
                identZeile(platform::rechnername(), EigeneIP, programmVersion(), key_ ? key_() : QString()));
            phase_ = Phase::Freigegeben;
            emit status(QStringLiteral("Warte auf Supportaktionen.."));
        }
    } else if (w == wort::MSG) {
        emit status(QStringLiteral("Support: ") + gekuerzt(chatText(zeile), MaxChatZeichen));
    } else if (w == wort::Disconnect) {
        emit protokoll(QStringLiteral("Server trennt die Verbindung!"));
        emit status(QStringLiteral("Verbindung getrennt!"));
        leitung_.schliessen();
        ping_.stop();
        pong_.stop();
        clt_.stop();
        phase_ = Phase::Getrennt;
        leser_.restVerwerfen();
        emit getrennt();
    } else if (phase_ == Phase::Freigegeben) {
        if (w == wort::OK) {
            okEmpfangen = true;
            emit ok();
        } else if (!w.isEmpty())
            emit befehl(w, zeile);
    }
}

void ClientVerbindung::fehler(const QString& beschreibung, bool verweigert) {
    emit protokoll(QStringLiteral("Fehler aufgetreten: \r\n") + beschreibung);
    if (!verweigert)
        return;
    leitung_.schliessen();
    phase_ = Phase::Getrennt;
    emit protokoll(QStringLiteral("Verbindung zum Server wurde getrennt!"));
    emit getrennt();
    emit status(QStringLiteral("Verbindung zum Server wurde getrennt!"));
}

void ClientVerbindung::CltTimer_Timer() {
    clt_.stop();
    emit protokoll(QStringLiteral("Konnte Verbindung zum Server nicht herstellen...."));
    trennen();
    emit status(QStringLiteral("Konnte Support-Server nicht erreichen.."));
}

void ClientVerbindung::Ping_Timer() {
    if (stumm_) {
        ping_.stop();
        return;
    }
    if (leitung_.verbunden())
        senden(wort::PING);
    ping_.stop();
    pong_.start(zeiten_.pong);
}

void ClientVerbindung::keepAliveAnhalten() {
    stumm_ = true;
    keinPong_ = 0;
    ping_.stop();
    pong_.stop();
}

void ClientVerbindung::keepAliveStarten(int ms) {
    stumm_ = false;
    keinPong_ = 0;
    pong_.stop();
    ping_.start(ms);
}

void ClientVerbindung::Pong_Timer() {
    if (stumm_) {
        pong_.stop();
        return;
    }
    if (keinPong_ < 3) {
        emit statusOhneKuerzen(QStringLiteral("Verbindungsprobleme....."));
        ++keinPong_;
        emit protokoll(QStringLiteral("Kein Pong vom Server Nr. ") + QString::number(keinPong_));
        senden(wort::PING);
        ping_.stop();
        pong_.start(zeiten_.pongNachfass);
        return;
    }
    emit protokoll(QStringLiteral("Kein Pong vom Server ") + leitung_.gegenstelle() +
                   QStringLiteral("\r\nTrenne Verbindung!"));
    leitung_.schliessen();
    ping_.stop();
    pong_.stop();
    phase_ = Phase::Getrennt;
    leser_.restVerwerfen();
    emit getrennt();
    emit status(QStringLiteral("Verbindung ist unterbrochen....."));
}

void anschliessen(platform::TcpVerbindung& socket, ClientVerbindung& verbindung) {
    QObject::connect(&socket, &platform::TcpVerbindung::aufgebaut, &verbindung, &ClientVerbindung::aufgebaut);
    QObject::connect(&socket, &platform::TcpVerbindung::datenEmpfangen, &verbindung,
                     &ClientVerbindung::empfangen);
    QObject::connect(&socket, &platform::TcpVerbindung::fehler, &verbindung, &ClientVerbindung::fehler);
}

} // namespace fernwartung
