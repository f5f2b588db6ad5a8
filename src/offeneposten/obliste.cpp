/*
 * Searches the open-documents table, works out sums and button states for ticked rows, and takes
 * ticked documents out of the table. Documents are identified by a key, the kind code joined to
 * the number, and the removal code compares that key exactly. For a checked removal,
 * gelisteteBelege records the state of the ticked keys first and gelisteteEntfernen later compares
 * it with the table under the folder lock; belegeEntfernen skips that comparison. Both end in
 * entfernen, whose result entfernenMeldung turns into the closing text.
 */
#include "offeneposten/obliste.h"

#include "belege/erledigtebelege.h"
#include "belege/offenebelege.h"
#include "belege/speichern/ausgangsbelege.h"
#include "common/amount.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace offeneposten {

namespace {

QString text(QStringView v) {
    // GetField gives the empty value for a missing field and an empty text for an empty one.
    return v.isNull() ? QString() : v.toString();
}

// A row from the fields the list shows, read in one walk over the line.
OBTreffer trefferAus(QStringView zeile, const QDate& heute) {
    // The entries of f follow this array, not the field numbers: f[6] is field 18 and f[9] is
    // field 59. A field inserted in the middle shifts the indexes used below it.
    static constexpr int kFelder[] = {1, 2, 3, 5, 8, 9, 18, 19, 20, 59, 60, 61};
    QStringView f[std::size(kFelder)];
    common::feldAnsichten(zeile, kFelder, f);
    // Only the document date and the three dunning dates are set, to serve mahndatum and
    // istUeberfaellig. If either of them comes to need another field, it has to be read here too,
    // or the rule sees it unset.
    belege::OBDatensatz d;
    d.Datum = text(f[2]);
    d.MD1 = text(f[9]);
    d.MD2 = text(f[10]);
    d.MD3 = text(f[11]);
    OBTreffer t;
    t.kennung = text(f[0]) + text(f[1]);
    // The cells follow the list's columns, not the table: field 20 is placed before field 19.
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
            // The number fragment wins over the search text, which is then ignored. It may stand
            // anywhere in the field, so "150" finds "0150/2007", and the comparison is
            // case-sensitive, unlike the text search.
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
    // A missing or unreadable table counts as 0, so the caller cannot tell it from an empty one.
    if (t.status() != common::Table::Status::Ok)
        return 0;
    return int(t.records().size());
}

QString zeilenart(const QString& zeilentext) {
    // For "RG0150/2007" this gives "RG". A text shorter than two characters comes back whole.
    return GetWord(zeilentext, 1).left(2);
}

Auswahlsummen summenBilden(const std::vector<Auswahlzeile>& zeilen) {
    std::optional<common::Decimal> b, z, r;
    const auto addieren = [](std::optional<common::Decimal>& summe, const QString& zelle) {
        // A cell that is no number is skipped and does not spoil the sum: "10,00", "abc" and
        // "2,50" give "12,50".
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
        // Only the visibility changes; captions and heights stay as they came in.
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
        // The caption and height of Command2 depend on the first ticked row alone: a first row of
        // kind LS gives "LS => RG", whatever is ticked after it.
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
        // Once a second customer has turned up, later rows may not show a button again. With
        // customers A, B, A the third row would otherwise bring the collective invoice back,
        // because its customer equals the first one.
        if (!gesperrt) {
            if (n > 1) {
                // The kinds are gathered over the rows so far, so an invoice hides both buttons
                // wherever it stands in the selection, not only as the current row.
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
                // A single row of an unknown kind gets no button at all.
                k.zeige2 = bekannt;
            }
        }
        if (arten.contains(QStringLiteral("RG")) &&
            (arten.contains(QStringLiteral("AB")) || arten.contains(QStringLiteral("LS"))))
            k.zeige2 = k.zeige5 = false;
        // Has to come after the steps that show buttons, since it overrides what they set for the
        // same row.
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
        // Empty lines are kept as they are and never compared with the keys.
        if (z.isEmpty())
            return common::Umschrift::behalten();
        kennung = common::feldAnsicht(z, 1).toString();
        kennung += common::feldAnsicht(z, 2);
        return weg.contains(kennung) ? common::Umschrift::entfernen() : common::Umschrift::behalten();
    });
    // A list of 12 rows asks for 13 empty lines.
    ob.leereZeilenAnfuegen(verbliebene, qsizetype(listenzeilen) + 1);
}

