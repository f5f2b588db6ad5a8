#pragma once
// Pictures of the control centre, drawn in code so the program ships no image files.
#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace hubicons {

enum class Bild { Kunden, Auftraege, Belege, Lieferanten, Artikel, Lager, Beenden };

QIcon icon(Bild bild, int size = 44);
QPixmap programmLogo(int size);
QPixmap supportLogo(int size);
// The colour a centre's heading is written in.
QColor farbe(Bild bild);

} // namespace hubicons
