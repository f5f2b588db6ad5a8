#include "belege/editor/entwurfspeichern.h"

#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <optional>

namespace belege {

using common::Table;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

const QString kKeineRechnungsnummer =
    QStringLiteral("Es wurde keine Rechnungendatenbank gefunden!\n"
                   "Bitte geben sie eine aktuelle Rechnungsnummer für diesen Rechnungsentwurf an!\n"
                   "Bsp. 0150/2007");
const QString kKeineAngebotsnummer =
    QStringLiteral("Es wurde keine Angebotedatenbank gefunden!\n"
                   "Bitte geben sie eine aktuelle Rechnungsnummer für diesen Angebotssentwurf an!\n"
                   "Bsp. 0150/2007");

// Reads a table of the data folder. A table that exists but cannot be read stops the save with
// a message, so it is never rewritten.
bool lesen(common::Rueckfragen& fragen, const QString& dbPath, const QString& datei, Table& t) {
    t = Table::read(dbPath, datei);
    if (t.status() != Table::Status::Unreadable)
        return true;
    fragen.melden(t.errorMessage());
    return false;
}

// Asks, for every index line of the key, whether that draft is to be overwritten; the last
// answer counts. Nothing when no line has the key. Each answer holds for the index line it was
// given to, where it stands; under the lock a question not yet answered gives Cancel, with the question open.
std::optional<MsgResult> ueberschreibenFragen(common::Rueckfragen& fragen, const Table& index,
                                              const QString& key) {
    std::optional<MsgResult> antwort;
    for (int i : eintraegeMitSchluessel(index, key)) {
        const QString& zeile = index.lines()[i];
        antwort = fragen.antwort(QStringLiteral("Entwurf überschreiben %1 ").arg(i) + zeile,
                                 QStringLiteral("Unter ") + key +
                                     QStringLiteral(" wurde folgender Entwurf gespeichert:\n\n") + zeile +
                                     QStringLiteral("\n\nSoll dieser Entwurf überschrieben werden ?"),
                                 MsgButtons::YesNoCancel);
        if (!antwort)
            return MsgResult::Cancel;
    }
    return antwort;
}

bool beschreibbar(const QString& pfad) {
    const QFileInfo datei(pfad);
    if (datei.exists())
        return datei.isFile() && datei.isWritable();
    const QFileInfo ordner(datei.absolutePath());
    return ordner.isDir() && ordner.isWritable();
}

// The planning's state: the plan itself and which tables it has read so far. The offers table is
// read once and every planned reservation goes into that copy, so a later step sees it as if it
// had been written.
class Planung {
public:
    Planung(const QString& dbPath, const Entwurfsvorgabe& v, common::Rueckfragen& fragen)
        : dbPath_(dbPath), v_(v), fragen_(fragen), jahr_(v.datum.right(4)) {
        p.nummer = v.nummer;
        p.NewDatenbank = v.NewDatenbank;
    }

    Entwurfsplan planen();

private:
    bool angebote() {
        if (!angeboteGelesen_)
            angeboteGelesen_ = lesen(fragen_, dbPath_, tabellen::Angebote, p.angebote);
        return angeboteGelesen_;
    }
    bool index() {
        if (!indexGelesen_)
            indexGelesen_ = lesen(fragen_, dbPath_, tabellen::Entwuerfe, p.index);
        return indexGelesen_;
    }
    // The overwrite question for a draft already filed under the key, asked only where that draft
    // is the document's own, standing as the document was made from it. Any other draft is never
    // offered: the answer is "Nein" without a question. Nothing when no draft has the key.
    std::optional<MsgResult> ueberschreibenAnbieten(const QString& key) {
        if (eintraegeMitSchluessel(p.index, key).isEmpty())
            return std::nullopt;
        const bool eigener = v_.entwurf && v_.entwurf->schluessel == key &&
                             gespeicherterEntwurf(dbPath_, p.index, key) == v_.entwurf->stand;
        if (!eigener)
            return MsgResult::No;
        return ueberschreibenFragen(fragen_, p.index, key);
    }
    // A number after "Nein": the counter stepped on past every number a draft of the prefix holds,
    // so that no other draft is overwritten. None beyond 9999.
    std::optional<QString> frei(const QString& praefix, std::optional<QString> nummer) const {
        while (nummer && !eintraegeMitSchluessel(p.index, praefix + *nummer).isEmpty()) {
            const int n = nummer->left(4).toInt() + 1;
            if (n > 9999)
                return std::nullopt;
            nummer =
                QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + QLatin1Char('/') + nummer->right(4);
        }
        return nummer;
    }
    Entwurfsplan ende(Entwurfslage lage) {
        p.lage = lage;
        return p;
    }
    bool reservieren(const QString& nummer, const QString& status) {
        if (!angebote())
            return false;
        if (const auto fehler = nummerReservieren(p.angebote, nummer, status, v_.datum, v_.kdName)) {
            fragen_.melden(*fehler);
            return false;
        }
        p.angeboteAendern = true;
        return true;
    }
    // The next number of a kind from its table. Without one the user is to type it (a typed
    // offer number is reserved at the next save): false, with the plan's state set.
    bool naechsteNummer(Belegtyp typ, QString& nummer) {
        Table rechnungen;
        const Table* t = &rechnungen;
        if (typ == Belegtyp::Angebot) {
            if (!angebote())
                return ende(Entwurfslage::Abgebrochen), false;
            t = &p.angebote;
        } else if (!lesen(fragen_, dbPath_, tabellen::Rechnungen, rechnungen)) {
            return ende(Entwurfslage::Abgebrochen), false;
        }
        const auto n = naechsteBelegnummer(*t, typ, v_.datum);
        if (!n) {
            p.meldung = typ == Belegtyp::Angebot ? kKeineAngebotsnummer : kKeineRechnungsnummer;
            p.nummer = QLatin1Char('/') + jahr_;
            if (typ == Belegtyp::Angebot)
                p.NewDatenbank = true;
            return ende(Entwurfslage::NummerEingeben), false;
        }
        nummer = *n;
        return true;
    }

