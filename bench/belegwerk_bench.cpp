// belegwerk_bench --daten DIR [--groesse NAME] [Google-Benchmark-Optionen]
// Times the program's table operations on a data folder made by belegwerk_datengenerator. Each
// operation is reported with the same-run cost of reading every table it touches once and
// writing it once to a temporary copy (basis_ms; of a table it only looks at the first line of,
// reading that line), and the ratio of the two (faktor). The program writes every table durably
// (a new file forced to the disk, then renamed over the old one, then the folder forced to the
// disk); basis_sicher_ms and faktor_sicher measure against a copy written the same way (the
// folder forced once, after the last table). An operation timed once per call is reported as the
// median of five repetitions.
// The folder is changed by the saving and posting benchmarks; generate a fresh one per run.
#include "benchbasis.h"
#include "stand_ins.h"

#include "admin/datenbankpflege.h"
#include "admin/sicherung.h"
#include "app/startup.h"
#include "app/ui/startform.h"
#include "app/zaehler.h"
#include "artikel/artikelliste.h"
#include "artikel/artikelstamm.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelsuchen.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/speichern/speicherlauf.h"
#include "belege/suche/belegliste.h"
#include "belege/suche/belegsuche.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "common/ui/lfrgform.h"
#include "gruppen/gruppe.h"
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/gruppensuche.h"
#include "kunden/kundendb.h"
#include "kunden/ui/kdsuchen.h"
#include "platform/clock.h"
#include "platform/programfolder.h"
#include "platform/speicher.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/anwendung.h"
#include "platform/widgets/forms.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace B = Belegwerk_Ctrl;

