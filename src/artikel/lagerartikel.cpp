#include "artikel/lagerartikel.h"

#include "common/records.h"
#include "common/toolbase.h"

namespace artikel {

bool LagerArtikel::istEinzel(QStringView stored) {
    return stored == QLatin1String("1") || stored.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0 ||
           stored.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

LagerArtikel LagerArtikel::fromLine(const QString& line) {
    const common::Felder f(line);
    LagerArtikel a;
    a.LagerNr = f(1);
    a.ArtNr = f(2);
    a.Bezeichnung = f(3);
    a.Lagerbestand = f(4);
    a.MindestMenge = f(5);
    a.SollMenge = f(6);
    a.LagerOrt = f(7);
    a.Lagerplatz = f(8);
    a.EANNr = f(9);
    a.SerNr = f(10);
    a.IMEINr = f(11);
    a.B1 = f(12);
    a.B2 = f(13);
    a.B3 = f(14);
    a.B4 = f(15);
    a.Mengeneinheit = f(16);
    a.Verpackungseinheit = f(17);
    a.Gewicht = f(18);
    a.Größe = f(19);
    a.Hersteller = f(20);
    a.Lieferant1 = f(21);
    a.Lieferant2 = f(22);
    a.Lieferant3 = f(23);
    a.BestNr1 = f(24);
    a.BestNr2 = f(25);
    a.BestNr3 = f(26);
    a.EK1 = f(27);
    a.EK2 = f(28);
    a.EK3 = f(29);
    a.Notizen = common::multilineFromStored(f(30));
    a.aktEK = f(31);
    a.VK = f(32);
    a.Brutto = f(33);
    a.MWST2_Check = f(34);
    a.Einzel_Check = istEinzel(f(35));
    a.Artikelstatus = f(36);
    return a;
}

QString LagerArtikel::toLine(QString* error) const {
    common::RecordBuilder r;
    r.add(LagerNr, QStringLiteral("LagerNr"))
        .add(ArtNr, QStringLiteral("ArtNr"))
        .add(Bezeichnung, QStringLiteral("Bezeichnung"))
        .add(Lagerbestand, QStringLiteral("Lagerbestand"))
        .add(MindestMenge, QStringLiteral("MindestMenge"))
        .add(SollMenge, QStringLiteral("SollMenge"))
        .add(LagerOrt, QStringLiteral("LagerOrt"))
        .add(Lagerplatz, QStringLiteral("Lagerplatz"))
        .add(EANNr, QStringLiteral("EANNr"))
        .add(SerNr, QStringLiteral("SerNr"))
        .add(IMEINr, QStringLiteral("IMEINr"))
        .add(B1, QStringLiteral("B1"))
        .add(B2, QStringLiteral("B2"))
        .add(B3, QStringLiteral("B3"))
        .add(B4, QStringLiteral("B4"))
        .add(Mengeneinheit, QStringLiteral("Mengeneinheit"))
        .add(Verpackungseinheit, QStringLiteral("Verpackungseinheit"))
        .add(Gewicht, QStringLiteral("Gewicht"))
        .add(Größe, QStringLiteral("Größe"))
        .add(Hersteller, QStringLiteral("Hersteller"))
        .add(Lieferant1, QStringLiteral("Lieferant1"))
        .add(Lieferant2, QStringLiteral("Lieferant2"))
        .add(Lieferant3, QStringLiteral("Lieferant3"))
        .add(BestNr1, QStringLiteral("BestNr1"))
        .add(BestNr2, QStringLiteral("BestNr2"))
        .add(BestNr3, QStringLiteral("BestNr3"))
        .add(EK1, QStringLiteral("EK1"))
        .add(EK2, QStringLiteral("EK2"))
        .add(EK3, QStringLiteral("EK3"))
        .addMultiline(Notizen, QStringLiteral("Notizen"))
        .add(aktEK, QStringLiteral("aktEK"))
        .add(VK, QStringLiteral("VK"))
        .add(Brutto, QStringLiteral("Brutto"))
        .add(MWST2_Check, QStringLiteral("MWST2_Check"))
        .add(Einzel_Check ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("Einzel_Check"))
        .add(Artikelstatus, QStringLiteral("Artikelstatus"));
    if (error)
        *error = r.error();
    return r.line();
}

} // namespace artikel
