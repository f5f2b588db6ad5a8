// The editor's one pair between its controls and the document value: every place that hands
// the document on (drafts, save and print, posting, printouts) starts from belegAusMaske(), and
// a document taken up is shown through belegZeigen().
#include "belege/editor/ui/abrgform.h"
#include "belege/editor/ui/belegformneu.h"
#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"

namespace B = Belegwerk_Ctrl;

namespace {
// An address box's value: what it holds, nothing while it shows the editor's own hint as the
// program put it there. A hint is the box's name, never the customer's: it is not stored, not
// printed and not handed on.
QString adresswert(const QLineEdit* box, common::hinweise::Feld feld) {
    const QString hinweis = common::hinweise::beleg().text(feld);
    if (!box->isModified() && !hinweis.isEmpty() && box->text() == hinweis)
        return QString();
    return box->text();
}
} // namespace

belege::Beleg ABRGForm::belegAusMaske() const {
    belege::Beleg b;
    b.art = ComboABRG->currentIndex();
    b.artText = ComboABRG->currentText();
    b.ABRGNR = ABRGNR->text();
    b.LieferscheinNr = LieferscheinNr->text();
    b.Datum = Datum->text();
    b.KDNr = common::hinweise::nummer(KDNr->text());
    using common::hinweise::Feld;
    b.KDName = adresswert(KDName, Feld::Name);
    b.Ansprechpartner = adresswert(Ansprechpartner, Feld::Ansprechpartner);
    b.Straße = adresswert(Straße, Feld::Strasse);
    b.PLZ = adresswert(PLZ, Feld::PLZ);
    b.Wohnort = adresswert(Wohnort, Feld::Wohnort);
    b.Anrede = adresswert(Anrede, Feld::Anrede);
    b.UnsereZeichen = UnsereZeichen->text();
    b.IhreZeichen = IhreZeichen->text();
    b.Brutto = BruttoButton->isChecked();
    b.Netto = NettoButton->isChecked();
    for (int i = 0; i < rowCount(); ++i)
        b.Zeilen.push_back(zeileninhalt(i));
    b.Gesamt = Gesamt->text();
    b.MWST = MWST->text();
    b.MWST2 = MWST2->text();
    b.Betrag = Betrag->text();
    b.Label28 = Label28->text();
    b.Label29 = Label29->text();
    b.Zahlungsweise = Zahlungsweise->text();
    b.Text1 = Text1->text();
    b.Text2 = Text2->text();
    return b;
}

void ABRGForm::kopfZeigen(const belege::Beleg& b) {
    Datum->setText(b.Datum);
    KDNr->setText(b.KDNr);
    KDName->setText(b.KDName);
    Ansprechpartner->setText(b.Ansprechpartner);
    Straße->setText(b.Straße);
    PLZ->setText(b.PLZ);
    Wohnort->setText(b.Wohnort);
    UnsereZeichen->setText(b.UnsereZeichen);
    IhreZeichen->setText(b.IhreZeichen);
    FremdeHinweiseErsetzen(*this);
}

void ABRGForm::belegZeigen(const belege::Beleg& b) {
    kopfZeigen(b);
    ABRGNR->setText(b.ABRGNR);
    // A kind the list does not hold leaves the selected one.
    if (b.art >= 0 && b.art < ComboABRG->count())
        ComboABRG->setCurrentIndex(b.art);
    // Switched before the rows are filled, so switching asks nothing.
    if (b.Brutto)
        BruttoButton->setChecked(true);
    if (b.Netto)
        NettoButton->setChecked(true);
    for (int i = 0; i < int(b.Zeilen.size()) && i < rowCount(); ++i)
        setZeileninhalt(i, b.Zeilen[i]);
    // The given totals, after every recalculation the rows caused.
    Gesamt->setText(b.Gesamt);
    MWST->setText(b.MWST);
    MWST2->setText(b.MWST2);
    Betrag->setText(b.Betrag);
    // Beside them the rates they were worked out with: the document's own where it names them and
    // they give its totals, else found from its rows, before the rates set.
    const QString satz1 = belege::SatzAusProzent(b.Label28);
    const QString satz2 = belege::SatzAusProzent(b.Label29);
    summenSaetzeZeigen({satz1.isEmpty() ? B::MWSTSatz : satz1, satz2.isEmpty() ? B::MWSTSatz2 : satz2});
    Zahlungsweise->setText(b.Zahlungsweise);
    Text1->setText(b.Text1);
    Text2->setText(b.Text2);
    Anrede->setText(b.Anrede);
}
