#include "belege/speichern/ausgangsbelege.h"

#include "belege/buchen/faelligebuchung.h"
#include "belege/erledigtebelege.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"

#include <algorithm>
#include <map>

namespace belege {

namespace {

// The way on where a source is taken for good: this document can no longer be stored as it is
// made, whatever its rows; the rows typed go into a new one.
const QString kNeuerBelegWeg = QStringLiteral(
    "So kann er nicht mehr gespeichert werden. Geben Sie Ihre Zeilen in einem neuen Beleg ein: mit „Neuer "
    "Kunde“ hier im Editor, oder mit „Neuer Beleg“ im KontrollCenter, nachdem Sie diesen Beleg mit „Beenden“ "
    "geschlossen haben.");

// "Lieferschein 0395/2026".
QString benennen(Belegtyp typ, const QString& nummer) {
    return typdaten(typ).name + QLatin1Char(' ') + nummer;
}

// The document a due posting books: the kind printed last and its number.
std::optional<std::pair<Belegtyp, QString>> gebuchterBeleg(const Buchungsbeleg& b) {
    if (b.art == kLieferschein)
        return std::pair{Belegtyp::Lieferschein, b.LieferscheinNr};
    if (b.art == kRechnung)
        return std::pair{Belegtyp::Rechnung, b.ABRGNR};
    if (b.gespeichert)
        return std::pair{b.gespeichert->typ, GetField(b.gespeichert->zeile, 2)};
    return std::nullopt;
}

bool istEigener(Belegtyp typ, const QString& nummer, const Beleg& eigener) {
    return (typ == Belegtyp::Rechnung && nummer == eigener.ABRGNR) ||
           (typ == Belegtyp::Lieferschein && nummer == eigener.LieferscheinNr);
}

struct Lage {
    common::Table faellig, rechnungen;
    ErledigteBelege erledigt;
};

// The kind tables of the sources, each read once under the lock.
using Quelltabellen = std::map<Belegtyp, common::Table>;

// The document other than `eigener` that names the source `a` as taken: a due posting (stored,
// its posting still to come) or a stored invoice that did not name it yet when it was taken.
// Empty when none does.
QString nehmer(const Lage& l, Belegtyp typ, const Ausgangsbeleg& a, const Beleg& eigener) {
    const QString nummer = a.kennung.mid(2);
    for (const QString& zeile : l.faellig.lines()) {
        if (zeile.isEmpty() || !zeile.contains(nummer))
            continue;
        const auto f = faelligeBuchungLesen(zeile);
        if (!f)
            continue;
        const auto beleg = gebuchterBeleg(f->beleg);
        if (!beleg || istEigener(beleg->first, beleg->second, eigener))
            continue;
        const bool genannt =
            f->beleg.OBkill.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(a.kennung) ||
            (typ == Belegtyp::Lieferschein && f->beleg.art == kRechnung && f->beleg.LieferscheinNr == nummer);
        if (genannt)
            return benennen(beleg->first, beleg->second);
    }
    for (const QString& rechnung : nehmendeRechnungen(l.rechnungen, a.kennung))
        if (!istEigener(Belegtyp::Rechnung, rechnung, eigener) && !a.rechnungenVorher.contains(rechnung))
            return benennen(Belegtyp::Rechnung, rechnung);
    return QString();
}

// Why the source stops its document's save; empty while nothing does. `geaendert`: only its record
// was changed, so that it can be taken again as it stands.
struct Abweichung {
    QString grund;
    bool geaendert = false;
    QString nehmer; // the document that took it