namespace {

// Decides both whether a key is checked for a document that took it and whether the tables for
// that check are read at all.
bool wirdGenommen(const QString& kennung) {
    // An invoice is never taken into another document.
    return zeilenart(kennung) != QLatin1String("RG");
}

// Why the listed key `b` is not taken out, read under the lock; empty while it stands as listed.
QString nichtWieGelistet(const GelisteterBeleg& b, const QStringList& jetzt, const common::Table* faellig,
                         const common::Table* rechnungen, const belege::ErledigteBelege& erledigt) {
    // Asked first, so that the reason names the document that took the key. The later tests would
    // only report that its lines are gone or changed.
    if (faellig && rechnungen && wirdGenommen(b.kennung))
        if (QString n = belege::inzwischenUebernommen(*faellig, *rechnungen, b.kennung, b.rechnungenVorher);
            !n.isEmpty())
            return n;
    // A wieGelistet that is set decides alone, even for a key whose lines are gone. Without it the
    // lines must be equal in number, order and content. The test for empty is needed because two
    // empty lists are equal, yet there would be nothing to take out.
    if (b.wieGelistet ? b.wieGelistet(jetzt) : !jetzt.isEmpty() && jetzt == b.zeilen)
        return QString();
    const QString name = belege::belegBenennen(b.kennung);
    // Looked up before the test for missing lines, because marking a document done also takes it
    // out of the open table and "gelöscht" would then be the wrong reason.
    if (erledigt.lesbar() && erledigt.enthaelt(b.kennung.left(2), b.kennung.mid(2)))
        return belege::erledigtMeldung(name);
    if (jetzt.isEmpty())
        return QStringLiteral("%1 wurde inzwischen aus den offenen Belegen gelöscht.").arg(name);
    return QStringLiteral("%1 wurde inzwischen in den offenen Belegen geändert.").arg(name);
}

std::optional<QString> unlesbar(const common::Table& t) {
    if (t.status() != common::Table::Status::Unreadable)
        return std::nullopt;
    return t.errorMessage();
}

// The one locked run of both commands; `nachsehen`: only the keys still as `belege` lists them.
Entfernergebnis entfernen(const QString& dbPath, const std::vector<GelisteterBeleg>& belege, int listenzeilen,
                          bool erledigt, bool nachsehen) {
    Entfernergebnis e;
    // Reading, comparing and writing all happen inside the one lock, so the state that was
    // compared is the state that gets rewritten. Moving a read out of it would let another
    // station's change be overwritten. The step reports through e, and each early return leaves
    // geschrieben false.
    const auto schritt = common::gesperrt(dbPath, [&] {
        common::Table ob = common::Table::read(dbPath, tabellen::OffeneBelege);
        if (auto grund = unlesbar(ob)) {
            e.fehler = *grund;
            return;
        }
        belege::ErledigteBelege liste;
        if (erledigt || nachsehen) {
            liste = belege::ErledigteBelege::read(dbPath);
            // An unreadable done list stops the run only when it is to be written. When only
            // deleting, it merely supplies a reason, and nichtWieGelistet passes over it.
            if (erledigt && !liste.lesbar()) {
                e.fehler = liste.errorMessage();
                return;
            }
        }
        QStringList weg;
        if (nachsehen) {
            // Whether another document took a key: read only where one could have.
            std::optional<common::Table> faellig, rechnungen;
            if (std::any_of(belege.begin(), belege.end(),
                            [](const GelisteterBeleg& b) { return wirdGenommen(b.kennung); })) {
                faellig = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
                rechnungen =
                    common::Table::read(dbPath, belege::typdaten(belege::Belegtyp::Rechnung).tabelle);
                for (const common::Table* t : {&*faellig, &*rechnungen})
                    if (auto grund = unlesbar(*t)) {
                        e.fehler = *grund;
                        return;
                    }
            }
            QStringList kennungen;
            for (const GelisteterBeleg& b : belege)
                kennungen << b.kennung;
            const auto jetzt = zeilenJeKennung(ob.lines(), kennungen);
            for (const GelisteterBeleg& b : belege) {
                const QString grund =
                    nichtWieGelistet(b, jetzt.value(b.kennung), faellig ? &*faellig : nullptr,
                                     rechnungen ? &*rechnungen : nullptr, liste);
                if (grund.isEmpty())
                    weg << b.kennung;
                else
                    e.vergeben << grund;
            }
            // Nothing is left to take out: geschrieben stays false and fehler empty, while
            // vergeben holds the reasons.
            if (weg.isEmpty())
                return;
        } else {
            for (const GelisteterBeleg& b : belege)
                weg << b.kennung;
        }
        if (erledigt) {
            static const QStringList kArten{QStringLiteral("AB"), QStringLiteral("LS"), QStringLiteral("RG"),
                                            QStringLiteral("GS")};
            // Only the four known kinds are entered in the done list; a key of another kind still
            // leaves the open table. The entry is the kind plus the last nine characters of the
            // first word: "LS0395/2026" gives "LS" and "0395/2026".
            for (const QString& s : weg)
                if (kArten.contains(zeilenart(s)))
                    liste.anfuegen(zeilenart(s) + GetWord(s, 1).right(9));
        }
        common::Tabellenlauf lauf(dbPath);
        bool etwas = false;
        // Without an open-documents table there is nothing to rewrite, and it is not created; the
        // done list is still written when erledigt is set.
        if (ob.status() == common::Table::Status::Ok) {
            angekreuzteEntfernen(ob, weg, listenzeilen);
            lauf.aufnehmen(ob);
            etwas = true;
        }
        if (erledigt) {
            lauf.aufnehmen(liste.tabelle());
            etwas = true;
        }
        // Both tables are collected first and written by this single call. On failure entfernt
        // stays empty, because it is filled only after the write has succeeded.
        if (etwas && !lauf.schreiben()) {
            e.fehler = lauf.errorMessage();
            return;
        }
        e.geschrieben = etwas;
        e.entfernt = weg;
    });
    if (!schritt) {
        e.fehler = schritt.fehler;
        e.gesperrt = true;
        // The lock notice stands alone, so no partial result may remain beside it.
        e.entfernt.clear();
        e.vergeben.clear();
    }
    return e;
}

} // namespace

