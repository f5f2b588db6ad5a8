#include "mindestbestand/bestandsdruck.h"

#include "articles/artikeldatenblatt.h"
#include "common/amount.h"
#include "common/rtfdrucken.h"
#include "platform/dialogs.h"
#include "platform/richtext.h"

namespace mindestbestand {

namespace {

QString ph(const char* name) {
    return QStringLiteral("<<") + QString::fromUtf8(name) + QStringLiteral(">>");
}

std::optional<common::Decimal> zahl(const QString& text) {
    if (!common::isNumeric(text))
        return std::nullopt;
    return common::Decimal::parse(text, common::DotMode::Thousands);
}

} // namespace

QString verkaufswert(const std::vector<Bestandszeile>& zeilen) {
    common::Decimal summe;
    for (const Bestandszeile& z : zeilen) {
        const auto vk = zahl(z.VK);
        const auto bestand = zahl(z.IstBestand);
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

std::vector<std::pair<QString, QString>> blattVorNotizen(const Lagerblatt& b) {
    const articles::LagerArtikel& p = b.position;
    return {{ph("Artikeltyp"), QStringLiteral("Lagerartikel")},
            {ph("ArtNr"), p.LagerNr + QStringLiteral(", ") + p.ArtNr},
            {ph("Bezeichnung"), p.Bezeichnung},
            {ph("Netto"), p.VK},
            {ph("Brutto"), p.Brutto},
            {ph("Beschreibung1"), p.B1},
            {ph("Beschreibung2"), p.B2},
            {ph("Beschreibung3"), p.B3},
            {ph("Beschreibung4"), p.B4},
            {ph("Lagerort"), QStringLiteral("Lagerort: ") + p.LagerOrt},
            {ph("Lagerplatz"), QStringLiteral("Lagerplatz: ") + p.Lagerplatz},
            {ph("SerNr"), QStringLiteral("SerienNr.: ") + p.SerNr},
            {ph("IMEI"), QStringLiteral("IMEI-Nr.: ") + p.IMEINr},
            {ph("EAN"), QStringLiteral("EAN-Nr.: ") + p.EANNr}};
}

std::vector<std::pair<QString, QString>> blattNachNotizen(const Lagerblatt& b, bool mitEK) {
    const articles::LagerArtikel& p = b.position;
    const auto ek = [&](const QString& wert) { return mitEK ? wert : QStringLiteral("*****"); };
    return {{ph("Mengeneinheit"), p.Mengeneinheit},
            {ph("Verpackungseinheit"), p.Verpackungseinheit},
            {ph("Gewicht"), p.Gewicht},
            {ph("Groesse"), p.Größe},
            {ph("Hersteller"), p.Hersteller},
            {ph("Lagerbestand"), QStringLiteral("Lagerbestand: ") + p.Lagerbestand},
            {ph("Mindestmenge"), QStringLiteral("Mindestmenge: ") + p.MindestMenge},
            {ph("Sollmenge"), QStringLiteral("Sollmenge: ") + p.SollMenge},
            {ph("Artikelart"), articles::artikelartText(true, p.Einzel_Check)},
            {ph("Lieferant1"), ek(p.Lieferant1)},
            {ph("BestNr1"), ek(p.BestNr1)},
            {ph("EK1"), ek(p.EK1)},
            {ph("Lieferant2"), ek(p.Lieferant2)},
            {ph("BestNr2"), ek(p.BestNr2)},
            {ph("EK2"), ek(p.EK2)},
            {ph("Lieferant3"), ek(p.Lieferant3)},
            {ph("BestNr3"), ek(p.BestNr3)},
            {ph("EK3"), ek(p.EK3)},
            {ph("Erfassdatum"), QString()},
            {ph("Status"), b.status}};
}

Blattergebnis LagerdatenDrucken(platform::RichText& text, const Lagerblatt& b) {
    Blattergebnis e;
    const bool mitEK =
        platform::MsgBox(QStringLiteral("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?"),
                         platform::MsgButtons::YesNo,
                         QStringLiteral("Bezugsquellen und EK-Preise drucken?")) == platform::MsgResult::Yes;
    common::RtfDrucken sheet(text);
    if (!sheet.Load(articles::kArtikeldatenVorlage)) {
        platform::MsgBox(sheet.fehler());
        e.status = QStringLiteral("Artikeldaten wurden nicht gedruckt!");
        return e;
    }
    sheet.Replace(blattVorNotizen(b));
    e.zeile = text.find(QStringLiteral("<<Notizen>>"), 0, true);
    sheet.Notes(b.position.Notizen);
    sheet.Replace(blattNachNotizen(b, mitEK));
    e.status = sheet.Print(QStringLiteral("Artikeldaten wurden gedruckt!"),
                           QStringLiteral("Abbruch durch den Benutzer! Artikeldaten wurden nicht gedruckt!"),
                           QStringLiteral("Artikeldaten ") + b.position.LagerNr);
    return e;
}

} // namespace mindestbestand
