#include "belege/speichern/belegspeichern.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace belege {

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString ersteZeile(const common::Table& t) {
    return t.firstLine();
}

// The record line as the table holds it once written (in Windows-1252), for the next save to
// compare with.
Editorstand::GelesenerSatz gespeicherterSatz(Belegtyp typ, const QString& zeile) {
    return {typ, platform::decode1252(platform::encode1252(zeile))};
}

QString nummerErschoepftText(const QString& datei) {
    return QStringLiteral("In der Datei ") + datei +
           QStringLiteral(" ist die Belegnummer 9999 erreicht!\nEs kann keine weitere Nummer "
                          "vergeben werden. Bitte stellen Sie die Belegnummern um.\n"
                          "Es wurde nichts gespeichert.");
}

void nummerErschoepft(common::Rueckfragen& fragen, const common::Table& t) {
    fragen.melden(nummerErschoepftText(t.fileName()));
}

void nummerUngueltig(common::Rueckfragen& fragen, const common::Table& t, const QString& letzte) {
    fragen.melden(QStringLiteral("Die erste Zeile der Datei ") + t.fileName() +
                  QStringLiteral(" enthält keine gültige Belegnummer (\"") + letzte +
                  QStringLiteral("\")!\nEs wurde nichts gespeichert."));
}

void nichtGefunden(common::Rueckfragen& fragen, const common::Table& t, const QString& nummer) {
    fragen.melden(QStringLiteral("Der Beleg ") + nummer + QStringLiteral(" wurde in der Datei ") +
                  t.fileName() + QStringLiteral(" nicht gefunden!\nEs wurde nichts gespeichert."));
}

// The record line, or a message naming the field that cannot be stored.
std::optional<QString> satzzeile(common::Rueckfragen& fragen, const Editorstand& z, Belegtyp typ,
                                 const QString& nummer) {
    const Satzzeile s = belegdatensatzSchreiben(z.satz(typ, nummer), typ);
    if (!s.ok()) {
        fragen.melden(s.fehler);
        return std::nullopt;
    }
    return s.zeile;
}

// A new document as the table's first line under a new number, which is never one the table
// already holds. False (after the notice) when it does, or when the record cannot be written;
// the table is then unchanged.
bool neuerSatz(common::Rueckfragen& fragen, Editorstand& z, Belegtyp typ, common::Table& t,
               const QString& nummer) {
    if (nummerVergeben(t, nummer)) {
        fragen.melden(nummerVergebenMeldung(t, nummer));
        return false;
    }
    const auto zeile = satzzeile(fragen, z, typ, nummer);
    if (!zeile)
        return false;
    t.insertTop(*zeile);
    z.gelesen = gespeicherterSatz(typ, *zeile);
    return true;
}

// After a store of a delivery note or an invoice the kind box offers the stored kinds.
void artSetzen(Editorstand& z, int art) {
    z.artenVoll = true;
    z.art = art;
    z.artText = art == kLieferschein ? QStringLiteral("Lieferschein") : QStringLiteral("Rechnung");
}

// The number box opened for the user to type a first number.
void nummerErfragen(Editorstand& z) {
    z.nummerGesperrt = false;
    z.ABRGNR = QLatin1Char('/') + z.Datum.right(4);
    z.nummerFokus = true;
}

// True (after the message) when the editor holds this stored document as read and its newest
// line in the table (read under the lock) is another one now: changed elsewhere meanwhile. A
// document no line holds any more is left to the caller's "not found".
bool andersGespeichert(common::Rueckfragen& fragen, const Editorstand& z, Belegtyp typ,
                       const common::Table& t, const QString& nummer) {
    if (!z.gelesen || z.gelesen->typ != typ || GetField(z.gelesen->zeile, 2) != nummer)
        return false;
    const auto jetzt = neuesterSatz(t, nummer);
    if (!jetzt || *jetzt == z.gelesen->zeile)
        return false;
    fragen.melden(
        common::anderswoGeaendert(QStringLiteral("Der Beleg %1 (%2)").arg(nummer, typdaten(typ).name)));
    return true;
}

// A stored document printed again: its line is replaced under its number and the changed table
// is planned with the status text. False (after the message) when no line has the number, or
// when the record cannot be written.
bool gespeichertenErsetzen(common::Rueckfragen& fragen, Editorstand& z, Belegtyp typ, common::Table& t,
                           Speicherplan& plan, const QString& nummer, const QString& status) {
    const auto zeile = satzzeile(fragen, z, typ, nummer);
    if (!zeile)
        return false;
    if (andersGespeichert(fragen, z, typ, t, nummer))
        return false;
    if (belegErsetzen(t, nummer, *zeile) == 0) {
        nichtGefunden(fragen, t, nummer);
        return false;
    }
    z.gelesen = gespeicherterSatz(typ, *zeile);
    plan.schreibungen.push_back({t, status});
    return true;
}

