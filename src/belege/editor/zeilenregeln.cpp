/*
 * Small stateless rules for the position rows: which lookup a field starts, where Enter leads, and
 * how captions, scrolling and lengths are worked out.
 */
#include "belege/editor/zeilenregeln.h"

#include <algorithm>

namespace belege {

Suchart sucheBeimVerlassen(Zeilenfeld feld, const QString& text) {
    // Six characters still count as a stock number, seven start the EAN lookup.
    if (feld == Zeilenfeld::LGNr && text.size() > 6 && !text.startsWith(QLatin1Char('#')))
        return Suchart::EAN;
    if (feld == Zeilenfeld::ArtNr && text.size() > 8)
        return Suchart::EAN;
    return Suchart::Keine;
}

Suchart sucheBeiStrgEnter(Zeilenfeld feld) {
    switch (feld) {
    case Zeilenfeld::LGNr:
        return Suchart::LagerNr;
    case Zeilenfeld::ArtNr:
        return Suchart::ArtikelNr;
    default:
        return Suchart::Keine;
    }
}

QString posText(int k, bool stern) {
    return QString::number(k + 1) + (stern ? QStringLiteral("*") : QString());
}

int scrollMaximum(int zeilen) {
    // 14 rows are in view: 20 rows give 6, 10 rows give 0.
    return std::max(0, zeilen - 14);
}

Zeilenfeld naechstesFeld(Zeilenfeld feld) {
    switch (feld) {
    case Zeilenfeld::LGNr:
        return Zeilenfeld::ArtNr;
    case Zeilenfeld::ArtNr:
        return Zeilenfeld::S;
    case Zeilenfeld::S:
        return Zeilenfeld::B;
    default:
        return Zeilenfeld::E;
    }
}

int restZeichen(int laenge) {
    // Goes negative once the text is longer than 47.
    return 47 - laenge;
}

} // namespace belege

namespace belege {
QString ohneNummer(const QString& jahr) {
    return QStringLiteral("\?\?\?\?/") + jahr;
}
} // namespace belege
