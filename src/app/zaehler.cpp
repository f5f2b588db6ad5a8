#include "app/zaehler.h"

#include "articles/lagerartikel.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "documents/offenebelege.h"
#include "platform/textfile.h"

#include <QHash>
#include <QSet>
#include <QStringView>
#include <algorithm>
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
// The table's decoded text; empty while there is no data folder or when the table is missing or
// cannot be read (then it has no records, as with tabellenZeilen).
QString tabellenText(const QString& folder, const QString& file) {
    if (folder.isEmpty())
        return {};
    const auto r = platform::readTextFile(platform::findFile(folder, file));
    return r.ok() ? r.text : QString();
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
    const QString text = tabellenText(folder, tabellen::OffeneBelege);
    return offeneBelege(platform::splitCrLfViews(text), today);
}

namespace {
std::optional<common::Decimal> menge(const QString& text) {
    return common::Decimal::parse(text, common::DotMode::Thousands);
}
} // namespace

namespace {
// Fields 2, 4, 5 and 35 of a stock line, read in place.
struct LagerFelder {
    QStringView artNr, bestand, mindest, einzel;
};

LagerFelder lagerFelder(QStringView line) {
    static constexpr int kFelder[] = {2, 4, 5, 35};
    QStringView f[4];
    common::feldAnsichten(line, kFelder, f);
    return {f[0], f[1], f[2], f[3]};
}

// A field as a number; the text is copied into one reused buffer, not into a new string.
std::optional<common::Decimal> mengeAus(QStringView v, QString& puffer) {
    puffer.resize(v.size());
    std::copy(v.begin(), v.end(), puffer.begin());
    return menge(puffer);
}

int unterMindestbestand(const QList<QStringView>& lines) {
    // One pass reads every line once and counts the pieces of each article number (every
    // non-empty line, whatever its flag); the second pass decides position by position as before,
    // taking a single item's piece count from that tally. Only four of the 36 fields are needed:
    // they are read in place, the line is not split. A missing article number (null view) and an
    // empty one are the same key.
    std::vector<LagerFelder> positionen;
    positionen.reserve(lines.size());
    QHash<QStringView, int> stueckJeArtikel;
    stueckJeArtikel.reserve(lines.size());
    for (const QStringView line : lines) {
        positionen.push_back(lagerFelder(line));
        if (!line.isEmpty())
            ++stueckJeArtikel[positionen.back().artNr];
    }

    int count = 0;
    QSet<QStringView> gezaehlt;
    QString puffer;
    for (const auto& a : positionen) {
        // A position without a minimum never counts, whatever its stock.
        if (a.mindest.isEmpty())
            continue;
        const auto bestand = mengeAus(a.bestand, puffer);
        const auto minimum = mengeAus(a.mindest, puffer);
        if (bestand && minimum && !(*bestand < *minimum))
            continue;
        if (!articles::LagerArtikel::istEinzel(a.einzel)) {
            ++count;
            continue;
        }
        if (gezaehlt.contains(a.artNr))
            continue;
        const int stueck = stueckJeArtikel.value(a.artNr);
        if (!minimum || common::Decimal(stueck) < *minimum) {
            ++count;
            gezaehlt.insert(a.artNr);
        }
    }
    return count;
}
} // namespace

int zaehleUnterMindestbestand(const QStringList& lines) {
    return unterMindestbestand(ansichten(lines));
}

int zaehleUnterMindestbestandIn(const QString& folder) {
    const QString text = tabellenText(folder, tabellen::LagerArtikel);
    return unterMindestbestand(platform::splitCrLfViews(text));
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