// The next number of a kind that starts at 0000 without a number in its table (delivery notes,
// credit notes). Empty (after the message) when the table's first line does not allow one.
std::optional<QString> neueNummer(common::Rueckfragen& fragen, Belegtyp typ, const common::Table& t,
                                  const QString& datum) {
    const NaechsteNummer n = naechsteNummer(typ, ersteZeile(t), datum);
    switch (n.lage) {
    case Nummernlage::Ok:
        return n.nummer;
    case Nummernlage::KeineNummer:
        return belegnummer(QString(), datum);
    case Nummernlage::Ungueltig:
        nummerUngueltig(fragen, t, n.letzte);
        return std::nullopt;
    case Nummernlage::Erschoepft:
        nummerErschoepft(fragen, t);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> vorabPruefen(const Editorstand& e, int startArt) {
    // The kinds the stores would number anew, as they decide it.
    std::vector<Belegtyp> neu;
    const bool ohneNummer = e.ABRGNR.startsWith(QLatin1String("????"));
    if (startArt == kLieferscheinRechnung || startArt == kLieferschein || startArt == kRechnung) {
        if ((e.LFRGNr == druckwahl::LieferscheinUndRechnung || e.LFRGNr == druckwahl::NurLieferschein) &&
            e.artText != QLatin1String("Lieferschein"))
            neu.push_back(Belegtyp::Lieferschein);
        if ((e.LFRGNr == druckwahl::LieferscheinUndRechnung || e.LFRGNr == druckwahl::NurRechnung ||
             e.artText == QLatin1String("Rechnung")) &&
            ohneNummer)
            neu.push_back(Belegtyp::Rechnung);
    } else if (startArt == kAngebot && ohneNummer) {
        neu.push_back(Belegtyp::Angebot);
    } else if (startArt == kGutschrift && ohneNummer) {
        neu.push_back(Belegtyp::Gutschrift);
    }
    for (Belegtyp typ : neu) {
        // Only the first line holds the counter.
        const QFileInfo datei(platform::findFile(B::DBPath, typdaten(typ).tabelle));
        const platform::TextRead erste = platform::readFirstLine(datei.filePath());
        if (erste.ok() && naechsteNummer(typ, erste.text, e.Datum).lage == Nummernlage::Erschoepft)
            return nummerErschoepftText(datei.fileName());
    }
    // The record writer refuses the same values under every number and kind.
    const Belegtyp typ = startArt == kAngebot      ? Belegtyp::Angebot
                         : startArt == kGutschrift ? Belegtyp::Gutschrift
                                                   : Belegtyp::Rechnung;
    if (const Satzzeile z = belegdatensatzSchreiben(e.satz(typ, belegnummer(QString(), e.Datum)), typ);
        !z.ok())
        return z.fehler;
    return std::nullopt;
}

bool belegtabelleLesen(common::Rueckfragen& fragen, Belegtyp typ, common::Table& tabelle) {
    tabelle = common::Table::read(B::DBPath, typdaten(typ).tabelle);
    if (tabelle.status() != common::Table::Status::Unreadable)
        return true;
    fragen.melden(tabelle.errorMessage() + QStringLiteral("\nDruckvorgang abgebrochen!"));
    return false;
}

int belegErsetzen(common::Table& tabelle, const QString& nummer, const QString& zeile) {
    int ersetzt = 0;
    const QStringList alt = tabelle.lines();
    for (int i = 0; i < alt.size(); ++i) {
        if (alt[i].isEmpty() || istNummernsatz(alt[i]) || GetField(alt[i], 2) != nummer)
            continue;
        tabelle.replaceAt(i, zeile);
        ++ersetzt;
    }
    tabelle.appendLineBreak();
    return ersetzt;
}

Stufe LieferscheinSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen) {
    common::Table t;
    if (!belegtabelleLesen(fragen, Belegtyp::Lieferschein, t))
        return Stufe::Ende;

    if (z.artText == QLatin1String("Lieferschein")) {
        // A stored delivery note: its line is replaced under its own number.
        const QString nummer = z.LieferscheinNr;
        if (!gespeichertenErsetzen(fragen, z, Belegtyp::Lieferschein, t, plan, nummer,
                                   QStringLiteral("Änderungen des Lieferscheins ") + nummer +
                                       QStringLiteral(" gespeichert!")))
            return Stufe::Ende;
        z.LFRGNr = druckwahl::NurLieferschein;
        return Stufe::Weiter;
    }

    const auto neu = neueNummer(fragen, Belegtyp::Lieferschein, t, z.Datum);
    if (!neu)
        return Stufe::Ende;
    const QString nummer = *neu;
    if (!neuerSatz(fragen, z, Belegtyp::Lieferschein, t, nummer))
        return Stufe::Ende;
    plan.schreibungen.push_back(
        {t, QStringLiteral("Lieferschein ") + nummer + QStringLiteral(" in der Datenbank gespeichert!")});
    z.LieferscheinNr = nummer;
    if (z.LFRGNr == druckwahl::NurLieferschein)
        z.ABRGNR = QStringLiteral("----/") + z.Datum.right(4);
    artSetzen(z, kLieferschein);
    return Stufe::Weiter;
}

Stufe RechnungSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen) {
    common::Table t;
    if (!belegtabelleLesen(fragen, Belegtyp::Rechnung, t))
        return Stufe::Ende;

    QString status;
    if (z.ABRGNR.startsWith(QLatin1String("????"))) {
        const NaechsteNummer n = naechsteNummer(Belegtyp::Rechnung, ersteZeile(t), z.Datum);
        if (n.lage == Nummernlage::Erschoepft) {
            nummerErschoepft(fragen, t);
            return Stufe::Ende;
        }
        if (n.lage != Nummernlage::Ok) {
            fragen.melden(QStringLiteral("Es wurde keine Rechnungendatenbank gefunden!\n"
                                         "Bitte geben sie eine aktuelle Rechnungsnummer für diese "
                                         "Rechnung an!\nBsp. 0150/2007"));
            nummerErfragen(z);
            return Stufe::NummerEingeben;
        }
        if (!neuerSatz(fragen, z, Belegtyp::Rechnung, t, n.nummer))
            return Stufe::Ende;
        z.ABRGNR = n.nummer;
        status = QStringLiteral("Rechnung ") + z.ABRGNR + QStringLiteral(" in der Datenbank gespeichert!");
    } else if (z.nummerGesperrt) {
        // A stored invoice, or one numbered earlier: replaced where it stands.
        if (!gespeichertenErsetzen(fragen, z, Belegtyp::Rechnung, t, plan, z.ABRGNR,
                                   QStringLiteral("Änderungen der Rechnung ") + z.ABRGNR +
                                       QStringLiteral(" gespeichert!")))
            return Stufe::Ende;
        artSetzen(z, kRechnung);
        return Stufe::Weiter;
    } else {
        // The first number, typed by the user after the prompt.
        if (!neuerSatz(fragen, z, Belegtyp::Rechnung, t, z.ABRGNR))
            return Stufe::Ende;
        status = QStringLiteral("Rechnung ") + z.ABRGNR + QStringLiteral(" in der Datenbank gespeichert!");
        z.nummerGesperrt = true;
    }
    plan.schreibungen.push_back({t, status});
    artSetzen(z, kRechnung);
    return Stufe::Weiter;
}

