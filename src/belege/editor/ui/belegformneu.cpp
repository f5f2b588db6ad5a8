/*
 * Puts the document editor into the state of an empty new document and can tell later whether its
 * header still is in that state. One table of boxes with their starting texts serves both the
 * writing and the comparing, and one helper gives the date to both, so a box added to the table is
 * covered on either side. Two further functions work on a form in use: one replaces hints in the
 * address block, the other empties the rows and totals.
 */
#include "belege/editor/ui/belegformneu.h"

#include "belege/belegarten.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/gdate.h"
#include "common/hinweise.h"
#include "common/ui/hinweisfeld.h"
#include "platform/clock.h"

namespace B = Belegwerk_Ctrl;

namespace {
// The header boxes of a new document, each with what it starts with: a hint naming the box, or
// nothing.
using Kopffeld = QPointer<QLineEdit> ABRGForm::*;
using common::hinweise::Feld;
const std::pair<Kopffeld, QString> kKopfNeu[] = {
    {&ABRGForm::Anrede, common::hinweise::beleg().Anrede},
    {&ABRGForm::KDNr, QString()},
    {&ABRGForm::KDName, common::hinweise::beleg().Name},
    {&ABRGForm::Ansprechpartner, common::hinweise::beleg().Ansprechpartner},
    {&ABRGForm::Straße, common::hinweise::beleg().Strasse},
    {&ABRGForm::PLZ, common::hinweise::beleg().PLZ},
    {&ABRGForm::Wohnort, common::hinweise::beleg().Wohnort},
    {&ABRGForm::UnsereZeichen, QString()},
    {&ABRGForm::IhreZeichen, QString()},
};
// The address boxes with a hint, each with its field.
const std::pair<Kopffeld, Feld> kHinweisfelder[] = {
    {&ABRGForm::Anrede, Feld::Anrede},
    {&ABRGForm::KDName, Feld::Name},
    {&ABRGForm::Ansprechpartner, Feld::Ansprechpartner},
    {&ABRGForm::Straße, Feld::Strasse},
    {&ABRGForm::PLZ, Feld::PLZ},
    {&ABRGForm::Wohnort, Feld::Wohnort},
};

// A new document's date: today; the last day of last year while the tables still count that.
QString neuesBelegdatum() {
    const QDate heute = platform::clock().today();
    // An empty or non-numeric text converts to 0 and so gives today's date. With "1" there and a
    // clock in January 2026 the result is "31.12.2025".
    if (B::AltesJahr.trimmed().toInt() == 0)
        return common::germanDate(heute);
    return QStringLiteral("31.12.") + QString::number(heute.year() - 1);
}
} // namespace

std::optional<Belegtexte> BelegtexteDerArt(int art) {
    switch (art) {
    case belege::kLieferscheinRechnung:
        return Belegtexte{B::RGZahlungsweise, B::RGText1, B::RGText2};
    case belege::kAngebot:
        return Belegtexte{B::ABZahlungsweise, B::ABText1, B::ABText2};
    case belege::kGutschrift:
        return Belegtexte{B::GSZahlungsweise, B::GSText1, B::GSText2};
    default:
        // Gives KopfWieNeu no texts to compare with, so a header of another kind never counts as
        // new.
        return std::nullopt;
    }
}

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

    // When a stored document is about to be shown, its number, date and delivery note number are
    // left alone.
    if (!f.GespeicherterBelegKommt()) {
        const QString datum = neuesBelegdatum();
        f.ABRGNR->setText(belege::ohneNummer(datum.right(4)));
        f.Datum->setText(datum);
        f.LieferscheinNr->clear();
    }

    f.BelegartWaehlen(belege::kLieferscheinRechnung);

    f.Label28->setText(belege::MwstProzent(B::MWSTSatz));
    f.Label29->setText(belege::MwstProzent(B::MWSTSatz2));
    f.Gesamt->clear();
    f.MWST->clear();
    f.MWST2->clear();
    f.Betrag->clear();
    // Written after the kind is chosen, so the invoice texts stand whatever that choice put into
    // the boxes.
    f.Zahlungsweise->setText(B::RGZahlungsweise);
    f.Text1->setText(B::RGText1);
    f.Text2->setText(B::RGText2);
    f.setStatus(QStringLiteral("Status"));
    // Both name the source documents of the previous content; left filled, they would tie the new
    // document to those sources.
    f.OBkill.clear();
    f.ausgangsbelege.clear();
    common::ConfigLesenUndZeigen(&f);
}

bool KopfWieNeu(const ABRGForm& f) {
    for (const auto& [feld, anfang] : kKopfNeu)
        if ((f.*feld)->text() != anfang)
            return false;
    // Payment terms, texts and date typed over are entries as well.
    const auto texte = BelegtexteDerArt(f.ComboABRG->currentIndex());
    // The missing-texts test must come first, since the comparisons after it dereference the
    // optional.
    return texte && f.Zahlungsweise->text() == texte->zahlungsweise && f.Text1->text() == texte->text1 &&
           f.Text2->text() == texte->text2 && f.Datum->text() == neuesBelegdatum();
}

void FremdeHinweiseErsetzen(ABRGForm& f) {
    if (!common::hinweise::istNummer(f.KDNr->text()))
        f.KDNr->clear();
    for (const auto& [box, feld] : kHinweisfelder)
        common::eigenerHinweis(f.*box, feld, common::hinweise::beleg().text(feld));
}

void PositionenLeeren() {
    auto& f = forms::get<ABRGForm>();
    f.ensureLoaded();
    // Rows are overwritten with default content, not removed, so the row count stays.
    for (int i = 0; i < f.rowCount(); ++i)
        f.setZeileninhalt(i, belege::Zeileninhalt{});
    f.Gesamt->clear();
    f.MWST->clear();
    f.MWST2->clear();
    f.Betrag->clear();
}
