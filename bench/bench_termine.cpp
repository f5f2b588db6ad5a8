// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "platform/widgets/forms.h"
#include "termine/terminzeiten.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"

#include <QCoreApplication>
#include <QFile>

namespace B = Belegwerk_Ctrl;

namespace benchbasis {

namespace {

// The calendar on today, whose day holds appointments in the generated folder.
Terminkalender& kalenderOeffnen() {
    auto& k = forms::get<Terminkalender>();
    k.OhneAuftragZeigen(platform::clock().today());
    QCoreApplication::processEvents();
    return k;
}

int belegteZeilen(const Terminkalender& k) {
    int n = 0;
    for (int i = 0; i < k.ListView->topLevelItemCount(); ++i)
        n += !k.ListView->topLevelItem(i)->text(4).isEmpty();
    return n;
}

// The calendar's rebuild: the whole table read, the day's 96 rows drawn and every day with an
// appointment marked bold in the month view.
void TerminTag(benchmark::State& st) {
    einstellungen();
    auto& k = kalenderOeffnen();
    messen(st, {tabellen::Termine}, {}, [&] { k.Termin_Check(); });
    if (belegteZeilen(k) == 0)
        fehlschlag(st, "Der Tag zeigt keinen Termin");
    frisch();
}

// The month marks alone as the hub's strip draws them (the table read, the days marked, the
// day's appointments listed).
void TerminMonat(benchmark::State& st) {
    einstellungen();
    auto& hub = forms::get<StartForm>();
    hub.Show();
    QCoreApplication::processEvents();
    messen(st, {tabellen::Termine}, {}, [&] { hub.Termin_Check(); });
    if (hub.MonthView->dateTextFormat(platform::clock().today()).fontWeight() != QFont::Bold)
        fehlschlag(st, "Der heutige Tag ist nicht markiert");
    frisch();
}

// "Speichern" of a new appointment today at 23:00: the overlap test over the whole table, the
// record appended, the hub and the open calendar rebuilt. The table is put back before each round.
void TerminSpeichern(benchmark::State& st) {
    einstellungen();
    const QString pfad = platform::findFile(B::DBPath, tabellen::Termine);
    QByteArray vorher;
    {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) {
            fehlschlag(st, "Termindb.dbf fehlt");
            return;
        }
        vorher = f.readAll();
    }
    auto& hub = forms::get<StartForm>();
    hub.Show();
    auto& k = kalenderOeffnen();
    k.Termin_Check();
    auto vorbereiten = [&] {
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(vorher);
        f.close();
        auto& d = forms::get<NeuerTermin>();
        d.TerminDate = platform::clock().today();
        d.Show();
        d.Text1->setText(QStringLiteral("Spätdienst"));
        d.BeginnVorgeben(QStringLiteral("23:00"));
        d.ComboDauer->setCurrentIndex(termine::dauerIndex(QStringLiteral("00:15")));
    };
    messen(st, {tabellen::Termine}, vorbereiten, [&] { forms::get<NeuerTermin>().OKButton_Click(); });
    if (forms::isLoaded<NeuerTermin>() ||
        k.ListView->topLevelItem(92)->text(4) != QStringLiteral("Spätdienst"))
        fehlschlag(st, "Der Termin wurde nicht gespeichert");
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(vorher);
    frisch();
}

} // namespace

void registrierenTermine(const Registrieren& reg) {
    reg("TerminTag", TerminTag);
    reg("TerminMonat", TerminMonat);
    reg("TerminSpeichern", TerminSpeichern);
}

} // namespace benchbasis
