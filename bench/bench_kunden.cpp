// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "kunden/kundendb.h"
#include "kunden/ui/kdsuchen.h"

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

} // namespace

void registrierenKunden(const Registrieren& reg) {
    reg("KundenSuche", KundenSuche);
    reg("Schreibsperre", Schreibsperre);
    reg("KundeAendern", KundeAendern);
    reg("KundeAnlegen", KundeAnlegen);
}

} // namespace benchbasis
