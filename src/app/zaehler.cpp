#include "app/zaehler.h"

#include "articles/lagerartikel.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "documents/offenebelege.h"

#include <QSet>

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
    int count = 0;
    QSet<QString> gezaehlt;
    for (const auto& line : lines) {
        const auto a = articles::LagerArtikel::fromLine(line);
        const auto bestand = menge(a.Lagerbestand);
        const auto minimum = menge(a.MindestMenge);
        if (bestand && minimum && !(*bestand < *minimum))
            continue;
        if (a.MindestMenge.isEmpty())
            continue;
        if (!a.Einzel_Check) {
            ++count;
            continue;
        }
        if (gezaehlt.contains(a.ArtNr))
            continue;
        int stueck = 0;
        for (const auto& other : lines)
            if (!other.isEmpty() && GetField(other, 2) == a.ArtNr)
                ++stueck;
        if (!minimum || common::Decimal(stueck) < *minimum) {
            ++count;
            gezaehlt.insert(a.ArtNr);
        }
    }
    return count;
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
