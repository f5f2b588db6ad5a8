/*
 * Produces a supplier's letter and data sheet by passing the supplier through the customer code in
 * the shape alsKunde() gives it. The letter is left wholly to the customer's routine. For the
 * sheet, the customer's placeholder list gets supplier wording, the notes follow, and the
 * supplier's own lines are filled in last before printing; the caller gets back a status text to
 * show.
 */
#include "lieferanten/lieferantenpost.h"

#include "common/rtfdrucken.h"
#include "kunden/kundendatenblatt.h"
#include "kunden/kundenpost.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"

namespace lieferanten {

void BriefErstellen(const Lieferant& l, const QString& ansprechpartner) {
    // The letter fills name, address, sender, date, surname and salutation as a customer's does.
    kunden::BriefErstellen(l.alsKunde(), ansprechpartner);
}

std::vector<std::pair<QString, QString>> datenblattWerte(const Lieferant& l) {
    // Only the values change, the placeholders stay. The customer list must hold at least three
    // pairs in this order, as w[0] to w[2] are written unchecked.
    std::vector<std::pair<QString, QString>> w = kunden::datenblattWerte(l.alsKunde());
    // The first three placeholders carry the customer wording of the shared template.
    w[0].second = QStringLiteral("Lieferanteninformationen");
    w[1].second = QStringLiteral("Lieferant");
    w[2].second = QStringLiteral("Lieferanten");
    return w;
}

std::vector<std::pair<QString, QString>> lieferantenzeilen(const Lieferant& l, bool mitPasswort) {
    // Matched by position, p[0] with the bank up to p[6] with the password, so this list needs at
    // least seven entries in the same order.
    const QStringList& p = kunden::lieferantenPlatzhalter();
    return {{p[0], QStringLiteral("Bank: ") + l.Bank},
            {p[1], QStringLiteral("Kto.: ") + l.KTO},
            {p[2], QStringLiteral("BLZ: ") + l.BLZ},
            {p[3], QStringLiteral("Zahlungsziel: ") + l.ZZiel},
            {p[4], QStringLiteral("Unsere Kundennummer: ") + l.UKDNr},
            {p[5], QStringLiteral("Zugangsname: ") + l.ZugName},
            {p[6], QStringLiteral("Zugangspasswort: ") + (mitPasswort ? l.ZugPW : QString())}};
}

QString LieferantendatenDrucken(platform::RichText& text, const Lieferant& l, bool mitPasswort) {
    const QString von = QStringLiteral("Lieferantendaten von ") + l.LFName;
    // Filled by position: printed, cancelled by the user, not printed. A template that fails to
    // load returns the last one.
    const common::Drucktexte texte{von + QStringLiteral(" wurden gedruckt!"),
                                   QStringLiteral("Abbruch durch den Benutzer! ") + von +
                                       QStringLiteral(" wurden nicht gedruckt!"),
                                   von + QStringLiteral(" wurden nicht gedruckt!")};
    common::RtfDrucken sheet(text);
    if (!sheet.Load(kunden::kAdressdatenVorlage)) {
        platform::MsgBox(sheet.fehler());
        return texte.nichtGedruckt;
    }
    sheet.Replace(datenblattWerte(l));
    sheet.Notes(l.Freitext);
    sheet.Replace(lieferantenzeilen(l, mitPasswort));
    return sheet.Print(texte, QStringLiteral("Lieferantendaten ") + l.LFName).status;
}

} // namespace lieferanten
