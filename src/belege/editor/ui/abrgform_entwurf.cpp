// Drafts of the document editor: saving the document as a draft, and taking a draft up again.
#include "belege/editor/entwurf.h"
#include "belege/editor/entwurfspeichern.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/speichern/speicherlauf.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/gdate.h"
#include "common/rueckfragen.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <optional>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

const QString kNummerFormat = QStringLiteral("Belegnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                                             "Format-Beispiel :   0150/2007");

} // namespace

// The drafts list takes a draft up through EntwurfOeffnen().
void ABRGForm::EntwurfdialogZeigen() {
    forms::get<Entwurfdialog>().Show();
}

void ABRGForm::EntwurfSpeichernAusfuehren() {
    if (!isFormLoaded())
        return;
    const int art = ComboABRG->currentIndex();
    if (art < 0 || art == belege::kGutschrift) // credit notes have no drafts
        return;
    if (B::DBPath.isEmpty()) {
        platform::MsgBox(QStringLiteral("Es ist kein Datenbankpfad eingestellt. Der Entwurf wurde nicht "
                                        "gespeichert."));
        return;
    }
    if (!common::SteuersaetzeGueltig(this)) {
        setStatus(belege::kKeinSteuersatz);
        return;
    }
    ABAngebotdbwrite = false; // belongs to this save only
    if (!unberechneteZeilenFreigeben())
        return;

    // A draft carries the date of its last save.
    const QString heute = common::germanDate(platform::clock().today());
    if (Datum->text() != heute)
        Datum->setText(heute);

    belege::Entwurfsvorgabe vorgabe;
    vorgabe.art = art;
    vorgabe.nummer = ABRGNR->text();
    vorgabe.datum = heute;
    vorgabe.kdName = KDName->text();
    vorgabe.NewDatenbank = NewDatenbank;
    vorgabe.entwurf = ausgangsentwurf_;
    // A stored delivery note or invoice becomes a new one: the draft is of the first kind.
    const bool neuerBeleg = art == belege::kLieferschein || art == belege::kRechnung;
    if (neuerBeleg)
        Berechnen();
    belege::Entwurf e;
    static_cast<belege::Beleg&>(e) = belegAusMaske();
    if (neuerBeleg) {
        e.art = belege::kLieferscheinRechnung;
        e.artText = ComboABRG->itemText(belege::kLieferscheinRechnung);
    }

    // The tables are read, planned and written under the data folder's lock; the questions of the
    // planning are asked with the lock let go, and it plans again after each answer.
    common::Rueckfragen fragen;
    belege::Entwurfsplan plan;
    QString fehler;
    QString sperrfehler;
    belege::GespeicherterEntwurf gespeichertAls;
    const auto durchgang = [&] {
        plan = belege::EntwurfPlanen(B::DBPath, vorgabe, fragen);
        if (plan.lage != belege::Entwurfslage::Bereit)
            return false;
        e.ABRGNR = plan.nummer; // the draft's number, not the one the kind switch shows
        fehler = belege::EntwurfSchreiben(plan, e);
        if (!fehler.isEmpty())
            return false;
        // As written, read while the lock is still held.
        gespeichertAls = belege::gespeicherterEntwurf(B::DBPath, plan.schluessel);
        return true;
    };
    fragen.unterSperre(B::DBPath, durchgang, &sperrfehler);
    // Every stop leaves the status line saying that nothing was stored, not what came before.
    const QString nichtGespeichert = QStringLiteral("Entwurf nicht gespeichert!");
    if (!sperrfehler.isEmpty()) {
        setStatus(nichtGespeichert);
        platform::MsgBox(sperrfehler);
        return;
    }
    // The number box shows a number the draft took only where it was stored (the draft, or the
    // offer's reservation written before a later file failed), and the place for the first number
    // where one is to be typed; after every other stop it keeps what it showed.
    const bool nummerGilt =
        plan.lage == belege::Entwurfslage::NummerEingeben ||
        (plan.lage == belege::Entwurfslage::Bereit && (fehler.isEmpty() || plan.angeboteGeschrieben));
    ABAngebotdbwrite = plan.reserviert && nummerGilt;
    if (plan.lage == belege::Entwurfslage::NummerEingeben) {
        platform::MsgBox(plan.meldung);
        if (plan.NewDatenbank)
            NewDatenbank = true;
        ABRGNR->setEnabled(true);
    }
    if (nummerGilt && ABRGNR->text() != plan.nummer)
        ABRGNR->setText(plan.nummer);
    if (plan.lage != belege::Entwurfslage::Bereit || !fehler.isEmpty())
        setStatus(nichtGespeichert);
    switch (plan.lage) {
    case belege::Entwurfslage::Bereit:
        break;
    case belege::Entwurfslage::NummerFalsch:
        platform::MsgBox(kNummerFormat);
        [[fallthrough]];
    case belege::Entwurfslage::NummerEingeben:
        ABRGNR->setFocus();
        return;
    case belege::Entwurfslage::Abgebrochen:
        return;
    }
    if (!fehler.isEmpty()) {
        platform::MsgBox(fehler);
        return;
    }

    if (neuerBeleg) {
        // Its own texts stay.
        const QString zahlungsweise = Zahlungsweise->text();
        const QString text1 = Text1->text();
        const QString text2 = Text2->text();
        ComboABRG->setCurrentIndex(belege::kLieferscheinRechnung);
        Zahlungsweise->setText(zahlungsweise);
        Text1->setText(text1);
        Text2->setText(text2);
    }
    NewDatenbank = plan.NewDatenbank;
    ABAngebotdbwrite = false;

    // The number only names the draft; the document gets its own when it is printed. So the box
    // never shows it, not while the closing message is up either.
    if (ComboABRG->currentIndex() == belege::kLieferscheinRechnung)
        ABRGNR->setText(belege::ohneNummer(Datum->text().right(4)));
    const QString gespeichert =
        QStringLiteral("Entwurf wurde unter ") + plan.schluessel + QStringLiteral(" gespeichert!");
    setStatus(gespeichert);
    platform::MsgBox(gespeichert);
    entwurfStand_ = Entwurfsstand{plan.datei, belegAusMaske()};
    ausgangsentwurf_ = belege::Ausgangsentwurf{plan.schluessel, gespeichertAls};
}

