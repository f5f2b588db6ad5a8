// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "app/ui/startform.h"
#include "artikel/lagerartikel.h"
#include "belege/belegarten.h"
#include "belege/buchen/faelligebuchung.h"
#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "kunden/kundendb.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "platform/widgets/forms.h"
#include "stand_ins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace benchbasis {

namespace {

// The customer search window's search for a town: the rows of every customer whose line holds
// the text, listed.
void KundenSuche(benchmark::State& st) {
    einstellungen();
    auto& f = forms::get<KDsuchen>();
    f.Show();
    int treffer = 0;
    messen(
        st, {tabellen::Kunden}, [&] { f.KDName->setText(QStringLiteral("köln")); },
        [&] {
            f.SucheKunde();
            treffer = f.Suchergebnis->topLevelItemCount();
        });
    st.counters["treffer"] = treffer;
    if (treffer == 0)
        fehlschlag(st, "Die Kundensuche hat nichts gefunden");
    frisch();
}

// The data folder's write lock alone, taken and let go as every save does: its cost per save,
// against the rewrite of the customer table a customer's save makes.
void Schreibsperre(benchmark::State& st) {
    einstellungen();
    bool gehalten = true;
    messen(st, {tabellen::Kunden}, {}, [&] {
        const common::Schreibsperre sperre(Belegwerk_Ctrl::DBPath);
        gehalten = gehalten && sperre.gehalten();
    });
    if (!gehalten)
        fehlschlag(st, "Die Schreibsperre des Datenordners war nicht zu haben");
    frisch();
}

// A stored customer changed and saved, as the editor saves it: the table read, compared with
// the line as read and rewritten, all under the write lock.
void KundeAendern(benchmark::State& st) {
    einstellungen();
    const auto& db = kunden::kundendb();
    const QStringList zeilen = db.zeilen(Belegwerk_Ctrl::DBPath);
    const QString nummer = zeilen.isEmpty() ? QString() : kunden::Kunde::fromLine(zeilen.first()).KDNr;
    QString gelesen;
    kunden::Kunde k;
    int n = 0;
    bool geschrieben = true;
    messen(
        st, {tabellen::Kunden},
        [&] {
            gelesen = db.zeileZu(Belegwerk_Ctrl::DBPath, nummer);
            k = kunden::Kunde::fromLine(gelesen);
            k.Tel = QString::number(++n);
        },
        [&] { geschrieben = db.ersetzen(Belegwerk_Ctrl::DBPath, k, &gelesen).geschrieben && geschrieben; });
    if (nummer.isEmpty() || !geschrieben)
        fehlschlag(st, "Der Kunde wurde nicht gespeichert");
    frisch();
}

// A new customer saved as the customer window saves it: under the write lock the table read, the
// next number found in it, the line added at the bottom and the table rewritten.
void KundeAnlegen(benchmark::State& st) {
    einstellungen();
    const auto& db = kunden::kundendb();
    const QStringList zeilen = db.zeilen(Belegwerk_Ctrl::DBPath);
    const kunden::Kunde vorlage =
        zeilen.isEmpty() ? kunden::Kunde() : kunden::Kunde::fromLine(zeilen.first());
    bool geschrieben = true;
    messen(st, {tabellen::Kunden}, {}, [&] {
        kunden::Kunde k = vorlage;
        geschrieben = db.anlegen(Belegwerk_Ctrl::DBPath, k, QDate::currentDate()).geschrieben && geschrieben;
    });
    if (!geschrieben)
        fehlschlag(st, "Der neue Kunde wurde nicht gespeichert");
    frisch();
}

// The same beside three due postings that cannot succeed (each on a stock line whose quantity is
// no number): they are tried and told once, not at every taking of the lock.
void KundeAnlegenNebenHaengenderBuchung(benchmark::State& st) {
    einstellungen();
    const QString ordner = Belegwerk_Ctrl::DBPath;
    const QString lagerPfad = platform::findFile(ordner, tabellen::LagerArtikel);
    const QString faelligPfad = QDir(ordner).filePath(tabellen::FaelligeBuchungen);
    const QByteArray lagerVorher = platform::readFileBytesOrEmpty(ordner, tabellen::LagerArtikel);
    const bool faelligDa = QFileInfo::exists(faelligPfad);
    const QByteArray faelligVorher = platform::readFileBytesOrEmpty(ordner, tabellen::FaelligeBuchungen);

    common::Table lager = common::Table::read(ordner, tabellen::LagerArtikel);
    common::Table faellig = common::Table::read(ordner, tabellen::FaelligeBuchungen);
    bool vorbereitet =
        lager.status() == common::Table::Status::Ok && faellig.status() != common::Table::Status::Unreadable;
    for (int i = 1; i <= 3 && vorbereitet; ++i) {
        artikel::LagerArtikel l;
        l.LagerNr = QStringLiteral("#H%1").arg(i, 4, 10, QLatin1Char('0'));
        l.ArtNr = QStringLiteral("HB-%1").arg(i);
        l.Bezeichnung = QStringLiteral("Bestand von Hand verändert");
        l.Lagerbestand = QStringLiteral("abc");
        lager.appendBottom(l.toLine());
        belege::FaelligeBuchung f;
        f.kennung = QStringLiteral("bench-haengend-%1").arg(i);
        f.datum = common::germanDate(platform::clock().today());
        f.beleg.art = belege::kRechnung;
        f.beleg.startListIndex = belege::kLieferscheinRechnung;
        f.beleg.ABRGNR = f.beleg.LieferscheinNr = QStringLiteral("99%1/2026").arg(i, 2, 10, QLatin1Char('0'));
        f.beleg.KDName = QStringLiteral("Bench");
        f.beleg.Zeilen.resize(1);
        f.beleg.Zeilen[0].LGNr = l.LagerNr;
        f.beleg.Zeilen[0].S = QStringLiteral("1");
        vorbereitet = belege::vormerken(faellig, f, nullptr);
    }
    vorbereitet = vorbereitet && lager.save() && faellig.save();
    // The first lock tries them and tells the person; that notice is not the operation's.
    common::gesperrt(ordner, [] {});
    benchsupport::unerwarteteDialoge();

    const auto& db = kunden::kundendb();
    const QStringList zeilen = db.zeilen(ordner);
    const kunden::Kunde vorlage =
        zeilen.isEmpty() ? kunden::Kunde() : kunden::Kunde::fromLine(zeilen.first());
    bool geschrieben = true;
    messen(st, {tabellen::Kunden}, {}, [&] {
        kunden::Kunde k = vorlage;
        geschrieben = db.anlegen(ordner, k, QDate::currentDate()).geschrieben && geschrieben;
    });
    const bool wartet = common::Table::read(ordner, tabellen::FaelligeBuchungen).records().size() >= 3;
    QFile::remove(faelligPfad);
    if (faelligDa)
        platform::writeBinaryFile(faelligPfad, faelligVorher);
    platform::writeBinaryFile(lagerPfad, lagerVorher);
    if (!vorbereitet)
        fehlschlag(st, "Die Buchungen, die nicht gelingen können, wurden nicht angelegt");
    else if (!geschrieben)
        fehlschlag(st, "Der neue Kunde wurde nicht gespeichert");
    else if (!wartet)
        fehlschlag(st, "Die Buchungen, die nicht gelingen können, sind nicht mehr vorgemerkt");
    frisch();
}

// The customer editor's own "Speichern" clicked, with the control centre shown and its customer
// centre open, as the editor is opened from there: the save under the write lock, the status line,
// and the centre's count that the write makes due (run at once instead of 100 ms later, so that
// the time is the work a save causes). `neu`: a new customer each time (the editor opened afresh
// and filled); else the customer the editor saved first, changed each time.
void kundeImFensterSpeichern(benchmark::State& st, bool neu) {
    einstellungen();
    auto& z = forms::get<StartForm>();
    z.Show();
    z.Command1->click();
    QCoreApplication::processEvents();
    const auto oeffnen = [&]() -> KDanlegen& {
        forms::unload<KDanlegen>();
        z.Command4->click(); // "Neukunden anlegen"
        auto& e = forms::get<KDanlegen>();
        e.Anrede->setText(QStringLiteral("Firma"));
        e.KDName->setText(QStringLiteral("Fenster-Bench GmbH"));
        e.Straße->setText(QStringLiteral("Ringstraße 7"));
        e.PLZ->setText(QStringLiteral("50667"));
        e.Wohnort->setText(QStringLiteral("Köln"));
        return e;
    };
    KDanlegen* e = &oeffnen();
    if (!neu)
        e->Command1->click(); // stored once: every timed click replaces it
    int n = 0;
    bool gespeichert = !neu ? !e->gespeicherteNummer().isEmpty() : true;
    bool gezaehlt = true;
    QString anzahl;
    messen(
        st, {tabellen::Kunden},
        [&] {
            nachzaehlenAbwarten(z);
            if (neu)
                e = &oeffnen();
            e->Tel->setText(QString::number(++n));
            z.KDAnz->clear();
        },
        [&] {
            e->Command1->click();
            gezaehlt = nachzaehlenJetzt(z) && gezaehlt;
        });
    gespeichert = gespeichert && !e->gespeicherteNummer().isEmpty() && !e->bearbeitet;
    anzahl = z.KDAnz->text();
    nachzaehlenAbwarten(z);
    if (!gespeichert)
        fehlschlag(st, "Der Kunde wurde im Fenster nicht gespeichert");
    else if (!gezaehlt || anzahl.isEmpty())
        fehlschlag(st, "Die Zentrale hat nach dem Speichern nicht nachgezählt");
    frisch();
}

void KundeAendernFenster(benchmark::State& st) {
    kundeImFensterSpeichern(st, false);
}

void KundeAnlegenFenster(benchmark::State& st) {
    kundeImFensterSpeichern(st, true);
}

} // namespace

void registrierenKunden(const Registrieren& reg) {
    reg("KundenSuche", KundenSuche);
    reg("Schreibsperre", Schreibsperre);
    reg("KundeAendern", KundeAendern);
    reg("KundeAnlegen", KundeAnlegen);
    reg("KundeAnlegenNebenHaengenderBuchung", KundeAnlegenNebenHaengenderBuchung);
    reg("KundeAendernFenster", KundeAendernFenster);
    reg("KundeAnlegenFenster", KundeAnlegenFenster);
}

} // namespace benchbasis
