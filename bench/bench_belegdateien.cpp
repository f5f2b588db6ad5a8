// Timed operations of the documents' files; see benchbasis.h.
#include "benchbasis.h"

#include "belege/speichern/belegdruck.h"
#include "common/belegwerk_ctrl.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace benchbasis {

namespace {

namespace B = Belegwerk_Ctrl;

// The documents' folder holds `anzahl` files of other numbers, as years of printing leave it.
bool ordnerFuellen(int anzahl) {
    QDir ordner(B::RGPath);
    if (!ordner.exists() && !QDir().mkpath(B::RGPath))
        return false;
    for (int i = 0; i < anzahl; ++i) {
        const QString name =
            QStringLiteral("RG%1-2025_Kunde %2.doc").arg(i % 10000, 4, 10, QLatin1Char('0')).arg(i);
        if (QFileInfo::exists(ordner.filePath(name)))
            continue;
        QFile f(ordner.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The step every print section runs before its pages are saved (BelegdateienEntfernen): the
// files the program wrote for the number at its earlier print (two pages) found through the
// number's register and removed, the new pages' names registered first. With 20 000 files in the
// folder it takes what it takes with none: nothing lists the folder.
void dateienVorDemDruck(benchmark::State& st, int anzahl) {
    einstellungen();
    if (!ordnerFuellen(anzahl)) {
        fehlschlag(st, "Der Belegordner kann nicht gefüllt werden");
        return;
    }
    const QString nummer = QStringLiteral("0999/2026");
    const QStringList alt{QStringLiteral("RG0999-2026_Alpha GmbH_Seite1.doc"),
                          QStringLiteral("RG0999-2026_Alpha GmbH_Seite2.doc")};
    const QStringList neu{QStringLiteral("RG0999-2026_Beta KG.doc")};
    QStringList fehler;
    messen(
        st, {},
        [&] {
            bool ok =
                belege::RegisterSchreiben(belege::Belegtyp::Rechnung, nummer, {QStringLiteral("x"), alt});
            for (const QString& name : alt) {
                QFile f(QDir(B::RGPath).filePath(name));
                ok = f.open(QIODevice::WriteOnly) && ok;
            }
            if (!ok)
                fehlschlag(st, "Die früheren Belegdateien können nicht angelegt werden");
        },
        [&] { fehler = belege::BelegdateienEntfernen(belege::Belegtyp::Rechnung, nummer, neu); });
    st.counters["dateien_im_ordner"] = double(QDir(B::RGPath).entryList(QDir::Files).size());
    if (!fehler.isEmpty() || QFileInfo::exists(QDir(B::RGPath).filePath(alt[0])))
        fehlschlag(st, "Die früheren Belegdateien wurden nicht entfernt");
}

void BelegdateienOhneAndere(benchmark::State& st) {
    dateienVorDemDruck(st, 0);
}
void Belegdateien20000(benchmark::State& st) {
    dateienVorDemDruck(st, 20000);
}

} // namespace

void registrierenBelegdateien(const Registrieren& reg) {
    reg("BelegdateienOhneAndere", BelegdateienOhneAndere);
    reg("Belegdateien20000", Belegdateien20000);
}

} // namespace benchbasis