bool ABRGForm::EntwurfOeffnen(const QString& key) {
    const QString datei = belege::entwurfDatei(B::DBPath, key);
    if (datei.isEmpty())
        return false;
    // Not under a run at work; what the editor holds unsaved, or a print it owes, goes only on the
    // person's word.
    if (!uebergabeFrei(true) || !VerwerfenFreigeben())
        return false;
    if (isFormLoaded() && !Unload())
        return false;
    // The editor is built with the rows the draft needs.
    B::ZeilenProSeite =
        belege::entwurfZeilenzahl(platform::readFirstLine(datei).text).value_or(kZeilenJeSeite);
    entwurfLoad_ = true;
    entwurfDatei_ = datei;
    entwurfSchluessel_ = key;
    Show();
    return true;
}

void ABRGForm::EntwurfEinlesen() {
    // The hand-over serves this one opening of the editor.
    entwurfLoad_ = false;
    // The draft as it stands before it is read: the document is made from it.
    const belege::Ausgangsentwurf ausgang{entwurfSchluessel_,
                                          belege::gespeicherterEntwurf(B::DBPath, entwurfSchluessel_)};
    belege::Entwurf e = belege::entwurfLesen(platform::readTextFile(entwurfDatei_).text);
    Command3->setEnabled(false);
    show();
    // The draft's own date is not taken: a draft taken up is dated today (or, while the tables
    // still count last year, on its last day).
    const QDate heute = platform::clock().today();
    if (B::AltesJahr.trimmed().toInt() == 0)
        e.Datum = common::germanDate(heute);
    else
        e.Datum = QStringLiteral("31.12.") + QString::number(heute.year() - 1);
    belegZeigen(e);
    if (ComboABRG->currentIndex() == belege::kAngebot) {
        ABübernahme = true; // the number is the one the draft reserved
        Command9->show();
    }
    ComboABRG->setEnabled(false);

    const int art = ComboABRG->currentIndex();
    if (art == belege::kLieferscheinRechnung || art == belege::kLieferschein || art == belege::kRechnung) {
        // A delivery note or invoice gets its number when it is printed; its draft may go now,
        // as it stands when asked.
        const QString schluessel = QStringLiteral("EF") + ABRGNR->text();
        const auto gefragt = schluessel == ausgang.schluessel
                                 ? ausgang.stand
                                 : belege::gespeicherterEntwurf(B::DBPath, schluessel);
        if (platform::MsgBox(QStringLiteral("Soll der vorhandene Entwurf gelöscht werden?\n"
                                            "Aus Datenbanktechnischen Gründen ist es 'sinnvoll' den\n"
                                            "vorhandenen Entwurf zu löschen!"),
                             MsgButtons::YesNo, QStringLiteral("Entwurf löschen?")) == MsgResult::Yes)
            EntwurfLoeschenUndZeigen(schluessel, &gefragt);
        ABRGNR->setText(belege::ohneNummer(Datum->text().right(4)));
        ComboABRG->setCurrentIndex(belege::kLieferscheinRechnung);
    }
    entwurfStand_ = Entwurfsstand{entwurfDatei_, belegAusMaske()};
    ausgangsentwurf_ = ausgang;
}
