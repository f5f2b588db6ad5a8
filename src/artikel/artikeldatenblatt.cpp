/*
 * Fills the article data sheet template from an Artikelblatt and prints it. ArtikeldatenDrucken
 * leads the way: it asks about purchase prices, loads the template, replaces the placeholders in
 * two groups with the notes in between, and prints. The two value functions only build lists of
 * placeholder and value and touch no document. Every path returns a status text for the window.
 */
#include "artikel/artikeldatenblatt.h"

#include "common/rtfdrucken.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"

namespace artikel {

namespace {
// Puts the template's marks around a name: "ArtNr" becomes "<<ArtNr>>".
QString ph(const char* name) {
    return QStringLiteral("<<") + QString::fromUtf8(name) + QStringLiteral(">>");
}
} // namespace

// einzelartikel counts only for a stocked article; without lagerartikel it is ignored.
QString artikelartText(bool lagerartikel, bool einzelartikel) {
    if (!lagerartikel)
        return QStringLiteral("Artikelart: nicht lagerbarer Artikel");
    return einzelartikel ? QStringLiteral("Artikelart: lagerbar, Einzelartikel")
                         : QStringLiteral("Artikelart: lagerbar, Mehrfachartikel");
}

std::vector<std::pair<QString, QString>> werteVorNotizen(const Artikelblatt& b) {
    const Artikel& a = b.artikel;
    return {{ph("Artikeltyp"), QStringLiteral("Artikel")},
            {ph("ArtNr"), a.ArtNr},
            {ph("Bezeichnung"), a.Bezeichnung},
            {ph("Netto"), a.VK},
            {ph("Brutto"), a.Brutto},
            {ph("Beschreibung1"), a.B1},
            {ph("Beschreibung2"), a.B2},
            {ph("Beschreibung3"), a.B3},
            {ph("Beschreibung4"), a.B4},
            {ph("Lagerort"), QString()},
            {ph("Lagerplatz"), QString()},
            {ph("SerNr"), QString()},
            {ph("IMEI"), QString()},
            {ph("EAN"), QStringLiteral("EAN-Nr.: ") + a.EANNr}};
}

std::vector<std::pair<QString, QString>> werteNachNotizen(const Artikelblatt& b, bool mitEK) {
    const Artikel& a = b.artikel;
    // Masks by the answer alone and not by content, so an empty supplier also prints "*****" and
    // the sheet does not show which places are filled.
    const auto ek = [&](const QString& wert) { return mitEK ? wert : QStringLiteral("*****"); };
    return {{ph("Mengeneinheit"), a.Mengeneinheit},
            {ph("Verpackungseinheit"), a.Verpackungseinheit},
            {ph("Gewicht"), a.Gewicht},
            {ph("Groesse"), a.Größe},
            {ph("Hersteller"), a.Hersteller},
            {ph("Lagerbestand"), QString()},
            {ph("Mindestmenge"), QString()},
            {ph("Sollmenge"), QString()},
            {ph("Artikelart"), artikelartText(b.lagerartikel, b.einzelartikel)},
            {ph("Lieferant1"), ek(a.Lieferant1)},
            {ph("BestNr1"), ek(a.BestNr1)},
            {ph("EK1"), ek(a.EK1)},
            {ph("Lieferant2"), ek(a.Lieferant2)},
            {ph("BestNr2"), ek(a.BestNr2)},
            {ph("EK2"), ek(a.EK2)},
            {ph("Lieferant3"), ek(a.Lieferant3)},
            {ph("BestNr3"), ek(a.BestNr3)},
            {ph("EK3"), ek(a.EK3)},
            {ph("Erfassdatum"), b.erfassdatum},
            {ph("Status"), QString()}};
}

QString ArtikeldatenDrucken(platform::RichText& text, const Artikelblatt& b) {
    // Asked before the template is loaded; any answer other than Yes masks the supplier places.
    const bool mitEK =
        platform::MsgBox(QStringLiteral("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Bezugsquellen und EK-Preise drucken?")) == platform::MsgResult::Yes;
    common::RtfDrucken sheet(text);
    if (!sheet.Load(kArtikeldatenVorlage)) {
        platform::MsgBox(sheet.fehler());
        return kArtikeldatenTexte.nichtGedruckt;
    }
    // The notes have a step of their own between the two lists, because they may run over several
    // lines and are not a plain placeholder and value pair.
    sheet.Replace(werteVorNotizen(b));
    sheet.Notes(b.artikel.Notizen);
    sheet.Replace(werteNachNotizen(b, mitEK));
    return sheet.Print(kArtikeldatenTexte, QStringLiteral("Artikeldaten ") + b.artikel.ArtNr).status;
}

} // namespace artikel
