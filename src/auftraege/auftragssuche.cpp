/*
 * Turns order table lines into list rows. One search overload walks decoded lines, the other works
 * on the stored bytes and decodes just the lines it takes; both hand each hit to listenzeile, so
 * their rows have the same shape. The two readers at the end supply the input, one for each
 * overload. Whoever changes a filter rule in one overload has to change it in the other as well,
 * since they share no matching code.
 */
#include "auftraege/auftragssuche.h"

#include "belege/suche/belegsuche.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <array>

namespace auftraege {

// The fields are fetched in rising order and rearranged afterwards: the status is field 24, sits
// at index 5 of werte and is appended last, where Listenzeile::status() looks for it at cell 7.
// The views point into zeile, so toString() copies them for the row to outlive the line.
Listenzeile listenzeile(const QString& zeile) {
    static constexpr std::array<int, 8> kFelder{1, 3, 7, 16, 17, 24, 25, 27};
    std::array<QStringView, 8> werte;
    common::feldAnsichten(zeile, kFelder, werte);
    // Column order: number, name, place, kind, short description, captured, last saved, status.
    Listenzeile l;
    for (int i : {0, 1, 2, 3, 4, 6, 7, 5})
        l.spalten << werte[i].toString();
    return l;
}

QString nummerAuffuellen(const QString& eingabe) {
    // "123" becomes "0000123". Empty input becomes "0000000", which the search takes as a number
    // that is set.
    return eingabe.size() < 7 ? eingabe.rightJustified(7, QLatin1Char('0')) : eingabe;
}

std::vector<Listenzeile> auftraegeSuchen(const QStringList& zeilen, const Suchanfrage& anfrage) {
    std::vector<Listenzeile> ergebnis;
    for (const QString& zeile : zeilen) {
        if (zeile.isEmpty())
            continue;
        if (anfrage.ohneErledigte && common::feldAnsicht(zeile, 24) == QLatin1String("erledigt"))
            continue;
        // The number may stand anywhere within field 1, so "12" also finds "0000123".
        if (!anfrage.nummer.isEmpty()) {
            if (!common::feldAnsicht(zeile, 1).contains(anfrage.nummer))
                continue;
        } else if (!anfrage.text.isEmpty() && !zeile.contains(anfrage.text, Qt::CaseInsensitive)) {
            continue;
        }
        ergebnis.push_back(listenzeile(zeile));
    }
    return ergebnis;
}

std::vector<Listenzeile> auftraegeSuchen(const QByteArray& tabelle, const Suchanfrage& anfrage) {
    std::vector<Listenzeile> ergebnis;
    // A number or text the code page cannot hold stands in no line.
    const QByteArray nummer = platform::encode1252(anfrage.nummer);
    if (platform::decode1252(nummer) != anfrage.nummer)
        return ergebnis;
    const bool nachNummer = !anfrage.nummer.isEmpty();
    std::optional<QByteArray> text;
    QByteArray klein;
    if (!nachNummer && !anfrage.text.isEmpty()) {
        text = belege::suche::kleinBytes(anfrage.text);
        if (!text)
            return ergebnis;
        // Folding changes single bytes and no lengths, so a position found in klein is the same
        // position in tabelle. The line borders below rely on that.
        klein = belege::suche::kleinBytes(QByteArrayView(tabelle));
    }
    static constexpr int kFelder[] = {1, 24};
    std::array<QByteArrayView, 2> f;
    if (text) {
        // The text is sought once through the folded copy; only the lines it stands in are looked
        // at (the text holds no line break, so a hit lies within one line).
        const char* p = tabelle.constData();
        const qsizetype n = tabelle.size();
        const QByteArrayView gefaltet(klein);
        qsizetype von = 0;
        for (;;) {
            const qsizetype pos = gefaltet.indexOf(*text, von);
            if (pos < 0)
                break;
            qsizetype anfang = pos;
            while (anfang > 0 && p[anfang - 1] != '\n' && p[anfang - 1] != '\r')
                --anfang;
            qsizetype ende = pos;
            while (ende < n && p[ende] != '\r' && p[ende] != '\n')
                ++ende;
            const QByteArrayView zeile(p + anfang, ende - anfang);
            common::feldAnsichten(zeile, kFelder, f);
            if (!anfrage.ohneErledigte || f[1] != QByteArrayView("erledigt"))
                ergebnis.push_back(listenzeile(platform::decode1252(zeile.toByteArray())));
            // The search goes on from the end of the line, so a line holding the text several
            // times gives one row.
            von = ende;
        }
        return ergebnis;
    }
    for (const QByteArrayView zeile : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (zeile.isEmpty())
            continue;
        common::feldAnsichten(zeile, kFelder, f);
        if (anfrage.ohneErledigte && f[1] == QByteArrayView("erledigt"))
            continue;
        if (nachNummer && !f[0].contains(nummer))
            continue;
        ergebnis.push_back(listenzeile(platform::decode1252(zeile.toByteArray())));
    }
    return ergebnis;
}

QByteArray auftragsbytes(const QString& datenordner) {
    return platform::readFileBytesOrEmpty(datenordner, tabellen::Auftraege);
}

QStringList auftragszeilen(const QString& datenordner) {
    const common::Table t = common::Table::read(datenordner, tabellen::Auftraege);
    if (t.status() != common::Table::Status::Ok)
        return {};
    return t.lines();
}

std::optional<QColor> statusFarbe(const QString& status) {
    const QString s = status.toLower();
    const QColor dunkelrot(192, 0, 0), oliv(128, 128, 0), gruen(0, 128, 0), blau(0, 0, 192);
    // The entry with the umlaut is a QStringLiteral because QLatin1String would read its UTF-8
    // bytes as two separate characters and the comparison would fail.
    if (s == QLatin1String("abgebrochen") || s == QLatin1String("nicht begonnen") ||
        s == QStringLiteral("zurückgestellt"))
        return dunkelrot;
    if (s == QLatin1String("bestellt") || s == QLatin1String("in arbeit"))
        return oliv;
    if (s == QLatin1String("erledigt"))
        return gruen;
    if (s == QLatin1String("offen") || s == QLatin1String("wartend") || s == QLatin1String("wiedervorlage"))
        return blau;
    return std::nullopt;
}

} // namespace auftraege