Stufe AngebotSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen) {
    common::Table t;
    if (!belegtabelleLesen(fragen, Belegtyp::Angebot, t))
        return Stufe::Ende;
    bool geaendert = false;

    // A first number the user typed is reserved before anything else.
    if (z.NewDatenbank) {
        if (const auto fehler = nummerReservieren(t, z.ABRGNR, reservierung::Temp,
                                                  common::germanDate(platform::clock().today()), z.KDName)) {
            fragen.melden(*fehler);
            return Stufe::Ende;
        }
        geaendert = true;
        z.nummerGesperrt = true;
        z.NewDatenbank = false;
    }

    // The number is known when a line carries it in field 2 (a number line does not count).
    bool ersetzen = false;
    bool kopie = false;
    bool bekannt = false;
    for (const QString& zeile : t.lines()) {
        if (zeile.isEmpty() || istNummernsatz(zeile) || GetField(zeile, 2) != z.ABRGNR)
            continue;
        bekannt = true;
        if (istReservierung(zeile)) {
            ersetzen = true;
            z.ABuebernahme = true;
        }
        if (!z.ABuebernahme)
            kopie = true;
        else
            ersetzen = true;
    }

    if (!bekannt) {
        const NaechsteNummer n = naechsteNummer(Belegtyp::Angebot, ersteZeile(t), z.Datum);
        if (n.lage == Nummernlage::Erschoepft) {
            nummerErschoepft(fragen, t);
            return Stufe::Ende;
        }
        if (n.lage != Nummernlage::Ok) {
            fragen.melden(QStringLiteral("Es wurde keine Angebotedatenbank gefunden!\n"
                                         "Bitte geben sie eine aktuelle Rechnungsnummer für diesen "
                                         "Angebotssentwurf an!\nBsp. 0150/2007"));
            nummerErfragen(z);
            z.NewDatenbank = true;
            return Stufe::NummerEingeben;
        }
        if (!neuerSatz(fragen, z, Belegtyp::Angebot, t, n.nummer))
            return Stufe::Ende;
        z.ABRGNR = n.nummer;
        geaendert = true;
    }

    if (kopie && !(z.ABbearbeiten && z.ABuebernahme)) {
        // The answer holds for this number as long as the table holds the offer under it.
        const auto antwort = fragen.antwort(
            QStringLiteral("Kopie drucken ") + z.ABRGNR,
            QStringLiteral("Das Angebot existiert bereits in der Datenbank!\nWollten Sie nur eine Kopie / "
                           "Änderungen drucken ?\nBei 'Nein' wird eine neue Angebotsnummer vergeben!"),
            MsgButtons::YesNoCancel, QStringLiteral("Kopie drucken?"));
        if (!antwort || *antwort == MsgResult::Cancel)
            return Stufe::Ende;
        if (*antwort == MsgResult::No) {
            // A new offer: the next number, without a prompt ("0000" when none can be formed).
            const NaechsteNummer n = naechsteNummer(Belegtyp::Angebot, ersteZeile(t), z.Datum);
            if (n.lage == Nummernlage::Erschoepft) {
                nummerErschoepft(fragen, t);
                return Stufe::Ende;
            }
            const QString nummer = n.lage == Nummernlage::Ok ? n.nummer : belegnummer(QString(), z.Datum);
            if (!neuerSatz(fragen, z, Belegtyp::Angebot, t, nummer))
                return Stufe::Ende;
            z.ABRGNR = nummer;
            geaendert = true;
        }
    }

    if (ersetzen) {
        const auto zeile = satzzeile(fragen, z, Belegtyp::Angebot, z.ABRGNR);
        if (!zeile || andersGespeichert(fragen, z, Belegtyp::Angebot, t, z.ABRGNR))
            return Stufe::Ende;
        belegErsetzen(t, z.ABRGNR, *zeile);
        z.gelesen = gespeicherterSatz(Belegtyp::Angebot, *zeile);
        geaendert = true;
    }

    if (geaendert)
        plan.schreibungen.push_back({t, QString()});
    return Stufe::Weiter;
}