    const QString& dbPath_;
    const Entwurfsvorgabe& v_;
    common::Rueckfragen& fragen_;
    const QString jahr_;
    bool angeboteGelesen_ = false;
    bool indexGelesen_ = false;

public:
    Entwurfsplan p;
};

Entwurfsplan Planung::planen() {
    const int art = v_.art;
    const bool ohneNummer = p.nummer.startsWith(QLatin1String("????"));
    if (p.nummer.size() != 9 || (!ohneNummer && !istBelegnummer(p.nummer)))
        return ende(Entwurfslage::NummerFalsch);

    // The first offer number the user typed for lack of an offers table.
    if (p.NewDatenbank && !ohneNummer) {
        if (!reservieren(p.nummer, reservierung::Temp))
            return ende(Entwurfslage::Abgebrochen);
        p.NewDatenbank = false;
    }

    bool ueberschreiben = false;
    // Delivery notes and invoices; a stored one taken into the editor always gets a new number.
    if ((ohneNummer && art == kLieferscheinRechnung) || art == kLieferschein || art == kRechnung) {
        if (!naechsteNummer(Belegtyp::Rechnung, p.nummer))
            return p;
        if (!index())
            return ende(Entwurfslage::Abgebrochen);
        const auto antwort = ueberschreibenAnbieten(QStringLiteral("EF") + p.nummer);
        if (antwort == MsgResult::Cancel)
            return ende(Entwurfslage::Abgebrochen);
        if (antwort == MsgResult::Yes) {
            ueberschreiben = true;
        } else if (antwort == MsgResult::No) {
            const auto n =
                frei(QStringLiteral("EF"), naechsteIndexnummer(p.index, QStringLiteral("EF"), jahr_));
            if (!n)
                return ende(Entwurfslage::NummerFalsch);
            p.nummer = *n;
        }
    }

    // A new offer.
    if (ohneNummer && art == kAngebot) {
        if (!naechsteNummer(Belegtyp::Angebot, p.nummer))
            return p;
        if (!index())
            return ende(Entwurfslage::Abgebrochen);
        const auto antwort = ueberschreibenAnbieten(QStringLiteral("AB") + p.nummer);
        if (antwort == MsgResult::Cancel)
            return ende(Entwurfslage::Abgebrochen);
        if (antwort == MsgResult::Yes) {
            ueberschreiben = true;
            p.reserviert = true;
        } else if (antwort == MsgResult::No) {
            const auto n =
                frei(QStringLiteral("AB"), naechsteIndexnummer(p.index, QStringLiteral("AB"), jahr_));
            if (!n)
                return ende(Entwurfslage::NummerFalsch);
            p.nummer = *n;
            if (!reservieren(*n, reservierung::Entwurf))
                return ende(Entwurfslage::Abgebrochen);
            p.reserviert = true;
        }
    }

    const QString praefix = art == kAngebot ? QStringLiteral("AB") : QStringLiteral("EF");
    // A draft of this key exists already: overwrite it, or take a new number.
    if (!ueberschreiben) {
        if (!index())
            return ende(Entwurfslage::Abgebrochen);
        const auto antwort = ueberschreibenAnbieten(praefix + p.nummer);
        if (antwort == MsgResult::Cancel)
            return ende(Entwurfslage::Abgebrochen);
        if (antwort == MsgResult::Yes) {
            p.reserviert = true;
        } else if (antwort == MsgResult::No) {
            if (art == kAngebot) {
                if (!naechsteNummer(Belegtyp::Angebot, p.nummer))
                    return p;
                const auto n = frei(praefix, p.nummer);
                if (!n)
                    return ende(Entwurfslage::NummerFalsch);
                p.nummer = *n;
                if (!reservieren(p.nummer, reservierung::Entwurf))
                    return ende(Entwurfslage::Abgebrochen);
                p.reserviert = true;
            } else {
                Table rechnungen;
                if (!lesen(fragen_, dbPath_, tabellen::Rechnungen, rechnungen))
                    return ende(Entwurfslage::Abgebrochen);
                const auto rg = naechsteBelegnummer(rechnungen, Belegtyp::Rechnung, v_.datum);
                const auto ef = naechsteIndexnummer(p.index, QStringLiteral("EF"), jahr_);
                if (!rg && !ef)
                    return ende(Entwurfslage::NummerFalsch);
                // The larger counter; the invoice number when both are equal. "Nein" never
                // overwrites: a stored delivery note or invoice gets a free number as well.
                const auto n = frei(praefix, !ef || (rg && rg->left(4) >= ef->left(4)) ? *rg : *ef);
                if (!n)
                    return ende(Entwurfslage::NummerFalsch);
                p.nummer = *n;
            }
        }
    }

    // An offer holds its number by a reservation: a "Temp" one becomes the draft's, and a number
    // that no reservation holds (a stored offer's) is replaced by a new one.
    if (art == kAngebot && !p.reserviert) {
        if (!angebote())
            return ende(Entwurfslage::Abgebrochen);
        bool reserviert = false;
        QList<int> temp;
        for (int i = 0; i < p.angebote.lines().size(); ++i) {
            const QString& l = p.angebote.lines()[i];
            if (l.isEmpty() || GetField(l, 2) != p.nummer)
                continue;
            const QString status = GetField(l, 3);
            reserviert = status == reservierung::Entwurf || status == reservierung::Temp;
            if (status == reservierung::Temp)
                temp << i;
        }
        if (!temp.isEmpty()) {
            const auto zeile = nummernreservierung(p.nummer, reservierung::Entwurf, v_.datum, v_.kdName);
            if (!zeile.ok()) {
                fragen_.melden(zeile.fehler);
                return ende(Entwurfslage::Abgebrochen);
            }
            for (int i : temp)
                p.angebote.replaceAt(i, zeile.zeile);
            // Every piece of the old text goes back with a line end, the empty one after the last
            // line break too: the table ends with one more empty line.
            p.angebote.setText(platform::joinCrLf(p.angebote.lines()));
            p.angeboteAendern = true;
        }
        if (!reserviert) {
            const auto n = naechsteBelegnummer(p.angebote, Belegtyp::Angebot, v_.datum);
            if (!n) {
                p.meldung = kKeineAngebotsnummer;
                p.nummer = QLatin1Char('/') + jahr_;
                p.NewDatenbank = true;
                return ende(Entwurfslage::NummerEingeben);
            }
            // A new number, so no other draft's: one of them would be replaced without a question.
            if (!index())
                return ende(Entwurfslage::Abgebrochen);
            const auto f = frei(praefix, *n);
            if (!f)
                return ende(Entwurfslage::NummerFalsch);
            p.nummer = *f;
            if (!reservieren(p.nummer, reservierung::Entwurf))
                return ende(Entwurfslage::Abgebrochen);
        }
    }

    p.schluessel = praefix + p.nummer;
    p.datei = entwurfDatei(dbPath_, p.schluessel);
    if (p.datei.isEmpty())
        return ende(Entwurfslage::NummerFalsch);
    if (!index())
        return ende(Entwurfslage::Abgebrochen);
    return ende(Entwurfslage::Bereit);
}

} // namespace

