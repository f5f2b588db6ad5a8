#include "common/schreibsperre.h"

#include "common/lebenszeichen.h"
#include "common/tabellenlauf.h"
#include "platform/datentraeger.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace common {

namespace {

constexpr int kWartezeitStandard = 5000;
constexpr int kVeraltetStandard = 60000;
std::atomic<int> g_wartezeit{kWartezeitStandard};
std::atomic<int> g_veraltet{kVeraltetStandard};

QString schluessel(const QString& ordner) {
    const QFileInfo fi(ordner);
    const QString pfad = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    return QDir::cleanPath(pfad);
}

} // namespace

bool Schreibsperre::ungeschriebenSeitVeraltet(const QString& pfad) {
    const qint64 alter = QFileInfo(pfad).lastModified().msecsTo(QDateTime::currentDateTime());
    return std::abs(alter) > veraltetNachMs();
}

// One per data folder in this process: the threads of the process take turns through `zug`, the
// thread holding it keeps the lock file and counts its nested writes.
struct Schreibsperre::Halter {
    QMutex zug;
    std::atomic<QThread*> besitzer{nullptr}; // written only by the thread holding `zug`
    int tiefe = 0;                           // 0 while the holder still waits for the lock file
    int schleifenebene = 0;                  // the holder's event loop level when it took the lock
    std::unique_ptr<Sperrdatei> datei;
    QString ordner;
    bool verloren = false; // its lock file was found another's: stays so until it is let go
    bool geprueft = false; // looked at in the current step (Schreibsperre::neuerSchritt)

    // What the holder does, for a write of another thread that waits for it.
    QMutex vorgangMutex;
    QString vorgang;
    void vorgangSetzen(const QString& v) {
        QMutexLocker l(&vorgangMutex);
        vorgang = v;
    }
    QString vorgangText() {
        QMutexLocker l(&vorgangMutex);
        return vorgang;
    }

    // Where a share does not carry the file's OS lock to other computers, they can judge the lock
    // only by the file's age: a run that holds it longer than the stale time (a backup, a question
    // the person leaves open) keeps the file's time fresh, so that nobody takes it over meanwhile.
    Frischhalter waechter;
};

namespace {

QMutex g_halterMutex;
QHash<QString, std::shared_ptr<Schreibsperre::Halter>>& halterListe() {
    static QHash<QString, std::shared_ptr<Schreibsperre::Halter>> liste;
    return liste;
}

// The locks this thread holds (the outermost taking of each).
thread_local std::vector<Schreibsperre::Halter*> t_gehalten;

std::function<void(bool)>& pruefbeobachter() {
    static std::function<void(bool)> beobachter;
    return beobachter;
}

// The one look at a held lock file: once per step, the verdict kept for the rest of it.
bool nochEigen(Schreibsperre::Halter& h) {
    if (h.verloren || !h.datei)
        return false;
    if (!h.geprueft) {
        if (pruefbeobachter())
            pruefbeobachter()(true);
        h.verloren = !h.datei->nochEigen();
        h.geprueft = true;
    }
    return !h.verloren;
}

// The look right before a rename or removal: the file's identity, at every call.
bool nochDieselbe(Schreibsperre::Halter& h) {
    if (h.verloren || !h.datei)
        return false;
    if (pruefbeobachter())
        pruefbeobachter()(false);
    h.verloren = !h.datei->dieselbeDatei();
    return !h.verloren;
}

QString verlorenMeldung(const Schreibsperre::Halter& h) {
    return QStringLiteral("Die Schreibsperre des Datenordners %1 gehört nicht mehr diesem "
                          "Programm: ihre Sperrdatei wurde entfernt oder von einem anderen "
                          "Arbeitsplatz übernommen, etwa während dieser Computer im "
                          "Ruhezustand war.\nEs wurde nichts mehr gespeichert. Bitte prüfen "
                          "Sie die Daten und speichern Sie dann noch einmal.")
        .arg(QDir::toNativeSeparators(h.ordner));
}

// The notice for the first lock this thread holds that `blick` finds another's; empty where none.
QString ersterVerlorener(bool (*blick)(Schreibsperre::Halter&)) {
    for (Schreibsperre::Halter* h : t_gehalten)
        if (h->datei && !blick(*h))
            return verlorenMeldung(*h);
    return {};
}

} // namespace

