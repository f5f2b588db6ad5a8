#pragma once
// What the support side can fetch from a customer: the check boxes of the file-choice dialog in
// the order they are read, and the list their ticks make ("GETFILES" carries it).
#include <QSet>
#include <QString>
#include <vector>

namespace fernwartung {

enum class Dateirahmen { Datenbanken, Belegvorlagen, Sonstiges };

struct Dateiwahl {
    QString box;     // the check box's name
    QString label;   // the text beside it
    QString eintrag; // what a tick adds to the list (may hold several names)
    Dateirahmen rahmen;
    bool vorgewaehlt = false;
};

// The 26 boxes, in the order OK reads them.
const std::vector<Dateiwahl>& dateiwahlen();

// The list of the ticked boxes: each item preceded by a comma, empty when nothing is ticked.
QString dateiliste(const QSet<QString>& angekreuzt);

} // namespace fernwartung
