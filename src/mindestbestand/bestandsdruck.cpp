/*
 * Builds the list printout with its sales total, and fills and prints the data sheet of one
 * position. The list is handed back as data for the caller to print, while the sheet goes to the
 * printer from here. The total is computed from the same rows that are listed, so both agree.
 */
#include "mindestbestand/bestandsdruck.h"

#include "artikel/artikeldatenblatt.h"
#include "common/amount.h"
#include "common/rtfdrucken.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"

namespace mindestbestand {

QString verkaufswert(const std::vector<Bestandszeile>& zeilen) {
    common::Decimal summe;
    for (const Bestandszeile& z : zeilen) {
        const auto vk = common::zahlLesen(z.VK);
        const auto bestand = common::zahlLesen(z.IstBestand);
        // A row with an unreadable price or stock adds nothing but is still listed. Prices 12,50
        // and 5,00 with stocks 2 and 1 give "30,00".
        if (vk && bestand)
            summe += *vk * *bestand;
    }
    return common::betragText(summe);
}

common::Liste unterschreitungsDruck(const std::vector<Bestandszeile>& zeilen, const QString& datum,
                                    const QString& zeit) {
    common::Liste liste;
    liste.titel = {kListentitel, QStringLiteral("Datum: ") + datum + QStringLiteral(", Uhrzeit: ") + zeit +
                                     QStringLiteral(" Uhr")};
    // Widths, headings and the row text below must keep the same eleven columns; a doubled bar
    // makes an empty spacer column of width 5.
    auto& teil = liste.abschnitt(QStringLiteral("^15|^18|5|40|5|<30|5|>20|5|^25|^25"),
                                 QStringLiteral("LGNr|ArtNr||Bezeichnung||Hersteller||VK(Netto)||"
                                                "Mind.bestand|Ist - Bestand"));
    const QLatin1StringView l("|"), ll("||");
    teil.zeilen.reserve(qsizetype(zeilen.size()));
    for (const Bestandszeile& z : zeilen)
        teil.zeilen << z.LagerNr + l + z.ArtNr + ll + z.Bezeichnung + ll + z.Hersteller + ll + z.VK + ll +
                           z.MindestMenge + l + z.IstBestand;
    liste.gesamt = common::Gesamtzeile{108, QStringLiteral("20|>20"), {verkaufswert(zeilen)}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    return liste;
}

Blattergebnis LagerdatenDrucken(platform::RichText& text, const lager::Lagerblatt& b) {
    Blattergebnis e;
    const bool mitEK =
        platform::MsgBox(QStringLiteral("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Bezugsquellen und EK-Preise drucken?")) == platform::MsgResult::Yes;
    common::RtfDrucken sheet(text);
    if (!sheet.Load(artikel::kArtikeldatenVorlage)) {
        platform::MsgBox(sheet.fehler());
        e.status = artikel::kArtikeldatenTexte.nichtGedruckt;
        return e;
    }
    sheet.Replace(lager::lagerwerteVorNotizen(b));
    // Looked up before Notes gets its text. A failed load returns earlier, so zeile stays -1.
    e.zeile = text.find(QStringLiteral("<<Notizen>>"), 0, true);
    sheet.Notes(b.satz.Notizen);
    sheet.Replace(lager::lagerwerteNachNotizen(b, mitEK));
    e.status =
        sheet.Print(artikel::kArtikeldatenTexte, QStringLiteral("Lagerartikel ") + b.satz.LagerNr).status;
    return e;
}

} // namespace mindestbestand
