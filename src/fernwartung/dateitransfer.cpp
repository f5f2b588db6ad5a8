/*
 * Moves files over a support connection as a state machine driven by acknowledgements, received
 * lines, raw data and a timer. When sending, naechsteNachricht() puts out one message and returns;
 * ok() or empfangOK() calls it again once the awaited answer is there. When receiving, kopfzeile()
 * opens a file, text gathers in memory until eofZeile() stores it, and binary chunks pass through
 * rohdaten() into a new file that ersetzen() puts in place. Both directions share the counters,
 * the timer and the pause flag, so they exclude each other. Early ends go through zuruecksetzen().
 */
#include "fernwartung/dateitransfer.h"

#include "admin/sicherung.h"
#include "common/schreibsperre.h"
#include "fernwartung/supportprotokoll.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace fernwartung {

namespace {
// The bar signals take int while sizes are qint64. Values are clamped, not wrapped: 3000000000
// becomes 2147483647 and a negative one becomes 0.
int alsInt(qint64 v) {
    return int(qBound(qint64(0), v, qint64(std::numeric_limits<int>::max())));
}
} // namespace

Dateitransfer::Dateitransfer(Anschluss anschluss, QObject* parent)
    : QObject(parent), a_(std::move(anschluss)) {
    // The timer is only wired here; senden() and kopfzeile() start it.
    connect(&transTimer_, &QTimer::timeout, this, &Dateitransfer::tick);
}

Dateitransfer::~Dateitransfer() {
    // A file still being received is discarded with its new file.
    binaerVerwerfen();
}

void Dateitransfer::schreiben(const QByteArray& daten) {
    // Without a connection or a callback the data is dropped and the caller is not told, so the
    // state moves on as if it had been sent.
    if (a_.verbunden && a_.verbunden() && a_.senden)
        a_.senden(daten);
}

void Dateitransfer::antworten(const QString& wort) {
    // One slot is enough for the held answer because the sender waits for it before it sends more.
    // fortsetzen() sends it later, and binaerVerwerfen() reads the slot to tell whether another
    // chunk can be on its way.
    if (angehalten_) {
        zurueckgehalten_ = wort;
        return;
    }
    schreiben(zeileKodieren(wort));
}

// ---------------------------------------------------------------- sending

void Dateitransfer::senden(const std::vector<Sendedatei>& dateien, const QString& kopfwort, qint64 gesamt) {
    // A call during a running transfer is ignored without a signal.
    if (sendet_ || empfaengt_)
        return;
    liste_ = dateien;
    naechste_ = 0;
    // The highest place counted from 0: three files give 2, while the file numbers run from 1 to
    // 3. The overall bar therefore adds 1 again. An empty list gives 0, not -1.
    anzahl_ = qMax<qint64>(0, qint64(dateien.size()) - 1);
    kopfwort_ = kopfwort;
    bytesGesamt = gesamt;
    bytesUebertragen = bytesIntervall = 0;
    sendet_ = true;
    art_ = Art::Keine;
    warten_ = Warten::Nichts;
    // Nothing but the transfer may travel on the line while raw chunks go out.
    if (a_.keepAliveAnhalten)
        a_.keepAliveAnhalten();
    transTimer_.start(2000);
    emit steuerungSperren(true);
    // Sends the first message; with an empty list this goes straight to "ENDSENDDATA".
    naechsteNachricht();
}

void Dateitransfer::dateiBeginnen(const Sendedatei& d) {
    aktuell_ = d;
    // Stays Keine when the file cannot be sent, which is how naechsteNachricht() sees that it must
    // skip it.
    art_ = Art::Keine;
    if (d.text) {
        QByteArray inhalt;
        // A file that cannot be read is never announced.
        if (platform::readFileBytes(d.pfad, inhalt) != platform::ReadStatus::Ok)
            return;
        zeilen_ = textzeilen(inhalt);
        zeile_ = 0;
        eofGesendet_ = false;
        art_ = Art::Text;
        return;
    }
    auto f = std::make_unique<QFile>(d.pfad);
    const QFileInfo fi(d.pfad);
    // An empty binary file is left out because a receiver refuses a header with size 0 in
    // kopfzeile().
    if (!fi.isFile() || fi.size() <= 0 || !f->open(QIODevice::ReadOnly))
        return;
    quelle_ = std::move(f);
    // The size is fixed here. The header announces it and the chunks are cut by it, even if the
    // file grows meanwhile.
    groesse_ = fi.size();
    gesendetBytes_ = 0;
    kopfGesendet_ = false;
    art_ = Art::Binaer;
}

