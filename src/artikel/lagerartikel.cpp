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
    a.angabenLesen(f, 16);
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
        .add(B4, QStringLiteral("B4"));
    angabenSchreiben(r);
    r.add(aktEK, QStringLiteral("aktEK"))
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