Stufe GutschriftSpeichern(Editorstand& z, Speicherplan& plan, common::Rueckfragen& fragen) {
    common::Table t;
    if (!belegtabelleLesen(fragen, Belegtyp::Gutschrift, t))
        return Stufe::Ende;

    if (!z.ABRGNR.startsWith(QLatin1String("????"))) {
        if (!gespeichertenErsetzen(fragen, z, Belegtyp::Gutschrift, t, plan, z.ABRGNR,
                                   QStringLiteral("Änderungen der Gutschrift ") + z.ABRGNR +
                                       QStringLiteral(" gespeichert!")))
            return Stufe::Ende;
        return Stufe::Weiter;
    }

    const auto neu = neueNummer(fragen, Belegtyp::Gutschrift, t, z.Datum);
    if (!neu)
        return Stufe::Ende;
    const QString nummer = *neu;
    if (!neuerSatz(fragen, z, Belegtyp::Gutschrift, t, nummer))
        return Stufe::Ende;
    plan.schreibungen.push_back(
        {t, QStringLiteral("Gutschrift ") + nummer + QStringLiteral(" in der Datenbank gespeichert!")});
    z.ABRGNR = nummer;
    return Stufe::Weiter;
}

Belegdatensatz Editorstand::satz(Belegtyp typ, const QString& nummer) const {
    Belegdatensatz s;
    static_cast<Beleg&>(s) = *this;
    s.ABRGNR = nummer;
    s.Belegart = typ == Belegtyp::Angebot ? artText : typdaten(typ).name;
    s.Zeilen.resize(size_t(Zeilenzahl(Zeilen)));
    if (typ != Belegtyp::Rechnung)
        s.LieferscheinNr.clear();
    return s;
}

} // namespace belege
