/*
 * Turns the fields of one stock position into pairs of placeholder and value and prints them
 * through the article template. LagerdatenDrucken asks its question, loads the template, replaces
 * the first group of values, puts in the notes, replaces the second group and prints. The two list
 * builders work only from what they are handed and touch neither window nor file.
 */
#include "lager/lagerdatenblatt.h"

#include "artikel/artikeldatenblatt.h"
#include "common/rtfdrucken.h"
#include "platform/dialogs.h"

namespace lager {

namespace {
QString ph(const char* name) {
    return QStringLiteral("<<") + QString::fromLatin1(name) + QStringLiteral(">>");
}
} // namespace

std::vector<std::pair<QString, QString>> lagerwerteVorNotizen(const Lagerblatt& b) {
    // The number line joins stock number, category and article number, the last two without a gap:
    // #01001 with AB and 12 gives "#01001, AB12".
    const artikel::LagerArtikel& s = b.satz;
    return {{ph("Artikeltyp"), QStringLiteral("Lagerartikel")},
            {ph("ArtNr"), s.LagerNr + QStringLiteral(", ") + b.kat + b.artikelNr},
            {ph("Bezeichnung"), s.Bezeichnung},
            {ph("Netto"), s.VK},
            {ph("Brutto"), s.Brutto},
            {ph("Beschreibung1"), s.B1},
            {ph("Beschreibung2"), s.B2},
            {ph("Beschreibung3"), s.B3},
            {ph("Beschreibung4"), s.B4},
            {ph("Lagerort"), QStringLiteral("Lagerort: ") + s.LagerOrt},
            {ph("Lagerplatz"), QStringLiteral("Lagerplatz: ") + s.Lagerplatz},
            {ph("SerNr"), QStringLiteral("SerienNr.: ") + s.SerNr},
            {ph("IMEI"), QStringLiteral("IMEI-Nr.: ") + s.IMEINr},
            {ph("EAN"), QStringLiteral("EAN-Nr.: ") + s.EANNr}};
}

std::vector<std::pair<QString, QString>> lagerwerteNachNotizen(const Lagerblatt& b, bool mitEK) {
    const artikel::LagerArtikel& s = b.satz;
    // Masks supplier, order number and purchase price when they are not to be printed. The
    // placeholder is still replaced, by stars, instead of being left out of the list.
    const auto ek = [&](const QString& wert) { return mitEK ? wert : QStringLiteral("*****"); };
    return {{ph("Mengeneinheit"), s.Mengeneinheit},
            {ph("Verpackungseinheit"), s.Verpackungseinheit},
            {ph("Gewicht"), s.Gewicht},
            {ph("Groesse"), s.Größe},
            {ph("Hersteller"), s.Hersteller},
            {ph("Lagerbestand"), QStringLiteral("Lagerbestand: ") + s.Lagerbestand},
            {ph("Mindestmenge"), QStringLiteral("Mindestmenge: ") + s.MindestMenge},
            {ph("Sollmenge"), QStringLiteral("Sollmenge: ") + s.SollMenge},
            {ph("Artikelart"), artikel::artikelartText(true, s.Einzel_Check)},
            {ph("Lieferant1"), ek(s.Lieferant1)},
            {ph("BestNr1"), ek(s.BestNr1)},
            {ph("EK1"), ek(s.EK1)},
            {ph("Lieferant2"), ek(s.Lieferant2)},
            {ph("BestNr2"), ek(s.BestNr2)},
            {ph("EK2"), ek(s.EK2)},
            {ph("Lieferant3"), ek(s.Lieferant3)},
            {ph("BestNr3"), ek(s.BestNr3)},
            {ph("EK3"), ek(s.EK3)},
            {ph("Erfassdatum"), QString()},
            {ph("Status"), b.status}};
}

QString LagerdatenDrucken(platform::RichText& text, const Lagerblatt& b) {
    // Any answer other than Yes masks the purchase data.
    const bool mitEK =
        platform::MsgBox(QStringLiteral("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Bezugsquellen und EK-Preise drucken?")) == platform::MsgResult::Yes;
    common::RtfDrucken sheet(text);
    // Without a template the function ends here, before a value is replaced or a print job
    // started.
    if (!sheet.Load(artikel::kArtikeldatenVorlage)) {
        platform::MsgBox(sheet.fehler());
        return artikel::kArtikeldatenTexte.nichtGedruckt;
    }
    sheet.Replace(lagerwerteVorNotizen(b));
    // The notes go in through a call of their own, which is why the pairs are split into two lists
    // around it.
    sheet.Notes(b.satz.Notizen);
    sheet.Replace(lagerwerteNachNotizen(b, mitEK));
    return sheet.Print(artikel::kArtikeldatenTexte, QStringLiteral("Lagerartikel ") + b.satz.LagerNr).status;
}

} // namespace lager
