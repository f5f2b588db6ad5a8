#include "common/tabellenlauf.h"

#include "common/schreibsperre.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace common {

namespace {

int g_stoerSchritt = 0;
Tabellenlauf::Stoerung g_stoerArt = Tabellenlauf::Stoerung::Keine;

QString journalPfad(const QString& ordner) {
    return platform::joinPath(ordner, kTabellenlaufJournal);
}

} // namespace

Tabellenlauf::Tabellenlauf(QString datenordner) : ordner_(std::move(datenordner)) {}

void Tabellenlauf::stoerungBeiSchritt(int schritt, Stoerung art) {
    g_stoerSchritt = schritt;
    g_stoerArt = art;
}

void Tabellenlauf::aufnehmen(const Table& tabelle) {
    Eintrag e;
    // Through a link to the table's own file, as a single rewrite goes: the new text lies
    // beside that file and replaces it there.
    const QFileInfo fi(tabelle.path());
    e.pfad = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    e.name = tabelle.fileName();
    e.bytes = tabelle.stuecke();
    e.unlesbar = tabelle.status() == Table::Status::Unreadable;
    eintraege_.push_back(std::move(e));
}

bool Tabellenlauf::schritt() {
    ++schritt_;
    if (g_stoerArt == Stoerung::Keine || schritt_ != g_stoerSchritt)
        return true;
    abgebrochen_ = g_stoerArt == Stoerung::Abbruch;
    return false;
}

const Tabellenlauf::Eintrag* Tabellenlauf::ordnerSichern() const {
    QStringList gesichert;
    for (const Eintrag& e : eintraege_) {
        const QString ordner = QFileInfo(e.pfad).absolutePath();
        if (gesichert.contains(ordner))
            continue;
        if (!platform::ordnerSichern(ordner))
            return &e;
        gesichert << ordner;
    }
    return nullptr;
}

void Tabellenlauf::neueEntfernen() {
    for (const Eintrag& e : eintraege_)
        QFile::remove(e.pfad + kTabellenlaufNeu);
}

bool Tabellenlauf::schreiben() {
    error_.clear();
    schritt_ = 0;
    abgebrochen_ = false;
    // The callers hold the lock around their reading already; taken here too, so that no run
    // ever writes without it.
    const Schreibsperre sperre(ordner_);
    if (!sperre.gehalten()) {
        error_ = sperre.fehler();
        return false;
    }
    for (const Eintrag& e : eintraege_) {
        if (e.unlesbar) {
            error_ = QStringLiteral("Die Datei %1 konnte nicht gelesen werden. Es wurde nichts geändert.")
                         .arg(e.name);
            return false;
        }
    }

    // 1. Every new text beside its table; the tables themselves are untouched. Their names are
    // on disk before the journal names them.
    const auto nichtGeschrieben = [this](const Eintrag& e) {
        if (!abgebrochen())
            neueEntfernen();
        error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. Es wurde nichts gespeichert.")
                     .arg(e.name);
        return false;
    };
    for (const Eintrag& e : eintraege_) {
        if (!schritt() || !platform::writeBinaryFile(e.pfad + kTabellenlaufNeu, e.bytes, false))
            return nichtGeschrieben(e);
    }
    if (const Eintrag* e = ordnerSichern())
        return nichtGeschrieben(*e);
    // 2. The journal: from here on the run is done, and a start completes what is left of it. It
    // is on disk, with its name, before the first table is replaced.
    QStringList namen;
    for (const Eintrag& e : eintraege_)
        namen << e.pfad;
    if (!schritt() || !platform::writeTextFile(journalPfad(ordner_), platform::joinCrLf(namen))) {
        if (!abgebrochen())
            neueEntfernen();
        error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. Es wurde nichts gespeichert.")
                     .arg(kTabellenlaufJournal);
        return false;
    }
    // 3. Each new text replaces its table; the folders go to disk once, after the last.
    const auto nichtErsetzt = [this](const Eintrag& e) {
        error_ = QStringLiteral("Die Datei %1 konnte nicht ersetzt werden. Die Änderung wird beim nächsten "
                                "Programmstart abgeschlossen.")
                     .arg(e.name);
        return false;
    };
    for (const Eintrag& e : eintraege_) {
        if (!schritt() || !platform::umbenennen(e.pfad + kTabellenlaufNeu, e.pfad))
            return nichtErsetzt(e);
    }
    if (const Eintrag* e = ordnerSichern())
        return nichtErsetzt(*e);
    // 4. The run is over. A journal left behind names no new text and goes at the next start.
    if (!schritt())
        return !abgebrochen();
    platform::entfernen(journalPfad(ordner_));
    platform::ordnerSichern(ordner_);
    return true;
}

bool tabellenlaufAbschliessen(const QString& datenordner) {
    if (datenordner.isEmpty() || !QFileInfo(datenordner).isDir())
        return true;
    // A run of another installation that is still writing holds the lock: it is waited for, and
    // one that goes on longer is its own to finish (its new texts and journal are not touched).
    // Where no lock file can be made, only a journal left to complete is worth the notice.
    const Schreibsperre sperre(datenordner);
    if (!sperre.gehalten())
        return QFileInfo::exists(QDir(datenordner).filePath(kSchreibsperreDatei)) ||
               !QFileInfo::exists(journalPfad(datenordner));
    const QString journal = journalPfad(datenordner);
    if (!QFileInfo::exists(journal)) {
        // A run without its journal never counted: its new texts go, the tables stay old.
        const QDir ordner(datenordner);
        for (const QString& name :
             ordner.entryList({QLatin1Char('*') + kTabellenlaufNeu}, QDir::Files | QDir::Hidden))
            QFile::remove(ordner.filePath(name));
        return true;
    }
    const platform::TextRead gelesen = platform::readTextFile(journal);
    if (!gelesen.ok())
        return false;
    bool ok = true;
    QStringList ordner;
    for (const QString& ziel : platform::splitCrLf(gelesen.text)) {
        const QFileInfo fi(ziel);
        const QString neu = ziel + kTabellenlaufNeu;
        if (!fi.isAbsolute() || !QFileInfo::exists(neu))
            continue;
        if (!platform::umbenennen(neu, ziel))
            ok = false;
        else if (!ordner.contains(fi.absolutePath()))
            ordner << fi.absolutePath();
    }
    // The tables are new on disk before the journal goes.
    for (const QString& o : ordner)
        ok = platform::ordnerSichern(o) && ok;
    if (ok) {
        platform::entfernen(journal);
        platform::ordnerSichern(datenordner);
    }
    return ok;
}

} // namespace common
