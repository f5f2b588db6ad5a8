#include "common/tabellenlauf.h"

#include "common/schreibsperre.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <dirent.h>

namespace common {

namespace {

int g_stoerSchritt = 0;
Tabellenlauf::Stoerung g_stoerArt = Tabellenlauf::Stoerung::Keine;

std::function<void(int)>& schrittbeobachter() {
    static std::function<void(int)> was;
    return was;
}

QString journalPfad(const QString& ordner) {
    return platform::joinPath(ordner, kTabellenlaufJournal);
}

// The file a table's path stands for: through links to the file they name (a new table: the path
// itself).
QString dateiPfad(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
}

// How the journal names a table: by its path relative to the data folder, so that a workstation
// that mounts the share under another path finds it too (a link in the data folder by its own
// name, followed again when the run is completed); a table outside the folder by its file's whole
// path.
QString journalName(const QString& ordner, const QString& tabellenpfad, const QString& datei) {
    const QString relativ = QDir(ordner).relativeFilePath(QFileInfo(tabellenpfad).absoluteFilePath());
    if (relativ.isEmpty() || QDir::isAbsolutePath(relativ) || relativ == QLatin1String("..") ||
        relativ.startsWith(QLatin1String("../")))
        return datei;
    return relativ;
}

// A file the run removes: gone now, or gone already (a link whose file is gone counts as there).
bool entferntOderFort(const QString& pfad) {
    const QFileInfo fi(pfad);
    return (!fi.exists() && !fi.isSymLink()) || platform::entfernen(pfad);
}

// The journal's first line as this version writes it: the ending of the run's new texts.
const QRegularExpression& endungsMuster() {
    static const QRegularExpression muster(
        QStringLiteral("^\\.[A-Za-z0-9]{8}%1$").arg(QRegularExpression::escape(kTabellenlaufNeu)));
    return muster;
}

} // namespace

QString tabellenlaufEndung() {
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString marke;
    for (int i = 0; i < 8; ++i)
        marke += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen) - 1)]);
    return QLatin1Char('.') + marke + kTabellenlaufNeu;
}

Tabellenlauf::Tabellenlauf(QString datenordner) : ordner_(std::move(datenordner)) {}

void Tabellenlauf::beiSchritt(std::function<void(int)> was) {
    schrittbeobachter() = std::move(was);
}

void Tabellenlauf::stoerungBeiSchritt(int schritt, Stoerung art) {
    g_stoerSchritt = schritt;
    g_stoerArt = art;
}

void Tabellenlauf::aufnehmen(const Table& tabelle) {
    Eintrag e;
    // Through a link to the table's own file, as a single rewrite goes: the new text lies
    // beside that file and replaces it there. The journal names the link.
    e.pfad = dateiPfad(tabelle.path());
    e.imJournal = journalName(ordner_, tabelle.path(), e.pfad);
    e.name = tabelle.fileName();
    e.bytes = tabelle.stuecke();
    e.unlesbar = tabelle.status() == Table::Status::Unreadable;
    e.nichtSchreibbar = tabelle.nichtSchreibbar();
    eintraege_.push_back(std::move(e));
}

void Tabellenlauf::aufnehmen(const QString& pfad, const QByteArray& bytes) {
    Eintrag e;
    e.pfad = dateiPfad(pfad);
    e.imJournal = journalName(ordner_, pfad, e.pfad);
    e.name = QFileInfo(pfad).fileName();
    e.bytes = {bytes};
    eintraege_.push_back(std::move(e));
}

void Tabellenlauf::einsetzen(const QString& pfad, const QString& fertig) {
    Eintrag e;
    e.pfad = dateiPfad(pfad);
    e.imJournal = journalName(ordner_, pfad, e.pfad);
    e.name = QFileInfo(pfad).fileName();
    e.fertig = fertig;
    eintraege_.push_back(std::move(e));
}

void Tabellenlauf::entfernen(const QString& pfad) {
    Eintrag e;
    // The entry itself: a link goes, the file it names stays.
    e.pfad = QFileInfo(pfad).absoluteFilePath();
    e.imJournal = journalName(ordner_, pfad, e.pfad);
    e.name = QFileInfo(pfad).fileName();
    e.weg = true;
    eintraege_.push_back(std::move(e));
}

