#include "offeneposten/obliste.h"

#include "belege/erledigtebelege.h"
#include "belege/offenebelege.h"
#include "common/amount.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QSet>

namespace offeneposten {

namespace {

QString text(QStringView v) {
    // GetField gives the empty value for a missing field and an empty text for an empty one.
    return v.isNull() ? QString() : v.toString();
}

// A row from the fields the list shows, read in one walk over the line.
OBTreffer trefferAus(QStringView zeile, const QDate& heute) {
    static constexpr int kFelder[] = {1, 2, 3, 5, 8, 9, 18, 19, 20, 59, 60, 61};
    QStringView f[std::size(kFelder)];
    common::feldAnsichten(zeile, kFelder, f);
    belege::OBDatensatz d;
    d.Datum = text(f[2]);
    d.MD1 = text(f[9]);
    d.MD2 = text(f[10]);
    d.MD3 = text(f[11]);
    OBTreffer t;
    t.kennung = text(f[0]) + text(f[1]);
    t.spalten = {d.Datum, text(f[3]), text(f[4]), text(f[5]), text(f[6]), text(f[8]), text(f[7])};
    const QString mahndatum = d.mahndatum();
    if (!mahndatum.isEmpty())
        t.spalten << mahndatum;
    // One rule with the control centre's count: the latest dunning date, else the document date.
    if (belege::istUeberfaellig(d, heute))
        t.farbe = Zeilenfarbe::Ueberfaellig;
    else if (!mahndatum.isEmpty())
        t.farbe = Zeilenfarbe::Gemahnt;
    return t;
}

} // namespace

std::vector<OBTreffer> obSuchen(const QStringList& zeilen, const QString& art, const QString& nummer,
                                const QString& suchtext, const QDate& heute) {
    const bool alle = art == kAlleArten;
    const QString klein = suchtext.toLower();
    std::vector<OBTreffer> treffer;
    for (const QString& z : zeilen) {
        if (z.isEmpty())
            continue;
        if (!alle && common::feldAnsicht(z, 1) != art)
            continue;
        if (!nummer.isEmpty()) {
            if (!common::feldAnsicht(z, 2).contains(nummer))
                continue;
        } else if (!klein.isEmpty() && !z.toLower().contains(klein)) {
            continue;
        }
        treffer.push_back(trefferAus(z, heute));
    }
    return treffer;
}

int offeneBelegeZaehlen(const QString& dbPath) {
    const common::Table t = common::Table::read(dbPath, tabellen::OffeneBelege);
    if (t.status() != common::Table::Status::Ok)
        return 0;
    return int(t.records().size());
}

QString zeilenart(const QString& zeilentext) {
    return GetWord(zeilentext, 1).left(2);
}

Auswahlsummen summenBilden(const std::vector<Auswahlzeile>& zeilen) {
    std::optional<common::Decimal> b, z, r;
    const auto addieren = [](std::optional<common::Decimal>& summe, const QString& zelle) {
        if (const auto wert = common::zahlLesen(zelle))
            summe = summe.value_or(common::Decimal()) + *wert;
    };
    for (const Auswahlzeile& a : zeilen) {
        addieren(b, a.betrag);
        addieren(z, a.bezahlt);
        addieren(r, a.rest);
    }
    const auto text = [](const std::optional<common::Decimal>& s) {
        return common::betragText(s.value_or(common::Decimal()));
    };
    return {text(b), text(z), text(r)};
}

Knopfstand knopfregeln(const std::vector<Auswahlzeile>& angekreuzt, Knopfstand k) {
    if (angekreuzt.empty()) {
        k.zeige2 = k.zeige5 = false;
        return k;
    }
    QSet<QString> arten;
    bool gesperrt = false;
    const QString& ersterKunde = angekreuzt.front().kunde;
    int n = 0;
    for (const Auswahlzeile& a : angekreuzt) {
        ++n;
        const QString art = zeilenart(a.text);
        arten.insert(art);
        const bool bekannt = art == QLatin1String("AB") || art == QLatin1String("LS") ||
                             art == QLatin1String("RG") || art == QLatin1String("GS");
        if (n == 1) {
            if (art == QLatin1String("AB") || art == QLatin1String("LS")) {
                k.text2 = art + QStringLiteral(" => RG");
                k.hoehe2 = 375;
            } else if (art == QLatin1String("RG")) {
                k.text2 = kZahlungseingangText;
                k.hoehe2 = 650;
            } else if (art == QLatin1String("GS")) {
                k.hoehe2 = 375;
            }
        }
        if (!gesperrt) {
            if (n > 1) {
                if (arten.contains(QStringLiteral("RG"))) {
                    k.zeige2 = k.zeige5 = false;
                } else {
                    k.text5 = kSammelrechnungText;
                    k.zeige5 = true;
                    k.zeige2 = false;
                }
            } else if (art == QLatin1String("GS")) {
                // A credit note alone becomes an invoice through Command5; Command2 would act on
                // nothing.
                k.text5 = QStringLiteral("GS => RG");
                k.zeige5 = true;
                k.zeige2 = false;
            } else {
                k.zeige5 = false;
                k.zeige2 = bekannt;
            }
        }
        if (arten.contains(QStringLiteral("RG")) &&
            (arten.contains(QStringLiteral("AB")) || arten.contains(QStringLiteral("LS"))))
            k.zeige2 = k.zeige5 = false;
        if (n > 1 && a.kunde != ersterKunde) {
            k.zeige2 = k.zeige5 = false;
            gesperrt = true;
        }
    }
    return k;
}

void angekreuzteEntfernen(common::Table& ob, const QStringList& schluessel, int listenzeilen) {
    const QSet<QString> weg(schluessel.begin(), schluessel.end());
    QString kennung;
    const qsizetype verbliebene = ob.umschreiben([&](QStringView z) {
        if (z.isEmpty())
            return common::Umschrift::behalten();
        kennung = common::feldAnsicht(z, 1).toString();
        kennung += common::feldAnsicht(z, 2);
        return weg.contains(kennung) ? common::Umschrift::entfernen() : common::Umschrift::behalten();
    });
    ob.leereZeilenAnfuegen(verbliebene, qsizetype(listenzeilen) + 1);
}

Entfernergebnis belegeEntfernen(const QString& dbPath, const QStringList& schluessel, int listenzeilen,
                                bool erledigt) {
    Entfernergebnis e;
    const auto schritt = common::gesperrt(dbPath, [&] {
        common::Table ob = common::Table::read(dbPath, tabellen::OffeneBelege);
        if (ob.status() == common::Table::Status::Unreadable) {
            e.fehler = ob.errorMessage();
            return;
        }
        std::optional<belege::ErledigteBelege> liste;
        if (erledigt) {
            liste = belege::ErledigteBelege::read(dbPath);
            if (!liste->lesbar()) {
                e.fehler = liste->errorMessage();
                return;
            }
            static const QStringList kArten{QStringLiteral("AB"), QStringLiteral("LS"), QStringLiteral("RG"),
                                            QStringLiteral("GS")};
            for (const QString& s : schluessel)
                if (kArten.contains(zeilenart(s)))
                    liste->anfuegen(zeilenart(s) + GetWord(s, 1).right(9));
        }
        common::Tabellenlauf lauf(dbPath);
        bool etwas = false;
        if (ob.status() == common::Table::Status::Ok) {
            angekreuzteEntfernen(ob, schluessel, listenzeilen);
            lauf.aufnehmen(ob);
            etwas = true;
        }
        if (liste) {
            lauf.aufnehmen(liste->tabelle());
            etwas = true;
        }
        if (etwas && !lauf.schreiben()) {
            e.fehler = lauf.errorMessage();
            return;
        }
        e.geschrieben = etwas;
    });
    if (!schritt) {
        e.fehler = schritt.fehler;
        e.gesperrt = true;
    }
    return e;
}

} // namespace offeneposten
