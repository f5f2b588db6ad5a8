#include "app/zaehler.h"

#include "articles/lagerartikel.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "documents/offenebelege.h"
#include "platform/textfile.h"

#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace zaehler {

QStringList tabellenZeilen(const QString& folder, const QString& file) {
    if (folder.isEmpty()) // no data folder yet (first start): no tables
        return {};
    const auto t = common::Table::read(folder, file);
    if (t.status() != common::Table::Status::Ok)
        return {};
    return t.lines();
}

int nichtLeere(const QStringList& lines) {
    int n = 0;
    for (const auto& l : lines)
        if (!l.isEmpty())
            ++n;
    return n;
}

Auftraege zaehleAuftraege(const QStringList& lines) {
    Auftraege a;
    for (const auto& l : lines) {
        if (l.isEmpty())
            continue;
        ++a.alle;
        const QString status = GetField(l, 24);
        if (status != QLatin1String("erledigt") && status != QLatin1String("abgebrochen"))
            ++a.nichtErledigt;
    }
    return a;
}

Entwuerfe zaehleEntwuerfe(const QStringList& lines) {
    Entwuerfe e;
    for (const auto& l : lines) {
        if (l.isEmpty())
            continue;
        ++e.alle;
        if (l.startsWith(QLatin1String("AB")))
            ++e.ab;
        else if (l.startsWith(QLatin1String("EF")))
            ++e.ef;
    }
    return e;
}

namespace {
// The table's stored bytes; empty while there is no data folder or when the table is missing or
// cannot be read (then it has no records, as with tabellenZeilen).
QByteArray tabellenBytes(const QString& folder, const QString& file) {
    QByteArray bytes;
    if (folder.isEmpty() ||
        platform::readFileBytes(platform::findFile(folder, file), bytes) != platform::ReadStatus::Ok)
        return {};
    return bytes;
}

QList<QStringView> ansichten(const QStringList& lines) {
    QList<QStringView> v;
    v.reserve(lines.size());
    for (const auto& l : lines)
        v.append(l);
    return v;
}

OffeneBelege offeneBelege(const QList<QStringView>& lines, const QDate& today) {
    OffeneBelege o;
    for (const QStringView l : lines) {
        if (l.isEmpty())
            continue;
        ++o.offen;
        if (documents::zeileUeberfaellig(l, today))
            ++o.ueberfaellig;
    }
    return o;
}
} // namespace

OffeneBelege zaehleOffeneBelege(const QStringList& lines, const QDate& today) {
    return offeneBelege(ansichten(lines), today);
}

OffeneBelege zaehleOffeneBelegeIn(const QString& folder, const QDate& today) {
    // Line by line on the stored bytes; only the reference date of a line is decoded.
    const QByteArray bytes = tabellenBytes(folder, tabellen::OffeneBelege);
    OffeneBelege o;
    for (const QByteArrayView l : platform::splitCrLfViews(QByteArrayView(bytes))) {
        if (l.isEmpty())
            continue;
        ++o.offen;
        if (documents::zeileUeberfaellig(l, today))
            ++o.ueberfaellig;
    }
    return o;
}

namespace {
std::optional<common::Decimal> menge(QStringView text) {
    return common::Decimal::parse(text, common::DotMode::Thousands);
}
} // namespace

namespace {
// Fields 2, 4 and 5 of a stock line, read in place; the single-item flag (field 35, at the far
// end of the line) is looked up only for positions below their minimum. The lines are decoded
// text or stored bytes (one byte per character, the code page one to one: equal bytes are equal
// text).
// What the count needs of one stock line, read while the line is at hand: its article number
// and, for a position below its minimum, that minimum and whether it is a single item.
template <typename View> struct Position {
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

template <typename View> int unterMindestbestand(const QList<View>& lines) {
    // One pass reads every line once: fields 2, 4 and 5 in place (the line is not split), the
    // single-item flag (field 35, at the far end) only for a position below its minimum, and
    // the pieces of each article number are counted (every non-empty line, whatever its flag).
    // The second pass decides position by position as before, taking a single item's piece
    // count from that tally. A missing article number (null view) and an empty one are the same
    // key.
    std::vector<Position<View>> positionen;
    positionen.reserve(lines.size());
    // Article numbers are numbered as they are met; pieces and the "counted" mark are kept per
    // number, so the second pass needs no lookup.
    std::unordered_map<View, int, Schluesselhash> artikelNr;
    artikelNr.reserve(size_t(lines.size()));
    std::vector<int> stueck;
    QString puffer;
    for (const View line : lines) {
        static constexpr int kFelder[] = {2, 4, 5};
        View f[3];
        common::feldAnsichten(line, kFelder, f);
        Position<View> p;
        const auto [it, neu] = artikelNr.try_emplace(f[0], int(stueck.size()));
        if (neu)
            stueck.push_back(0);
        p.artikel = it->second;
        if (!line.isEmpty())
            ++stueck[size_t(p.artikel)];
        // A position without a minimum never counts, whatever its stock.
        if (!f[2].isEmpty()) {
            const auto bestand = menge(alsText(f[1], puffer));
            p.minimum = menge(alsText(f[2], puffer));
            p.darunter = !(bestand && p.minimum && !(*bestand < *p.minimum));
            if (p.darunter)
                p.einzel = articles::LagerArtikel::istEinzel(alsText(feld35(line), puffer));
        }
        positionen.push_back(std::move(p));
    }

    int count = 0;
    std::vector<bool> gezaehlt(stueck.size());
    for (const auto& a : positionen) {
        if (!a.darunter)
            continue;
        if (!a.einzel) {
            ++count;
            continue;
        }
        if (gezaehlt[size_t(a.artikel)])
            continue;
        if (!a.minimum || common::Decimal(stueck[size_t(a.artikel)]) < *a.minimum) {
            ++count;
            gezaehlt[size_t(a.artikel)] = true;
        }
    }
    return count;
}
} // namespace

int zaehleUnterMindestbestand(const QStringList& lines) {
    return unterMindestbestand(ansichten(lines));
}

int zaehleUnterMindestbestandIn(const QString& folder) {
    const QByteArray bytes = tabellenBytes(folder, tabellen::LagerArtikel);
    return unterMindestbestand(platform::splitCrLfViews(QByteArrayView(bytes)));
}

Startzahlen zaehleStartzahlen(const QString& folder, const QDate& today) {
    Startzahlen z;
    z.unterMindestbestand = zaehleUnterMindestbestandIn(folder);
    z.offeneBelege = zaehleOffeneBelegeIn(folder, today);
    return z;
}

QString offeneBelegeText(int n) {
    return QString::number(n) + QStringLiteral(" offene Belege");
}

QString ueberfaelligText(int n) {
    if (n == 1)
        return QStringLiteral("1 offenen Beleg gefunden, der älter als 30 Tage ist!");
    return QString::number(n) + QStringLiteral(" offene Belege gefunden, die älter als 30 Tage sind!");
}

} // namespace zaehler