bool Tabellenlauf::schritt() {
    ++schritt_;
    if (schrittbeobachter())
        schrittbeobachter()(schritt_);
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
        QFile::remove(e.pfad + endung_);
}

bool Tabellenlauf::schreiben() {
    error_.clear();
    schritt_ = 0;
    abgebrochen_ = false;
    festgelegt_ = false;
    verloren_ = false;
    ungewiss_ = false;
    // This run's own names for its new texts: another run's (a holder taken over that goes on
    // writing, or the one that took over) never lands on them.
    endung_ = tabellenlaufEndung();
    // The callers hold the lock around their reading already; taken here too, so that no run
    // ever writes without it.
    const Schreibsperre sperre(ordner_);
    if (!sperre.gehalten()) {
        error_ = sperre.fehler();
        return false;
    }
    // Each step of the run writes only while the lock is still this program's: looked at once as
    // the step begins (every write of the step asks the same check, which keeps that verdict), and
    // again where a write failed, so that the notice tells the true reason. Once another
    // workstation took it over, nothing more is written, not even the removal of new texts by
    // their names.
    const auto fremd = [this] {
        Schreibsperre::neuerSchritt();
        const QString verloren = Schreibsperre::verloren();
        if (!verloren.isEmpty()) {
            error_ = verloren;
            verloren_ = true;
        }
        return !verloren.isEmpty();
    };
    for (const Eintrag& e : eintraege_) {
        if (e.unlesbar) {
            error_ = QStringLiteral("Die Datei %1 konnte nicht gelesen werden. Es wurde nichts geändert.")
                         .arg(e.name);
            return false;
        }
        if (!e.nichtSchreibbar.isEmpty()) {
            error_ = e.nichtSchreibbar;
            return false;
        }
    }

    // 1. Every new text beside its table; the tables themselves are untouched. Their names are
    // on disk before the journal names them.
    const auto nichtGeschrieben = [this, &fremd](const Eintrag& e) {
        if (fremd())
            return false;
        if (!abgebrochen())
            neueEntfernen();
        error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. Es wurde nichts gespeichert.")
                     .arg(e.name);
        return false;
    };
    if (fremd())
        return false;
    for (const Eintrag& e : eintraege_) {
        if (e.weg)
            continue;
        if (!schritt())
            return nichtGeschrieben(e);
        // A file made ready only takes the new text's name (it is on disk already); a failed
        // rename leaves it for its caller to remove.
        if (e.fertig.isEmpty() ? !platform::writeBinaryFile(e.pfad + endung_, e.bytes, false)
                               : !platform::umbenennen(e.fertig, e.pfad + endung_))
            return nichtGeschrieben(e);
    }
    if (const Eintrag* e = ordnerSichern())
        return nichtGeschrieben(*e);
    // 2. The journal: from here on the run is done, and a start completes what is left of it. It
    // is on disk, with its name, before the first table is replaced.
    QStringList namen{endung_}, weg;
    for (const Eintrag& e : eintraege_)
        (e.weg ? weg : namen) << e.imJournal;
    if (!weg.isEmpty())
        namen << QString() << weg;
    if (fremd())
        return false;
    if (!schritt() || !platform::writeTextFile(journalPfad(ordner_), platform::joinCrLf(namen))) {
        if (fremd())
            return false;
        if (!abgebrochen())
            neueEntfernen();
        error_ = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. Es wurde nichts gespeichert.")
                     .arg(kTabellenlaufJournal);
        return false;
    }
    festgelegt_ = true;
    // 3. Each new text replaces its table; the folders go to disk once, after the last.
    const auto nichtErsetzt = [this, &fremd](const Eintrag& e) {
        if (fremd())
            return false;
        error_ = QStringLiteral("Die Datei %1 konnte nicht ersetzt werden. Die Änderung wird beim nächsten "
                                "Speichern oder Programmstart abgeschlossen.")
                     .arg(e.name);
        return false;
    };
    // The first look after the journal's rename. A lock found another's here may have been taken
    // over before that rename or after it (ungewiss()); once this look found it still this
    // program's, whoever takes it later finds the journal and completes the run.
    if (fremd()) {
        ungewiss_ = true;
        error_ =
            QStringLiteral("Die Schreibsperre des Datenordners %1 gehört nicht mehr diesem Programm: Ein "
                           "anderer Arbeitsplatz hat sie übernommen, etwa während dieser Computer im "
                           "Ruhezustand war, und zwar gerade als diese Speicherung gültig werden "
                           "sollte.\nOb sie gilt oder ob der andere Arbeitsplatz sie verworfen hat, "
                           "lässt sich nicht feststellen. Es wurde nichts mehr gespeichert. Bitte sehen "
                           "Sie nach, ob Ihre Änderung gespeichert ist, bevor Sie sie noch einmal "
                           "eingeben.")
                .arg(QDir::toNativeSeparators(ordner_));
        return false;
    }
    for (const Eintrag& e : eintraege_) {
        if (e.weg)
            continue;
        if (!schritt() || !platform::umbenennen(e.pfad + endung_, e.pfad))
            return nichtErsetzt(e);
    }
    // 3a. The files the run removes go after the replacements.
    for (const Eintrag& e : eintraege_) {
        if (!e.weg)
            continue;
        if (!schritt() || !entferntOderFort(e.pfad)) {
            if (fremd())
                return false;
            error_ =
                QStringLiteral("Die Datei %1 konnte nicht entfernt werden. Die Änderung wird beim nächsten "
                               "Speichern oder Programmstart abgeschlossen.")
                    .arg(e.name);
            return false;
        }
    }
    if (const Eintrag* e = ordnerSichern())
        return nichtErsetzt(*e);
    // 4. The run is over. A journal left behind names no new text and goes with the next lock.
    if (!schritt())
        return !abgebrochen();
    if (fremd())
        return false;
    platform::entfernen(journalPfad(ordner_));
    platform::ordnerSichern(ordner_);
    return true;
}