void Schreibsperre::setzePruefbeobachter(std::function<void(bool ganz)> beobachter) {
    pruefbeobachter() = std::move(beobachter);
}

void Schreibsperre::neuerSchritt() {
    for (Halter* h : t_gehalten)
        h->geprueft = false;
}

QString Schreibsperre::verloren() {
    return ersterVerlorener(&nochEigen);
}

QString Schreibsperre::verlorenVorDemEinsetzen() {
    return ersterVerlorener(&nochDieselbe);
}

int Schreibsperre::wartezeitMs() {
    return g_wartezeit;
}
void Schreibsperre::setzeWartezeitMs(int ms) {
    g_wartezeit = ms > 0 ? ms : kWartezeitStandard;
}
int Schreibsperre::veraltetNachMs() {
    return g_veraltet;
}
void Schreibsperre::setzeVeraltetNachMs(int ms) {
    g_veraltet = ms > 0 ? ms : kVeraltetStandard;
}

bool Schreibsperre::haeltDieseThread(const QString& datenordner) {
    QMutexLocker l(&g_halterMutex);
    const auto it = halterListe().constFind(schluessel(datenordner));
    return it != halterListe().constEnd() && (*it)->besitzer == QThread::currentThread();
}

namespace {

Schreibsperre::Warteanzeige& warteanzeige() {
    static Schreibsperre::Warteanzeige anzeige;
    return anzeige;
}

bool aufFensterThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Waits until `frei` holds: shown on the window thread, quietly elsewhere. False only when the
// display gave up (the program ends).
bool abwarten(const std::function<bool()>& frei, const std::function<QString()>& text) {
    if (frei())
        return true;
    if (aufFensterThread() && warteanzeige())
        return warteanzeige()(frei, text);
    while (!frei())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

} // namespace

void Schreibsperre::setzeWarteanzeige(Warteanzeige anzeige) {
    warteanzeige() = std::move(anzeige);
}

bool Schreibsperre::wartenGezeigt() {
    return aufFensterThread() && warteanzeige();
}

namespace {

Schreibsperre::Nachholschritt& nachholschritt() {
    static Schreibsperre::Nachholschritt schritt;
    return schritt;
}

Schreibsperre::Nachholmeldung& nachholmeldungGezeigt() {
    static Schreibsperre::Nachholmeldung gezeigt;
    return gezeigt;
}

Schreibsperre::Nachholpruefung& nachholmeldungNochZeigen() {
    static Schreibsperre::Nachholpruefung noch;
    return noch;
}

} // namespace

void Schreibsperre::setzeNachholschritt(Nachholschritt schritt, Nachholmeldung gezeigt,
                                        Nachholpruefung nochZeigen) {
    nachholschritt() = std::move(schritt);
    nachholmeldungGezeigt() = std::move(gezeigt);
    nachholmeldungNochZeigen() = std::move(nochZeigen);
}

Schreibsperre::Schreibsperre(const QString& datenordner, Sperrwarten warten, const QString& vorgang,
                             Sperrzweck zweck) {
    // What the data are once the wait is over, as the wait shows it.
    const QString danach =
        zweck == Sperrzweck::Lesen ? QStringLiteral("gelesen") : QStringLiteral("gespeichert");
    const QString key = schluessel(datenordner);
    ordner_ = key;
    {
        QMutexLocker l(&g_halterMutex);
        auto& h = halterListe()[key];
        if (!h)
            h = std::make_shared<Halter>();
        halter_ = h;
    }
    if (halter_->besitzer == QThread::currentThread()) {
        // This thread holds the lock, or waits for it: a write started from an event loop that
        // runs inside that step (a box, a wait) would be written in the middle of it, or would
        // wait for itself.
        if (halter_->tiefe == 0 || QThread::currentThread()->loopLevel() > halter_->schleifenebene) {
            grund_ = Grund::Belegt;
            fehler_ = QStringLiteral("Der Datenordner wird gerade von einem anderen Vorgang dieses "
                                     "Programms beschrieben, der noch nicht beendet ist.\nEs wurde "
                                     "nichts gespeichert. Bitte schließen Sie zuerst dessen offenes "
                                     "Fenster und speichern Sie dann noch einmal.");
            return;
        }
        ++halter_->tiefe;
        gehalten_ = true;
        return;
    }

    // Another step of this process (another thread) is waited for as long as it runs.
    bool zugFrei = false;
    const auto zugNehmen = [this, &zugFrei] {
        if (!zugFrei)
            zugFrei = halter_->zug.tryLock();
        return zugFrei;
    };
    const std::shared_ptr<Halter> halter = halter_;
    // The step's name as last read: it is cleared as the step ends, before this write has the lock.
    QString v = halter->vorgangText();
    const auto worauf = [&v] { return v.isEmpty() ? QStringLiteral("einen anderen Vorgang") : v; };
    if (!abwarten(zugNehmen, [halter, &v, &worauf, &danach] {
            if (const QString jetzt = halter->vorgangText(); !jetzt.isEmpty())
                v = jetzt;
            return QStringLiteral("Warte auf %1 dieses Programms …\nDie Daten werden %2, "
                                  "sobald der Datenordner frei ist.")
                .arg(worauf(), danach);
        })) {
        if (!platform::programEnding()) {
            grund_ = Grund::Abgebrochen;
            fehler_ = QStringLiteral("Das Warten auf %1 dieses Programms wurde abgebrochen.\nEs wurde "
                                     "nichts gespeichert.")
                          .arg(worauf());
            return;
        }
        // The program ends while the display waited: the other step ends soon.
        halter_->zug.lock();
    }
    halter_->besitzer = QThread::currentThread();
    halter_->tiefe = 0;

    const QString pfad = QDir(key).filePath(kSchreibsperreDatei);
    auto datei = std::make_unique<Sperrdatei>(pfad);
    using Blick = Sperrdatei::Blick;
    Blick blick = datei->blicken();
    bool abgebrochen = false;
    if (blick == Blick::Belegt && warten == Sperrwarten::OhneGrenze && aufFensterThread() && warteanzeige()) {
        // As long as the other computer works, shown; the person may end it.
        Sperrdatei* d = datei.get();
        // The name as last read: the lock file may be gone between two looks.
        QString rechner = d->rechner();
        abgebrochen = !abwarten(
                          [&] {
                              if (blick == Blick::Belegt)
                                  blick = d->blicken();
                              return blick != Blick::Belegt;
                          },
                          [d, &rechner, &danach] {
                              if (const QString jetzt = d->rechner(); jetzt != QStringLiteral("(unbekannt)"))
                                  rechner = jetzt;
                              return QStringLiteral("Warte auf den Computer '%1' …\nDie Daten werden "
                                                    "%2, sobald er den Datenordner freigibt.")
                                  .arg(rechner, danach);
                          }) &&
                      !platform::programEnding();
        if (abgebrochen)
            fehler_ = QStringLiteral("Das Warten auf den Computer '%1' wurde abgebrochen.\nEs wurde "
                                     "nichts gespeichert.")
                          .arg(rechner);
    } else {
        QDeadlineTimer frist(warten == Sperrwarten::OhneGrenze ? QDeadlineTimer::Forever
                                                               : QDeadlineTimer(wartezeitMs()));
        while (blick == Blick::Belegt && !frist.hasExpired()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                std::clamp<qint64>(frist.remainingTime(), 0, warten == Sperrwarten::OhneGrenze ? 100 : 50)));
            blick = datei->blicken();
        }
    }
    if (blick != Blick::Genommen) {
        if (abgebrochen) {
            grund_ = Grund::Abgebrochen;
        } else if (blick == Blick::Belegt || blick == Blick::Verwaist) {
            grund_ = Grund::Belegt;
            const QString rechner = datei->rechner();
            // Waiting helps only where a program still runs; a file its dead holder left and that
            // cannot be removed stays until somebody removes it.
            if (blick == Blick::Verwaist || datei->zuletztVerwaist())
                fehler_ =
                    QStringLiteral("Die Sperrdatei %1 im Datenordner stammt von einem Programm, das nicht "
                                   "mehr läuft (Computer '%2'), und kann nicht entfernt werden.\nEs wurde "
                                   "nichts gespeichert. Bitte löschen Sie die Datei %3, oder prüfen Sie, ob "
                                   "der Ordner %4 beschrieben werden darf.")
                        .arg(kSchreibsperreDatei, rechner, QDir::toNativeSeparators(pfad),
                             QDir::toNativeSeparators(key));
            else
                fehler_ = QStringLiteral("Der Datenordner wird gerade vom Computer '%1' beschrieben.\n"
                                         "Es wurde nichts gespeichert. Bitte versuchen Sie es in "
                                         "einigen Sekunden noch einmal.")
                              .arg(rechner);
        } else {
            grund_ = datei->ohneRechte() ? Grund::NurLesbar : Grund::NichtAnlegbar;
            fehler_ = QStringLiteral("Im Datenordner %1 kann die Sperrdatei %2 nicht angelegt "
                                     "werden.\nEs wurde nichts gespeichert. Bitte prüfen Sie, ob "
                                     "der Ordner besteht und beschrieben werden darf.")
                          .arg(QDir::toNativeSeparators(key), kSchreibsperreDatei);
        }
        halter_->besitzer = nullptr;
        halter_->zug.unlock();
        return;
    }
    // A run a dead installation left behind is completed before anything is read under the lock;
    // one that cannot be completed keeps every writer out.
    if (QString offen; !tabellenlaufNachholen(key, &offen)) {
        datei.reset();
        halter_->besitzer = nullptr;
        halter_->zug.unlock();
        grund_ = Grund::LaufOffen;
        fehler_ = offen;
        return;
    }
    // Every step of the platform that puts a file in place or removes one asks the lock right
    // before whether it is still this program's.
    static std::once_flag wache;
    std::call_once(wache, [] { platform::setzeSchreibwache(&Schreibsperre::verlorenVorDemEinsetzen); });
    halter_->datei = std::move(datei);
    halter_->ordner = key;
    halter_->verloren = false;
    halter_->geprueft = false;
    halter_->waechter.starten(halter_->datei->handle());
    t_gehalten.push_back(halter_.get());
    halter_->vorgangSetzen(vorgang);
    halter_->schleifenebene = QThread::currentThread()->loopLevel();
    halter_->tiefe = 1;
    platform::sperreBetreten();
    gehalten_ = true;
}

