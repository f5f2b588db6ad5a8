/*
 * Runs a write step under the folder lock and repeats it until no question is left open.
 * unterSperre drives the passes; inside one, antwort and melden only note what they would
 * otherwise show at once, and imDurchgang_ switches between the two.
 */
#include "common/rueckfragen.h"

#include "common/schreibsperre.h"

namespace common {

std::optional<platform::MsgResult> Rueckfragen::antwort(const QString& schluessel, const QString& text,
                                                        platform::MsgButtons knoepfe, const QString& titel) {
    if (ohneFragen_) {
        const QString frage = titel.isEmpty() ? text : titel;
        if (!unbeantwortet_.contains(frage))
            unbeantwortet_ << frage;
        return ohneFragen_;
    }
    if (!imDurchgang_)
        return platform::MsgBox(text, knoepfe, titel);
    for (const auto& [k, a] : antworten_)
        if (k == schluessel)
            return a;
    // Only the first open question of a pass is kept. A step needing answers A and B takes three
    // passes: the first notes A, the second B, the third finds both.
    if (!offen_)
        offen_ = Frage{schluessel, text, knoepfe, titel};
    return std::nullopt;
}

void Rueckfragen::melden(const QString& text) {
    if (imDurchgang_ || ohneFragen_)
        meldungen_ << text;
    else
        platform::MsgBox(text);
}

bool Rueckfragen::unterSperre(const QString& datenordner, const std::function<bool()>& schritt,
                              QString* fehler, Sperrwarten warten, const QString& vorgang) {
    for (;;) {
        offen_.reset();
        meldungen_.clear();
        bool ergebnis = false;
        QStringList nachgeholt; // what installations that are gone left due, booked first
        {
            // The block ends this object's life, which lets go of the lock before a box below
            // opens.
            const Schreibsperre sperre(datenordner, warten, vorgang);
            sperrgrund_ = sperre.grund();
            if (!sperre.gehalten()) {
                if (fehler)
                    *fehler = sperre.fehler();
                return false;
            }
            nachgeholt = sperre.nachholen();
            imDurchgang_ = true;
            ergebnis = schritt();
            imDurchgang_ = false;
        }
        // Shown even after a pass that stopped on a question, as the list is lost with the pass.
        nachholmeldungenZeigen(nachgeholt);
        if (!offen_) {
            const QStringList meldungen = std::exchange(meldungen_, {});
            for (const QString& m : meldungen)
                platform::MsgBox(m);
            return ergebnis;
        }
        // The notices of a pass that stopped on a question come again with the next pass.
        const Frage f = *std::exchange(offen_, std::nullopt);
        // Kept for this object's lifetime, so later calls reuse it for the same key.
        antworten_.emplace_back(f.schluessel, platform::MsgBox(f.text, f.knoepfe, f.titel));
    }
}

} // namespace common