void Dateitransfer::naechsteNachricht() {
    if (!sendet_)
        return;
    // Only notes that a message is due; fortsetzen() calls again and nothing is lost.
    if (angehalten_) {
        faellig_ = true;
        return;
    }
    faellig_ = false;
    // A pass that sends something returns. The loop goes round only for steps that send nothing: a
    // text file that is done, an empty name or a file that cannot be opened.
    for (;;) {
        if (art_ == Art::Text) {
            if (zeile_ < zeilen_.size()) {
                const QByteArray& text = zeilen_.at(zeile_);
                warten_ = Warten::OK;
                schreiben(textzeile(aktuell_.name, position_ + 1, anzahl_, zeile_ + 1, zeilen_.size(),
                                    bytesGesamt, text));
                bytesUebertragen += text.size();
                bytesIntervall += text.size();
                ++zeile_;
                emit dateibalken(1, alsInt(zeilen_.size()), alsInt(zeile_));
                return;
            }
            // The end line follows the last text line after its own "OK". A text without lines
            // still gets one, so the other side stores an empty file.
            if (!eofGesendet_) {
                eofGesendet_ = true;
                warten_ = Warten::OK;
                schreiben(zeileKodieren(wort::EOF_ + u' ' + leitungsname(aktuell_.name)));
                return;
            }
            art_ = Art::Keine;
            emit gesamtbalken(1, alsInt(anzahl_ + 1), alsInt(position_ + 1));
        } else if (art_ == Art::Binaer) {
            if (!kopfGesendet_) {
                kopfGesendet_ = true;
                warten_ = Warten::OK;
                schreiben(
                    binaerkopf(kopfwort_, aktuell_.name, position_ + 1, anzahl_, groesse_, bytesGesamt));
                return;
            }
            // The last chunk is just the rest. If Blockgroesse were 1000, a file of 2500 bytes
            // would go out as 1000, 1000 and 500. The receiver computes the same cuts, so both
            // sides must use the same block size.
            const qint64 n = qMin(Blockgroesse, groesse_ - gesendetBytes_);
            const QByteArray block = quelle_->read(n);
            if (block.size() != n) {
                // The file changed under us: what was announced cannot be sent.
                emit protokoll(QStringLiteral("Datei kann nicht gelesen werden: ") + aktuell_.name);
                abbrechen();
                return;
            }
            gesendetBytes_ += n;
            // The last chunk is answered by "EMPFANGOK", which the receiver sends after the file
            // is in place; the chunks before it are answered by "OK".
            warten_ = gesendetBytes_ == groesse_ ? Warten::EmpfangOK : Warten::OK;
            schreiben(block);
            bytesUebertragen += n;
            bytesIntervall += n;
            emit dateibalken(1, alsInt(groesse_), alsInt(gesendetBytes_));
            return;
        }
        if (naechste_ >= liste_.size()) {
            sendungBeenden();
            return;
        }
        // The place counts skipped entries too, so the file numbers sent can have gaps.
        position_ = qint64(naechste_);
        const Sendedatei d = liste_.at(naechste_++);
        if (d.name.trimmed().isEmpty())
            continue;
        emit fortschrittZeigen();
        dateiBeginnen(d);
        if (art_ == Art::Keine)
            emit gesamtbalken(1, alsInt(anzahl_ + 1), alsInt(position_ + 1));
    }
}

