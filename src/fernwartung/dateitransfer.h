#pragma once
// The file transfer of one support connection, in both directions, driven only by events: the
// sender sends one message and goes on when its acknowledgement arrives ("OK", "EMPFANGOK"), the
// receiver answers every line and every chunk. Nothing waits in a loop, so the window, the
// keep-alive and the other connections go on while files travel.
//
// A received file is written through a new file beside its target (platform::Neufassung, under
// a name only the program gives) that replaces it only when it is complete; a cancel, a "BREAK",
// an end of the connection or a refusal discards it. A file is refused (the answer is "BREAK",
// never "OK") when it was not agreed to, its name is not a plain file name, it is a program, its
// size is over the limit, or it cannot be written.
#include "fernwartung/transferregeln.h"
#include "platform/datentraeger.h"

#include <QFile>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

namespace fernwartung {

// What a transfer needs of its connection.
struct Anschluss {
    std::function<void(const QByteArray&)> senden; // sends only while connected
    std::function<bool()> verbunden;
    std::function<void(qint64)> rohErwarten; // the next n bytes are file data, not lines
    std::function<void()> keepAliveAnhalten;
    std::function<void(int ms)> keepAliveStarten;
};

// One file of a sending: its path and the name from the list; an empty name keeps its place.
struct Sendedatei {
    QString pfad;
    QString name;
    bool text = false;
};

class Dateitransfer : public QObject {
    Q_OBJECT
public:
    explicit Dateitransfer(Anschluss anschluss, QObject* parent = nullptr);
    ~Dateitransfer() override;

    // ---- sending
    // Sends the files by their places (file number = place + 1, file count = the highest place),
    // binary files announced by `kopfwort`, then "ENDSENDDATA". A file that is missing,
    // unreadable or (binary) empty is not announced.
    void senden(const std::vector<Sendedatei>& dateien, const QString& kopfwort, qint64 gesamt);
    bool sendetGerade() const { return sendet_; }

    // ---- receiving
    // Where a received file goes: its folder, or nothing to refuse it.
    std::function<std::optional<QString>(const QString& name)> zielordner;
    // The installation's data folder: a received file is put in place there only while its write
    // lock is held (the tables are the other workstations' too). Unset: no folder is shared.
    std::function<QString()> datenordner;
    // Called after a text file was stored (the support side rewrites a config.txt).
    std::function<void(const QString& ordner, const QString& name, const QString& pfad)> textGespeichert;
    // Files are taken only while this is set: the user agreed to the exchange.
    void empfangErlauben(bool ja) { empfangErlaubt_ = ja; }
    bool empfangErlaubt() const { return empfangErlaubt_; }
    // Programs this side asked for by name (lower case); every other program is refused.
    QSet<QString> erlaubteProgramme;
    bool empfaengtGerade() const { return empfaengt_; }
    bool aktiv() const { return sendet_ || empfaengt_; }

    // Lines and data of the connection.
    void kopfzeile(const QByteArray& zeile); // "SENDDATA" / "SENDDATEI"
    void eofZeile(const QByteArray& zeile);
    void rohdaten(const QByteArray& daten);
    void ok();
    void empfangOK();
    void endeEmpfangen(); // "ENDSENDDATA"
    void breakEmpfangen();
    void leitungBeendet();

    // The user's cancel: "BREAK" to the other side, this side reset.
    void abbrechen();
    // While the cancel question is open nothing more is sent or answered.
    void anhalten();
    void fortsetzen();
    bool angehalten() const { return angehalten_; }

    // Progress counters and the two-second tick.
    qint64 bytesGesamt = 0, bytesUebertragen = 0, bytesIntervall = 0;
    void tick();
    QTimer* transTimer() { return &transTimer_; }

signals:
    void fortschrittZeigen();
    void fortschrittSchliessen();
    void dateibalken(int minimum, int maximum, int wert);
    void gesamtbalken(int minimum, int maximum, int wert);
    void anzahlText(const QString& text);
    void aktionText(const QString& text);
    void protokoll(const QString& eintrag);
    // Controls that start transfers or chat are off while a file travels.
    void steuerungSperren(bool gesperrt);
    // The sending is complete ("ENDSENDDATA" went out while connected).
    void gesendet();
    // The other side ended its sending.
    void empfangBeendet();
    void dateiGespeichert(const QString& pfad);
    // Ended early: by this side (cancel or refusal) or by the other side's "BREAK".
    void abgebrochen(bool vonGegenseite);

private:
    void naechsteNachricht();
    void dateiBeginnen(const Sendedatei& d);
    void sendungBeenden();
    void schreiben(const QByteArray& daten);
    void antworten(const QString& wort);
    void ablehnen(const QString& grund);
    void zuruecksetzen(bool restKommt = false);
    void binaerVerwerfen(bool restKommt = false);
    // False when the file was not put in place; `grund` then holds the lock's notice where the
    // data folder's write lock could not be had.
    bool ersetzen(platform::Neufassung& neu, const QString& ziel, const QString& name, QString& grund);
    std::optional<QString> ordnerFuer(const QString& name, bool binaer);

    Anschluss a_;
    QTimer transTimer_;
    bool angehalten_ = false;

    // sending
    enum class Warten { Nichts, OK, EmpfangOK };
    bool sendet_ = false;
    std::vector<Sendedatei> liste_;
    size_t naechste_ = 0;
    qint64 anzahl_ = 0;
    QString kopfwort_;
    Warten warten_ = Warten::Nichts;
    bool faellig_ = false;
    enum class Art { Keine, Text, Binaer } art_ = Art::Keine;
    Sendedatei aktuell_;
    qint64 position_ = 0;
    QList<QByteArray> zeilen_;
    qsizetype zeile_ = 0;
    bool eofGesendet_ = false;
    std::unique_ptr<QFile> quelle_;
    qint64 groesse_ = 0, gesendetBytes_ = 0;
    bool kopfGesendet_ = false;

    // receiving
    bool empfangErlaubt_ = false;
    bool empfaengt_ = false;
    QByteArray empfangstext_;
    QString textName_;
    std::unique_ptr<platform::Neufassung> ziel_;
    QString zielPfad_, zielName_;
    qint64 zielGroesse_ = 0, empfangen_ = 0, blockSoll_ = 0, blockIst_ = 0;
    QString zurueckgehalten_;
    // The rest of a chunk that was on its way when this side ended the file: read and dropped.
    qint64 verwerfen_ = 0;
};

} // namespace fernwartung