namespace {

QString nichtAbgeschlossen(const QString& datenordner, const QString& grund) {
    return QStringLiteral(
               "Eine unterbrochene Speicherung im Datenordner %1 kann nicht abgeschlossen werden: "
               "%2\nEs wurde nichts gespeichert. Bitte prüfen Sie, ob der Ordner und seine Dateien "
               "beschrieben werden dürfen, und versuchen Sie es dann noch einmal.")
        .arg(QDir::toNativeSeparators(datenordner), grund);
}

// The new bytes a rewrite writes beside its file (platform::Neufassung: the file's name,
// ".belegwerk-neu-" and six letters or digits), of a table or of a run's new text of one. Only
// such names are taken for the program's leftovers: a person's own "Kundendb.dbf.backup" beside
// the tables is none. And only once nobody has written them for as long as a lock file counts as
// left behind: the saves write them under the lock, but a write outside it may still be filling
// its copy.
const QRegularExpression& schreibrestMuster() {
    static const QRegularExpression muster(
        QStringLiteral("^.+%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(platform::kNeufassungZeichen)));
    return muster;
}

// The copy a run's new text is written through before it gets its name (a holder stopped or taken
// over while it wrote one): the new text's name with the rewrite's mark.
const QRegularExpression& neuKopieMuster() {
    static const QRegularExpression muster(
        QStringLiteral("^.+%1%2[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(kTabellenlaufNeu),
                 QRegularExpression::escape(platform::kNeufassungZeichen)));
    return muster;
}

// Under the lock no save writes the tables: a rewrite's new bytes beside a table that nobody
// writes any more were left by a program that stopped before it was done, and go. Where no journal
// names a run's new text any more (`neueAuch`: the data folder as its lock is taken), it goes with
// its copy whatever its age: only a holder of the lock writes them, and the lock is taken now (one
// younger than the lock file is a stopped holder's, taken over). One look at the folder, every
// lock takes it: the names are read as the system gives them, and only the few that may be such a
// file are looked at closely.
// `leereZiele` (the kept letters' folder): with a hidden copy of a document that goes
// (".<name>" and the rewrite's mark), its `<name>` beside it goes too where that is empty: an
// earlier version made the letter's name before it wrote the letter, and a letter cut there was
// left empty. A file with content, and every file without such a copy of its own, stays.
// `neueVeraltet` (the program folder, no journal of the data folder left): a run's new text there
// goes too once nobody has written it for the stale time.
void resteEntfernen(const QString& datenordner, bool neueAuch, bool leereZiele = false,
                    bool neueVeraltet = false) {
    const QByteArray ordner = QFile::encodeName(datenordner);
    DIR* d = ::opendir(ordner.constData());
    if (!d)
        return;
    const QRegularExpression& muster = schreibrestMuster();
    const QByteArray neuEndung = QFile::encodeName(kTabellenlaufNeu);
    const QByteArray zeichen = QFile::encodeName(platform::kNeufassungZeichen);
    while (const dirent* e = ::readdir(d)) {
        if (e->d_type == DT_DIR)
            continue;
        const QByteArrayView name(e->d_name);
        const bool neu = name.endsWith(neuEndung);
        if (!neu && !name.contains(zeichen))
            continue;
        const QString n = QFile::decodeName(e->d_name);
        const QString pfad = platform::joinPath(datenordner, n);
        const auto weg = [&] {
            if (neu)
                return neueAuch || (neueVeraltet && Schreibsperre::ungeschriebenSeitVeraltet(pfad));
            if (neueAuch && neuKopieMuster().match(n).hasMatch())
                return true;
            return muster.match(n).hasMatch() && Schreibsperre::ungeschriebenSeitVeraltet(pfad);
        };
        if (!weg())
            continue;
        QFile::remove(pfad);
        if (leereZiele && n.startsWith(QLatin1Char('.'))) {
            const QFileInfo ziel(platform::joinPath(
                datenordner, n.mid(1, n.size() - 1 - platform::kNeufassungZeichen.size() - 6)));
            if (ziel.isFile() && !ziel.isSymLink() && ziel.size() == 0)
                QFile::remove(ziel.absoluteFilePath());
        }
    }
    ::closedir(d);
}

} // namespace

bool tabellenlaufNachholen(const QString& datenordner, QString* fehler) {
    const auto melden = [&](const QString& grund) {
        if (fehler)
            *fehler = nichtAbgeschlossen(datenordner, grund);
        return false;
    };
    const QString journal = journalPfad(datenordner);
    if (!QFileInfo::exists(journal)) {
        // A run without its journal never counted: its new texts go, the tables stay old.
        resteEntfernen(datenordner, true);
        return true;
    }
    const platform::TextRead gelesen = platform::readTextFile(journal);
    if (!gelesen.ok())
        return melden(QStringLiteral("die Datei %1 kann nicht gelesen werden.").arg(kTabellenlaufJournal));
    QString nichtErsetzt, nichtEntfernt;
    QStringList ordner;
    QStringList zeilen = platform::splitCrLf(gelesen.text);
    // The ending of the run's new texts, on the first line; an older version's journal has none,
    // and its new texts end in kTabellenlaufNeu alone.
    QString endung = kTabellenlaufNeu;
    if (!zeilen.isEmpty() && endungsMuster().match(zeilen.first()).hasMatch())
        endung = zeilen.takeFirst();
    // After the first empty line: the files the run removes.
    bool wegTeil = false;
    for (const QString& zeile : std::as_const(zeilen)) {
        if (zeile.isEmpty()) {
            wegTeil = true;
            continue;
        }
        if (wegTeil) {
            const QString weg =
                QFileInfo(QDir::isAbsolutePath(zeile) ? zeile : QDir(datenordner).filePath(zeile))
                    .absoluteFilePath();
            if (!entferntOderFort(weg)) {
                if (nichtEntfernt.isEmpty())
                    nichtEntfernt = QFileInfo(weg).fileName();
            } else if (const QString o = QFileInfo(weg).absolutePath(); !ordner.contains(o)) {
                ordner << o;
            }
            continue;
        }
        // A name relative to the data folder; a whole path from an older journal, whose new text
        // is there only where the share lies under the same path.
        const QString ziel =
            dateiPfad(QDir::isAbsolutePath(zeile) ? zeile : QDir(datenordner).filePath(zeile));
        const QString neu = ziel + endung;
        if (!QFileInfo::exists(neu))
            continue;
        if (!platform::umbenennen(neu, ziel)) {
            if (nichtErsetzt.isEmpty())
                nichtErsetzt = QFileInfo(ziel).fileName();
        } else if (const QString o = QFileInfo(ziel).absolutePath(); !ordner.contains(o)) {
            ordner << o;
        }
    }
    // The tables are new on disk before the journal goes.
    bool gesichert = true;
    for (const QString& o : ordner)
        gesichert = platform::ordnerSichern(o) && gesichert;
    if (!nichtErsetzt.isEmpty())
        return melden(QStringLiteral("die Datei %1 kann nicht ersetzt werden.").arg(nichtErsetzt));
    if (!nichtEntfernt.isEmpty())
        return melden(QStringLiteral("die Datei %1 kann nicht entfernt werden.").arg(nichtEntfernt));
    if (!gesichert)
        return melden(
            QStringLiteral("die ersetzten Dateien können nicht auf den Datenträger geschrieben werden."));
    if (!platform::entfernen(journal) && QFileInfo::exists(journal))
        return melden(QStringLiteral("die Datei %1 kann nicht entfernt werden.").arg(kTabellenlaufJournal));
    platform::ordnerSichern(datenordner);
    // The journal is gone: no new text left in the folder is named by one.
    resteEntfernen(datenordner, true);
    return true;
}

void vorDemLesen(const QString& pfad) {
    // Taking the lock reads the journal itself.
    thread_local bool dabei = false;
    // The folders whose wait ended without the lock (the person cancelled it, or the lock is not
    // to be had) in this pass of the window thread: its further reads take the files as they are,
    // rather than wait again for each table. Forgotten once the event loop runs again.
    static QStringList aufgegeben;
    if (dabei)
        return;
    const qsizetype schnitt = pfad.lastIndexOf(QLatin1Char('/'));
    const QString ordner = schnitt < 0 ? QStringLiteral(".") : pfad.left(std::max<qsizetype>(schnitt, 1));
    if (!QFileInfo::exists(journalPfad(ordner)))
        return;
    // On the window thread the wait is shown, with "Abbrechen", for as long as the holder works;
    // elsewhere nothing can show it, and it is bounded as a write's.
    const bool gezeigt = Schreibsperre::wartenGezeigt();
    if (gezeigt && aufgegeben.contains(ordner))
        return;
    dabei = true;
    const bool gehalten = Schreibsperre(ordner, gezeigt ? Sperrwarten::OhneGrenze : Sperrwarten::Begrenzt,
                                        QString(), Sperrzweck::Lesen)
                              .gehalten();
    dabei = false;
    if (gehalten || !gezeigt)
        return;
    if (aufgegeben.isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { aufgegeben.clear(); });
    aufgegeben << ordner;
}

bool tabellenlaufAbschliessen(const QString& datenordner, QString* fehler) {
    if (datenordner.isEmpty() || !QFileInfo(datenordner).isDir())
        return true;
    // Taking the lock completes or undoes a run left behind. A run of another installation that
    // is still writing holds it: it is waited for, and one that goes on longer is its own to
    // finish (its new texts and journal are not touched). Where no lock file can be made, only a
    // journal left to complete is worth the notice.
    const Schreibsperre sperre(datenordner);
    if (sperre.gehalten())
        return true;
    if (sperre.grund() == Schreibsperre::Grund::LaufOffen) {
        if (fehler)
            *fehler = sperre.fehler();
        return false;
    }
    if (sperre.grund() == Schreibsperre::Grund::Belegt || !QFileInfo::exists(journalPfad(datenordner)))
        return true;
    if (fehler)
        *fehler = nichtAbgeschlossen(
            datenordner,
            QStringLiteral("die Sperrdatei %1 kann dort nicht angelegt werden.").arg(kSchreibsperreDatei));
    return false;
}

void schreibresteEntfernen(const QString& ordner) {
    if (!ordner.isEmpty())
        resteEntfernen(ordner, false);
}

void programmresteEntfernen(const QString& programmordner, const QString& datenordner) {
    if (programmordner.isEmpty())
        return;
    // While the data folder's journal waits, its run may still put these new texts in place.
    const bool laufOffen = !datenordner.isEmpty() && QFileInfo::exists(journalPfad(datenordner));
    resteEntfernen(programmordner, false, false, !laufOffen);
}

void briefresteEntfernen(const QString& briefordner) {
    if (!briefordner.isEmpty())
        resteEntfernen(briefordner, false, true);
}

} // namespace common