void Dateitransfer::ok() {
    // An "OK" that is not awaited is ignored, for instance one that arrives after a cancel or in
    // place of "EMPFANGOK". Clearing warten_ below lets one answer release one message.
    if (!sendet_ || warten_ != Warten::OK)
        return;
    warten_ = Warten::Nichts;
    naechsteNachricht();
}

void Dateitransfer::empfangOK() {
    if (!sendet_ || warten_ != Warten::EmpfangOK)
        return;
    warten_ = Warten::Nichts;
    // The source file stays open until the receiver has confirmed the whole file.
    quelle_.reset();
    art_ = Art::Keine;
    emit gesamtbalken(1, alsInt(anzahl_ + 1), alsInt(position_ + 1));
    naechsteNachricht();
}

void Dateitransfer::sendungBeenden() {
    // The flag falls before the signals go out, so their receivers already see aktiv() as false
    // and may start the next transfer.
    sendet_ = false;
    quelle_.reset();
    art_ = Art::Keine;
    emit fortschrittSchliessen();
    schreiben(zeileKodieren(wort::ENDSENDDATA));
    transTimer_.stop();
    if (a_.keepAliveStarten)
        a_.keepAliveStarten(30000);
    bytesGesamt = bytesUebertragen = bytesIntervall = 0;
    emit steuerungSperren(false);
    emit gesendet();
}

// ---------------------------------------------------------------- receiving

std::optional<QString> Dateitransfer::ordnerFuer(const QString& name, bool binaer) {
    Q_UNUSED(binaer);
    // An empty result means refusal. The set holds lower-case names, hence toLower(). With no
    // zielordner set, every file is refused.
    if (!sichererName(name))
        return std::nullopt;
    if (ausfuehrbarerName(name) && !erlaubteProgramme.contains(name.toLower()))
        return std::nullopt;
    if (!zielordner)
        return std::nullopt;
    return zielordner(name);
}

void Dateitransfer::kopfzeile(const QByteArray& zeile) {
    // A header that arrives while this side sends also ends the own sending, because ablehnen()
    // resets both directions.
    if (sendet_) {
        ablehnen(QStringLiteral("Daten während des eigenen Sendens"));
        return;
    }
    if (!empfangErlaubt_) {
        ablehnen(QStringLiteral("Daten ohne Zustimmung"));
        return;
    }
    const auto k = kopfzeileLesen(zeile);
    if (!k) {
        ablehnen(QStringLiteral("unlesbarer Dateikopf"));
        return;
    }
    // "SENDDATEI" is binary whatever the name; "SENDDATA" is text only if the name is that of a
    // text file.
    const bool binaer = k->wort == wort::SENDDATEI || !istTextdatei(k->name);
    if (ziel_) {
        // A new header while a binary file is still open: the file was not complete.
        ablehnen(QStringLiteral("unvollständige Datei ") + gekuerzt(zielName_));
        return;
    }
    const auto ordner = ordnerFuer(k->name, binaer);
    if (!ordner) {
        ablehnen(QStringLiteral("Dateiname nicht zulässig: ") + gekuerzt(k->name));
        return;
    }
    // Runs at the first accepted header of an exchange, so the byte counters add up over all its
    // files.
    if (!empfaengt_) {
        empfaengt_ = true;
        bytesUebertragen = bytesIntervall = 0;
        emit steuerungSperren(true);
    }
    // For "SENDDATEI" the pause comes with the data, in rohdaten().
    if (k->wort == wort::SENDDATA && a_.keepAliveAnhalten)
        a_.keepAliveAnhalten();
    transTimer_.start(2000);
    bytesGesamt = k->gesamt;
    emit fortschrittZeigen();
    emit gesamtbalken(1, alsInt(k->anzahl + 1), alsInt(k->nummer));
    if (!binaer) {
        // The first line of a file, or a line of another file, starts the text anew.
        if (k->feld5 <= 1 || k->name != textName_)
            empfangstext_.clear();
        textName_ = k->name;
        // The 2 stands for the line end added below. Checking before appending keeps the buffer
        // within the limit.
        if (empfangstext_.size() + k->text.size() + 2 > MaxDateigroesse) {
            ablehnen(QStringLiteral("Datei zu groß: ") + gekuerzt(k->name));
            return;
        }
        empfangstext_ += k->text + "\r\n";
        bytesUebertragen += k->text.size();
        bytesIntervall += k->text.size();
        emit dateibalken(1, alsInt(k->feld6), alsInt(k->feld5));
        antworten(wort::OK);
        return;
    }
    // In a binary header feld5 is the file size; in a text line it is the line number and feld6
    // the number of lines.
    if (k->feld5 <= 0 || k->feld5 > MaxDateigroesse) {
        ablehnen(QStringLiteral("Dateigröße nicht zulässig: ") + gekuerzt(k->name));
        return;
    }
    const QString pfad = platform::findFile(*ordner, k->name);
    const QFileInfo fi(pfad);
    auto neu = std::make_unique<platform::Neufassung>(pfad);
    // Links and folders are ruled out before the new file is opened. ziel_ is set only after
    // success, so a refusal here leaves no chunk to wait for.
    if (fi.isSymLink() || fi.isDir() || !neu->oeffnen()) {
        ablehnen(QStringLiteral("Datei kann nicht geschrieben werden: ") + gekuerzt(k->name));
        return;
    }
    ziel_ = std::move(neu);
    zielPfad_ = pfad;
    zielName_ = k->name;
    zielGroesse_ = k->feld5;
    empfangen_ = 0;
    blockIst_ = 0;
    blockSoll_ = qMin(Blockgroesse, zielGroesse_);
    emit dateibalken(0, alsInt(zielGroesse_), 0);
    // Must come before the answer: the "OK" releases the first chunk, whose bytes would otherwise
    // be read as lines.
    if (a_.rohErwarten)
        a_.rohErwarten(blockSoll_);
    antworten(wort::OK);
}

