#include "fernwartung/serververbindung.h"

#include "common/toolbase.h"

namespace fernwartung {

ServerVerbindung::ServerVerbindung(int nummer, platform::Leitung& leitung, std::function<QString()> key,
                                   std::function<bool()> nichtTrennen, ServerZeiten zeiten, QObject* parent)
    : QObject(parent), nummer_(nummer), leitung_(leitung), key_(std::move(key)),
      nichtTrennen_(std::move(nichtTrennen)), zeiten_(zeiten), adresse_(leitung.gegenstelle()) {
    for (QTimer* t : {&ping_, &pong_, &srv_})
        t->setSingleShot(false);
    connect(&ping_, &QTimer::timeout, this, &ServerVerbindung::Ping_Timer);
    connect(&pong_, &QTimer::timeout, this, &ServerVerbindung::Pong_Timer);
    connect(&srv_, &QTimer::timeout, this, &ServerVerbindung::SrvTimer_Timer);
}

void ServerVerbindung::senden(const QString& text) {
    if (leitung_.verbunden())
        leitung_.senden(zeileKodieren(text));
}

void ServerVerbindung::begruessen() {
    senden(wort::CONNECTED + u' ' + adresse_);
    senden(wort::SUPPPORTKEY_FRAGE);
    ping_.start(zeiten_.ping);
    pong_.stop();
    pong_.setInterval(zeiten_.pong);
    srv_.start(zeiten_.keyWarten);
}

void ServerVerbindung::empfangen(const QByteArray& daten) {
    // After a refusal nothing more is read: the connection only waits for its close.
    if (phase_ == Phase::Abgelehnt || phase_ == Phase::Beendet)
        return;
    leser_.anfuegen(daten);
    while (phase_ != Phase::Abgelehnt && phase_ != Phase::Beendet) {
        if (leser_.ueberlauf()) {
            ueberlaufen();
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
    if (leser_.ueberlauf())
        ueberlaufen();
}

void ServerVerbindung::ueberlaufen() {
    emit protokoll(QStringLiteral("Zeile zu lang vom Client ") + adresse_ +
                   QStringLiteral("\r\nTrenne Verbindung!"));
    timerStoppen();
    phase_ = Phase::Abgelehnt;
    leitung_.schliessen();
}

void ServerVerbindung::zeileBehandeln(const QString& zeile) {
    const QString w = befehlswort(zeile);
    if (w == wort::PING) {
        if (!stumm_)
            senden(wort::PONG);
    } else if (w == wort::PONG) {
        keinPong_ = 0;
        pong_.stop();
        ping_.start(zeiten_.ping);
    } else if (w == wort::SUPPORTKEY) {
        // One attempt per connection; a second key line is only logged.
        if (phase_ == Phase::KeyErwartet)
            keyPruefen(zeile);
    } else if (freigegeben()) {
        if (w == wort::IDENT) {
            const Ident ident = identLesen(zeile);
            rechnername_ = ident.rechnername;
            phase_ = Phase::Identifiziert;
            emit identifiziert(ident);
        } else if (w == wort::MSG) {
            emit chat(gekuerzt(rechnername_) + QStringLiteral(": ") +
                      gekuerzt(chatText(zeile), MaxChatZeichen));
        } else if (w == wort::OK) {
            okEmpfangen = true;
            emit ok();
        } else if (!w.isEmpty()) {
            emit befehl(w, zeile);
        }
    }
    // The line itself is logged after its action (a refusal's entry comes first).
    emit protokoll(gekuerzt(zeile));
}

void ServerVerbindung::keyPruefen(const QString& zeile) {
    const QString key = GetWord(zeile, 2);
    if (keyPasst(key, key_ ? key_() : QString())) {
        phase_ = Phase::Freigegeben;
        srv_.stop();
        senden(wort::IDENT_FRAGE);
        return;
    }
    senden(QStringLiteral("MSG Flascher Support-Schlüssel.. Server Trennt die Verbindung!"));
    emit protokoll(QStringLiteral("Falscher Supportkey empfangen! => ") + gekuerzt(key) +
                   QStringLiteral("\r\nTrenne Verbindung!"));
    senden(wort::Disconnect);
    phase_ = Phase::Abgelehnt;
    srv_.start(zeiten_.schliessen);
    pong_.stop();
    ping_.stop();
}

bool ServerVerbindung::chatSenden(const QString& text) {
    if (!freigegeben() || !leitung_.verbunden() || stumm_)
        return false;
    senden(wort::MSG + u' ' + text);
    return true;
}

void ServerVerbindung::serverStoppt() {
    if (!leitung_.verbunden())
        return;
    srv_.stop();
    ping_.stop();
    pong_.stop();
    senden(QStringLiteral("MSG Support-Server wird beendet. Server trennt die Verbindung!"));
    emit protokoll(QStringLiteral("Sende Client dass Server beendet wird!"));
    senden(wort::Disconnect);
}

void ServerVerbindung::Ping_Timer() {
    if (stumm_) {
        ping_.stop();
        return;
    }
    if (leitung_.verbunden())
        senden(wort::PING);
    ping_.stop();
    pong_.start(zeiten_.pong);
}

void ServerVerbindung::keepAliveAnhalten() {
    stumm_ = true;
    keinPong_ = 0;
    ping_.stop();
    pong_.stop();
}

void ServerVerbindung::keepAliveStarten(int ms) {
    stumm_ = false;
    keinPong_ = 0;
    pong_.stop();
    ping_.start(ms);
}

void ServerVerbindung::Pong_Timer() {
    if (stumm_) {
        pong_.stop();
        return;
    }
    if (keinPong_ < 3 || (nichtTrennen_ && nichtTrennen_())) {
        ++keinPong_;
        emit protokoll(QStringLiteral("Kein Pong vom Client Nr. ") + QString::number(keinPong_));
        senden(wort::PING);
        ping_.stop();
        pong_.start(zeiten_.pongNachfass);
        return;
    }
    emit protokoll(QStringLiteral("Kein Pong vom Client ") + adresse_ +
                   QStringLiteral("\r\nTrenne Verbindung!"));
    senden(wort::Disconnect);
    srv_.start(zeiten_.schliessen);
    pong_.stop();
    ping_.stop();
    emit pongAusfall();
}

void ServerVerbindung::SrvTimer_Timer() {
    emit protokoll(QStringLiteral("Zeitüberschreitung.. vom Client ") + adresse_ +
                   QStringLiteral("\r\nTrenne Verbindung!"));
    srv_.stop();
    if (phase_ != Phase::Beendet)
        phase_ = Phase::Abgelehnt;
    leitung_.schliessen();
}

void ServerVerbindung::timerStoppen() {
    ping_.stop();
    pong_.stop();
    srv_.stop();
}

void ServerVerbindung::leitungBeendet() {
    if (phase_ == Phase::Beendet)
        return;
    timerStoppen();
    phase_ = Phase::Beendet;
    emit beendet();
}

} // namespace fernwartung