Entwurfsplan EntwurfPlanen(const QString& dbPath, const Entwurfsvorgabe& v, common::Rueckfragen& fragen) {
    Planung planung(dbPath, v, fragen);
    return planung.planen();
}

void entwurfEintragen(Table& index, const QString& key, const QString& eintrag) {
    if (eintraegeMitSchluessel(index, key).isEmpty()) {
        index.appendBottom(eintrag);
        return;
    }
    // Rewritten without empty lines, the draft's line in its place.
    QStringList zeilen;
    for (const QString& l : index.lines())
        if (!l.isEmpty())
            zeilen << (eintragSchluessel(l) == key ? eintrag : l);
    index.setText(platform::joinCrLf(zeilen));
}

QString EntwurfSchreiben(Entwurfsplan& plan, const Entwurf& e) {
    const QString nichtGeschrieben =
        QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. Der Entwurf wurde nicht gespeichert.");
    // A letter the code page cannot hold would come back as "?": nothing is written, the
    // reservation of the plan neither.
    if (const QString f = entwurfNichtSpeicherbar(e); !f.isEmpty())
        return f;
    const QString text = entwurfText(e);
    entwurfEintragen(plan.index, plan.schluessel,
                     entwurfEintrag(plan.schluessel, e.Datum, e.KDName, e.PLZ, e.Wohnort));

    // Every file is checked before the first one is written.
    QStringList pfade;
    if (plan.angeboteAendern)
        pfade << plan.angebote.path();
    pfade << plan.datei << plan.index.path();
    for (const QString& pfad : pfade)
        if (!beschreibbar(pfad))
            return nichtGeschrieben.arg(pfad);

    if (plan.angeboteAendern) {
        if (!plan.angebote.save())
            return plan.angebote.errorMessage();
        plan.angeboteGeschrieben = true;
    }
    if (!platform::writeTextFile(plan.datei, text))
        return nichtGeschrieben.arg(plan.datei);
    if (!plan.index.save())
        return plan.index.errorMessage();
    return QString();
}

} // namespace belege