bool Dateitransfer::ersetzen(platform::Neufassung& neu, const QString& ziel, const QString& name,
                             QString& grund) {
    const QFileInfo alt(ziel);
    const auto schritt = [&] {
        // The old version is copied aside first where the name calls for it. If that copy fails,
        // the step ends and the present file stays as it is.
        if (alt.exists() && alteFassungBehalten(name) &&
            !admin::dateiKopieren(ziel,
                                  platform::joinPath(alt.absolutePath(), alteFassungName(alt.fileName()))))
            return false;
        return platform::festschreiben(neu);
    };
    const QString daten = datenordner ? datenordner() : QString();
    // Other folders need no lock. Folders are compared by gleicherOrdner(), not by their text.
    if (daten.isEmpty() || !admin::gleicherOrdner(alt.absolutePath(), daten))
        return schritt();
    const auto r = common::gesperrt(daten, schritt);
    // Without the lock, grund carries its notice. With the lock but a failed step, grund stays
    // empty and the caller words the message itself.
    if (!r)
        grund = r.fehler;
    return r && *r.wert;
}

void Dateitransfer::rohdaten(const QByteArray& daten) {
    // With no file open, these bytes are the rest of a dropped chunk and only count down
    // verwerfen_.
    if (!ziel_) {
        verwerfen_ = qMax<qint64>(0, verwerfen_ - daten.size());
        return;
    }
    // Read before empfangen_ grows, since afterwards the first piece could not be told from later
    // ones.
    const bool erstes = empfangen_ == 0;
    // Counted before anything else: a refusal drops only what is still to come of this chunk.
    empfangen_ += daten.size();
    // If 1000 bytes are due and a first piece of 400 is refused, binaerVerwerfen() finds 600 still
    // to drop.
    blockIst_ += daten.size();
    if (erstes && ausfuehrbarerInhalt(daten.left(4)) && !erlaubteProgramme.contains(zielName_.toLower())) {
        ablehnen(QStringLiteral("Programmdatei abgelehnt: ") + gekuerzt(zielName_));
        return;
    }
    if (!ziel_->schreiben(daten)) {
        ablehnen(QStringLiteral("Datei kann nicht geschrieben werden: ") + gekuerzt(zielName_));
        return;
    }
    bytesUebertragen += daten.size();
    bytesIntervall += daten.size();
    if (a_.keepAliveAnhalten)
        a_.keepAliveAnhalten();
    emit dateibalken(0, alsInt(zielGroesse_), alsInt(empfangen_));
    if (empfangen_ >= zielGroesse_) {
        // Taken out of ziel_ first, so a failure below finds no open file in abbrechen() and drops
        // no bytes; the last chunk is already complete.
        auto neu = std::move(ziel_);
        QString grund;
        if (!ersetzen(*neu, zielPfad_, zielName_, grund)) {
            neu.reset();
            ablehnen(grund.isEmpty()
                         ? QStringLiteral("Datei kann nicht geschrieben werden: ") + gekuerzt(zielName_)
                         : grund);
            return;
        }
        emit dateiGespeichert(zielPfad_);
        emit dateibalken(0, alsInt(zielGroesse_), 0);
        // The keep-alive stays paused until the whole exchange ends.
        antworten(wort::EMPFANGOK);
        return;
    }
    // A chunk may arrive in several pieces; only a full one is answered. The next length is
    // announced before the "OK" that releases it.
    if (blockIst_ >= blockSoll_) {
        blockIst_ = 0;
        blockSoll_ = qMin(Blockgroesse, zielGroesse_ - empfangen_);
        if (a_.rohErwarten)
            a_.rohErwarten(blockSoll_);
        antworten(wort::OK);
    }
}

