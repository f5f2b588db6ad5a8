// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "common/belegwerk_ctrl.h"
#include "common/listendruck.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "lager/lagersuche.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "platform/textfile.h"
#include "platform/widgets/forms.h"

#include <QCoreApplication>
#include <QTimer>

namespace benchbasis {

namespace {

namespace B = Belegwerk_Ctrl;

const QStringList kLagerTabellen{tabellen::Artikel, tabellen::LagerArtikel};

// The first storable single-item article of the table.
QString einzelartikel() {
    const auto r = platform::readTextFile(platform::findFile(g_ordner, tabellen::Artikel));
    for (const QString& z : platform::splitCrLf(r.text)) {
        if (z.isEmpty())
            continue;
        const auto a = artikel::Artikel::fromLine(z);
        if (a.CheckLagerartikel == QLatin1String("1") && a.Einzelartikel)
            return a.ArtNr;
    }
    return QString();
}

LGArtikelSuche& zentrumMitSuche(const lager::Suchfelder& s) {
    auto& z = forms::get<LGArtikelSuche>();
    z.Show();
    z.Command5_Click(); // a shown record is left for a new search
    if (z.Auswahl || z.Auswahl2)
        z.Command5_Click();
    z.LagerNr->setText(s.lagerNr);
    z.Kat->setText(s.kat);
    z.ArtikelNr->setText(s.artikelNr);
    z.Bezeichnung->setText(s.bezeichnung);
    return z;
}

// One search of the stock centre as the button runs it: both tables read, both lists filled.
void suche(benchmark::State& st, const lager::Suchfelder& s) {
    einstellungen();
    auto& z = zentrumMitSuche(s);
    messen(st, kLagerTabellen, {}, [&] { z.Suchen(); });
    st.counters["stammartikel"] = z.Suchergebnis->topLevelItemCount();
    st.counters["posten"] = z.Suchergebnis2->topLevelItemCount();
    if (z.Suchergebnis->topLevelItemCount() + z.Suchergebnis2->topLevelItemCount() == 0)
        fehlschlag(st, "Die Lagersuche fand nichts");
    frisch();
}

// By category and number (M1 and S2): the category of a quantity position's article.
void LagerSucheNummer(benchmark::State& st) {
    const auto pos = mengenpositionen(1);
    const auto r = platform::readTextFile(platform::findFile(g_ordner, tabellen::LagerArtikel));
    QString artNr;
    for (const QString& z : platform::splitCrLf(r.text))
        if (!pos.empty() && common::feldAnsicht(z, 1) == pos[0].lagerNr)
            artNr = common::feldAnsicht(z, 2).toString();
    if (artNr.size() < 8)
        return fehlschlag(st, "Keine Mengenposition im Lager");
    suche(st, {QString(), artNr.left(3), artNr.mid(3, 3), QString()});
}

// By a number alone (M2 and S3).
void LagerSucheKurz(benchmark::State& st) {
    suche(st, {QString(), QString(), QStringLiteral("001"), QString()});
}

// By text over the whole lines (M3 and S4).
void LagerSucheText(benchmark::State& st) {
    suche(st, {QString(), QString(), QString(), QStringLiteral("halle 2")});
}

// The same text search without the window: both tables read, searched and their rows built, as
// the button's search does before it fills the lists.
void LagerSucheTextRegel(benchmark::State& st) {
    const lager::Suchfelder s{QString(), QString(), QString(), QStringLiteral("halle 2")};
    std::size_t stamm = 0, posten = 0;
    messen(st, kLagerTabellen, {}, [&] {
        const auto a = lager::stammartikelSuchen(lager::artikelbytes(g_ordner), s);
        const auto l = lager::lagerSuchen(lager::lagerbytes(g_ordner), s);
        stamm = a ? a->size() : 0;
        posten = l ? l->size() : 0;
    });
    st.counters["stammartikel"] = double(stamm);
    st.counters["posten"] = double(posten);
    if (stamm + posten == 0)
        fehlschlag(st, "Die Lagersuche fand nichts");
}

// By stock number (S1).
void LagerSucheLagerNr(benchmark::State& st) {
    suche(st, {QStringLiteral("#012"), QString(), QString(), QString()});
}

// A goods receipt as a person makes it: the article shown, "übernehmen", the dialog answered,
// the editor filled and saved.
template <class Dialog>
void eingang(benchmark::State& st, const QString& artNr, const std::function<void(Dialog&)>& antworten) {
    einstellungen();
    auto& z = forms::get<LGArtikelSuche>();
    auto& editor = forms::get<LGArtikelbearbeiten>();
    bool gespeichert = true;
    messen(
        st, kLagerTabellen,
        [&] {
            // The editor stays open between receipts, as when a person receives one after another.
            editor.ensureLoaded();
            LGArtikelSuche::WareneingangOeffnen();
            z.Command5_Click();
            if (z.Auswahl || z.Auswahl2)
                z.Command5_Click();
            z.Suchergebnis->clear();
            z.Suchergebnis->addTopLevelItem(new QTreeWidgetItem(QStringList{artNr}));
            z.Suchergebnis->setCurrentItem(z.Suchergebnis->topLevelItem(0));
            z.Suchergebnis_Click();
        },
        [&] {
            QTimer::singleShot(0, [&] {
                auto& d = forms::get<Dialog>();
                antworten(d);
                d.OKButton_Click();
            });
            z.Command8_Click();
            gespeichert = gespeichert && editor.isFormLoaded() && editor.LagerartikelSpeichern();
        });
    if (!gespeichert)
        fehlschlag(st, "Der Wareneingang wurde nicht gespeichert");
    frisch();
}

void WareneingangEinzel(benchmark::State& st) {
    const QString artNr = einzelartikel();
    if (artNr.isEmpty())
        return fehlschlag(st, "Kein Einzelartikel im Artikelstamm");
    int n = 0;
    eingang<WareneingangSerNr>(st, artNr, [&n](WareneingangSerNr& d) {
        d.SerNr->setText(QStringLiteral("BENCH-%1").arg(++n));
        d.aktEK->setText(QStringLiteral("10,00"));
        d.Option2->setChecked(true);
    });
}

void WareneingangMenge(benchmark::State& st) {
    const auto pos = mengenpositionen(1);
    if (pos.empty())
        return fehlschlag(st, "Keine Mengenposition im Lager");
    const auto r = platform::readTextFile(platform::findFile(g_ordner, tabellen::LagerArtikel));
    QString artNr;
    for (const QString& z : platform::splitCrLf(r.text))
        if (common::feldAnsicht(z, 1) == pos[0].lagerNr)
            artNr = common::feldAnsicht(z, 2).toString();
    eingang<WareneingangStück>(st, artNr, [](WareneingangStück& d) {
        d.Stück->setText(QStringLiteral("1"));
        d.aktEK->setText(QStringLiteral("2,00"));
        d.Option2->setChecked(true);
    });
}

// The deletion of a position after the question, with the refilled stock list.
void LagerLoeschen(benchmark::State& st) {
    einstellungen();
    auto& z = forms::get<LGArtikelSuche>();
    z.Show();
    const auto r = platform::readTextFile(platform::findFile(g_ordner, tabellen::LagerArtikel));
    QStringList nummern;
    for (const QString& zeile : platform::splitCrLf(r.text))
        if (!zeile.isEmpty())
            nummern << common::feldAnsicht(zeile, 1).toString();
    int i = 0;
    messen(st, {tabellen::LagerArtikel}, {}, [&] { z.LagerpositionLoeschen(nummern.value(i++ * 7)); });
    st.counters["posten"] = z.Suchergebnis2->topLevelItemCount();
    if (z.Suchergebnis2->topLevelItemCount() == 0)
        fehlschlag(st, "Nach dem Löschen ist die Lagerliste leer");
    frisch();
}

// The full stock list in article-number order with complete descriptions, printed on the stand-in.
void Lagerbestand(benchmark::State& st) {
    einstellungen();
    int zeilen = 0;
    messen(st, {tabellen::LagerArtikel}, {}, [&] {
        lager::Bestandsoptionen o;
        o.nachArtikelnummer = true;
        o.kurz = false;
        const common::Liste liste = lager::bestandsliste(lager::lagertabelle(B::DBPath), o,
                                                         common::Listendatum(), common::Listenzeit());
        zeilen = int(liste.abschnitte.front().zeilen.size());
        common::Listendruck(liste);
    });
    st.counters["zeilen"] = zeilen;
    if (zeilen == 0)
        fehlschlag(st, "Die Lagerliste ist leer");
}

} // namespace

void registrierenLager(const Registrieren& reg) {
    reg("LagerSucheNummer", LagerSucheNummer);
    reg("LagerSucheKurz", LagerSucheKurz);
    reg("LagerSucheText", LagerSucheText);
    reg("LagerSucheTextRegel", LagerSucheTextRegel);
    reg("LagerSucheLagerNr", LagerSucheLagerNr);
    wiederholt(reg("Lagerbestand", Lagerbestand));
    // These write into the folder.
    reg("WareneingangEinzel", WareneingangEinzel);
    reg("WareneingangMenge", WareneingangMenge);
    reg("LagerLoeschen", LagerLoeschen);
}

} // namespace benchbasis
