// Commands on the document as a whole: a stored document taken up from the document search,
// "Beleg nachbearbeiten", "Angebot an neuen Kunden", the editor's own preview, and what the
// editor holds giving way to a new document another window starts.
#include "belege/editor/ui/abrgform.h"
#include "belege/editor/ui/belegformneu.h"
#include "belege/editor/zeilenregeln.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/vorschau.h"
#include "belege/suche/wiederoeffnen.h"
#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/widgets/nachvorn.h"

#include <QFile>
#include <QSignalBlocker>

namespace B = Belegwerk_Ctrl;
using belege::Belegtyp;
using belege::Zeilenfeld;
using platform::MsgButtons;
using platform::MsgResult;

bool ABRGForm::ungespeicherterInhalt() const {
    // A posted document is locked (its name box disabled): it is stored as it shows.
    if (!isFormLoaded() || !KDName || !KDName->isEnabled())
        return false;
    // So is a stored document nobody changed since it was taken up or printed, and a draft
    // nobody changed since it was taken up or saved, while its file is there to take it up again.
    if (gespeichert_ && belegAusMaske() == *gespeichert_)
        return false;
    if (entwurfStand_ && QFile::exists(entwurfStand_->datei) && belegAusMaske() == entwurfStand_->beleg)
        return false;
    // The hints of a new document are no entries: such an editor has nothing to lose.
    if (!KopfWieNeu(*this))
        return true;
    for (int i = 0; i < rowCount(); ++i)
        if (zeileninhalt(i).belegt())
            return true;
    return false;
}

bool ABRGForm::gespeicherterBeleg() const {
    // Not read from the number box alone: a reopened delivery note keeps its number beside it.
    return isFormLoaded() && (belegVorhanden_ || (ABRGNR && belege::istBelegnummer(ABRGNR->text())));
}

bool ABRGForm::VerwerfenFrage() {
    return forms::frageZumFenster(this, QStringLiteral("Wollen Sie ohne Speichern beenden?"),
                                  MsgButtons::YesNo,
                                  QStringLiteral("Beenden ohne Speichern")) == MsgResult::Yes;
}

bool ABRGForm::VerwerfenFreigeben() {
    if (ungespeicherterInhalt() && !VerwerfenFrage())
        return false;
    return !druckGeschuldet() || DruckschuldFrage();
}

bool ABRGForm::DruckschuldFrage() {
    return forms::frageZumFenster(
               this,
               QStringLiteral("Der Beleg ist gespeichert, aber nicht gedruckt: %1.\n"
                              "Mit „Speichern + Drucken“ wird er unter seiner Nummer gedruckt.\n\n"
                              "Wollen Sie ohne Drucken beenden?")
                   .arg(druckschuld_->belege),
               MsgButtons::YesNo, QStringLiteral("Beenden ohne Drucken")) == MsgResult::Yes;
}

bool ABRGForm::NeuemBelegWeichen(const std::function<bool()>& zuvor) {
    // A new document is begun in an editor at work neither in its place nor in its boxes.
    if (!uebergabeFrei(true))
        return false;
    const bool weichen = gespeicherterBeleg();
    if (weichen && !VerwerfenFreigeben())
        return false;
    if (zuvor && !zuvor())
        return false;
    return !weichen || FuerNeuenBelegEntladen();
}

bool ABRGForm::FuerNeuenBelegEntladen() {
    if (!uebergabeFrei(true) || (isFormLoaded() && !Unload()))
        return false;
    // A stored document's rows are not the new one's.
    B::ZeilenProSeite = kZeilenJeSeite;
    return true;
}

bool ABRGForm::GespeichertenBelegOeffnen(const belege::suche::GespeicherterBeleg& g, Belegtyp typ) {
    if (!uebergabeFrei(true) || (isFormLoaded() && !Unload()))
        return false;
    // Built with the rows the document needs; the load leaves number and date to the record.
    B::ZeilenProSeite = g.editorZeilen;
    belegLoad_ = true;
    Show();
    belegLoad_ = false;
    if (!isFormLoaded())
        return false;
    GespeichertenBelegZeigen(g, typ);
    return true;
}

void ABRGForm::GespeichertenBelegZeigen(const belege::suche::GespeicherterBeleg& g, Belegtyp typ) {
    const belege::Beleg& b = g.beleg;
    Show();
    kopfZeigen(b);

    // A stored delivery note or invoice shows under its own kind.
    if (typ == Belegtyp::Lieferschein || typ == Belegtyp::Rechnung) {
        const QSignalBlocker still(ComboABRG);
        while (ComboABRG->count() < 5)
            ComboABRG->addItem(QString());
        ComboABRG->setItemText(belege::kLieferschein, QStringLiteral("Lieferschein"));
        ComboABRG->setItemText(belege::kRechnung, QStringLiteral("Rechnung"));
    }
    const int art = ComboABRG->findText(g.belegart);
    if (art >= 0)
        BelegartWaehlen(art);

    ABRGNR->setText(b.ABRGNR);
    if (typ == Belegtyp::Lieferschein)
        LieferscheinNr->setText(b.LieferscheinNr);
    // Switched while the rows are empty, so switching asks nothing.
    BruttoButton->setChecked(b.Brutto);
    NettoButton->setChecked(b.Netto);

    for (int i = 0; i < int(b.Zeilen.size()) && i < rowCount(); ++i) {
        belege::Zeileninhalt z = b.Zeilen[size_t(i)];
        if (g.alt) {
            // The older layout keeps no stock and article numbers and no second-rate flags.
            const belege::Zeileninhalt da = zeileninhalt(i);
            z.LGNr = da.LGNr;
            z.ArtNr = da.ArtNr;
            z.mwst2 = da.mwst2;
        }
        setZeileninhalt(i, z);
    }
    // The stored totals, after every recalculation the rows caused.
    Gesamt->setText(b.Gesamt);
    MWST->setText(b.MWST);
    MWST2->setText(b.MWST2);
    Betrag->setText(b.Betrag);
    // Beside them the rates they were worked out with, whatever rates are set now.
    summenSaetzeZeigen({B::MWSTSatz, B::MWSTSatz2});
    Zahlungsweise->setText(b.Zahlungsweise);
    Text1->setText(b.Text1);
    Text2->setText(b.Text2);
    if (g.lieferscheinNrSetzen && typ != Belegtyp::Lieferschein)
        LieferscheinNr->setText(b.LieferscheinNr);
    if (g.anredeSetzen)
        Anrede->setText(b.Anrede);

    ABRGNR->setEnabled(false);
    if (g.belegart == QLatin1String("Angebot")) {
        ABübernahme = true;
        Command5->setVisible(true);
        Command5->setEnabled(true);
    }
    ComboABRG->setEnabled(false);
    Command3->hide();
    Show();
    Datum->setEnabled(true);
    Datum->setFocus();
    gespeichert_ = belegAusMaske();
    gelesen_ = belege::Editorstand::GelesenerSatz{typ, g.zeile};
    belegVorhanden_ = true;
}

