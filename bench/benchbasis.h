#pragma once
// What every timed operation of the benchmark shares: the data folder, the same-run baseline
// (every table read once and written once to a copy), the timing loop and the program state.
// Each subsystem registers its operations from its own file (bench_*.cpp) through
// registrieren*() below; belegwerk_bench.cpp calls them in order.
#include "documents/editor/ui/abrgform.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

namespace benchbasis {

extern QString g_ordner; // program and data folder, ending in "/"
extern bool g_fehler;    // set by any failed operation: the run exits with 1

using Uhr = std::chrono::steady_clock;
double sekunden(Uhr::time_point a, Uhr::time_point b);

// The median of eleven rounds of reading `dateien` once and writing them once to a copy;
// `sicher` writes the copy as the program writes its tables (forced to disk, then renamed).
double basis(const QStringList& dateien, bool sicher = false);
double tabellenMB(const QStringList& dateien);

extern const QStringList kBelegtabellen;

// Every window gone, the program not ending, the settings empty: as before a start.
void frisch();
// The settings read from config.txt, with the control centre loaded as the program has it.
void einstellungen();
bool dialogePruefen(benchmark::State& st);
// Runs `vorbereiten` (not timed) and `aktion` (timed) per iteration and reports the time with
// the baseline of the tables `dateien`.
void messen(benchmark::State& st, const QStringList& dateien, const std::function<void()>& vorbereiten,
            const std::function<void()>& aktion);
// Marks the run failed with a German reason.
void fehlschlag(benchmark::State& st, const char* grund);

// A quantity line of the stock table: the last ones first, with enough pieces for every run.
struct Lagerposition {
    QString lagerNr, ean;
};
std::vector<Lagerposition> mengenpositionen(int anzahl);

// A fresh document editor, shown.
ABRGForm& editorOeffnen();

// Registers one operation under "name/groesse", timed by hand in milliseconds.
using Registrieren =
    std::function<benchmark::internal::Benchmark*(const char* name, void (*fn)(benchmark::State&))>;

// The operations of each subsystem, in the order belegwerk_bench.cpp calls them. An operation
// that writes into the folder comes after those that only read.
void registrierenLager(const Registrieren& reg);
void registrierenOffenePosten(const Registrieren& reg);
void registrierenAuftraege(const Registrieren& reg);
void registrierenTermine(const Registrieren& reg);
void registrierenLieferanten(const Registrieren& reg);
void registrierenKunden(const Registrieren& reg);
void registrierenMindestbestand(const Registrieren& reg);

} // namespace benchbasis