    static Abweichung weil(QString grund, bool geaendert = false, QString nehmer = QString()) {
        return {std::move(grund), geaendert, std::move(nehmer)};
    }
};

// The customer's name of a record line.
QString kundeVon(const QString& satz) {
    return GetField(satz, 5);
}

// The source's records now against the ones taken. The newest one under another customer's name is
// another document given the number (as after a backup played back and the number given again).
Abweichung satzAbweichung(const common::Table& quelltabelle, const Ausgangsbeleg& a, const QString& name) {
    const QStringList jetzt = belegsaetze(quelltabelle.linesWithField(2, a.kennung.mid(2)));
    if (jetzt == a.saetze)
        return {};
    if (jetzt.isEmpty())
        return Abweichung::weil(
            QStringLiteral("%1 steht nicht mehr in der Datei %2 (zum Beispiel weil inzwischen eine "
                           "Datensicherung zurückgespielt wurde).")
                .arg(name, quelltabelle.fileName()));
    if (!a.saetze.isEmpty() && kundeVon(jetzt.front()) != kundeVon(a.saetze.front()))
        return Abweichung::weil(
            QStringLiteral("Unter der Nummer von %1 an %2 steht in der Datei %3 inzwischen ein Beleg an %4 "
                           "(zum Beispiel weil die Nummer nach einer zurückgespielten Datensicherung "
                           "erneut vergeben wurde).")
                .arg(name, kundeVon(a.saetze.front()), quelltabelle.fileName(), kundeVon(jetzt.front())));
    return Abweichung::weil(
        QStringLiteral("%1 ist in der Datei %2 inzwischen anders gespeichert als beim Übernehmen in diesen "
                       "Beleg.")
            .arg(name, quelltabelle.fileName()),
        true);
}

// Another document took the source, it was marked done, or its record is no longer the one taken.
// What became of its line in the open documents stops nothing: a person's "Beleg(e) löschen" leaves
// the done list as it is, and the posting takes out what is still there and lists it as done.
Abweichung abweichung(const Lage& l, const common::Table& quelltabelle, const Ausgangsbeleg& a, Belegtyp typ,
                      const Beleg& eigener) {
    const QString kuerzel = a.kennung.left(2);
    const QString nummer = a.kennung.mid(2);
    const QString name = benennen(typ, nummer);
    if (const QString n = nehmer(l, typ, a, eigener); !n.isEmpty())
        return Abweichung::weil(uebernommenMeldung(name, n), false, n);
    if (l.erledigt.enthaelt(kuerzel, nummer))
        return Abweichung::weil(erledigtMeldung(name, a.bekannterNehmer));
    return satzAbweichung(quelltabelle, a, name);
}

// "Lieferschein 0042/2026", "Angebot 0150/2026 und Lieferschein 0042/2026".
QString aufzaehlen(const QStringList& namen) {
    if (namen.size() < 2)
        return namen.join(QString());
    return namen.mid(0, namen.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + namen.back();
}

// The way on where the sources were only changed and are all still open: the document is made anew
// from them as they stand.
QString erneutUebernehmen(const std::vector<Ausgangsbeleg>& quellen) {
    QStringList namen;
    for (const Ausgangsbeleg& a : quellen)
        namen << belegBenennen(a.kennung);
    const QString anfang = QStringLiteral(
        "Um den jetzt gespeicherten Stand zu übernehmen, schließen Sie diesen Beleg mit „Beenden“ und ");
    if (namen.size() == 1)
        return anfang + QStringLiteral("wandeln Sie %1 in den offenen Belegen erneut in eine Rechnung um.")
                            .arg(namen.front());
    return anfang + QStringLiteral("fassen Sie %1 in den offenen Belegen erneut zu einer Rechnung zusammen.")
                        .arg(aufzaehlen(namen));
}

std::optional<QString> unlesbar(const common::Table& t) {
    if (t.status() != common::Table::Status::Unreadable)
        return std::nullopt;
    return t.errorMessage() + QStringLiteral("\nEs wurde nichts gespeichert.");
}

} // namespace

std::optional<QString> offeneZeile(const QStringList& zeilen, const QString& kennung) {
    const QString kuerzel = kennung.left(2);
    const QString nummer = kennung.mid(2);
    std::optional<QString> gefunden;
    for (const QString& z : zeilen)
        if (!z.isEmpty() && common::feldAnsicht(z, 1) == kuerzel && common::feldAnsicht(z, 2) == nummer)
            gefunden = z;
    return gefunden;
}

QStringList nehmendeRechnungen(const common::Table& rechnungen, const QString& kennung) {
    const auto typ = typAusKuerzel(kennung.left(2));
    if (!typ)
        return {};
    const QString nummer = kennung.mid(2);
    const QString textzeile = ausgangszeileAnfang(*typ, nummer);
    QStringList out;
    for (const QString& zeile : rechnungen.lines()) {
        if (zeile.isEmpty() || !zeile.contains(nummer))
            continue;
        const auto satz = belegdatensatzLesen(zeile, Belegtyp::Rechnung);
        if (!satz || out.contains(satz->ABRGNR))
            continue;
        bool genannt = *typ == Belegtyp::Lieferschein && satz->LieferscheinNr == nummer;
        for (const Zeileninhalt& z : satz->Zeilen)
            genannt = genannt || z.B.startsWith(textzeile);
        if (genannt)
            out << satz->ABRGNR;
    }
    return out;
}

QString ausgangszeileAnfang(Belegtyp typ, const QString& nummer) {
    return typdaten(typ).name + QStringLiteral(" Nr. ") + nummer + QStringLiteral(" vom ");
}

QStringList belegsaetze(const QStringList& zeilenMitNummer) {
    QStringList out;
    for (const QString& z : zeilenMitNummer)
        if (!istNummernsatz(z) && !istReservierung(z))
            out << z;
    return out;
}

QString faelligerNehmer(const common::Table& faellig, const QString& kennung) {
    const auto typ = typAusKuerzel(kennung.left(2));
    if (!typ)
        return QString();
    const Lage l{faellig, common::Table(), ErledigteBelege()};
    Ausgangsbeleg a;
    a.kennung = kennung;
    return nehmer(l, *typ, a, Beleg());
}

std::vector<Ausgangsbeleg> nochGenommen(const std::vector<Ausgangsbeleg>& quellen, const QString& obkill,
                                        const QString& lieferscheinNr) {
    const QStringList schluessel = obkill.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<Ausgangsbeleg> out;
    for (const Ausgangsbeleg& a : quellen)
        if (schluessel.contains(a.kennung) ||
            (!lieferscheinNr.isEmpty() && a.kennung == QStringLiteral("LS") + lieferscheinNr))
            out.push_back(a);
    return out;
}

std::optional<QString> ausgangsbelegeVergeben(const QString& db, std::vector<Ausgangsbeleg>& quellen,
                                              const Beleg& eigener) {
    if (quellen.empty())
        return std::nullopt;
    Lage l{common::Table::read(db, tabellen::FaelligeBuchungen),
           common::Table::read(db, typdaten(Belegtyp::Rechnung).tabelle), ErledigteBelege::read(db)};
    for (const common::Table* t :
         std::initializer_list<const common::Table*>{&l.faellig, &l.rechnungen, &l.erledigt.tabelle()})
        if (auto grund = unlesbar(*t))
            return grund;

    QStringList gruende;
    bool nurGeaendert = true;
    Quelltabellen tabellen;
    for (Ausgangsbeleg& a : quellen) {
        const auto typ = typAusKuerzel(a.kennung.left(2));
        if (!typ)
            continue;
        auto t = tabellen.find(*typ);
        if (t == tabellen.end())
            t = tabellen.emplace(*typ, common::Table::read(db, typdaten(*typ).tabelle)).first;
        if (auto grund = unlesbar(t->second))
            return grund;
        if (const Abweichung ab = abweichung(l, t->second, a, *typ, eigener); !ab.grund.isEmpty()) {
            gruende << ab.grund;
            nurGeaendert = nurGeaendert && ab.geaendert;
            if (!ab.nehmer.isEmpty())
                a.bekannterNehmer = ab.nehmer;
        }
    }
    if (gruende.isEmpty())
        return std::nullopt;
    QString meldung = gruende.join(QLatin1Char('\n')) +
                      QStringLiteral("\nEs wurde nichts gespeichert und nichts gedruckt. Der Beleg bleibt im "
                                     "Editor, wie er ist. ") +
                      kNeuerBelegWeg;
    // Taken again only while the open documents still list every source; the list only tells the
    // way on here and stops nothing.
    if (nurGeaendert) {
        const QStringList obZeilen = common::Table::read(db, tabellen::OffeneBelege).lines();
        const bool offen = std::all_of(quellen.begin(), quellen.end(), [&](const Ausgangsbeleg& a) {
            return offeneZeile(obZeilen, a.kennung).has_value();
        });
        if (offen)
            meldung += QLatin1Char(' ') + erneutUebernehmen(quellen);
    }
    return meldung;
}

void bekannteNehmerMerken(std::vector<Ausgangsbeleg>& gehalten, const std::vector<Ausgangsbeleg>& geprueft) {
    for (Ausgangsbeleg& a : gehalten)
        for (const Ausgangsbeleg& q : geprueft)
            if (q.kennung == a.kennung && !q.bekannterNehmer.isEmpty())
                a.bekannterNehmer = q.bekannterNehmer;
}

// ---- An open document a list showed, taken by another document since ----

QString uebernommenMeldung(const QString& name, const QString& nehmer) {
    return QStringLiteral("%1 wurde inzwischen in %2 übernommen.").arg(name, nehmer);
}

QString erledigtMeldung(const QString& name, const QString& nehmer) {
    if (nehmer.isEmpty())
        return QStringLiteral("%1 ist inzwischen als erledigt eingetragen.").arg(name);
    return QStringLiteral("%1 ist inzwischen als erledigt eingetragen, übernommen in %2.").arg(name, nehmer);
}

QString belegBenennen(const QString& kennung) {
    const auto typ = typAusKuerzel(kennung.left(2));
    return typ ? benennen(*typ, kennung.mid(2)) : kennung;
}

QString inzwischenUebernommen(const common::Table& faellig, const common::Table& rechnungen,
                              const QString& kennung, const QStringList& rechnungenVorher) {
    const auto typ = typAusKuerzel(kennung.left(2));
    if (!typ)
        return QString();
    const Lage l{faellig, rechnungen, ErledigteBelege()};
    Ausgangsbeleg a;
    a.kennung = kennung;
    a.rechnungenVorher = rechnungenVorher;
    const QString n = nehmer(l, *typ, a, Beleg());
    return n.isEmpty() ? QString() : uebernommenMeldung(benennen(*typ, kennung.mid(2)), n);
}

} // namespace belege
