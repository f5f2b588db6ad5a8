#pragma once
// What every timed operation of the benchmark shares: the data folder, the same-run baseline
// (every table read once and written once to a copy; of a table the operation only looks at the
// first line of, that line read), the timing loop and the program state.
// Each subsystem registers its operations from its own file (bench_*.cpp) through
// registrieren*() below; belegwerk_bench.cpp calls them in order.
#include "belege/editor/ui/abrgform.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

class StartForm;

namespace benchbasis {

extern QString g_ordner; // program and data folder, ending in "/"
extern bool g_fehler;    // set by any failed operation: the run exits with 1

using Uhr = std::chrono::steady_clock;
double sekunden(Uhr::time_point a, Uhr::time_point b);

// The median of eleven rounds of reading `dateien` once and writing them once to a copy;
// `sicher` writes the copy as the program writes its tables (forced to disk, then renamed, and
// the folder forced to disk once after the last).
// Of `ersteZeilen` each round reads only the first line, as the program's first-line reader
// does (from the start in blocks of 64 KiB until a line end); nothing of them is written.
double basis(const QStringList& dateien, bool sicher = false, const QStringList& ersteZeilen = {});
double tabellenMB(const QStringList& dateien);

extern const QStringList kBelegtabellen;

// Every window gone, the program not ending, the settings empty: as before a start.
void frisch();
// The settings read from config.txt, with the control centre loaded as the program has it.
void einstellungen();
bool dialogePruefen(benchmark::State& st);
// Runs `vorbereiten` (not timed) and `aktion` (timed) per iteration and reports the time with
// the baseline of the tables `dateien` (read whole) and `ersteZeilen` (only their first line
// read). The baseline is measured once per operation and run: the repetitions of an operation
// and the calls Google Benchmark makes to find its iteration count share it.
void messen(benchmark::State& st, const QStringList& dateien, const std::function<void()>& vorbereiten,
            const std::function<void()>& aktion);
void messen(benchmark::State& st, const QStringList& dateien, const QStringList& ersteZeilen,
            const std::function<void()>& vorbereiten, const std::function<void()>& aktion);
// Marks the run failed with a German reason.
void fehlschlag(benchmark::State& st, const char* grund);

// A quantity line of the stock table: the last ones first, with enough pieces for every run.
struct Lagerposition {
    QString lagerNr, ean;
};
std::vector<Lagerposition> mengenpositionen(int anzahl);

// A table written into the folder makes the shown control centre count again 100 ms later (it
// watches the folder). nachzaehlenAbwarten lets a count still due from the round before run, untimed.
void nachzaehlenAbwarten(StartForm& z);
// The count a write just caused, run now rather than after its 100 ms: the folder's change
// notices taken from the event loop, then the count. False when no count became due.
bool nachzaehlenJetzt(StartForm& z);

// A fresh document editor, shown.
ABRGForm& editorOeffnen();

// Registers one operation under "name/groesse", timed by hand in milliseconds.
using Registrieren =
    std::function<benchmark::internal::Benchmark*(const char* name, void (*fn)(benchmark::State&))>;
// The name of the operation being run, set by the registration: messen() keeps one baseline per
// operation.
extern QString g_operation;

// An operation that runs once per process (the start-up) or takes longer than the minimum time
// is timed once per call; it is run in five repetitions and reported by their median (with
// mean, standard deviation and variation), so that one slow sample does not stand as its
// figure. Returns `b`.
benchmark::internal::Benchmark* wiederholt(benchmark::internal::Benchmark* b);

// The operations of each subsystem, in the order belegwerk_bench.cpp calls them. An operation
// that writes into the folder comes after those that only read.
void registrierenLager(const Registrieren& reg);
void registrierenOffenePosten(const Registrieren& reg);
void registrierenAuftraege(const Registrieren& reg);
void registrierenTermine(const Registrieren& reg);
void registrierenLieferanten(const Registrieren& reg);
void registrierenKunden(const Registrieren& reg);
void registrierenMindestbestand(const Registrieren& reg);
// Last: it leaves 20 000 files in the documents' folder.
void registrierenBelegdateien(const Registrieren& reg);

} // namespace benchbasis