void ABRGForm::BelegNachbearbeiten() {
    if (!isFormLoaded())
        return;
    const bool angebot = ComboABRG->currentIndex() == belege::kAngebot;
    if (angebot)
        ABbearbeiten = true;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Anrede, KDName, Ansprechpartner, Straße, PLZ, Wohnort, Datum,
                                         UnsereZeichen, IhreZeichen, BruttoButton, NettoButton})
        w->setEnabled(true);
    for (int i = 0; i < rowCount(); ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{LGNr[i], LGNrSuche[i], ArtNr[i], ArtNrSuche[i],
                                                          S[i], B[i], E[i], MWST2_Check[i]})
            w->setEnabled(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Zahlungsweise, Text1, Text2, Command10, Command13, Command14})
        w->setEnabled(true);
    Command3->hide();
    if (angebot) {
        Command9->show();
        Command9->setEnabled(true);
        Command5->setEnabled(true);
        Command5->hide();
    }
    // Open for changes, the document is worked out at the rates set and shows them, as its save
    // stores and prints it.
    Berechnen();
    fokusInFeld(Zeilenfeld::LGNr, 0);
}

void ABRGForm::AngebotAnNeuenKunden() {
    if (!isFormLoaded())
        return;
    if (platform::MsgBox(QStringLiteral("Wollen Sie dieses Angebot an einen anderen Kunden schicken?\n"
                                        "Änderungen des aktuellen Beleg gehen verloren!"),
                         MsgButtons::YesNo,
                         QStringLiteral("Daten des Beleges an anderen Kunden übernehmen?")) != MsgResult::Yes)
        return;
    const QString zahlungsweise = Zahlungsweise->text();
    const QString text1 = Text1->text();
    const QString text2 = Text2->text();

    ComboABRG->setEnabled(true);
    {
        const QSignalBlocker still(ComboABRG);
        ComboABRG->clear();
        ComboABRG->addItems({QStringLiteral("Lieferschein / Rechnung"), QStringLiteral("Angebot"),
                             QStringLiteral("Gutschrift")});
        ComboABRG->setCurrentIndex(-1);
    }
    BelegartWaehlen(belege::kAngebot);
    ComboABRG->setEnabled(false);
    ABbearbeiten = false;
    ABübernahme = false;
    ausgangsentwurf_.reset(); // the draft belongs to the first customer's offer
    // A new offer, which takes the customer chosen for it; the stored one's record is not its own.
    belegVorhanden_ = false;
    gelesen_.reset();

    const QString heute = common::germanDate(platform::clock().today());
    for (QLineEdit* e : {Anrede.data(), KDName.data(), Ansprechpartner.data(), Straße.data(), PLZ.data(),
                         Wohnort.data(), IhreZeichen.data()}) {
        e->clear();
        e->setEnabled(true);
    }
    KDNr->clear();
    Datum->setText(heute);
    Datum->setEnabled(true);
    UnsereZeichen->setEnabled(true);
    BruttoButton->setEnabled(true);
    NettoButton->setEnabled(true);
    for (int i = 0; i < rowCount(); ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{LGNr[i], LGNrSuche[i], ArtNr[i], ArtNrSuche[i],
                                                          S[i], B[i], E[i], MWST2_Check[i]})
            w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Zahlungsweise, Text1, Text2, Command9, Command10,
                                                      Command13, Command14})
        w->setEnabled(true);
    Command3->hide();
    Command5->hide();
    Command9->hide();
    // A new offer: worked out at the rates set, which the captions show.
    Berechnen();
    Datum->setText(heute);
    ABRGNR->setText(belege::ohneNummer(heute.right(4)));
    ABRGNR->setEnabled(false);
    KDsuchenZeigen();
    Zahlungsweise->setText(zahlungsweise);
    Text1->setText(text1);
    Text2->setText(text2);
}

void ABRGForm::VorschauZeigen() {
    if (!isFormLoaded())
        return;
    QStringList pos;
    for (const auto& p : Pos)
        pos << (p ? p->text() : QString());
    // No key: what the editor holds is shown, unsaved, without any of the preview's buttons.
    forms::get<ABRGvorschau>().Oeffnen({}, belege::suche::editorVorschau(belegAusMaske(), pos));
}
