// "Speichern + Drucken": the editor's checks, the print choice, and the hand-over of the
// document to the save-and-print run and the posting.
#include "app/ui/startform.h"
#include "belege/buchen/belegdruckrtf.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/buchen/wiegespeichert.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/entwurf.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/speichern/belegdruck.h"
#include "belege/speichern/speicherlauf.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/wiederoeffnen.h"
#include "common/auswahl.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/hinweise.h"
#include "common/toolbase.h"
#include "common/ui/lfrgform.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"
#include "platform/waituntil.h"
#include "platform/wordxchange.h"

#include <QSignalBlocker>

using platform::MsgButtons;
using platform::MsgResult;

namespace {

bool nummerLaengeFalsch(const QLineEdit* abrgnr) {
    return abrgnr->text().size() != 9;
}

} // namespace

void ABRGForm::SpeichernDrucken() {
    auto& druckwahl = forms::get<LFRGForm>();
    if (druckwahlOffen_) {
        // The choice of the first click is still open.
        if (druckwahl.isFormLoaded()) {
            druckwahl.raise();
            druckwahl.activateWindow();
        }
        return;
    }
    // Said first: nothing is asked where the document cannot be computed.
    if (!common::SteuersaetzeGueltig(this)) {
        setStatus(belege::kKeinSteuersatz);
        return;
    }

    if (!common::hinweise::istNummer(KDNr->text()) &&
        platform::MsgBox(
            QStringLiteral("Die Kundenadresse wurde manuell eingetragen!\n"
                           "Dieser Beleg kann aufgrund der fehlenden Kundennummer später nicht "
                           "exakt zugeordnet werden.\n"
                           "Möchten Sie die Kundenadresse aus der Kundendatenbank suchen / anlegen "
                           "und übernehmen?\n(Belegdaten bleiben erhalten)"),
            MsgButtons::YesNo,
            QStringLiteral("Kundenadresse aus Datenbank suchen und übernehmen?")) == MsgResult::Yes) {
        // The typed address stays until a customer is handed over, which replaces it.
        KDsuchenZeigen();
        return;
    }

    auto nummerPruefen = [this] {
        if (!nummerLaengeFalsch(ABRGNR))
            return true;
        platform::MsgBox(QStringLiteral("Rechnungsnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                                        "Format-Beispiel :   0150/2007"));
        ABRGNR->setFocus(Qt::OtherFocusReason);
        return false;
    };
    // Nothing is numbered or stored with a date that is none: the box's check may not have run.
    if (!nummerPruefen() || !datumPruefen())
        return;

    Berechnen();
    // Nothing is stored or printed before the person agreed to rows whose total is not computed.
    QStringList zeilenGefragt;
    if (!unberechneteZeilenFreigeben(&zeilenGefragt))
        return;

    int art = ComboABRG->currentIndex();
    QString wahl;
    bool ohnePreise = false;
    if (art == belege::kLieferscheinRechnung || art == belege::kLieferschein) {
        LFRGForm::Request frage;
        frage.entries = {QStringLiteral("Lieferschein und Rechnung drucken"),
                         QStringLiteral("nur Rechnung drucken"), QStringLiteral("nur Lieferschein drucken")};
        frage.selected = art == belege::kLieferschein ? 2 : 0;
        frage.listEnabled = art != belege::kLieferschein;
        frage.checkText = QStringLiteral("Lieferschein ohne Preise drucken.");
        frage.checked = false;
        frage.fuer = this;
        druckwahlOffen_ = true;
        const auto antwort = druckwahl.ask(frage);
        druckwahlOffen_ = false;
        // Another window's question waits: the person was told, nothing is saved or printed.
        if (!antwort)
            return;
        wahl = *antwort;
        // The editor may have been closed while the choice was open.
        if (!isFormLoaded())
            return;
        if (wahl == auswahl::Abgebrochen) {
            setStatus(QStringLiteral("Abbruch durch den Benutzer"));
            return;
        }
        ohnePreise = druckwahl.Check1 && druckwahl.Check1->isChecked();
        // Rows, kind, number and date may have been changed meanwhile.
        if (!nummerPruefen() || !datumPruefen())
            return;
        Berechnen();
        if (!unberechneteZeilenFreigeben(&zeilenGefragt))
            return;
        art = ComboABRG->currentIndex();
    }

    BelegSpeichernDrucken(belege::druckwahlFuerArt(art, wahl), ohnePreise);

    if (isFormLoaded()) {
        show();
        raise();
        activateWindow();
    }
}

bool ABRGForm::unberechneteZeilenFreigeben(QStringList* gefragt) {
    std::vector<belege::Positionsbetrag> zeilen;
    QStringList stand;
    for (int i = 0; i < rowCount(); ++i) {
        zeilen.push_back({S[i]->text(), E[i]->text(), G[i]->text(), MWST2_Check[i]->isChecked()});
        stand << S[i]->text() << E[i]->text() << G[i]->text();
    }
    const auto falsch = belege::UnberechneteZeilen(zeilen);
    if (falsch.empty() || (gefragt && *gefragt == stand))
        return true;
    if (platform::MsgBox(belege::UnberechneteZeilenFrage(zeilen, falsch), MsgButtons::YesNoDefaultNo,
                         QStringLiteral("Gesamtpreis nicht berechnet")) == MsgResult::Yes) {
        if (gefragt)
            *gefragt = stand;
        return true;
    }
    if (isFormLoaded()) {
        const auto& erste = falsch.front();
        fokusInFeld(erste.mengeKeineZahl ? belege::Zeilenfeld::S : belege::Zeilenfeld::E, erste.index);
    }
    setStatus(QStringLiteral("Nichts gespeichert: Position %1 berichtigen").arg(falsch.front().index + 1));
    return false;
}

void ABRGForm::BelegSpeichernDrucken(const QString& druckwahl, bool ohnePreise) {
    {
        // From the document read for the run until its posting has ended or is left due, the
        // editor takes no typing and no command: what the run stores is what the editor keeps.
        const forms::Arbeit arbeit(*this);
        BelegSpeichernDruckenAmArbeiten(druckwahl, ohnePreise);
    }
    // Rates saved meanwhile reach the document now: one left open for changes (a print that
    // failed or was cancelled) is worked out at them; one closed for changes keeps its own.
    if (saetzeNachzuholen_)
        SteuersaetzeGelesen();
}

void ABRGForm::BelegSpeichernDruckenAmArbeiten(const QString& druckwahl, bool ohnePreise) {
    belege::Editorstand e = editorstandLesen();
    e.LFRGNr = druckwahl;
    e.ohnePreise = ohnePreise;
    // The print owed of an invoice stored with its delivery note: printed as chosen then, both.
    if (druckschuld_ && fuerAenderungenGeschlossen() && e.art == belege::kRechnung &&
        druckschuld_->druckwahl == belege::druckwahl::LieferscheinUndRechnung) {
        e.mitLieferschein = true;
        e.ohnePreise = druckschuld_->ohnePreise;
    }
    e.druckerdialog = [this] { return platform::dialogs().printDialog(1, this); };
    // What the office program prints of this document shows in this window's status line.
    const platform::Arbeitsstatus status([this](const QString& text) { setStatus(text); });
    const belege::Laufende ende = belege::BelegSpeichernDrucken(e);
    editorstandSchreiben(e);
    auto& lf = forms::get<LFRGForm>();
    lf.LFRGNr = e.LFRGNr;
    if (e.druckwahlSchliessen)
        forms::unloadWennFrei<LFRGForm>(); // leaves "9" (a question of another window keeps it)
    // Printed: nothing is owed any more.
    if (ende == belege::Laufende::Nachbuchen)
        druckschuld_.reset();
    if (ende == belege::Laufende::Nachbuchen && e.buchung)
        BelegNachbuchen(*e.buchung);
    // Stored by the workstation that took the lock over, and booked by it or the next one from
    // its due line: closed for changes as after a posting left due, so that "Speichern + Drucken"
    // prints it again under its number rather than storing the sale a second time.
    // Its print is owed: asked about before anything drops it (VerwerfenFreigeben), and printed
    // as chosen by the next "Speichern + Drucken".
    if (ende == belege::Laufende::AnderswoAbgeschlossen && e.buchung && isFormLoaded()) {
        OBkill.clear();
        OBAngebotsartikel.clear();
        ausgangsbelege.clear();
        lf.LFRGNr.clear();
        FuerAenderungenSchliessen(*e.buchung);
        druckschuld_ = Druckschuld{
            e.mitLieferschein ? belege::druckwahl::LieferscheinUndRechnung : e.LFRGNr, e.ohnePreise,
            belege::Abschnittsnamen(e, belege::Druckabschnitte(e, e.BelegartBeimSpeichern))};
    }
}

belege::Beleg ABRGForm::nachdruckBeleg() const {
    // The editor's own (the kind and its text, the rates' captions, the delivery note's number) as
    // the closing left them; the rest as stored.
    const belege::Beleg maske = belegAusMaske();
    std::optional<belege::Beleg> gespeichert;
    if (gelesen_)
        if (const auto satz = belege::suche::belegAusTabelle(Belegwerk_Ctrl::DBPath, gelesen_->typ,
                                                             GetField(gelesen_->zeile, 2)))
            gespeichert = satz->beleg;
    // A table that holds it no longer (or cannot be read): as the run stored it; the run then
    // refuses with the reason.
    if (!gespeichert)
        gespeichert = gespeichert_;
    if (!gespeichert)
        return maske;
    belege::Beleg b = *gespeichert;
    b.art = maske.art;
    b.artText = maske.artText;
    b.LieferscheinNr = maske.LieferscheinNr;
    // Printed beside its stored totals: the rates they were worked out with, those shown where
    // they give them.
    const auto saetze = belege::SaetzeDerSummen(
        b, {belege::SatzAusProzent(maske.Label28), belege::SatzAusProzent(maske.Label29)});
    b.Label28 = belege::MwstProzent(saetze.satz1);
    b.Label29 = belege::MwstProzent(saetze.satz2);
    // Every row of the editor, as the boxes would give them: the rows beyond the stored ones empty.
    if (b.Zeilen.size() < maske.Zeilen.size())
        b.Zeilen.resize(maske.Zeilen.size());
    return b;
}

belege::Editorstand ABRGForm::editorstandLesen() const {
    // A document closed for changes is printed again as stored, whatever its boxes were given.
    belege::Editorstand e(fuerAenderungenGeschlossen() ? nachdruckBeleg() : belegAusMaske());
    e.artenVoll = false;
    e.nummerGesperrt = !ABRGNR->isEnabled();
    e.NewDatenbank = NewDatenbank;
    e.ABuebernahme = ABübernahme;
    e.ABbearbeiten = ABbearbeiten;
    e.BelegartBeimSpeichern = BelegartBeimSpeichern;
    e.gelesen = gelesen_;
    e.OBkill = OBkill;
    e.OBAngebotsartikel = OBAngebotsartikel;
    e.ausgangsbelege = ausgangsbelege;
    return e;
}

void ABRGForm::editorstandSchreiben(const belege::Editorstand& e) {
    BelegartBeimSpeichern = e.BelegartBeimSpeichern;
    gelesen_ = e.gelesen;
    // Stored by the run (a delivery note's number box shows no number).
    if (gelesen_)
        belegVorhanden_ = true;
    ausgangsbelege = e.ausgangsbelege; // with the takers a refused save found
    NewDatenbank = e.NewDatenbank;
    ABübernahme = e.ABuebernahme;
    LieferscheinNr->setText(e.LieferscheinNr);
    if (e.artenVoll) {
        {
            const QSignalBlocker still(ComboABRG);
            while (ComboABRG->count() < 5)
                ComboABRG->addItem(QString());
            ComboABRG->setItemText(2, QStringLiteral("Gutschrift"));
            ComboABRG->setItemText(3, QStringLiteral("Lieferschein"));
            ComboABRG->setItemText(4, QStringLiteral("Rechnung"));
        }
        BelegartWaehlen(e.art);
    }
    ABRGNR->setText(e.ABRGNR);
    ABRGNR->setEnabled(!e.nummerGesperrt);
    if (!e.status.isEmpty())
        setStatus(e.status.last());
    if (e.nummerFokus)
        ABRGNR->setFocus(Qt::OtherFocusReason);
}

// A complete save-and-print run ends with the posting of what it recorded as due, posted as
// another installation would post it.
bool ABRGForm::BelegNachbuchen(const belege::Buchungsbeleg& vorgemerkt) {
    belege::Buchungsbeleg b = vorgemerkt;
    b.entwurf = ausgangsentwurf_; // only the draft it was made from is asked about
    belege::Nachbuchungsschritte schritte;
    schritte.entwurfLoeschen = [](const QString& schluessel, const belege::GespeicherterEntwurf& gefragt) {
        EntwurfLoeschenUndZeigen(schluessel, &gefragt);
    };
    schritte.editorSchliessen = [this, &vorgemerkt] { FuerAenderungenSchliessen(vorgemerkt); };
    schritte.mindestbestandZaehlen = [] {
        if (forms::isLoaded<StartForm>())
            forms::get<StartForm>().MindestbestandZaehlen();
    };
    schritte.druckwahlLeeren = [] { forms::get<LFRGForm>().LFRGNr.clear(); };
    const bool ok = belege::BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, schritte);
    OBkill = b.OBkill;
    OBAngebotsartikel = b.OBAngebotsartikel;
    // Booked: the sources are out of the open documents, by this document.
    if (ok)
        ausgangsbelege.clear();
    // Not booked now (the lock refused, its wait cancelled, the stock issue not planned), yet
    // stored as the run stored it: the posting stays due and is booked later from its due line,
    // sources and offer rows included. The editor holds nothing unsaved then; it is closed for
    // changes as after a posting, so that neither its closing nor its commands invite storing and
    // printing the document again. A document no longer stored so keeps what was typed.
    if (!ok && isFormLoaded() && KDName && KDName->isEnabled() &&
        !belege::nichtWieGespeichert(Belegwerk_Ctrl::DBPath, vorgemerkt)) {
        OBkill.clear();
        OBAngebotsartikel.clear();
        ausgangsbelege.clear();
        FuerAenderungenSchliessen(vorgemerkt);
    }
    return ok;
}

void ABRGForm::FuerAenderungenSchliessen(const belege::Beleg& gespeichert) {
    forms::unloadWennFrei<LFRGForm>();
    // The closed document shows what was stored, whatever reached the boxes meanwhile (a value
    // handed over by another window while the pages printed); the kind's text and the delivery
    // note's number are the editor's own and were written back by the run. Beside the totals,
    // the rates the run worked them out with (belegZeigen).
    belege::Beleg bild = gespeichert;
    {
        const belege::Beleg maske = belegAusMaske();
        bild.artText = maske.artText;
        bild.LieferscheinNr = maske.LieferscheinNr;
        if (bild.Label28.isEmpty() && bild.Label29.isEmpty()) {
            bild.Label28 = maske.Label28;
            bild.Label29 = maske.Label29;
        }
        if (maske != bild) {
            belegZeigen(bild);
            bild.Label28 = Label28->text();
            bild.Label29 = Label29->text();
        }
    }
    ABbearbeiten = false;
    ABübernahme = false;
    // "Beleg nachbearbeiten", the way on from the locked document, takes the focus first: a
    // focused box that is disabled would pass it on to the next row, which scrolls into sight.
    Command3->setVisible(true);
    Command3->setEnabled(true);
    Command3->setFocus(Qt::OtherFocusReason);
    const auto aus = [](QWidget* w) {
        if (w)
            w->setEnabled(false);
    };
    for (QWidget* w :
         std::initializer_list<QWidget*>{Anrede, KDName, Ansprechpartner, Straße, PLZ, Wohnort, Datum,
                                         UnsereZeichen, IhreZeichen, ComboABRG, BruttoButton, NettoButton})
        aus(w);
    for (size_t i = 0; i < LGNr.size(); ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{LGNr[i], LGNrSuche[i], ArtNr[i], ArtNrSuche[i],
                                                          S[i], B[i], E[i], MWST2_Check[i]})
            aus(w);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Zahlungsweise, Text1, Text2, Command10, Command13, Command14})
        aus(w);
    Command9->setEnabled(false);
    // No row is current in a locked document: the yellow of the last one goes as well.
    for (int i = 0; i < rowCount(); ++i)
        zeileFaerben(i, false);
    const bool angebot = ComboABRG->currentIndex() == belege::kAngebot;
    Command5->setVisible(angebot);
    Command5->setEnabled(angebot);
    // Stored as it shows: "Beleg nachbearbeiten" with nothing changed leaves nothing to lose.
    gespeichert_ = bild;
    belegVorhanden_ = true;
}

bool ABRGForm::BelegDruckenRTF() {
    // The template is only ever filled and printed, never shown.
    platform::RichText text;
    return belege::BelegDruckenRTF(belegAusMaske(), text, [this](const QString& s) { setStatus(s); });
}

void ABRGForm::WordBeenden() {
    platform::word().QuitWord();
}
