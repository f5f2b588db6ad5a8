#pragma once
// The support line protocol: messages are lines of Windows-1252 text ended by CR LF, the command
// word first. Here: the message texts, reading and writing the lines, the line reader with its
// length limit, the support key and the log-box rule. No sockets, no widgets.
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <optional>

namespace fernwartung {

inline constexpr quint16 SupportPort = 5134;
// A line (or a run of bytes without a line end) longer than this ends the connection. A table
// line of a file transfer stays far below it.
inline constexpr qsizetype MaxZeilenLaenge = 1024 * 1024;

// Command words, spelt as the peers spell them ("SUPPPORTKEY?" with three P included).
namespace wort {
inline const QString CONNECTED = QStringLiteral("CONNECTED");
inline const QString SUPPPORTKEY_FRAGE = QStringLiteral("SUPPPORTKEY?");
inline const QString SUPPORTKEY = QStringLiteral("SUPPORTKEY");
inline const QString IDENT_FRAGE = QStringLiteral("IDENT?");
inline const QString IDENT = QStringLiteral("IDENT");
inline const QString MSG = QStringLiteral("MSG");
inline const QString PING = QStringLiteral("PING");
inline const QString PONG = QStringLiteral("PONG");
inline const QString Disconnect = QStringLiteral("Disconnect");
inline const QString OK = QStringLiteral("OK");
inline const QString BREAK = QStringLiteral("BREAK");
inline const QString EMPFANGOK = QStringLiteral("EMPFANGOK");
inline const QString MakeBackup = QStringLiteral("MakeBackup!");
} // namespace wort

// One message as it travels: the text in Windows-1252 and CR LF.
QByteArray zeileKodieren(const QString& text);
// "MakeBackup!" is the one message sent without a line end.
QByteArray ohneZeilenende(const QString& text);
QString zeileDekodieren(const QByteArray& bytes);

// Word 1 of the line, compared exactly by the callers; empty for a line that starts with a blank.
QString befehlswort(const QString& zeile);
// The chat text of a "MSG" line: everything after the command word without the blanks after it.
QString chatText(const QString& zeile);

// The identification line of the client and what the server reads from it.
struct Ident {
    QString rechnername;
    QString adresse; // the address the server reported in "CONNECTED"
    QString version; // with its leading blank, as it travels
    QString key;
};
QString identZeile(const QString& rechnername, const QString& eigeneIP, const QString& version,
                   const QString& key);
Ident identLesen(const QString& zeile);

// The program's version as the IDENT line carries it: "1.0.0".
QString programmVersion();

// A new support key: one to six digits without leading zeros, drawn from the system's
// cryptographic random source.
QString supportKeyErzeugen();
// Whether a received key opens the connection: equal as text, never an empty key.
bool keyPasst(const QString& empfangen, const QString& supportKey);

// What a peer sent, as a log or text box shows it: a text of up to `grenze` characters whole,
// a longer one as its first 200 characters and its length ("… (1048576 Zeichen)"), so that a line
// of up to MaxZeilenLaenge never stalls a box. Received chat texts keep what the chat input can
// hold (MaxChatZeichen) whole.
inline constexpr qsizetype MaxAnzeigeZeichen = 200;
inline constexpr qsizetype MaxChatZeichen = 32767;
QString gekuerzt(const QString& text, qsizetype grenze = MaxAnzeigeZeichen);

// The log-box rule: a text over 50000 characters is first cut to its last 19000; then CR LF and
// the entry are added.
QString logAnfuegen(const QString& text, const QString& eintrag);
// The same without the cut (received chat lines on the server, "Verbindungsprobleme.....").
QString logAnfuegenOhneKuerzen(const QString& text, const QString& eintrag);

// Gathers the bytes of one connection into lines, across arrivals. A line longer than
// MaxZeilenLaenge (or the given limit), with or without its end, is an overflow, after which the
// reader holds and gives nothing more; as every arrival is read off at once, the reader never
// holds much more than one arrival and one line. For raw file data a caller takes bytes instead.
class Zeilenleser {
public:
    explicit Zeilenleser(qsizetype grenze = MaxZeilenLaenge) : grenze_(grenze) {}

    void anfuegen(const QByteArray& daten);
    // The next complete line without its CR LF, or nothing.
    std::optional<QByteArray> naechsteZeile();
    // Up to `hoechstens` bytes of what has arrived, for raw file data.
    QByteArray rohNehmen(qsizetype hoechstens);
    // Whether what has arrived after the last complete line is exactly this text; compared in
    // place, so a long unfinished line costs nothing per arrival.
    bool restIst(QByteArrayView text) const { return QByteArrayView(puffer_).sliced(pos_) == text; }
    // Drops everything held, an overflow included: the next connection starts afresh.
    void restVerwerfen();
    bool ueberlauf() const { return ueberlauf_; }
    qsizetype gepuffert() const { return puffer_.size() - pos_; }
    // Bytes searched for a line end or moved inside the buffer since the reader was made: its
    // work, which grows with what arrives however small the pieces are.
    qint64 arbeit() const { return arbeit_; }

private:
    void ueberlaufen();
    QByteArray puffer_;
    qsizetype pos_ = 0;
    qsizetype gesucht_ = 0; // bytes after pos_ already known to hold no CR LF
    qsizetype grenze_;
    bool ueberlauf_ = false;
    qint64 arbeit_ = 0;
};

} // namespace fernwartung

Q_DECLARE_METATYPE(fernwartung::Ident)
