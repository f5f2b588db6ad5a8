#pragma once
// The support server's connections: listens, numbers every accepted connection (from 1, never
// reused), keeps its socket and its state machine together, and reports to the window. Every
// connection is addressed by its number, never by the peer's address.
#include "fernwartung/serververbindung.h"

#include <QObject>
#include <QTime>
#include <map>
#include <memory>

namespace fernwartung {

class SupportServerBetrieb : public QObject {
    Q_OBJECT
public:
    // At most this many connections wait for their key at once; a newer one closes the oldest.
    static constexpr int MaxOhneKey = 16;

    explicit SupportServerBetrieb(ServerZeiten zeiten = {}, QObject* parent = nullptr);
    ~SupportServerBetrieb() override;

    // The key every SUPPORTKEY line is compared with; empty means no key opens a connection.
    QString SupportKey;
    // "Verbindung bei PONG-Ausfall nicht trennen!"
    std::function<bool()> nichtTrennen;

    bool starten(quint16 port = SupportPort);
    // Tells every connection that the server ends and stops listening; the connections close
    // when their clients disconnect.
    void stoppen();
    bool lauscht() const;
    QString fehlerText() const;
    quint16 port() const;

    // Highest connection number given so far; open connections.
    int IntMax() const { return intMax_; }
    int Verbindungen() const { return static_cast<int>(verbindungen_.size()); }
    // The connection of that number while it is open, else nullptr.
    ServerVerbindung* verbindung(int nummer) const;
    std::vector<int> offeneNummern() const;
    // Sends a line of the line protocol to one connection (for the support actions).
    void senden(int nummer, const QByteArray& daten);

signals:
    void protokoll(const QString& eintrag);
    void verbindungAufgebaut(int nummer, const QString& adresse, const QTime& seit);
    void identifiziert(int nummer, const fernwartung::Ident& ident);
    void chat(int nummer, const QString& eintrag);
    void pongAusfall(int nummer);
    void verbindungBeendet(int nummer, const QString& adresse);
    void befehl(int nummer, const QString& wort, const QString& zeile);

private:
    struct Eintrag {
        std::unique_ptr<platform::TcpVerbindung> leitung;
        std::unique_ptr<ServerVerbindung> sitzung;
    };
    void annehmen(platform::TcpVerbindung* leitung);
    void beenden(int nummer);
    void ohneKeyBegrenzen();

    ServerZeiten zeiten_;
    platform::TcpServer server_;
    std::map<int, Eintrag> verbindungen_;
    int intMax_ = 0;
};

} // namespace fernwartung
