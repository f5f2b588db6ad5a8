// Timed operations of the open documents: the list of every open document, a payment save, a
// dunning run and a collective invoice; see benchbasis.h.
#include "benchbasis.h"

#include "belege/offenebelege.h"
#include "common/belegwerk_ctrl.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/widgets/forms.h"

#include <QCoreApplication>

namespace benchbasis {

namespace {

namespace B = Belegwerk_Ctrl;

// Reads the table from disk on each call and returns its records in stored order, which both the
// backward search for an invoice and the pairing of offers rely on.
QStringList offeneZeilen() {
    const common::Table t = common::Table::read(B::DBPath, tabellen::OffeneBelege);
    return t.records();
}

// Lists the open documents with the "all" choice set and both filter fields emptied before each
// round, so a leftover filter cannot shorten the list. An empty result counts as a failure.
void Liste(benchmark::State& st) {
    einstellungen();
    auto& l = forms::get<OBsuche>();
    l.Show();
    messen(
        st, {tabellen::OffeneBelege},
        [&] {
            l.Allbutton->setChecked(true);
            l.ABRGnummer->clear();
            l.Suchtext->clear();
        },
        [&] { l.Command1_Click(); });
    st.counters["zeilen"] = l.Suchergebnis ? l.Suchergebnis->topLevelItemCount() : 0;
    if (!l.Suchergebnis || l.Suchergebnis->topLevelItemCount() == 0)
        fehlschlag(st, "Die Liste der offenen Belege ist leer");
    frisch();
}

// The oldest invoice of the table: the last line a rewrite reaches.
std::optional<belege::OBDatensatz> letzteRechnung() {
    const QStringList zeilen = offeneZeilen();
    // Walks from the bottom up and stops at the first "RG" line. With an empty table the index
    // starts at -1, so the loop is skipped and the result is nullopt.
    for (auto i = zeilen.size() - 1; i >= 0; --i)
        if (common::feldAnsicht(zeilen[i], 1) == QLatin1String("RG"))
            return belege::OBDatensatz::fromLine(zeilen[i]);
    return std::nullopt;
}

// Saves a payment on the same invoice in every round: the invoice is shown once, and only the
// amount field changes.
void Zahlung(benchmark::State& st) {
    einstellungen();
    const auto rechnung = letzteRechnung();
    if (!rechnung) {
        fehlschlag(st, "Keine offene Rechnung");
        return;
    }
    auto& z = forms::get<Zahlungseingang>();
    z.RechnungZeigen(*rechnung);
    bool ok = true;
    int runde = 0;
    // The amount cycles through 1 to 50 and differs from the round before: round 1 gives 2, round
    // 49 gives 50, round 50 gives 1.
    messen(
        st, {tabellen::OffeneBelege}, [&] { z.G[1]->setText(QString::number(++runde % 50 + 1)); },
        [&] {
            z.Berechnen();
            // The save stands left of && so that it still runs after a failed round, while one
            // failure keeps ok false.
            ok = z.ZahlungenSpeichern() && ok;
        });
    if (!ok)
        fehlschlag(st, "Die Zahlung wurde nicht gespeichert");
    frisch();
}

// Enters a first-level reminder on one invoice and saves it, each round starting from empty
// reminder dates.
void Mahnlauf(benchmark::State& st) {
    einstellungen();
    const auto rechnung = letzteRechnung();
    if (!rechnung) {
        fehlschlag(st, "Keine offene Rechnung");
        return;
    }
    auto& z = forms::get<Zahlungseingang>();
    z.RechnungZeigen(*rechnung);
    bool ok = true;
    messen(
        st, {tabellen::Kunden, tabellen::OffeneBelege},
        [&] {
            // Without this, the date left by the previous round would satisfy the MD1 test below
            // even if no new one was entered.
            z.MD1->clear();
            z.MD2->clear();
            z.MD3->clear();
        },
        [&] {
            // The letter of the first level, then its date saved with the payments.
            z.Command5_Click();
            // Nothing is saved when MD1 stayed empty; that round already counts as failed.
            ok = !z.MD1->text().isEmpty() && z.ZahlungenSpeichern() && ok;
        });
    if (!ok)
        fehlschlag(st, "Die Mahnung wurde nicht eingetragen");
    frisch();
}

void Sammelrechnung(benchmark::State& st) {
    einstellungen();
    // Two open offers of one customer, else the first two offers.
    QStringList angebote;
    // Maps each customer name to the first offer seen for it. Offers A (Meier), B (Schulz), C
    // (Meier) first give the fallback {A, B}; at C the entry for Meier is found and the pair
    // becomes {A, C}.
    QHash<QString, QString> jeKunde;
    for (const QString& z : offeneZeilen()) {
        if (common::feldAnsicht(z, 1) != QLatin1String("AB"))
            continue;
        const belege::OBDatensatz d = belege::OBDatensatz::fromLine(z);
        if (angebote.size() < 2)
            angebote << d.belegkennung();
        if (const auto k = jeKunde.constFind(d.KDName); k != jeKunde.constEnd()) {
            angebote = {*k, d.belegkennung()};
            break;
        }
        jeKunde.insert(d.KDName, d.belegkennung());
    }
    if (angebote.size() < 2) {
        fehlschlag(st, "Keine zwei offenen Angebote");
        return;
    }
    messen(
        st, {tabellen::Angebote},
        [&] {
            // Closes the previous round's form, so the check after the timing can only see the one
            // opened by the last round.
            forms::unload<ABRGForm>();
            auto& l = forms::get<OBsuche>();
            l.Show();
            l.AngeboteButton->click();
            for (int i = 0; i < l.Suchergebnis->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = l.Suchergebnis->topLevelItem(i);
                if (angebote.contains(item->text(0)))
                    item->setCheckState(0, Qt::Checked);
            }
            l.ABRGauswahl = true;
        },
        [&] { forms::get<OBsuche>().Command5_Click(); });
    // The right side runs only if the form is visible; OBkill must then hold exactly two spaces.
    if (!forms::isVisible<ABRGForm>() || forms::get<ABRGForm>().OBkill.count(' ') != 2)
        fehlschlag(st, "Die Sammelrechnung wurde nicht erstellt");
    frisch();
}

} // namespace

void registrierenOffenePosten(const Registrieren& reg) {
    reg("OffenePostenListe", Liste);
    reg("Zahlungseingang", Zahlung);
    reg("Mahnlauf", Mahnlauf);
    reg("Sammelrechnung", Sammelrechnung);
}

} // namespace benchbasis