void Dateitransfer::eofZeile(const QByteArray& zeile) {
    const QList<QByteArray> w = zeile.split(' ');
    const QString name = w.size() > 1 ? platform::decode1252(w.at(1)) : QString();
    // An end line without a name stores nothing but is still answered, so that the sender goes on.
    if (name.isEmpty()) {
        antworten(wort::OK);
        return;
    }
    if (!empfangErlaubt_ || sendet_) {
        ablehnen(QStringLiteral("Daten ohne Zustimmung"));
        return;
    }
    const auto ordner = ordnerFuer(name, false);
    // The gathered text is checked for program content here, as a text file has no raw data to
    // check. An open binary file also means refusal.
    if (!ordner || ziel_ || !istTextdatei(name) || ausfuehrbarerInhalt(empfangstext_.left(4))) {
        ablehnen(QStringLiteral("Dateiname nicht zulässig: ") + gekuerzt(name));
        return;
    }
    // The lines belong to this file only when they came under its name.
    const QByteArray text = name == textName_ ? empfangstext_ : QByteArray();
    // Cleared before storing, so the next file starts empty even if this one fails.
    empfangstext_.clear();
    textName_.clear();
    const QString pfad = platform::findFile(*ordner, name);
    const QFileInfo fi(pfad);
    platform::Neufassung neu(pfad);
    QString grund;
    // The chain stops at the first failure. Only ersetzen() fills grund, so the other failures get
    // the general message.
    if (fi.isSymLink() || fi.isDir() || !neu.oeffnen() || !neu.schreiben(text) ||
        !ersetzen(neu, pfad, name, grund)) {
        ablehnen(grund.isEmpty() ? QStringLiteral("Datei kann nicht geschrieben werden: ") + gekuerzt(name)
                                 : grund);
        return;
    }
    emit dateiGespeichert(pfad);
    // The answer goes out before the callback, so the sender does not wait for the callback's
    // work.
    antworten(wort::OK);
    if (textGespeichert)
        textGespeichert(*ordner, name, pfad);
}

void Dateitransfer::endeEmpfangen() {
    // Ignored while this side sends, as it would clear the shared counters and stop the timer.
    if (sendet_)
        return;
    binaerVerwerfen();
    empfangstext_.clear();
    textName_.clear();
    empfaengt_ = false;
    // The consent and the allowed programs hold for one exchange; the next one needs them set
    // anew.
    empfangErlaubt_ = false;
    erlaubteProgramme.clear();
    transTimer_.stop();
    emit fortschrittSchliessen();
    if (a_.keepAliveStarten)
        a_.keepAliveStarten(30000);
    bytesGesamt = bytesUebertragen = bytesIntervall = 0;
    emit steuerungSperren(false);
    emit empfangBeendet();
}

