#include "documents/posting/belegnachbuchen.h"

#include "app/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/lfrgform.h"
#include "documents/editor/abrgform.h"
#include "documents/editor/entwurf.h"
#include "documents/posting/entwurfaufraeumen.h"
#include "documents/posting/lagerabgang.h"
#include "documents/posting/offenebelegebuchung.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

namespace documents {

namespace {

QString belegkennung(const Buchungsbeleg& b) {
    switch (b.art) {
    case kAngebot:
        return QStringLiteral("AB") + b.ABRGNR;
    case kGutschrift:
        return QStringLiteral("GS") + b.ABRGNR;
    case kLieferschein:
        return QStringLiteral("LS") + b.LieferscheinNr;
    case kRechnung:
        return QStringLiteral("RG") + b.ABRGNR;
    default:
        return b.ABRGNR;
    }
}

void abbrechen(const Buchungsbeleg& b, const QString& fehler, bool zeilenFehlen) {
    QStringList fehlt;
    if (zeilenFehlen)
        fehlt << QStringLiteral("- der Warenausgang der Belegzeilen");
    if (b.art == kRechnung && !b.OBAngebotsartikel.isEmpty())
        fehlt << QStringLiteral("- der Warenausgang der Angebotsartikel der Sammelrechnung");
    fehlt << QStringLiteral("- die offenen und die erledigten Belege")
          << QStringLiteral("- die Frage nach einem Entwurf des Belegs");
    platform::MsgBox(fehler + QStringLiteral("\n\nDer Beleg ") + belegkennung(b) +
                     QStringLiteral(" wurde gedruckt, aber nicht gebucht:\n") +
                     fehlt.join(QLatin1Char('\n')) +
                     QStringLiteral("\n\nDer Lagerbestand ist insoweit unverändert."));
}

void ausfuehren(const std::function<void()>& schritt) {
    if (schritt)
        schritt();
}

} // namespace

bool BelegNachbuchen(const QString& dbPath, Buchungsbeleg& b, const Nachbuchungsschritte& schritte) {
    const QString heute = common::germanDate(platform::clock().today());

    if ((b.art == kLieferschein || b.art == kRechnung) && b.startListIndex == kLieferscheinRechnung) {
        const Lagerbuchung r = ZeilenAbbuchen(dbPath, b.Zeilen, heute);
        if (!r.ok) {
            abbrechen(b, r.fehler, true);
            return false;
        }
    }
    if (b.art == kRechnung && !b.OBAngebotsartikel.isEmpty()) {
        const Lagerbuchung r = AngebotsartikelAbbuchen(dbPath, b.OBAngebotsartikel, heute);
        if (!r.ok) {
            abbrechen(b, r.fehler, false);
            return false;
        }
        b.OBAngebotsartikel.clear();
    }

    EntwurfAufraeumen(dbPath, entwurfsschluessel(b.art, b.ABRGNR), schritte.entwurfLoeschen);
    ausfuehren(schritte.editorSchliessen);
    OffeneBelegeBuchen(dbPath, b);
    ausfuehren(schritte.mindestbestandZaehlen);
    ausfuehren(schritte.druckwahlLeeren);
    return true;
}

Buchungsbeleg buchungsbeleg(const ABRGForm& f, int startListIndex) {
    Buchungsbeleg b;
    b.art = f.ComboABRG->currentIndex();
    b.startListIndex = startListIndex;
    b.ABRGNR = f.ABRGNR->text();
    b.LieferscheinNr = f.LieferscheinNr->text();
    b.Datum = f.Datum->text();
    b.KDNr = f.KDNr->text();
    b.KDName = f.KDName->text();
    b.Ansprechpartner = f.Ansprechpartner->text();
    b.Straße = f.Straße->text();
    b.PLZ = f.PLZ->text();
    b.Wohnort = f.Wohnort->text();
    b.UnsereZeichen = f.UnsereZeichen->text();
    b.IhreZeichen = f.IhreZeichen->text();
    b.Brutto = f.BruttoButton->isChecked();
    b.Netto = f.NettoButton->isChecked();
    b.Gesamt = f.Gesamt->text();
    b.MWST = f.MWST->text();
    b.MWST2 = f.MWST2->text();
    b.Betrag = f.Betrag->text();
    for (int i = 0; i < f.rowCount(); ++i)
        b.Zeilen.push_back(f.zeileninhalt(i));
    b.OBkill = f.OBkill;
    b.OBAngebotsartikel = f.OBAngebotsartikel;
    return b;
}

void EditorFuerAenderungenSchliessen(ABRGForm& f) {
    forms::unload<LFRGForm>();
    f.ABbearbeiten = false;
    f.ABübernahme = false;
    const auto aus = [](QWidget* w) {
        if (w)
            w->setEnabled(false);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{f.Anrede, f.KDName, f.Ansprechpartner, f.Straße, f.PLZ,
                                                      f.Wohnort, f.Datum, f.UnsereZeichen, f.IhreZeichen,
                                                      f.ComboABRG, f.BruttoButton, f.NettoButton})
        aus(w);
    for (size_t i = 0; i < f.LGNr.size(); ++i)
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.LGNr[i], f.LGNrSuche[i], f.ArtNr[i], f.ArtNrSuche[i], f.S[i],
                                             f.B[i], f.E[i], f.G[i], f.MWST2_Check[i]})
            aus(w);
    for (QWidget* w : std::initializer_list<QWidget*>{f.Zahlungsweise, f.Text1, f.Text2, f.Command10,
                                                      f.Command13, f.Command14})
        aus(w);
    f.Command3->setVisible(true);
    f.Command3->setEnabled(true);
    f.Command9->setEnabled(false);
    const bool angebot = f.ComboABRG->currentIndex() == kAngebot;
    f.Command5->setVisible(angebot);
    f.Command5->setEnabled(angebot);
}

bool BelegNachbuchen(ABRGForm& f, int startListIndex) {
    Buchungsbeleg b = buchungsbeleg(f, startListIndex);
    Nachbuchungsschritte schritte;
    schritte.entwurfLoeschen = [](const QString& schluessel) { EntwurfLoeschen(schluessel); };
    schritte.editorSchliessen = [&f] { EditorFuerAenderungenSchliessen(f); };
    schritte.mindestbestandZaehlen = [] {
        if (forms::isLoaded<StartForm>())
            forms::get<StartForm>().MindestbestandZaehlen();
    };
    schritte.druckwahlLeeren = [] { forms::get<LFRGForm>().LFRGNr.clear(); };
    const bool ok = BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, schritte);
    f.OBkill = b.OBkill;
    f.OBAngebotsartikel = b.OBAngebotsartikel;
    return ok;
}

} // namespace documents