namespace {

using namespace benchbasis;

// ---- The operations ----

// The start-up reads the first line of each document table (its first number) and counts the
// stock table and the open documents whole.
void Start(benchmark::State& st) {
    messen(
        st, {tabellen::LagerArtikel, tabellen::OffeneBelege}, kBelegtabellen, [] { frisch(); },
        [] {
            // As main() does it: the load handler of the control centre is the start-up.
            StartForm::runStartupOnLoad = true;
            forms::get<StartForm>().Show();
            QCoreApplication::processEvents();
            StartForm::runStartupOnLoad = false;
        });
    if (!forms::isVisible<StartForm>()) {
        g_fehler = true;
        st.SkipWithError("Die Zentrale ist nach dem Start nicht sichtbar");
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    st.counters["spitze_MB"] = double(ru.ru_maxrss) / 1024.0;
    frisch();
}

void Mindestbestand(benchmark::State& st) {
    einstellungen();
    int n = 0;
    messen(st, {tabellen::LagerArtikel}, {}, [&] { n = zaehler::zaehleUnterMindestbestandIn(B::DBPath); });
    st.counters["unter_mindestbestand"] = n;
}

void ErsteNummern(benchmark::State& st) {
    einstellungen();
    QString rg;
    messen(st, {}, kBelegtabellen, {}, [&] {
        for (const QString& t : kBelegtabellen) {
            const QString nr = startup::ersteNummer(B::DBPath, t);
            if (t == tabellen::Rechnungen)
                rg = nr;
        }
    });
    if (rg.isEmpty()) {
        g_fehler = true;
        st.SkipWithError("Keine erste Rechnungsnummer");
    }
}

void OffeneBelege(benchmark::State& st) {
    einstellungen();
    zaehler::OffeneBelege o;
    messen(st, {tabellen::OffeneBelege}, {},
           [&] { o = zaehler::zaehleOffeneBelegeIn(B::DBPath, platform::clock().today()); });
    st.counters["offen"] = o.offen;
    st.counters["ueberfaellig"] = o.ueberfaellig;
}

void KundeLaden(benchmark::State& st) {
    einstellungen();
    // The last customer of the table, the worst case of a scan.
    const QStringList zeilen = kunden::kundendb().zeilen(B::DBPath);
    QString nr;
    for (int i = int(zeilen.size()) - 1; i >= 0 && nr.isEmpty(); --i)
        nr = kunden::Kunde::fromLine(zeilen[i]).KDNr;
    auto& f = forms::get<KDsuchen>();
    f.Show();
    messen(
        st, {tabellen::Kunden, tabellen::OffeneBelege},
        [&] {
            f.Suchergebnis->clearSelection();
            f.KDNr->setText(nr);
        },
        [&] { f.Suchergebnis_Click(); });
    if (!f.KundeGewaehlt) {
        g_fehler = true;
        st.SkipWithError("Der Kunde wurde nicht geladen");
    }
    frisch();
}

void LagerNrSuche(benchmark::State& st) {
    einstellungen();
    const auto pos = mengenpositionen(1);
    if (pos.empty()) {
        st.SkipWithError("Keine Mengenposition im Lager");
        g_fehler = true;
        return;
    }
    auto& f = editorOeffnen();
    messen(
        st, {tabellen::LagerArtikel}, [&] { f.setZeileninhalt(0, {}); },
        [&] { f.LagerNrSuche(pos[0].lagerNr, 0); });
    if (f.zeileninhalt(0).LGNr != pos[0].lagerNr) {
        g_fehler = true;
        st.SkipWithError("Die Lager-Nr. wurde nicht gefunden");
    }
    frisch();
}

void EANSuche(benchmark::State& st) {
    einstellungen();
    const auto pos = mengenpositionen(1);
    if (pos.empty()) {
        st.SkipWithError("Keine Mengenposition im Lager");
        g_fehler = true;
        return;
    }
    auto& f = editorOeffnen();
    messen(
        st, {tabellen::Artikel, tabellen::LagerArtikel}, [&] { f.setZeileninhalt(0, {}); },
        [&] { f.EANSuche(pos[0].ean, 0); });
    if (f.zeileninhalt(0).LGNr.isEmpty()) {
        g_fehler = true;
        st.SkipWithError("Der EAN-Code wurde nicht gefunden");
    }
    frisch();
}

// The control centre as the user has it while writing a document: shown, with the documents
// centre open (its "Neuer Beleg", document search and drafts lead to the editor). The posting
// ends with the centre's below-minimum count, which reads the stock table; with the documents
// centre open the open documents are not counted again.
StartForm& zentraleMitBelegen() {
    einstellungen();
    auto& z = forms::get<StartForm>();
    z.Show();
    z.Command3_Click();
    QCoreApplication::processEvents();
    return z;
}

// The generated stock has positions below their minimum: the count shows the alarm.
bool mindestbestandGezaehlt(benchmark::State& st) {
    if (forms::isLoaded<StartForm>() && !forms::get<StartForm>().Label20->isHidden())
        return true;
    g_fehler = true;
    st.SkipWithError("Die Buchung hat den Mindestbestand in der Zentrale nicht gezählt");
    return false;
}

// A new document for a customer with three rows of quantity positions.
void belegFuellen(ABRGForm& f, const std::vector<Lagerposition>& pos) {
    f.KDNr->setText(QStringLiteral("00100"));
    f.KDName->setText(QStringLiteral("Benchmark GmbH"));
    f.Ansprechpartner->clear();
    f.Straße->setText(QStringLiteral("Hauptstraße 1"));
    f.PLZ->setText(QStringLiteral("50667"));
    f.Wohnort->setText(QStringLiteral("Köln"));
    for (int i = 0; i < int(pos.size()); ++i) {
        belege::Zeileninhalt z;
        z.LGNr = pos[i].lagerNr;
        z.S = QStringLiteral("1");
        z.B = QStringLiteral("Position %1").arg(i + 1);
        z.E = QStringLiteral("10,00");
        f.setZeileninhalt(i, z);
    }
}

const QStringList kBuchungstabellen{tabellen::LagerArtikel, tabellen::OffeneBelege, tabellen::ErledigteBelege,
                                    tabellen::Entwuerfe};

void SpeichernDrucken(benchmark::State& st) {
    auto& z = zentraleMitBelegen();
    const auto pos = mengenpositionen(3);
    ABRGForm* f = nullptr;
    messen(
        st,
        QStringList{tabellen::Lieferscheine, tabellen::Rechnungen, tabellen::FaelligeBuchungen} +
            kBuchungstabellen,
        [&] {
            nachzaehlenAbwarten(z);
            // Hidden, so that its showing again tells the posting counted.
            z.Label20->hide();
            f = &editorOeffnen();
            belegFuellen(*f, pos);
        },
        [&] {
            // The print choice "Lieferschein und Rechnung drucken" is taken from its own wait.
            QTimer::singleShot(0, [] {
                auto& lf = forms::get<LFRGForm>();
                lf.Combo->setCurrentIndex(0);
                lf.OKButton->click();
            });
            f->Command1->click();
        });
    if (mindestbestandGezaehlt(st) && f && f->Command3 && !f->Command3->isVisible()) {
        g_fehler = true;
        st.SkipWithError("Der Beleg wurde nicht gespeichert und gebucht");
    }
    frisch();
}

// The posting alone: the save-and-print run of a delivery note and invoice is made untimed and
// hands over the posting it recorded as due, which the editor then posts as after the pages.
void Nachbuchen(benchmark::State& st) {
    auto& z = zentraleMitBelegen();
    const auto pos = mengenpositionen(3);
    ABRGForm* f = nullptr;
    std::optional<belege::Buchungsbeleg> vorgemerkt;
    messen(
        st,
        QStringList{tabellen::Lieferscheine, tabellen::Rechnungen, tabellen::FaelligeBuchungen} +
            kBuchungstabellen,
        [&] {
            nachzaehlenAbwarten(z);
            // Hidden, so that its showing again tells the posting counted.
            z.Label20->hide();
            f = &editorOeffnen();
            belegFuellen(*f, pos);
            f->Berechnen();
            belege::Editorstand e(f->belegAusMaske());
            e.LFRGNr = belege::druckwahl::LieferscheinUndRechnung;
            vorgemerkt.reset();
            if (belege::BelegSpeichernDrucken(e) == belege::Laufende::Nachbuchen)
                vorgemerkt = e.buchung;
        },
        [&] {
            if (vorgemerkt)
                f->BelegNachbuchen(*vorgemerkt);
        });
    if (!vorgemerkt) {
        g_fehler = true;
        st.SkipWithError("Der Beleg wurde nicht gespeichert und gedruckt");
    } else if (mindestbestandGezaehlt(st) && f && f->S[0] && f->S[0]->isEnabled()) {
        g_fehler = true;
        st.SkipWithError("Der Beleg wurde nicht gebucht");
    }
    frisch();
}

// ---- Administration: backup, restore, reorganisation ----

// Every file directly in the folder: what a full backup or a restore reads and writes.
QStringList alleDateien(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

// The median of five `cp -r` of the folders into a fresh folder each time.
double cpR(const QStringList& ordner) {
    QTemporaryDir kopie;
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        const QString ziel = kopie.path() + QStringLiteral("/%1").arg(i);
        QDir().mkpath(ziel);
        const auto t0 = Uhr::now();
        const int rc = QProcess::execute(QStringLiteral("cp"),
                                         QStringList{QStringLiteral("-r")} + ordner + QStringList{ziel});
        t.push_back(sekunden(t0, Uhr::now()));
        QDir(ziel).removeRecursively();
        if (rc != 0)
            return 0;
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void cpRZaehler(benchmark::State& st, const QStringList& ordner) {
    const double cp = cpR(ordner);
    st.counters["cp_r_ms"] = cp * 1e3;
    st.counters["faktor_cp_r"] = cp > 0 ? st.counters["zeit_ms"].value / (cp * 1e3) : 0;
}

void Vollsicherung(benchmark::State& st) {
    einstellungen();
    QTemporaryDir ziel;
    int sekunde = 0;
    bool ok = true;
    messen(
        st, alleDateien(g_ordner), [&] { QDir(ziel.path()).removeRecursively(), QDir().mkpath(ziel.path()); },
        [&] {
            const QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(sekunde++);
            ok = admin::vollsicherung({g_ordner, B::DBPath}, ziel.path(), t).ok() && ok;
        });
    if (!ok) {
        g_fehler = true;
        st.SkipWithError("Die Datensicherung ist fehlgeschlagen");
        return;
    }
    cpRZaehler(st, {g_ordner});
}

void Ruecksicherung(benchmark::State& st) {
    einstellungen();
    QTemporaryDir ziel;
    const auto s =
        admin::vollsicherung({g_ordner, B::DBPath}, ziel.path(), QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    if (!s.ok()) {
        g_fehler = true;
        st.SkipWithError("Die Datensicherung ist fehlgeschlagen");
        return;
    }
    bool ok = true;
    messen(st, alleDateien(s.sicherungsordner + QStringLiteral("/") + admin::kProgrammverzeichnis), {}, [&] {
        ok = admin::ruecksicherung(s.sicherungsordner, g_ordner, B::DBPath, [] { return B::DBPath; }).ok() &&
             ok;
    });
    if (!ok) {
        g_fehler = true;
        st.SkipWithError("Die Rücksicherung ist fehlgeschlagen");
        return;
    }
    const QString b = s.sicherungsordner + QLatin1Char('/');
    cpRZaehler(st, {b + admin::kProgrammverzeichnis, b + admin::kVorlagen, b + admin::kDatenbanken});
}

void Reorganisation(benchmark::State& st) {
    einstellungen();
    bool ok = true;
    messen(st, {tabellen::Rechnungen}, {},
           [&] { ok = admin::tabelleReorganisieren(B::DBPath, tabellen::Rechnungen).ok && ok; });
    if (!ok) {
        g_fehler = true;
        st.SkipWithError("Die Reorganisation ist fehlgeschlagen");
    }
}

// ---- The article master ----

// A text search through the search window: every line of the article table is searched whole.
void ArtikelSuche(benchmark::State& st) {
    einstellungen();
    auto& f = forms::get<Artikelsuchen>();
    f.Show();
    messen(
        st, {tabellen::Artikel}, [&] { f.Bezeichnung->setText(QStringLiteral("kabel")); },
        [&] { f.SucheArtikel(); });
    if (f.Suchergebnis->topLevelItemCount() == 0) {
        g_fehler = true;
        st.SkipWithError("Die Artikelsuche hat nichts gefunden");
    }
    frisch();
}

// The save of a changed stocked article that has stock lines, carried to them: the article
// table rewritten, the stock table planned in one walk and rewritten.
void ArtikelAendern(benchmark::State& st) {
    einstellungen();
    const common::Table lager = artikel::lagertabelle(B::DBPath);
    const common::Table artikel = artikel::artikeltabelle(B::DBPath);
    std::optional<artikel::Artikel> a;
    for (const QString& z : lager.lines()) {
        if (z.isEmpty())
            continue;
        a = artikel::artikelFinden(artikel, common::feldAnsicht(z, 2).toString());
        if (a && artikel::einzelKennung(*a))
            break;
        a.reset();
    }
    if (!a) {
        g_fehler = true;
        st.SkipWithError("Kein lagerbarer Artikel mit Lagerzeilen gefunden");
        return;
    }
    int lauf = 0;
    int ersetzt = 0;
    std::optional<artikel::Artikel> gelesen;
    messen(
        st, {tabellen::Artikel, tabellen::LagerArtikel},
        [&] {
            a->Bezeichnung = QStringLiteral("Geändert %1").arg(++lauf);
            // The article as the editor holds it: as stored before this save.
            gelesen = artikel::artikelFinden(artikel::artikeltabelle(B::DBPath), a->ArtNr);
        },
        [&] {
            if (!gelesen || !artikel::artikelAendern(B::DBPath, *a, *gelesen).geschrieben)
                return;
            auto plan = artikel::lagerPlanen(B::DBPath, *a, artikel::einzelKennung(*a));
            if (plan.schluesselKommtVor && artikel::lagerSchreiben(plan))
                ersetzt = plan.ersetzt;
        });
    if (ersetzt == 0) {
        g_fehler = true;
        st.SkipWithError("Die Änderung erreichte keine Lagerzeile");
    }
    frisch();
}

// The whole article master sorted by number, through the list printing (the stand-in printer
// takes the pages): the table read, every article placed once, the rows printed.
void Artikelliste(benchmark::State& st) {
    einstellungen();
    int zeilen = 0;
    messen(st, {tabellen::Artikel}, nullptr, [&] {
        const common::Table t = artikel::artikeltabelle(B::DBPath);
        const common::Liste liste = artikel::artikelstammListe(t, artikel::Stammdruckoptionen{},
                                                               common::Listendatum(), common::Listenzeit());
        zeilen = int(liste.abschnitte.front().zeilen.size());
        common::Listendruck(liste);
    });
    if (zeilen == 0) {
        g_fehler = true;
        st.SkipWithError("Die Artikelliste ist leer");
    }
}

// ---- Document search, previews and drafts ----

// One search per kind, so that all four tables (every document) are searched once.
void belegeSuchen(benchmark::State& st, bool nachNummer) {
    einstellungen();
    auto& s = forms::get<ABRGsuche>();
    s.Show();
    // A customer name from the invoices, a number of this year.
    const QString name =
        GetField(belege::suche::belegtabelleLesen(B::DBPath, belege::Belegtyp::Rechnung).value(1), 5);
    const QString nummer = QStringLiteral("0150/") + QString::number(platform::clock().today().year());
    int zeilen = 0;
    messen(st, kBelegtabellen, {}, [&] {
        zeilen = 0;
        for (QRadioButton* art : {s.RechnungenButton.data(), s.AngeboteButton.data(),
                                  s.LieferscheinButton.data(), s.GutschriftenButton.data()}) {
            art->setChecked(true);
            (nachNummer ? s.ABRGnummer : s.Suchtext)->setText(nachNummer ? nummer : name);
            s.Command1_Click();
            zeilen += s.Suchergebnis->topLevelItemCount();
        }
    });
    st.counters["treffer"] = zeilen;
    if (zeilen == 0) {
        g_fehler = true;
        st.SkipWithError("Die Suche fand nichts");
    }
    frisch();
}

void BelegsucheKunde(benchmark::State& st) {
    belegeSuchen(st, false);
}

void BelegsucheNummer(benchmark::State& st) {
    belegeSuchen(st, true);
}

// The list by period over the four kinds and the whole current year, printed on the stand-in.
void BelegeZeitraum(benchmark::State& st) {
    einstellungen();
    const int jahr = platform::clock().today().year();
    platform::PrintChoice wahl;
    wahl.accepted = true;
    int zeilen = 0;
    messen(st, kBelegtabellen, {}, [&] {
        const auto liste =
            belege::suche::zeitraumliste(B::DBPath,
                                         {belege::Belegtyp::Angebot, belege::Belegtyp::Rechnung,
                                          belege::Belegtyp::Lieferschein, belege::Belegtyp::Gutschrift},
                                         QDate(jahr, 1, 1), QDate(jahr, 12, 31), false, QString());
        zeilen = 0;
        for (const auto& a : liste.abschnitte)
            zeilen += int(a.zeilen.size());
        belege::suche::zeitraumlisteDrucken(liste, wahl);
    });
    st.counters["zeilen"] = zeilen;
    if (zeilen == 0) {
        g_fehler = true;
        st.SkipWithError("Die Liste ist leer");
    }
    frisch();
}

// The preview of the oldest invoice: the table is read and scanned to its end.
void VorschauOeffnen(benchmark::State& st) {
    einstellungen();
    auto& s = forms::get<ABRGsuche>();
    s.Show();
    s.ABRGnummer->setText(QStringLiteral("0101/") + QString::number(platform::clock().today().year() - 9));
    s.Command1_Click();
    if (s.Suchergebnis->topLevelItemCount() == 0) {
        g_fehler = true;
        st.SkipWithError("Keine Rechnung für die Vorschau");
        return;
    }
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    s.Suchergebnis_Click();
    messen(st, {tabellen::Rechnungen}, {}, [&] { s.Command4_Click(); });
    if (!forms::isVisible<ABRGvorschau>() || forms::get<ABRGvorschau>().Artikel->topLevelItemCount() == 0) {
        g_fehler = true;
        st.SkipWithError("Die Vorschau zeigt keinen Beleg");
    }
    frisch();
}

// The drafts list filled from the index, as its window does when it loads.
void Entwurfsliste(benchmark::State& st) {
    einstellungen();
    auto& d = forms::get<Entwurfdialog>();
    d.Show();
    messen(st, {tabellen::Entwuerfe}, {}, [&] { d.ListeLaden(); });
    st.counters["entwuerfe"] = d.ComboEntwurf ? d.ComboEntwurf->count() : 0;
    if (!d.ComboEntwurf || d.ComboEntwurf->count() == 0) {
        g_fehler = true;
        st.SkipWithError("Die Entwurfsliste ist leer");
    }
    frisch();
}

const QString kGruppe = QStringLiteral("Stammkunden.grp");

// The group window with the generated group listed; choosing its entry loads it.
Gruppenaktion& gruppenfenster(int& eintrag) {
    auto& f = forms::get<Gruppenaktion>();
    f.Show();
    f.Command2_Click();
    eintrag = f.Gruppencombo->findText(kGruppe);
    return f;
}

void GruppeLaden(benchmark::State& st) {
    einstellungen();
    int eintrag = -1;
    auto& f = gruppenfenster(eintrag);
    if (eintrag < 1) {
        g_fehler = true;
        st.SkipWithError("Keine Gruppendatei im Ordner");
        frisch();
        return;
    }
    messen(
        st, {tabellen::Kunden, kGruppe},
        [&] {
            const QSignalBlocker still(f.Gruppencombo);
            f.Gruppencombo->setCurrentIndex(0);
        },
        [&] { f.Gruppencombo->setCurrentIndex(eintrag); });
    st.counters["mitglieder"] = f.Gruppe->topLevelItemCount();
    if (f.Gruppe->topLevelItemCount() == 0) {
        g_fehler = true;
        st.SkipWithError("Die Gruppe wurde nicht geladen");
    }
    frisch();
}

void Mitgliedersuche(benchmark::State& st) {
    einstellungen();
    // The search window as "Gruppenmitglieder auswählen" leaves it: the group's members chosen.
    int eintrag = -1;
    auto& g = gruppenfenster(eintrag);
    if (eintrag > 0)
        g.Gruppencombo->setCurrentIndex(eintrag);
    auto& f = forms::get<Gruppensuche>();
    f.Show();
    f.AuswahlVoranstellen(g.mitglieder(), &g);
    messen(
        st, {tabellen::Kunden}, [&] { f.KDName->setText(QStringLiteral("köln")); },
        [&] { f.SucheMitglieder(); });
    st.counters["auswahl"] = f.Auswahl->topLevelItemCount();
    st.counters["treffer"] = f.Suchergebnis->topLevelItemCount();
    if (f.Suchergebnis->topLevelItemCount() == 0) {
        g_fehler = true;
        st.SkipWithError("Die Suche fand nichts");
    }
    frisch();
}

void registrieren(const QString& groesse) {
    const auto name = [&](const char* op) {
        return (QString::fromLatin1(op) + QLatin1Char('/') + groesse).toStdString();
    };
    const Registrieren reg = [&](const char* op, void (*fn)(benchmark::State&)) {
        const QString operation = QString::fromLatin1(op);
        return benchmark::RegisterBenchmark(name(op).c_str(),
                                            [fn, operation](benchmark::State& st) {
                                                g_operation = operation;
                                                fn(st);
                                            })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3);
    };
    // The start-up first: its peak memory is the process's peak so far.
    wiederholt(reg("Start", Start));
    reg("Mindestbestand", Mindestbestand);
    reg("ErsteNummern", ErsteNummern);
    reg("OffeneBelege", OffeneBelege);
    reg("KundeLaden", KundeLaden);
    reg("LagerNrSuche", LagerNrSuche);
    reg("EANSuche", EANSuche);
    reg("GruppeLaden", GruppeLaden);
    reg("Mitgliedersuche", Mitgliedersuche);
    reg("ArtikelSuche", ArtikelSuche);
    reg("Artikelliste", Artikelliste);
    // From here on the operations write into the folder.
    reg("BelegsucheKunde", BelegsucheKunde);
    reg("BelegsucheNummer", BelegsucheNummer);
    reg("BelegeZeitraum", BelegeZeitraum);
    reg("VorschauOeffnen", VorschauOeffnen);
    reg("Entwurfsliste", Entwurfsliste);
    // These two write into the folder.
    wiederholt(reg("SpeichernDrucken", SpeichernDrucken));
    reg("Nachbuchen", Nachbuchen);
    wiederholt(reg("Vollsicherung", Vollsicherung));
    wiederholt(reg("Ruecksicherung", Ruecksicherung));
    reg("Reorganisation", Reorganisation);
    reg("ArtikelAendern", ArtikelAendern);
    registrierenLager(reg);
    registrierenOffenePosten(reg);
    registrierenAuftraege(reg);
    registrierenTermine(reg);
    registrierenLieferanten(reg);
    registrierenKunden(reg);
    registrierenMindestbestand(reg);
    registrierenBelegdateien(reg);
}

} // namespace

// The offscreen platform reports every raise() and size hint it cannot honour; those notices
// would bury the results.
QtMessageHandler g_standardMeldungen = nullptr;
void meldungen(QtMsgType typ, const QMessageLogContext& ctx, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_standardMeldungen)
        g_standardMeldungen(typ, ctx, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int main(int argc, char** argv) {
    // Memory is taken as the program takes it.
    platform::speicherEinrichten();
    g_standardMeldungen = qInstallMessageHandler(meldungen);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start-up's update check never leaves the machine: it fails at once on a closed port.
    if (qEnvironmentVariableIsEmpty("BELEGWERK_UPDATESERVER"))
        qputenv("BELEGWERK_UPDATESERVER", "http://127.0.0.1:1");
    // Our own options are taken out before Google Benchmark reads the rest.
    QString daten, groesse = QStringLiteral("ordner");
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--daten") && i + 1 < argc)
            daten = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--groesse") && i + 1 < argc)
            groesse = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restc = int(rest.size());
    platform::Anwendung app(restc, rest.data());
    if (daten.isEmpty() || !QFileInfo(daten + QStringLiteral("/config.txt")).isFile()) {
        std::fprintf(stderr, "Aufruf: belegwerk_bench --daten ORDNER [--groesse NAME] [--benchmark_...]\n"
                             "ORDNER ist ein von belegwerk_datengenerator erzeugter Ordner.\n");
        return 2;
    }
    g_ordner = QDir(daten).absolutePath() + QLatin1Char('/');
    platform::setProgramFolder(g_ordner);
    benchsupport::standInsInstallieren();
    // Readers go through the check for a run left behind, as in the program.
    platform::setzeLesevorlauf(common::vorDemLesen);
    // As main() does: due postings of programs that are gone are booked at the next lock.
    common::Schreibsperre::setzeNachholschritt(belege::faelligeBuchungenNachholen);
    registrieren(groesse);
    benchmark::Initialize(&restc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frisch();
    return g_fehler ? 1 : 0;
}
