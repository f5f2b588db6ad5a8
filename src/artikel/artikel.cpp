#include "artikel/artikel.h"

#include "common/records.h"
#include "common/toolbase.h"

namespace artikel {

bool Artikel::istWahr(const QString& stored) {
    const QString t = stored.trimmed();
    if (t.compare(QLatin1String("wahr"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool zahl = false;
    const int n = t.toInt(&zahl);
    return zahl && n != 0;
}

Artikel Artikel::fromLine(const QString& line) {
    const common::Felder f(line);
    Artikel a;
    a.ArtNr = f(1);
    a.Bezeichnung = f(2);
    a.B1 = f(3);
    a.B2 = f(4);
    a.B3 = f(5);
    a.B4 = f(6);
    a.CheckLagerartikel = f(7);
    a.Einzelartikel = istWahr(f(8));
    a.Mehrfachartikel = istWahr(f(9));
    a.Mengeneinheit = f(10);
    a.Verpackungseinheit = f(11);
    a.Gewicht = f(12);
    a.Größe = f(13);
    a.Hersteller = f(14);
    a.Lieferant1 = f(15);
    a.Lieferant2 = f(16);
    a.Lieferant3 = f(17);
    a.BestNr1 = f(18);
    a.BestNr2 = f(19);
    a.BestNr3 = f(20);
    a.EK1 = f(21);
    a.EK2 = f(22);
    a.EK3 = f(23);
    a.Notizen = common::multilineFromStored(f(24));
    a.VK = f(25);
    a.MWST2_Check = f(26);
    a.Brutto = f(27);
    a.Erfassdatum = f(28);
    a.EANNr = f(29);
    return a;
}

QString Artikel::toLine(QString* error) const {
    const auto wahr = [](bool b) { return b ? QStringLiteral("Wahr") : QStringLiteral("Falsch"); };
    common::RecordBuilder r;
    r.add(ArtNr, QStringLiteral("ArtNr"))
        .add(Bezeichnung, QStringLiteral("Bezeichnung"))
        .add(B1, QStringLiteral("B1"))
        .add(B2, QStringLiteral("B2"))
        .add(B3, QStringLiteral("B3"))
        .add(B4, QStringLiteral("B4"))
        .add(CheckLagerartikel, QStringLiteral("Lagerartikel"))
        .add(wahr(Einzelartikel), QStringLiteral("Einzelartikel"))
        .add(wahr(Mehrfachartikel), QStringLiteral("Mehrfachartikel"))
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
        .add(VK, QStringLiteral("VK"))
        .add(MWST2_Check, QStringLiteral("MWST2_Check"))
        .add(Brutto, QStringLiteral("Brutto"))
        .add(Erfassdatum, QStringLiteral("Erfassdatum"))
        .add(EANNr, QStringLiteral("EANNr"));
    if (error)
        *error = r.error();
    return r.line();
}

} // namespace artikel