// ---------------------------------------------------------------- cancel and end

void Dateitransfer::binaerVerwerfen(bool restKommt) {
    verwerfen_ = 0;
    if (ziel_) {
        ziel_->verwerfen();
        ziel_.reset();
        // The sender sends no chunk before our answer to the one before: once that answer went
        // out, the rest of the current chunk is on its way (a held answer keeps it back).
        if (restKommt && zurueckgehalten_.isEmpty() && blockIst_ < blockSoll_)
            verwerfen_ = blockSoll_ - blockIst_;
    }
    // Told in every case: 0 returns the connection to reading lines, a larger number lets the rest
    // of the chunk run through rohdaten().
    if (a_.rohErwarten)
        a_.rohErwarten(verwerfen_);
}

void Dateitransfer::zuruecksetzen(bool restKommt) {
    // Must come first, because it still needs zurueckgehalten_, which is cleared further down.
    // This method emits nothing; the callers send the signals that fit their case.
    binaerVerwerfen(restKommt);
    quelle_.reset();
    art_ = Art::Keine;
    warten_ = Warten::Nichts;
    sendet_ = false;
    empfaengt_ = false;
    empfangErlaubt_ = false;
    erlaubteProgramme.clear();
    empfangstext_.clear();
    textName_.clear();
    angehalten_ = false;
    faellig_ = false;
    zurueckgehalten_.clear();
    transTimer_.stop();
    bytesGesamt = bytesUebertragen = bytesIntervall = 0;
}

void Dateitransfer::abbrechen() {
    // Does not ask aktiv(): a refused header outside any exchange is answered with "BREAK" too.
    schreiben(zeileKodieren(wort::BREAK));
    // The other side ends only when our "BREAK" reaches it: a chunk already sent still comes.
    zuruecksetzen(true);
    if (a_.keepAliveStarten)
        a_.keepAliveStarten(15000);
    emit fortschrittSchliessen();
    emit steuerungSperren(false);
    emit abgebrochen(false);
}

void Dateitransfer::ablehnen(const QString& grund) {
    // The reason stays on this side; "BREAK" does not carry it.
    emit protokoll(QStringLiteral("Datei abgelehnt: ") + grund);
    abbrechen();
}

void Dateitransfer::breakEmpfangen() {
    // Called without restKommt, as the other side has stopped and no chunk follows. No "BREAK"
    // goes back.
    zuruecksetzen();
    if (a_.keepAliveStarten)
        a_.keepAliveStarten(30000);
    emit fortschrittSchliessen();
    emit steuerungSperren(false);
    emit abgebrochen(true);
}

void Dateitransfer::leitungBeendet() {
    // Read before the reset clears both flags. The signals go out only if a transfer was running,
    // and the keep-alive is not restarted.
    const bool war = aktiv();
    zuruecksetzen();
    if (war) {
        emit fortschrittSchliessen();
        emit steuerungSperren(false);
    }
}

void Dateitransfer::anhalten() {
    // Has no effect when idle. Data that still arrives during the pause is written; only the
    // answer waits.
    if (aktiv())
        angehalten_ = true;
}

void Dateitransfer::fortsetzen() {
    if (!angehalten_)
        return;
    // Must fall before antworten() is called, which would otherwise hold the word back again.
    angehalten_ = false;
    if (!zurueckgehalten_.isEmpty()) {
        const QString w = zurueckgehalten_;
        zurueckgehalten_.clear();
        antworten(w);
    }
    if (faellig_)
        naechsteNachricht();
}

void Dateitransfer::tick() {
    if (const auto t = fortschrittstexte(bytesUebertragen, bytesGesamt, bytesIntervall)) {
        emit anzahlText(t->anzahl);
        if (t->aktion)
            emit aktionText(*t->aktion);
    }
    // Counts the bytes since the last tick, so it starts again from 0 even when no texts came out.
    bytesIntervall = 0;
}

} // namespace fernwartung
