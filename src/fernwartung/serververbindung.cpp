/*
 * Takes one connection from greeting to end as a state machine over phase_. Received lines reach
 * zeileBehandeln(), which serves the keep-alive, checks the key and, once that is accepted, turns
 * lines into signals for the owner. The one timer srv_ has two uses: it limits the wait for the
 * key, and it delays the close after a Disconnect. leitungBeendet() is the last step and stops
 * what still runs.
 */
#include "fernwartung/serververbindung.h"

#include "common/toolbase.h"

namespace fernwartung {

ServerVerbindung::ServerVerbindung(int nummer, platform::Leitung& leitung, std::function<QString()> key,
                                   std::function<bool()> nichtTrennen, ServerZeiten zeiten, QObject* parent)
    : SupportVerbindung(leitung, QStringLiteral("Client"), {zeiten.ping, zeiten.pong, zeiten.pongNachfass},
                        std::move(nichtTrennen), parent),
      nummer_(nummer), key_(std::move(key)), zeiten_(zeiten), adresse_(leitung.gegenstelle()) {
    connect(&srv_, &QTimer::timeout, this, &ServerVerbindung::SrvTimer_Timer);
}

void ServerVerbindung::begruessen() {
    senden(wort::CONNECTED + u' ' + adresse_);
    senden(wort::SUPPPORTKEY_FRAGE);
    keepAliveBeginnen();
    srv_.start(zeiten_.keyWarten);
}

void ServerVerbindung::empfangen(const QByteArray& daten) {
    // After a refusal nothing more is read: the connection only waits for its close.
    if (!liest())
        return;
    zeilenLesen(daten);
    if (leser_.ueberlauf())
        ueberlaufen();
}

// An overflow closes at once: no Disconnect is sent and no delay is kept, unlike after a wrong
// key.
void ServerVerbindung::ueberlaufen() {
    emit protokoll(trennEintrag(QStringLiteral("Zeile zu lang")));
    timerStoppen();
    phase_ = Phase::Abgelehnt;
    leitung_.schliessen();
}

void ServerVerbindung::zeileBehandeln(const QString& zeile) {
    const QString w = befehlswort(zeile);
    if (w == wort::PING) {
        pingBeantworten();
    } else if (w == wort::PONG) {
        pongEmpfangen();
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
            // Until an IDENT line has come the name is empty, and the entry then starts with the
            // colon.
            emit chat(gekuerzt(rechnername_) + QStringLiteral(": ") +
                      gekuerzt(chatText(zeile), MaxChatZeichen));
        } else if (w == wort::OK) {
            okEmpfangen = true;
            emit ok();
        } else if (!w.isEmpty()) {
            // Words not handled above, such as BREAK or EMPFANGOK, go to the owner with the whole
            // line. A line that starts with a blank has no word and is only logged.
            emit befehl(w, zeile);
        }
    }
    // The line itself is logged after its action (a refusal's entry comes first).
    emit protokoll(gekuerzt(zeile));
}

void ServerVerbindung::keyPruefen(const QString& zeile) {
    const QString key = GetWord(zeile, 2);
    // Without a key function the key counts as empty, and keyPasst() then refuses whatever was
    // sent.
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
    // From here liest() is false and later arrivals are dropped. Starting srv_ again replaces the
    // rest of the key wait (30 s by default) with the close delay (5 s). The keep-alive has to
    // end, since a PONG would no longer be read.
    phase_ = Phase::Abgelehnt;
    srv_.start(zeiten_.schliessen);
    keepAliveBeenden();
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
    // The key guard stops and no delayed close is started: the peer is to end the connection.
    // phase_ stays as it is, so its lines are still handled until then.
    srv_.stop();
    keepAliveBeenden();
    senden(QStringLiteral("MSG Support-Server wird beendet. Server trennt die Verbindung!"));
    emit protokoll(QStringLiteral("Sende Client dass Server beendet wird!"));
    senden(wort::Disconnect);
}

void ServerVerbindung::pongAusgefallen() {
    senden(wort::Disconnect);
    srv_.start(zeiten_.schliessen);
    keepAliveBeenden();
    emit pongAusfall();
}

void ServerVerbindung::SrvTimer_Timer() {
    emit protokoll(trennEintrag(QStringLiteral("Zeitüberschreitung..")));
    // A QTimer repeats unless it is made single-shot, so it is stopped by hand.
    srv_.stop();
    if (phase_ != Phase::Beendet)
        phase_ = Phase::Abgelehnt;
    leitung_.schliessen();
}

void ServerVerbindung::timerStoppen() {
    keepAliveBeenden();
    srv_.stop();
}

void ServerVerbindung::leitungBeendet() {
    // A repeated call changes nothing, so beendet() is emitted once.
    if (phase_ == Phase::Beendet)
        return;
    timerStoppen();
    phase_ = Phase::Beendet;
    emit beendet();
}

} // namespace fernwartung