Entfernergebnis belegeEntfernen(const QString& dbPath, const QStringList& schluessel, int listenzeilen,
                                bool erledigt) {
    std::vector<GelisteterBeleg> belege;
    // Only the key is filled in. The empty lines do no harm because the run below is told not to
    // compare them.
    for (const QString& s : schluessel)
        belege.push_back({s, {}, {}, {}});
    return entfernen(dbPath, belege, listenzeilen, erledigt, false);
}

// Several lines with the same key are all collected, so a later comparison also notices when one
// of them was added, removed or moved. Looking up a key without lines through value() gives an
// empty list.
QHash<QString, QStringList> zeilenJeKennung(const QStringList& zeilen, const QStringList& kennungen) {
    const QSet<QString> gesucht(kennungen.begin(), kennungen.end());
    QHash<QString, QStringList> out;
    QString kennung;
    for (const QString& z : zeilen) {
        if (z.isEmpty())
            continue;
        kennung = common::feldAnsicht(z, 1).toString();
        kennung += common::feldAnsicht(z, 2);
        if (gesucht.contains(kennung))
            out[kennung] << z;
    }
    return out;
}

std::vector<GelisteterBeleg> gelisteteBelege(const QString& dbPath, const QStringList& gelistet,
                                             const QStringList& schluessel) {
    QStringList kennungen;
    // Drops repeated keys but keeps the order of ticking, which the results and the closing text
    // then follow.
    for (const QString& s : schluessel)
        if (!kennungen.contains(s))
            kennungen << s;
    const auto damals = zeilenJeKennung(gelistet, kennungen);
    std::vector<GelisteterBeleg> out;
    for (const QString& k : kennungen)
        out.push_back({k, damals.value(k), {}, {}});
    // With nothing but invoices ticked, the two tables below need not be read.
    if (std::none_of(out.begin(), out.end(),
                     [](const GelisteterBeleg& b) { return wirdGenommen(b.kennung); }))
        return out;
    // A key already gone or changed since it was listed keeps no invoice of now as one before.
    const auto jetzt =
        zeilenJeKennung(common::Table::read(dbPath, tabellen::OffeneBelege).lines(), kennungen);
    const common::Table rechnungen =
        common::Table::read(dbPath, belege::typdaten(belege::Belegtyp::Rechnung).tabelle);
    // The test for empty lines matters here too: a key missing both then and now would otherwise
    // pass as unchanged.
    for (GelisteterBeleg& b : out)
        if (wirdGenommen(b.kennung) && !b.zeilen.isEmpty() && jetzt.value(b.kennung) == b.zeilen)
            b.rechnungenVorher = belege::nehmendeRechnungen(rechnungen, b.kennung);
    return out;
}

Entfernergebnis gelisteteEntfernen(const QString& dbPath, const std::vector<GelisteterBeleg>& belege,
                                   int listenzeilen, bool erledigt) {
    return entfernen(dbPath, belege, listenzeilen, erledigt, true);
}

QString entfernenMeldung(const Entfernergebnis& e, bool erledigt) {
    // Only entfernt and vergeben are looked at, so a run with a text in fehler has to be reported
    // by the caller before asking for this message.
    if (e.vergeben.isEmpty())
        return erledigt ? QStringLiteral("Beleg(e) als erledigt markiert und ordnungsgemäß\n"
                                         "aus der Offenen Belege-Liste gelöscht!")
                        : QStringLiteral("Beleg(e) ordnungsgemäß gelöscht!");
    QString m;
    if (e.entfernt.isEmpty())
        m = erledigt ? QStringLiteral("Es wurde kein Beleg als erledigt markiert.")
                     : QStringLiteral("Es wurde kein Beleg gelöscht.");
    else
        m = (erledigt ? QStringLiteral("Als erledigt markiert und aus der Offenen Belege-Liste gelöscht: ")
                      : QStringLiteral("Aus der Offenen Belege-Liste gelöscht: ")) +
            e.entfernt.join(QStringLiteral(", "));
    m += erledigt ? QStringLiteral("\n\nNicht als erledigt markiert:\n")
                  : QStringLiteral("\n\nNicht gelöscht:\n");
    m += e.vergeben.join(QLatin1Char('\n'));
    m += QStringLiteral("\n\nDie Liste zeigt die offenen Belege, wie sie jetzt sind.");
    return m;
}

} // namespace offeneposten
