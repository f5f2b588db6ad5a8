// "Speichern + Drucken": the editor's checks, the print choice, and the hand-over of the
// document to the save-and-print run and the posting.
#include "common/lfrgform.h"
#include "documents/editor/abrgform.h"
#include "documents/posting/belegnachbuchen.h"
#include "documents/saving/speicherlauf.h"
#include "platform/dialogs.h"
#include "platform/wordxchange.h"

#include <QSignalBlocker>

using platform::MsgButtons;
using platform::MsgResult;

namespace {

// Only the length is compared: "0150/2007" has nine characters and passes, "150/2007" has eight
// and is refused.
bool nummerLaengeFalsch(const QLineEdit* abrgnr) {
    return abrgnr->text().size() != 9;
}

} // namespace

// Goes through the address question, the number check, the recalculation and, for two kinds, the
// print choice before it hands the document over. A step that ends the attempt returns early, so
// the save-and-print run has not begun and the user has to start again.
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

    // The question appears only when the customer number is empty. Yes empties the five address
    // boxes, opens the customer search and ends this attempt; any other answer goes on with the
    // address as typed.
    if (KDNr->text().isEmpty() &&
        platform::MsgBox(
            QStringLiteral("Die Kundenadresse wurde manuell eingetragen!\n"
                           "Dieser Beleg kann aufgrund der fehlenden Kundennummer später nicht "
                           "exakt zugeordnet werden.\n"
                           "Möchten Sie die Kundenadresse aus der Kundendatenbank suchen / anlegen "
                           "und übernehmen?\n(Belegdaten bleiben erhalten)"),
            MsgButtons::YesNo,
            QStringLiteral("Kundenadresse aus Datenbank suchen und übernehmen?")) == MsgResult::Yes) {
        for (QLineEdit* e :
             {KDName.data(), Ansprechpartner.data(), Straße.data(), PLZ.data(), Wohnort.data()})
            e->clear();
        KDsuchenZeigen();
        return;
    }

    // Used twice, before the print choice and again after it, because the number can be edited
    // while the choice is open.
    auto nummerPruefen = [this] {
        if (!nummerLaengeFalsch(ABRGNR))
            return true;
        platform::MsgBox(QStringLiteral("Rechnungsnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                                        "Format-Beispiel :   0150/2007"));
        ABRGNR->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (!nummerPruefen())
        return;

    Berechnen();

    int art = ComboABRG->currentIndex();
    QString wahl;
    bool ohnePreise = false;
    // The other kinds skip the dialog and leave `wahl` empty; druckwahlFuerArt then settles them,
    // for example "2" for kind 4 and an empty text for kinds 1 and 2.
    if (art == 0 || art == 3) {
        LFRGForm::Request frage;
        frage.entries = {QStringLiteral("Lieferschein und Rechnung drucken"),
                         QStringLiteral("nur Rechnung drucken"), QStringLiteral("nur Lieferschein drucken")};
        // For kind 3 the third entry, the delivery note alone, is preselected and the list is
        // locked, which leaves the price option to choose.
        frage.selected = art == 3 ? 2 : 0;
        frage.listEnabled = art != 3;
        frage.checkText = QStringLiteral("Lieferschein ohne Preise drucken.");
        frage.checked = false;
        // Set just around ask(): a second click during the dialog enters this method again, and
        // the flag sends that call to the open dialog instead of starting another run.
        druckwahlOffen_ = true;
        wahl = druckwahl.ask(frage);
        druckwahlOffen_ = false;
        // The editor may have been closed while the choice was open.
        if (!isFormLoaded())
            return;
        // "9" stands for a cancelled choice, the same value the form holds after being unloaded.
        if (wahl == QLatin1String("9")) {
            setStatus(QStringLiteral("Abbruch durch den Benutzer"));
            return;
        }
        // The pointer is tested before use; without the check box the prices are printed.
        ohnePreise = druckwahl.Check1 && druckwahl.Check1->isChecked();
        // Rows, kind and number may have been changed meanwhile.
        if (!nummerPruefen())
            return;
        Berechnen();
        // The kind is read again since it may differ from the one the dialog was opened for.
        // druckwahlFuerArt fits the answer to it: "1" chosen under kind 0 becomes "2" if the kind
        // is now 4.
        art = ComboABRG->currentIndex();
    }

    BelegSpeichernDrucken(documents::druckwahlFuerArt(art, wahl), ohnePreise);

    // The posting has a step that closes the editor, so the window is brought to the front only if
    // it is still loaded.
    if (isFormLoaded()) {
        show();
        raise();
        activateWindow();
    }
}

// The run works on a snapshot of the controls, not on the controls themselves. The snapshot is
// written back after an aborted run too, because that can carry a status text or a number box to
// be opened.
void ABRGForm::BelegSpeichernDrucken(const QString& druckwahl, bool ohnePreise) {
    documents::Editorstand e = editorstandLesen();
    e.LFRGNr = druckwahl;
    e.ohnePreise = ohnePreise;
    const documents::Laufende ende = documents::BelegSpeichernDrucken(e);
    editorstandSchreiben(e);
    auto& lf = forms::get<LFRGForm>();
    lf.LFRGNr = e.LFRGNr;
    if (e.druckwahlSchliessen)
        forms::unload<LFRGForm>(); // leaves "9"
    // Must follow editorstandSchreiben: the posting is given the member BelegartBeimSpeichern,
    // which is set there from the run's result.
    if (ende == documents::Laufende::Nachbuchen)
        BelegNachbuchen();
}

documents::Editorstand ABRGForm::editorstandLesen() const {
    documents::Editorstand e;
    e.art = ComboABRG->currentIndex();
    e.artText = ComboABRG->currentText();
    // Starts as false so that editorstandSchreiben leaves the kind box alone unless the run sets
    // it.
    e.artenVoll = false;
    e.ABRGNR = ABRGNR->text();
    // The inverse of the enabled state; editorstandSchreiben inverts it back, so an unchanged
    // value leaves the box as it was.
    e.nummerGesperrt = !ABRGNR->isEnabled();
    e.LieferscheinNr = LieferscheinNr->text();
    e.NewDatenbank = NewDatenbank;
    e.ABuebernahme = ABübernahme;
    e.ABbearbeiten = ABbearbeiten;
    e.Datum = Datum->text();
    e.KDNr = KDNr->text();
    e.KDName = KDName->text();
    e.Ansprechpartner = Ansprechpartner->text();
    e.Straße = Straße->text();
    e.PLZ = PLZ->text();
    e.Wohnort = Wohnort->text();
    e.Anrede = Anrede->text();
    e.UnsereZeichen = UnsereZeichen->text();
    e.IhreZeichen = IhreZeichen->text();
    e.Brutto = BruttoButton->isChecked();
    e.Netto = NettoButton->isChecked();
    for (int i = 0; i < rowCount(); ++i)
        e.Zeilen.push_back(zeileninhalt(i));
    e.Gesamt = Gesamt->text();
    e.MWST = MWST->text();
    e.MWST2 = MWST2->text();
    e.Betrag = Betrag->text();
    e.Zahlungsweise = Zahlungsweise->text();
    e.Text1 = Text1->text();
    e.Text2 = Text2->text();
    e.Label28 = Label28->text();
    e.Label29 = Label29->text();
    e.BelegartBeimSpeichern = BelegartBeimSpeichern;
    return e;
}

// Writes back a part of the snapshot: flags, numbers, kind list, status and focus. Address, rows
// and totals are not written, so changes a run makes to those do not reach the controls.
void ABRGForm::editorstandSchreiben(const documents::Editorstand& e) {
    BelegartBeimSpeichern = e.BelegartBeimSpeichern;
    NewDatenbank = e.NewDatenbank;
    ABübernahme = e.ABuebernahme;
    LieferscheinNr->setText(e.LieferscheinNr);
    if (e.artenVoll) {
        {
            // Adding an entry to an empty combo box changes its current index, and that signal
            // would start change handling on a half-filled list. The block ends with this scope,
            // before BelegartWaehlen selects the kind.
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
    // Comes after setEnabled, since a disabled widget does not take the focus.
    if (e.nummerFokus)
        ABRGNR->setFocus(Qt::OtherFocusReason);
}

// A complete save-and-print run ends with the posting.
void ABRGForm::BelegNachbuchen() {
    documents::BelegNachbuchen(*this, BelegartBeimSpeichern);
}

void ABRGForm::WordBeenden() {
    platform::word().QuitWord();
}
