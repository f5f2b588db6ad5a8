/*
 * Drives the client end of the support connection as a sequence of phases: Verbindet, Verbunden,
 * KeyGesendet, Freigegeben, and Getrennt once it has ended. Socket signals enter through
 * aufgebaut(), empfangen() and fehler(), which anschliessen() wires up, and received lines are
 * handled in zeileBehandeln(). Commands beyond greeting, keep-alive, chat and disconnect are
 * passed on as signals only in Freigegeben.
 */
#include "fernwartung/clientverbindung.h"

#include "common/toolbase.h"

namespace fernwartung {

// The key is a function that is called each time the key is sent, so a change between two sendings
// takes effect. An empty function sends an empty key.
ClientVerbindung::ClientVerbindung(platform::ClientLeitung& leitung, std::function<QString()> key,
                                   ClientZeiten zeiten, QObject* parent)
    : SupportVerbindung(leitung, QStringLiteral("Server"), {zeiten.ping, zeiten.pong, zeiten.pongNachfass},
                        {}, parent),
      clientLeitung_(leitung), key_(std::move(key)), zeiten_(zeiten) {
    connect(&clt_, &QTimer::timeout, this, &ClientVerbindung::CltTimer_Timer);
}

// The old line and its unread rest go first, so leftover bytes cannot mix with the new connection.
// phase_ is set before dialling so that aufgebaut() finds Verbindet even if it is called at once.
void ClientVerbindung::verbinden(const QString& host, quint16 port) {
    emit protokoll(QStringLiteral("Versuche Verbindung zum Server aufzubauen...."));
    leitung_.schliessen();
    leser_.restVerwerfen();
    phase_ = Phase::Verbindet;
    clientLeitung_.verbinden(host, port);
    emit status(QStringLiteral("Verbinde zum Support-Server..."));
    clt_.start(zeiten_.verbinden);
}

// The phase moves on only from Verbindet, so a handshake that is already further along is not
// thrown back.
void ClientVerbindung::aufgebaut() {
    if (phase_ == Phase::Verbindet)
        phase_ = Phase::Verbunden;
    emit verbunden();
    emit status(QStringLiteral("Verbindung zum Support-Server wurde aufgebaut!"));
    clt_.stop();
    keepAliveBeginnen();
    emit protokoll(QStringLiteral("Verbindung zum Server aufgebaut!"));
}

void ClientVerbindung::transferZuruecksetzen() {
    okEmpfangen = false;
    breakEmpfangen = false;
    rohRest_ = 0;
    rohAnfang_ = false;
    stumm_ = false;
}

// The transfer flags are reset after getrennt(), so directly connected receivers still see the
// state of the broken transfer.
void ClientVerbindung::trennen() {
    emit protokoll(QStringLiteral("Trenne Verbindung zum Server...."));
    leitung_.schliessen();
    keepAliveBeenden();
    phase_ = Phase::Getrennt;
    leser_.restVerwerfen();
    emit protokoll(QStringLiteral("Verbindung zum Server wurde getrennt!"));
    emit status(QStringLiteral("Verbindung zum Server wurde getrennt!"));
    emit getrennt();
    transferZuruecksetzen();
}

// False tells the caller that nothing was sent, either because the line is down or because stumm_
// is set.
bool ClientVerbindung::chatSenden(const QString& text) {
    if (!leitung_.verbunden() || stumm_)
        return false;
    senden(wort::MSG + u' ' + text);
    emit status(platform::rechnername() + QStringLiteral(" :") + text);
    return true;
}

// Data that arrives after the end of the connection is dropped.
void ClientVerbindung::empfangen(const QByteArray& daten) {
    if (phase_ == Phase::Getrennt)
        return;
    zeilenLesen(daten);
    // An overflow of the reader ends the connection at once.
    if (leser_.ueberlauf()) {
        emit protokoll(trennEintrag(QStringLiteral("Zeile zu lang")));
        trennen();
        return;
    }
    // The one message that travels without a line end counts when it stands alone.
    if (phase_ != Phase::Getrennt && leser_.restIst(ohneZeilenende(wort::MakeBackup))) {
        // The phase was checked again because a line in the same data may have ended the
        // connection. The rest is discarded before it is handled, so the next data does not find
        // the word a second time.
        leser_.restVerwerfen();
        zeileBehandeln(wort::MakeBackup);
    }
}

void ClientVerbindung::zeileBehandeln(const QString& zeile) {
    emit protokoll(gekuerzt(zeile));
    const QString w = befehlswort(zeile);
    if (w == wort::PING) {
        pingBeantworten();
    } else if (w == wort::PONG) {
        // The count is asked before pongEmpfangen() records the answer, so the message appears
        // only after a gap.
        if (keinPong() > 0)
            emit status(QStringLiteral("Verbindungsprobleme behoben!"));
        pongEmpfangen();
    } else if (w == wort::CONNECTED) {
        if (phase_ == Phase::Verbindet)
            phase_ = Phase::Verbunden;
        emit bereit();
        clt_.stop();
        keepAliveBeginnen();
        // The second word of the greeting is kept as our own address and sent back later in the
        // identification.
        EigeneIP = GetWord(zeile, 2);
        emit status(QStringLiteral("Verbindung zum Support-Server wurde aufgebaut!"));
        emit protokoll(QStringLiteral("Verbindung zum Server aufgebaut!"));
    } else if (w == wort::SUPPPORTKEY_FRAGE) {
        // Verbindet is accepted too, in case the question comes before the connection was
        // reported. After the answer the phase is KeyGesendet, so a repeated question on the same
        // connection gets no second key.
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
        keepAliveBeenden();
        clt_.stop();
        phase_ = Phase::Getrennt;
        leser_.restVerwerfen();
        emit getrennt();
    } else if (phase_ == Phase::Freigegeben) {
        // Other words reach this point only after the identification; before that they are logged
        // and otherwise ignored.
        if (w == wort::OK) {
            okEmpfangen = true;
            emit ok();
        } else if (!w.isEmpty())
            emit befehl(w, zeile);
    }
}

// Only a refused connection is ended here. Any other error is just logged, and while connecting,
// clt_ still ends the attempt when its time is up.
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

// Stopping the timer makes it fire once per attempt. The status comes after trennen(), so it
// replaces the general text about the disconnection.
void ClientVerbindung::CltTimer_Timer() {
    clt_.stop();
    emit protokoll(QStringLiteral("Konnte Verbindung zum Server nicht herstellen...."));
    trennen();
    emit status(QStringLiteral("Konnte Support-Server nicht erreichen.."));
}

void ClientVerbindung::pongFehlt() {
    emit statusOhneKuerzen(QStringLiteral("Verbindungsprobleme....."));
}

void ClientVerbindung::pongAusgefallen() {
    leitung_.schliessen();
    keepAliveBeenden();
    phase_ = Phase::Getrennt;
    leser_.restVerwerfen();
    emit getrennt();
    emit status(QStringLiteral("Verbindung ist unterbrochen....."));
}

// Has to run before verbinden(), or the result of the attempt is missed. Qt removes these
// connections when either object is destroyed.
void anschliessen(platform::TcpVerbindung& socket, ClientVerbindung& verbindung) {
    QObject::connect(&socket, &platform::TcpVerbindung::aufgebaut, &verbindung, &ClientVerbindung::aufgebaut);
    QObject::connect(&socket, &platform::TcpVerbindung::datenEmpfangen, &verbindung,
                     &ClientVerbindung::empfangen);
    QObject::connect(&socket, &platform::TcpVerbindung::fehler, &verbindung, &ClientVerbindung::fehler);
}

} // namespace fernwartung
