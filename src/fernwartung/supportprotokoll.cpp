/*
 * Turns protocol texts into bytes and back, and picks command words, chat texts and identification
 * fields out of lines. Zeilenleser takes arrivals through anfuegen() and gives them out through
 * naechsteZeile() or rohNehmen(); when no line comes back, ueberlauf() tells an overflow from a
 * line still unfinished. pos_ marks what was handed out, and gesucht_ counts searched bytes from
 * there, so a change of one has to respect the other. The free functions keep no state.
 */
#include "fernwartung/supportprotokoll.h"

#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QRandomGenerator>

namespace fernwartung {

QByteArray zeileKodieren(const QString& text) {
    return platform::encode1252(text) + "\r\n";
}

QByteArray ohneZeilenende(const QString& text) {
    return platform::encode1252(text);
}

QString zeileDekodieren(const QByteArray& bytes) {
    return platform::decode1252(bytes);
}

QString befehlswort(const QString& zeile) {
    return GetWord(zeile, 1);
}

QString chatText(const QString& zeile) {
    QString rest = GetWordsFrom(zeile, 2);
    qsizetype i = 0;
    while (i < rest.size() && rest.at(i) == u' ')
        ++i;
    return rest.mid(i);
}

QString identZeile(const QString& rechnername, const QString& eigeneIP, const QString& version,
                   const QString& key) {
    return QStringLiteral("IDENT '") + rechnername + QStringLiteral("','") + eigeneIP +
           QStringLiteral("',' ") + version + QStringLiteral("','") + key;
}

Ident identLesen(const QString& zeile) {
    QString rest = zeile;
    rest.remove(wort::IDENT, Qt::CaseSensitive);
    qsizetype i = 0;
    while (i < rest.size() && rest.at(i) == u' ')
        ++i;
    rest = rest.mid(i);
    return Ident{GetField(rest, 1), GetField(rest, 2), GetField(rest, 3), GetField(rest, 4)};
}

QString programmVersion() {
    return QStringLiteral("%1.%2.%3")
        .arg(BELEGWERK_VERSION_MAJOR)
        .arg(BELEGWERK_VERSION_MINOR)
        .arg(BELEGWERK_VERSION_REVISION);
}

QString supportKeyErzeugen() {
    // The upper bound is exclusive, so keys run from 1 to 999999.
    return QString::number(QRandomGenerator::system()->bounded(1, 1000000));
}

bool keyPasst(const QString& empfangen, const QString& supportKey) {
    // An empty own key matches nothing, not even an empty word. The comparison is of text, so
    // "007" does not match "7".
    return !supportKey.isEmpty() && empfangen == supportKey;
}

QString gekuerzt(const QString& text, qsizetype grenze) {
    if (text.size() <= grenze)
        return text;
    // The limit decides whether to cut, not where: with a limit of 32767, a text of 40000
    // characters becomes its first 200 and "… (40000 Zeichen)".
    return text.left(MaxAnzeigeZeichen) + QStringLiteral("… (") + QString::number(text.size()) +
           QStringLiteral(" Zeichen)");
}

QString logAnfuegen(const QString& text, const QString& eintrag) {
    // Cutting far below the limit keeps cuts rare: from 19000 characters some 31000 more fit
    // before the next one. A text of exactly 50000 stays whole.
    const QString basis = text.size() > 50000 ? text.right(19000) : text;
    return basis + QStringLiteral("\r\n") + eintrag;
}

QString logAnfuegenOhneKuerzen(const QString& text, const QString& eintrag) {
    return text + QStringLiteral("\r\n") + eintrag;
}

void Zeilenleser::anfuegen(const QByteArray& daten) {
    if (ueberlauf_)
        return;
    // Drop what was handed out before the buffer grows again.
    if (pos_ > 0 && pos_ >= puffer_.size() / 2) {
        // At least half of the buffer is used up here, so no more bytes move than are dropped:
        // with 100 held and pos_ at 60, 40 move. gesucht_ counts from pos_ and stays right.
        arbeit_ += puffer_.size() - pos_;
        puffer_.remove(0, pos_);
        pos_ = 0;
    }
    puffer_.append(daten);
}

void Zeilenleser::ueberlaufen() {
    ueberlauf_ = true;
    puffer_.clear();
    pos_ = 0;
    gesucht_ = 0;
}

std::optional<QByteArray> Zeilenleser::naechsteZeile() {
    if (ueberlauf_)
        return std::nullopt;
    // A CR at the very end may be the first half of a CR LF still to come.
    const qsizetype von = pos_ + qMax<qsizetype>(0, gesucht_ - 1);
    // Example: "PING\r" has been searched, so gesucht_ is 5. When "\n" arrives the search starts
    // at 4, finds the line end there and gives "PING"; pos_ becomes 6.
    const qsizetype ende = puffer_.indexOf("\r\n", von);
    arbeit_ += (ende < 0 ? puffer_.size() : ende + 2) - von;
    const qsizetype offen = puffer_.size() - pos_;
    // A line too long is an overflow whether its end has arrived or not; a CR at the end does
    // not count towards it, as it may begin the line end.
    const qsizetype laenge = ende >= 0 ? ende - pos_ : offen - (puffer_.endsWith('\r') ? 1 : 0);
    // A line of exactly grenze_ bytes still passes.
    if (laenge > grenze_) {
        ueberlaufen();
        return std::nullopt;
    }
    if (ende < 0) {
        gesucht_ = offen;
        return std::nullopt;
    }
    QByteArray zeile = puffer_.mid(pos_, laenge);
    pos_ = ende + 2;
    gesucht_ = 0;
    return zeile;
}

QByteArray Zeilenleser::rohNehmen(qsizetype hoechstens) {
    const qsizetype n = qMin(hoechstens, puffer_.size() - pos_);
    QByteArray teil = puffer_.mid(pos_, n);
    pos_ += n;
    // The old count belonged to the old pos_, so the next search starts at the new one.
    gesucht_ = 0;
    return teil;
}

void Zeilenleser::restVerwerfen() {
    ueberlauf_ = false;
    puffer_.clear();
    pos_ = 0;
    gesucht_ = 0;
}

} // namespace fernwartung
