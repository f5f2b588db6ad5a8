#include "mindestbestand/unterschreitung.h"

#include "artikel/lagerartikel.h"
#include "common/amount.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace mindestbestand {

namespace {

// What the rule needs of one stock line, read while the line is at hand: its article number
// and, for a position below its minimum, that minimum and whether it is a single item.
struct Position {
    int artikel = 0;       // index of the article number among those met
    bool darunter = false; // has a minimum and its stock is below it (or either is no number)
    bool einzel = false;
    std::optional<common::Decimal> minimum;
};

template <typename View> View feld35(View line) {
    static constexpr int kFeld[] = {35};
    View f[1];
    common::feldAnsichten(line, kFeld, f);
    return f[0];
}

QStringView alsText(QStringView v, QString&) {
    return v;
}
QStringView alsText(QByteArrayView v, QString& puffer) {
    platform::decode1252Into(v, puffer);
    return puffer;
}

// FNV-1a over the characters: article numbers are short, a plain hash is enough.
struct Schluesselhash {
    template <typename View> std::size_t operator()(View v) const {
        std::uint64_t h = 14695981039346656037ull;
        for (const auto c : v) {
            h ^= std::uint64_t(static_cast<std::make_unsigned_t<decltype(zeichenwert(c))>>(zeichenwert(c)));
            h *= 1099511628211ull;
        }
        return std::size_t(h);
    }
    static char16_t zeichenwert(QChar c) { return c.unicode(); }
    static char zeichenwert(char c) { return c; }
};

template <typename View> std::vector<Unterschreitung> durchgehen(const QList<View>& lines) {
    // The first walk reads every line once: fields 2, 4 and 5 in place (the line is not split),
    // the single-item flag (field 35, at the far end) only for a position below its minimum, and
    // the pieces of each article number are tallied (every non-empty line, whatever its flag).
    // The second walk decides position by position, taking a single item's pieces from that
    // tally. A missing article number (null view) and an empty one are the same key.
    std::vector<Position> positionen;
    positionen.reserve(size_t(lines.size()));
    // Article numbers are numbered as they are met; pieces and the "listed" mark are kept per
    // number, so the second walk needs no lookup.
    std::unordered_map<View, int, Schluesselhash> artikelNr;
    artikelNr.reserve(size_t(lines.size()));
    std::vector<int> stueck;
    QString puffer;
    for (const View line : lines) {
        static constexpr int kFelder[] = {2, 4, 5};
        View f[3];
        common::feldAnsichten(line, kFelder, f);
        Position p;
        const auto [it, neu] = artikelNr.try_emplace(f[0], int(stueck.size()));
        if (neu)
            stueck.push_back(0);
        p.artikel = it->second;
        if (!line.isEmpty())
            ++stueck[size_t(p.artikel)];
        if (!f[2].isEmpty()) {
            const auto bestand = common::zahlLesen(alsText(f[1], puffer));
            p.minimum = common::zahlLesen(alsText(f[2], puffer));
            p.darunter = !(bestand && p.minimum && !(*bestand < *p.minimum));
            if (p.darunter)
                p.einzel = artikel::LagerArtikel::istEinzel(alsText(feld35(line), puffer));
        }
        positionen.push_back(std::move(p));
    }

    std::vector<Unterschreitung> zeilen;
    std::vector<bool> gelistet(stueck.size());
    for (size_t i = 0; i < positionen.size(); ++i) {
        const Position& a = positionen[i];
        if (!a.darunter)
            continue;
        if (!a.einzel) {
            zeilen.push_back({qsizetype(i), false, 0});
            continue;
        }
        if (gelistet[size_t(a.artikel)])
            continue;
        const int n = stueck[size_t(a.artikel)];
        if (!a.minimum || common::Decimal(n) < *a.minimum) {
            zeilen.push_back({qsizetype(i), true, n});
            gelistet[size_t(a.artikel)] = true;
        }
    }
    return zeilen;
}

// The stored bytes of the stock table; empty while there is no data folder or when the table is
// missing or cannot be read (then it has no lines).
QByteArray lagerBytes(const QString& ordner) {
    return ordner.isEmpty() ? QByteArray() : platform::readFileBytesOrEmpty(ordner, tabellen::LagerArtikel);
}

QString text(QByteArrayView v) {
    QString s;
    platform::decode1252Into(v, s);
    return s;
}

} // namespace

std::vector<Unterschreitung> unterschreitungen(const QList<QStringView>& zeilen) {
    return durchgehen(zeilen);
}

std::vector<Unterschreitung> unterschreitungen(const QList<QByteArrayView>& zeilen) {
    return durchgehen(zeilen);
}

Bestandszeile positionszeile(QStringView zeile) {
    static constexpr int kFelder[] = {1, 2, 3, 4, 5, 20, 32};
    QStringView f[7];
    common::feldAnsichten(zeile, kFelder, f);
    return {f[0].toString(), f[1].toString(), f[2].toString(), f[5].toString(),
            f[6].toString(), f[4].toString(), f[3].toString()};
}

std::vector<Bestandszeile> unterMindestbestandListe(const QString& ordner) {
    const QByteArray bytes = lagerBytes(ordner);
    const QList<QByteArrayView> zeilen = platform::splitCrLfViews(QByteArrayView(bytes));
    std::vector<Bestandszeile> liste;
    for (const Unterschreitung& u : unterschreitungen(zeilen)) {
        // Only the lines that make a row are decoded.
        static constexpr int kFelder[] = {1, 2, 3, 4, 5, 20, 32};
        QByteArrayView f[7];
        common::feldAnsichten(zeilen[u.zeile], kFelder, f);
        liste.push_back({u.mehrere ? kMehrere : text(f[0]), text(f[1]), text(f[2]), text(f[5]), text(f[6]),
                         text(f[4]), u.mehrere ? QString::number(u.stueck) : text(f[3])});
    }
    return liste;
}

int unterMindestbestandAnzahl(const QString& ordner) {
    const QByteArray bytes = lagerBytes(ordner);
    return int(unterschreitungen(platform::splitCrLfViews(QByteArrayView(bytes))).size());
}

} // namespace mindestbestand