QStringList Schreibsperre::nachholen() const {
    if (!gehalten_ || halter_->tiefe != 1 || !aufFensterThread() || !nachholschritt())
        return {};
    return nachholschritt()(ordner_);
}

void nachholmeldungenZeigen(const QStringList& meldungen) {
    for (const QString& m : meldungen) {
        if (const auto& noch = nachholmeldungNochZeigen(); noch && !noch(m))
            continue;
        platform::MsgBox(m);
        if (const auto& gezeigt = nachholmeldungGezeigt())
            gezeigt(m);
    }
}

bool beimStartNachholen(const QString& datenordner) {
    if (datenordner.isEmpty() || !QFileInfo(datenordner).isDir())
        return true;
    return bool(gesperrt(datenordner, [] {}));
}

Schreibsperre::~Schreibsperre() {
    if (!gehalten_)
        return;
    if (--halter_->tiefe > 0)
        return;
    platform::sperreVerlassen();
    std::erase(t_gehalten, halter_.get());
    halter_->waechter.beenden();
    // Removed only while it is still this program's: looked at once more as it goes (the step's
    // last write may lie long back), through the one check.
    halter_->geprueft = false;
    halter_->datei->freigeben(nochEigen(*halter_)); // unlocks
    halter_->datei.reset();
    halter_->vorgangSetzen(QString());
    halter_->besitzer = nullptr;
    halter_->zug.unlock();
}

QString anderswoGeaendert(const QString& satz) {
    return QStringLiteral("%1 wurde inzwischen an einem anderen Arbeitsplatz geändert oder "
                          "gelöscht.\nEs wurde nichts gespeichert. Ihre Eingaben bleiben im "
                          "Fenster stehen; öffnen Sie den Datensatz erneut, um den gespeicherten "
                          "Stand zu sehen, und tragen Sie Ihre Änderungen dort noch einmal ein.")
        .arg(satz);
}

} // namespace common
