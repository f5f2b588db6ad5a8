#include "benchbasis.h"

#include "app/ui/startform.h"
#include "artikel/lagerartikel.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "common/ui/widgets.h"
#include "platform/datentraeger.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/forms.h"
#include "stand_ins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>

namespace B = Belegwerk_Ctrl;

namespace benchbasis {

QString g_ordner; // program and data folder, ending in "/"
bool g_fehler = false;

using Uhr = std::chrono::steady_clock;
double sekunden(Uhr::time_point a, Uhr::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// ---- The baseline: every table read once and written once to a copy (cat + cp). ----

// From the start of the file in blocks of 64 KiB until a block holds a line end (CR or LF), as
// platform::readFirstLine reads.
void ersteZeileLesen(QFile& ein) {
    for (;;) {
        const QByteArray block = ein.read(64 * 1024);
        if (block.isEmpty() || block.contains('\r') || block.contains('\n'))
            return;
    }
}

double einmalLesenSchreiben(const QStringList& dateien, const QStringList& ersteZeilen,
                            const QString& kopieOrdner, bool sicher) {
    const auto t0 = Uhr::now();
    for (const QString& d : ersteZeilen) {
        QFile ein(platform::findFile(g_ordner, d));
        if (ein.open(QIODevice::ReadOnly))
            ersteZeileLesen(ein);
    }
    for (const QString& d : dateien) {
        QFile ein(platform::findFile(g_ordner, d));
        if (!ein.open(QIODevice::ReadOnly))
            continue; // a table the folder does not have is not read by the operation either
        const QByteArray bytes = ein.readAll();
        const QString ziel = kopieOrdner + QLatin1Char('/') + d;
        if (sicher) {
            QSaveFile aus(ziel);
            if (aus.open(QIODevice::WriteOnly))
                aus.write(bytes), aus.commit();
        } else {
            QFile aus(ziel);
            if (aus.open(QIODevice::WriteOnly | QIODevice::Truncate))
                aus.write(bytes);
        }
    }
    // The renamed names on disk too, once for the folder after the last.
    if (sicher)
        platform::ordnerSichern(kopieOrdner);
    return sekunden(t0, Uhr::now());
}

// The median of eleven rounds.
double basis(const QStringList& dateien, bool sicher, const QStringList& ersteZeilen) {
    QTemporaryDir kopie;
    std::vector<double> t;
    // Each round writes a fresh copy, as cp into a new folder does; the copy goes right after.
    for (int i = 0; i < 11; ++i) {
        const QString ordner = kopie.path() + QStringLiteral("/%1").arg(i);
        QDir().mkpath(ordner);
        t.push_back(einmalLesenSchreiben(dateien, ersteZeilen, ordner, sicher));
        QDir(ordner).removeRecursively();
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double tabellenMB(const QStringList& dateien) {
    qint64 n = 0;
    for (const QString& d : dateien)
        n += QFileInfo(platform::findFile(g_ordner, d)).size();
    return double(n) / 1e6;
}

extern const QStringList kBelegtabellen{tabellen::Rechnungen, tabellen::Angebote, tabellen::Lieferscheine,
                                        tabellen::Gutschriften};

// ---- Program state ----

// Every window gone, the program not ending, the settings empty: as before a start.
void frisch() {
    forms::destroyAll();
    platform::resetProgramEnd();
    B::resetAll();
    StartForm::runStartupOnLoad = false;
    QCoreApplication::processEvents();
}

// The settings read from config.txt, with the control centre loaded as the program has it
// (without running the start-up).
void einstellungen() {
    frisch();
    B::ConfigLesen();
    QCoreApplication::processEvents();
}

bool dialogePruefen(benchmark::State& st) {
    const QStringList boxen = benchsupport::unerwarteteDialoge();
    if (boxen.isEmpty())
        return true;
    g_fehler = true;
    const std::string text = ("Unerwarteter Dialog: " + boxen.join(QStringLiteral(" | "))).toStdString();
    st.SkipWithError(text.c_str());
    return false;
}

QString g_operation;

benchmark::internal::Benchmark* wiederholt(benchmark::internal::Benchmark* b) {
    return b->Repetitions(5)->ReportAggregatesOnly(true);
}

// The baseline of an operation, measured at its first call.
struct Basiswerte {
    double basis = 0, sicher = 0;
};

const Basiswerte& basiswerte(const QStringList& dateien, const QStringList& ersteZeilen) {
    static std::map<QString, Basiswerte> gemessen;
    const QString schluessel = g_operation + QLatin1Char('\n') + dateien.join(QLatin1Char('|')) +
                               QLatin1Char('\n') + ersteZeilen.join(QLatin1Char('|'));
    auto it = gemessen.find(schluessel);
    if (it == gemessen.end())
        it = gemessen
                 .emplace(schluessel,
                          Basiswerte{basis(dateien, false, ersteZeilen), basis(dateien, true, ersteZeilen)})
                 .first;
    return it->second;
}

void messen(benchmark::State& st, const QStringList& dateien, const std::function<void()>& vorbereiten,
            const std::function<void()>& aktion) {
    messen(st, dateien, {}, vorbereiten, aktion);
}

// Runs `vorbereiten` (not timed) and `aktion` (timed) per iteration.
void messen(benchmark::State& st, const QStringList& dateien, const QStringList& ersteZeilen,
            const std::function<void()>& vorbereiten, const std::function<void()>& aktion) {
    benchsupport::unerwarteteDialoge();
    double summe = 0;
    int n = 0;
    for (auto _ : st) {
        if (vorbereiten)
            vorbereiten();
        const auto t0 = Uhr::now();
        aktion();
        // The lists settle their columns when the event loop next runs: part of the operation.
        common::spaltenAusgleichen();
        const double t = sekunden(t0, Uhr::now());
        st.SetIterationTime(t);
        summe += t;
        ++n;
        if (!dialogePruefen(st))
            return;
    }
    const double zeit = n ? summe / n : 0;
    const Basiswerte& bw = basiswerte(dateien, ersteZeilen);
    const double b = bw.basis;
    const double bs = bw.sicher;
    st.counters["zeit_ms"] = zeit * 1e3;
    st.counters["basis_ms"] = b * 1e3;
    st.counters["faktor"] = b > 0 ? zeit / b : 0;
    st.counters["basis_sicher_ms"] = bs * 1e3;
    st.counters["faktor_sicher"] = bs > 0 ? zeit / bs : 0;
    st.counters["tabellen_MB"] = tabellenMB(dateien);
}

// A quantity line of the stock table: the last ones first, with enough pieces for every run.
std::vector<Lagerposition> mengenpositionen(int anzahl) {
    std::vector<Lagerposition> out;
    const auto r = platform::readTextFile(platform::findFile(g_ordner, tabellen::LagerArtikel));
    const QStringList zeilen = platform::splitCrLf(r.text);
    for (int i = int(zeilen.size()) - 1; i >= 0 && int(out.size()) < anzahl; --i) {
        if (zeilen[i].isEmpty())
            continue;
        const auto l = artikel::LagerArtikel::fromLine(zeilen[i]);
        if (!l.Einzel_Check && l.Lagerbestand.toInt() >= 200 && !l.EANNr.isEmpty())
            out.push_back({l.LagerNr, l.EANNr});
    }
    return out;
}

void nachzaehlenAbwarten(StartForm& z) {
    const auto* nachzaehlen = z.findChild<QTimer*>(QStringLiteral("Nachzaehlen"));
    const auto ab = Uhr::now();
    while (Uhr::now() - ab < std::chrono::milliseconds(50) || (nachzaehlen && nachzaehlen->isActive())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

bool nachzaehlenJetzt(StartForm& z) {
    auto* nachzaehlen = z.findChild<QTimer*>(QStringLiteral("Nachzaehlen"));
    if (!nachzaehlen)
        return false;
    // The notices are queued by the time the write returns; a bound keeps a missing one from
    // hanging the run.
    const auto ab = Uhr::now();
    while (!nachzaehlen->isActive() && Uhr::now() - ab < std::chrono::milliseconds(200))
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!nachzaehlen->isActive())
        return false;
    nachzaehlen->stop();
    return QMetaObject::invokeMethod(nachzaehlen, "timeout", Qt::DirectConnection);
}

ABRGForm& editorOeffnen() {
    forms::unload<ABRGForm>();
    B::ZeilenProSeite = ABRGForm::kZeilenJeSeite;
    auto& f = forms::get<ABRGForm>();
    f.Show();
    QCoreApplication::processEvents();
    return f;
}

void fehlschlag(benchmark::State& st, const char* grund) {
    g_fehler = true;
    st.SkipWithError(grund);
}

} // namespace benchbasis
