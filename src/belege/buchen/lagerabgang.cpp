#include "belege/buchen/lagerabgang.h"
#include "common/tabellen.h"

#include "artikel/lagerartikel.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace belege {

namespace {

const QString kTrenner = QStringLiteral("','");

// One matched stock line: gone (single item), lowered, or the reason it cannot be issued.
struct Abgang {
    bool entfernt = false;
    QString zeile;
    Abgangsfehler fehler;
};

Abgang abgang(const QString& zeile, const QString& lagerNr, const QString& menge, const QString& datum,
              const QString& herkunft) {
    Abgang a;
    if (artikel::LagerArtikel::istEinzel(GetField(zeile, 35))) {
        a.entfernt = true;
        return a;
    }
    const QString lagerbestand = GetField(zeile, 4);
    const auto bestand = common::zahlLesen(lagerbestand);
    if (!bestand) {
        const QString nr = GetField(zeile, 1);
        a.fehler = {
            QStringLiteral("Der Lagerbestand „%1“ der Lagernummer %2 ist keine Zahl.").arg(lagerbestand, nr),
            nr, true};
        return a;
    }
    const auto abzug = common::zahlLesen(menge);
    if (!abzug) {
        a.fehler = {QStringLiteral("Die Menge „%1“ %2 ist keine Zahl.").arg(menge, herkunft), lagerNr, false};
        return a;
    }
    // Fields 1 to 35 as stored, field 4 lowered, then the new status as field 36. The pieces
    // between the separators are kept as they are (the first with the line's leading quote).
    QStringList felder = zeile.split(kTrenner).mid(0, 35);
    while (felder.size() < 35)
        felder << QString();
    felder[3] = (*bestand - *abzug).toText();
    felder << QStringLiteral("Warenausgang am ") + datum + QStringLiteral(" - Menge: ") + menge;
    a.zeile = felder.join(kTrenner);
    return a;
}

// One stock number's issue: the row or gathered item it comes from, in order.
struct Posten {
    QString lagerNr, menge, herkunft;
};

// The issues meet the stock table line by line: each line meets every issue in order, which
// leaves it as one pass over the whole table per issue would. Of the failures the one that
// such passes would meet first is kept: the earliest issue, on its first line.
class Abgangslauf {
public:
    Abgangslauf(std::vector<Posten> posten, Qt::CaseSensitivity cs, bool leereEntfernen, QString datum)
        : posten_(std::move(posten)), cs_(cs), leereEntfernen_(leereEntfernen), datum_(std::move(datum)) {}

    // True for a stored line that surely meets no issue, so that it need not be decoded: its
    // field 1 is plain ASCII, not empty, and no stock number of the run.
    bool unberuehrt(QByteArrayView line) const {
        static constexpr int kNr[] = {1};
        QLatin1String nr[1];
        if (!common::asciiFelder(line, kNr, nr) || nr[0].isEmpty())
            return false;
        return std::none_of(posten_.begin(), posten_.end(),
                            [&](const Posten& p) { return nr[0].compare(p.lagerNr, cs_) == 0; });
    }

    common::Umschrift operator()(QStringView line) {
        const qsizetype nummer = zeile_++;
        const QStringView feld1 = common::feldAnsicht(line, 1);
        if (feld1.isEmpty() && (leereEntfernen_ || line.isEmpty()))
            return leereEntfernen_ ? common::Umschrift::entfernen() : common::Umschrift::behalten();
        QString stand;
        bool geaendert = false;
        for (size_t i = 0; i < posten_.size(); ++i) {
            const Posten& p = posten_[i];
            if (feld1.compare(p.lagerNr, cs_) != 0)
                continue;
            if (!geaendert)
                stand = line.toString();
            const Abgang a = abgang(stand, p.lagerNr, p.menge, datum_, p.herkunft);
            if (!a.fehler.ok()) {
                if (fehlerPosten_ < 0 || qsizetype(i) < fehlerPosten_ ||
                    (qsizetype(i) == fehlerPosten_ && nummer < fehlerZeile_)) {
                    fehlerPosten_ = qsizetype(i);
                    fehlerZeile_ = nummer;
                    fehler_ = a.fehler;
                }
                return common::Umschrift::behalten();
            }
            if (a.entfernt)
                return common::Umschrift::entfernen();
            stand = a.zeile;
            geaendert = true;
        }
        return geaendert ? common::Umschrift::ersetzen(stand) : common::Umschrift::behalten();
    }

