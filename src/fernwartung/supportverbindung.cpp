#include "fernwartung/supportverbindung.h"

namespace fernwartung {

SupportVerbindung::SupportVerbindung(platform::Leitung& leitung, QString gegenseite, KeepAliveZeiten zeiten,
                                     std::function<bool()> nichtTrennen, QObject* parent)
    : QObject(parent), leitung_(leitung), gegenseite_(std::move(gegenseite)), zeiten_(zeiten),
      nichtTrennen_(std::move(nichtTrennen)) {
    connect(&ping_, &QTimer::timeout, this, &SupportVerbindung::Ping_Timer);
    connect(&pong_, &QTimer::timeout, this, &SupportVerbindung::Pong_Timer);
}

void SupportVerbindung::senden(const QString& text) {
    if (leitung_.verbunden())
        leitung_.senden(zeileKodieren(text));
}

void SupportVerbindung::zeilenLesen(const QByteArray& daten) {
    leser_.anfuegen(daten);
    while (liest() && !leser_.ueberlauf()) {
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
}

void SupportVerbindung::keepAliveBeginnen() {
    ping_.start(zeiten_.ping);
    pong_.stop();
    pong_.setInterval(zeiten_.pong);
    keinPong_ = 0;
}

void SupportVerbindung::pingBeantworten() {
    if (!stumm_)
        senden(wort::PONG);
}

void SupportVerbindung::pongEmpfangen() {
    keinPong_ = 0;
    pong_.stop();
    ping_.start(zeiten_.ping);
}

void SupportVerbindung::keepAliveBeenden() {
    ping_.stop();
    pong_.stop();
}

void SupportVerbindung::keepAliveAnhalten() {
    stumm_ = true;
    keinPong_ = 0;
    ping_.stop();
    pong_.stop();
}

void SupportVerbindung::keepAliveStarten(int ms) {
    stumm_ = false;
    keinPong_ = 0;
    pong_.stop();
    ping_.start(ms);
}

void SupportVerbindung::Ping_Timer() {
    if (stumm_) {
        ping_.stop();
        return;
    }
    if (leitung_.verbunden())
        senden(wort::PING);
    ping_.stop();
    pong_.start(zeiten_.pong);
}

void SupportVerbindung::Pong_Timer() {
    if (stumm_) {
        pong_.stop();
        return;
    }
    if (keinPong_ < 3 || (nichtTrennen_ && nichtTrennen_())) {
        pongFehlt();
        ++keinPong_;
        emit protokoll(QStringLiteral("Kein Pong vom ") + gegenseite_ + QStringLiteral(" Nr. ") +
                       QString::number(keinPong_));
        senden(wort::PING);
        ping_.stop();
        pong_.start(zeiten_.pongNachfass);
        return;
    }
    emit protokoll(trennEintrag(QStringLiteral("Kein Pong")));
    pongAusgefallen();
}

QString SupportVerbindung::trennEintrag(const QString& grund) const {
    return grund + QStringLiteral(" vom ") + gegenseite_ + u' ' + gegenstelle() +
           QStringLiteral("\r\nTrenne Verbindung!");
}

} // namespace fernwartung
