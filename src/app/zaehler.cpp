#include "app/zaehler.h"

#include "articles/lagerartikel.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "documents/offenebelege.h"

#include <QHash>
#include <QSet>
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

OffeneBelege zaehleOffeneBelege(const QStringList& lines, const QDate& today) {
    OffeneBelege o;
    for (const auto& l : lines) {
        if (l.isEmpty())
            continue;
        ++o.offen;
        if (documents::istUeberfaellig(documents::OBDatensatz::fromLine(l), today))
            ++o.ueberfaellig;
    }
    return o;
}

namespace {
std::optional<common::Decimal> menge(const QString& text) {
    return common::Decimal::parse(text, common::DotMode::Thousands);
}
} // namespace

int zaehleUnterMindestbestand(const QStringList& lines) {
    // One pass reads every line once and counts the pieces of each article number (every
    // non-empty line, whatever its flag); the second pass decides position by position as before,
    // taking a single item's piece count from that tally.
    struct Position {
        QString artNr;
        QString bestand;
        QString mindest;
        bool einzel = false;
    };
    std::vector<Position> positionen;
    positionen.reserve(lines.size());
    QHash<QString, int> stueckJeArtikel;
    for (const auto& line : lines) {
        // Only four of the 36 fields are needed: they are read in place, the line is not split.
        const auto f = [&](int n) {
            const QStringView v = common::feldAnsicht(line, n);
            return v.isNull() ? QString() : v.isEmpty() ? QString(QLatin1String("")) : v.toString();
        };
        Position p{f(2), f(4), f(5), articles::LagerArtikel::istEinzel(f(35))};
        if (!line.isEmpty())
            ++stueckJeArtikel[p.artNr.isNull() ? QString(QLatin1String("")) : p.artNr];
        positionen.push_back(std::move(p));
    }

    int count = 0;
    QSet<QString> gezaehlt;
    for (const auto& a : positionen) {
        const auto bestand = menge(a.bestand);
        const auto minimum = menge(a.mindest);
        if (bestand && minimum && !(*bestand < *minimum))
            continue;
        if (a.mindest.isEmpty())
            continue;
        if (!a.einzel) {
            ++count;
            continue;
        }
        if (gezaehlt.contains(a.artNr))
            continue;
        const int stueck = stueckJeArtikel.value(a.artNr.isNull() ? QString(QLatin1String("")) : a.artNr);
        if (!minimum || common::Decimal(stueck) < *minimum) {
            ++count;
            gezaehlt.insert(a.artNr);
        }
    }
    return count;
}

Startzahlen zaehleStartzahlen(const QString& folder, const QDate& today) {
    Startzahlen z;
    z.unterMindestbestand = zaehleUnterMindestbestand(tabellenZeilen(folder, tabellen::LagerArtikel));
    z.offeneBelege = zaehleOffeneBelege(tabellenZeilen(folder, tabellen::OffeneBelege), today);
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
