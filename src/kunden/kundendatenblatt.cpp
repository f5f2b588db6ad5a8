/*
 * Fills the address template with one customer's data and prints it. KundendatenDrucken loads the
 * template, replaces the pairs from datenblattWerte, inserts the notes, blanks the supplier
 * placeholders and prints; loading has to come first because the later steps work on the loaded
 * text. What it returns is a sentence for the caller to show.
 */
#include "kunden/kundendatenblatt.h"

#include "common/rtfdrucken.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"

namespace kunden {

// The values come from the copy made by fuerPapier, not from the record passed in. The brackets
// are part of each search text, so "<<Kunde>>" does not match inside "<<Kunden>>".
std::vector<std::pair<QString, QString>> datenblattWerte(const Kunde& kunde) {
    const Kunde k = kunde.fuerPapier();
    auto ph = [](const QString& name) { return QStringLiteral("<<") + name + QStringLiteral(">>"); };
    std::vector<std::pair<QString, QString>> w{
        {ph("Kundeninformationen"), QStringLiteral("Kundeninformationen")},
        {ph("Kunde"), QStringLiteral("Kunde")},
        {ph("Kunden"), QStringLiteral("Kunden")},
        {ph("KDNr"), k.KDNr},
        {ph("Anrede"), k.Anrede},
        {ph("KDName"), k.KDName},
        {ph("Strasse"), k.Straße},
        {ph("PLZ"), k.PLZ},
        {ph("Wohnort"), k.Wohnort},
        {ph("Vorwahl1"), k.Vorwahl1},
        {ph("Tel"), k.Tel},
        {ph("Vorwahl2"), k.Vorwahl2},
        {ph("Fax"), k.Fax},
        {ph("Vorwahl3"), k.Vorwahl3},
        {ph("Mobil"), k.Mobil},
        {ph("email"), k.email},
        {ph("Homepage"), k.Homepage}};
    for (int i = 1; i <= 5; ++i)
        w.emplace_back(ph(QStringLiteral("Ansprechpartner%1").arg(i)), k.ansprechpartner(i));
    // The extensions stand in every third field: contact 1 in field 15, contact 2 in 18, contact 5
    // in 27.
    for (int i = 1; i <= 5; ++i)
        w.emplace_back(ph(QStringLiteral("DW%1").arg(i)), k.feld(12 + 3 * i));
    for (int i = 1; i <= 5; ++i)
        w.emplace_back(ph(QStringLiteral("APEmail%1").arg(i)), k.apEmail(i));
    w.emplace_back(ph("Erfassdatum"), k.Erfassdatum);
    return w;
}

// Built once on the first call, so the returned reference stays valid for the caller.
const QStringList& lieferantenPlatzhalter() {
    static const QStringList p{"<<Bank>>",  "<<KTO>>",     "<<BLZ>>",  "<<ZZiel>>",
                               "<<UKDNr>>", "<<ZugName>>", "<<ZugPW>>"};
    return p;
}

// The three texts cover success, cancelling by the user and failure. A template that does not load
// returns the failure text directly, after a message with the reason.
QString KundendatenDrucken(platform::RichText& text, const Kunde& k) {
    const QString von = QStringLiteral("Kundendaten von ") + k.KDName;
    const common::Drucktexte texte{von + QStringLiteral(" wurden gedruckt!"),
                                   QStringLiteral("Abbruch durch den Benutzer! ") + von +
                                       QStringLiteral(" wurden nicht gedruckt!"),
                                   von + QStringLiteral(" wurden nicht gedruckt!")};
    common::RtfDrucken sheet(text);
    if (!sheet.Load(kAdressdatenVorlage)) {
        platform::MsgBox(sheet.fehler());
        return texte.nichtGedruckt;
    }
    sheet.Replace(datenblattWerte(k));
    sheet.Notes(k.Freitext);
    // Replaced by nothing, since the shared template would otherwise print these markers on the
    // customer's sheet.
    for (const QString& p : lieferantenPlatzhalter())
        sheet.Replace(p, QString());
    return sheet.Print(texte, QStringLiteral("Kundendaten ") + k.KDName).status;
}

} // namespace kunden