    const Abgangsfehler& fehler() const { return fehler_; }

private:
    std::vector<Posten> posten_;
    Qt::CaseSensitivity cs_;
    bool leereEntfernen_;
    QString datum_;
    qsizetype zeile_ = 0;
    qsizetype fehlerPosten_ = -1, fehlerZeile_ = -1;
    Abgangsfehler fehler_;
};

// The rows with a stock number; each is one pass over the table in the stored format, so it
// leaves one more empty line at the end.
std::vector<Posten> zeilenPosten(const std::vector<Zeileninhalt>& zeilen) {
    std::vector<Posten> posten;
    for (size_t i = 0; i < zeilen.size(); ++i)
        if (!zeilen[i].LGNr.isEmpty())
            posten.push_back({zeilen[i].LGNr, zeilen[i].S,
                              QStringLiteral("in Zeile %1 (Lagernummer %2)").arg(i + 1).arg(zeilen[i].LGNr)});
    return posten;
}

std::vector<Posten> angebotsPosten(const QString& obAngebotsartikel) {
    std::vector<Posten> posten;
    for (const auto& [lagerNr, menge] : angebotsartikel(obAngebotsartikel))
        posten.push_back({lagerNr, menge, QStringLiteral("des Angebotsartikels %1").arg(lagerNr)});
    return posten;
}

} // namespace

// The rows' issue on the table: the new lines, then one empty line per row with a stock number.
Abgangsfehler zeilenAbbuchenIn(common::Table& t, const std::vector<Zeileninhalt>& zeilen,
                               const QString& datum) {
    const std::vector<Posten> posten = zeilenPosten(zeilen);
    Abgangslauf lauf(posten, Qt::CaseInsensitive, false, datum);
    const qsizetype verbliebene =
        t.umschreiben(std::ref(lauf), [&lauf](QByteArrayView z) { return lauf.unberuehrt(z); });
    if (!lauf.fehler().ok())
        return lauf.fehler();
    t.leereZeilenAnfuegen(verbliebene, qsizetype(posten.size()));
    return {};
}

// The gathered items' issue: lines without a stock number are dropped, every kept line ends
// with CR LF.
Abgangsfehler angebotsartikelAbbuchenIn(common::Table& t, const QString& obAngebotsartikel,
                                        const QString& datum) {
    Abgangslauf lauf(angebotsPosten(obAngebotsartikel), Qt::CaseSensitive, true, datum);
    const qsizetype verbliebene =
        t.umschreiben(std::ref(lauf), [&lauf](QByteArrayView z) { return lauf.unberuehrt(z); });
    if (!lauf.fehler().ok())
        return lauf.fehler();
    t.leereZeilenAnfuegen(verbliebene, 1);
    return {};
}

namespace {

Lagerbuchung buchen(const QString& dbPath, const std::function<QString(common::Table&)>& lauf) {
    auto r = common::gesperrt(dbPath, [&]() -> Lagerbuchung {
        common::Table tabelle = common::Table::read(dbPath, tabellen::LagerArtikel);
        switch (tabelle.status()) {
        case common::Table::Status::Missing:
            return {};
        case common::Table::Status::Unreadable:
            return {false, tabelle.errorMessage()};
        case common::Table::Status::Ok:
            break;
        }
        const QString fehler = lauf(tabelle);
        if (!fehler.isEmpty())
            return {false, fehler};
        if (!tabelle.save())
            return {false, tabelle.errorMessage()};
        return {};
    });
    if (!r)
        return {false, r.fehler};
    return std::move(*r.wert);
}

Lagertext aufText(const QString& text, const std::function<QString(common::Table&)>& lauf) {
    common::Table t;
    t.setText(text);
    const QString fehler = lauf(t);
    if (!fehler.isEmpty())
        return {QString(), fehler};
    return {t.text(), QString()};
}

} // namespace

std::vector<std::pair<QString, QString>> angebotsartikel(const QString& obAngebotsartikel) {
    QString text = obAngebotsartikel;
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    std::vector<std::pair<QString, QString>> items;
    for (const QString& stueck : text.split(QLatin1Char(' ')))
        items.emplace_back(GetField(stueck, 1), GetField(stueck, 2));
    return items;
}

Lagertext zeilenAbgang(const QString& tabelle, const std::vector<Zeileninhalt>& zeilen,
                       const QString& datum) {
    return aufText(tabelle, [&](common::Table& t) { return zeilenAbbuchenIn(t, zeilen, datum).text; });
}

Lagertext angebotsartikelAbgang(const QString& tabelle, const QString& obAngebotsartikel,
                                const QString& datum) {
    return aufText(tabelle, [&](common::Table& t) {
        return angebotsartikelAbbuchenIn(t, obAngebotsartikel, datum).text;
    });
}

Lagerbuchung ZeilenAbbuchen(const QString& dbPath, const std::vector<Zeileninhalt>& zeilen,
                            const QString& datum) {
    const bool etwas =
        std::any_of(zeilen.begin(), zeilen.end(), [](const Zeileninhalt& z) { return !z.LGNr.isEmpty(); });
    if (!etwas)
        return {};
    return buchen(dbPath, [&](common::Table& t) { return zeilenAbbuchenIn(t, zeilen, datum).text; });
}

Lagerbuchung AngebotsartikelAbbuchen(const QString& dbPath, const QString& obAngebotsartikel,
                                     const QString& datum) {
    return buchen(dbPath, [&](common::Table& t) {
        return angebotsartikelAbbuchenIn(t, obAngebotsartikel, datum).text;
    });
}

} // namespace belege
