#include "belege/speichern/ausgangsbelege.h"

#include "belege/buchen/faelligebuchung.h"
#include "belege/erledigtebelege.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"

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

// Why the source stops its document's save; empty while nothing does. Only what another document
// took, or what was marked done, stops it. A source that is merely gone from the open documents (a
// person's "Beleg(e) löschen", which leaves the done list as it is) or changed there stops nothing:
// the posting takes out what is still there and lists it as done.
QString abweichung(const Lage& l, const Ausgangsbeleg& a, Belegtyp typ, const Beleg& eigener) {
    const QString kuerzel = a.kennung.left(2);
    const QString nummer = a.kennung.mid(2);
    const QString name = benennen(typ, nummer);
    if (const QString n = nehmer(l, typ, a, eigener); !n.isEmpty())
        return uebernommenMeldung(name, n);
    if (l.erledigt.enthaelt(kuerzel, nummer))
        return erledigtMeldung(name);
    return QString();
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

std::optional<QString> ausgangsbelegeVergeben(const QString& db, const std::vector<Ausgangsbeleg>& quellen,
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
    for (const Ausgangsbeleg& a : quellen) {
        const auto typ = typAusKuerzel(a.kennung.left(2));
        if (!typ)
            continue;
        if (const QString grund = abweichung(l, a, *typ, eigener); !grund.isEmpty())
            gruende << grund;
    }
    if (gruende.isEmpty())
        return std::nullopt;
    return gruende.join(QLatin1Char('\n')) +
           QStringLiteral(
               "\nEs wurde nichts gespeichert und nichts gedruckt. Der Beleg bleibt im Editor, wie "
               "er ist. ") +
           kNeuerBelegWeg;
}

// ---- An open document a list showed, taken by another document since ----

QString uebernommenMeldung(const QString& name, const QString& nehmer) {
    return QStringLiteral("%1 wurde inzwischen in %2 übernommen.").arg(name, nehmer);
}

QString erledigtMeldung(const QString& name) {
    return QStringLiteral("%1 ist inzwischen als erledigt eingetragen.").arg(name);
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
