#include "belege/editor/ui/belegformneu.h"

#include "belege/belegarten.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/gdate.h"
#include "common/ui/hinweisfeld.h"
#include "platform/clock.h"

namespace B = Belegwerk_Ctrl;

namespace {
// The header boxes of a new document, each with what it starts with: a hint naming the box, or
// nothing.
using Kopffeld = QPointer<QLineEdit> ABRGForm::*;
const std::pair<Kopffeld, QString> kKopfNeu[] = {
    {&ABRGForm::Anrede, QStringLiteral("Anrede")},
    {&ABRGForm::KDNr, QString()},
    {&ABRGForm::KDName, QStringLiteral("Vorname, Name")},
    {&ABRGForm::Ansprechpartner, QStringLiteral("Ansprechpartner")},
    {&ABRGForm::Straße, QStringLiteral("Straße")},
    {&ABRGForm::PLZ, QStringLiteral("PLZ")},
    {&ABRGForm::Wohnort, QStringLiteral("Wohnort")},
    {&ABRGForm::UnsereZeichen, QString()},
    {&ABRGForm::IhreZeichen, QString()},
};
} // namespace

void BelegformNeu() {
    auto& f = forms::get<ABRGForm>();
    f.ensureLoaded();
    f.ABRGFormneu = true;

    f.Command3->hide();
    f.Command9->hide();
    // The address boxes show their hints selected, so typing replaces them.
    for (const auto& [feld, anfang] : kKopfNeu) {
        if (anfang.isEmpty())
            (f.*feld)->clear();
        else
            common::hinweisZeigen(f.*feld, anfang);
    }

    if (!f.GespeicherterBelegKommt()) {
        const QDate heute = platform::clock().today();
        if (B::AltesJahr.trimmed().toInt() == 0) {
            f.ABRGNR->setText(belege::ohneNummer(QString::number(heute.year())));
            f.Datum->setText(common::germanDate(heute));
        } else {
            const QString vorjahr = QString::number(heute.year() - 1);
            f.ABRGNR->setText(belege::ohneNummer(vorjahr));
            f.Datum->setText(QStringLiteral("31.12.") + vorjahr);
        }
        f.LieferscheinNr->clear();
    }

    f.BelegartWaehlen(belege::kLieferscheinRechnung);

    f.Label28->setText(belege::MwstProzent(B::MWSTSatz));
    f.Label29->setText(belege::MwstProzent(B::MWSTSatz2));
    f.Gesamt->clear();
    f.MWST->clear();
    f.MWST2->clear();
    f.Betrag->clear();
    f.Zahlungsweise->setText(B::RGZahlungsweise);
    f.Text1->setText(B::RGText1);
    f.Text2->setText(B::RGText2);
    f.setStatus(QStringLiteral("Status"));
    f.OBkill.clear();
    common::ConfigLesenUndZeigen();
}

bool KopfWieNeu(const ABRGForm& f) {
    for (const auto& [feld, anfang] : kKopfNeu)
        if ((f.*feld)->text() != anfang)
            return false;
    return true;
}

void PositionenLeeren() {
    auto& f = forms::get<ABRGForm>();
    f.ensureLoaded();
    for (int i = 0; i < f.rowCount(); ++i)
        f.setZeileninhalt(i, belege::Zeileninhalt{});
    f.Gesamt->clear();
    f.MWST->clear();
    f.MWST2->clear();
    f.Betrag->clear();
}
