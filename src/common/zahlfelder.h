#pragma once
// The check every save makes of the boxes it stores as numbers (quantities, prices, rates): each
// must hold a number in German notation, common::isNumeric ("12,5", "1.234,5"; "1.5", "12.34"
// and "abc" are none), or be empty where the field may stay empty. The notice names the box by
// its caption and repeats what it holds, so that the person finds and corrects it.
#include <QString>
#include <initializer_list>

namespace common {

struct Zahlfeld {
    QString feld;            // the field's name, for the window to find its box
    QString beschriftung;    // the box's caption as the window shows it
    QString text;            // what the box holds
    bool leerErlaubt = true; // an empty box stores nothing that could be wrong
};

struct Zahlbefund {
    QString feld;    // the first field refused, empty when all may be stored
    QString meldung; // its notice, without what follows from it (nothing stored ...)
    bool ok() const { return feld.isEmpty(); }
};

// The first box, in the order given, that holds no number (or nothing where a number is needed).
Zahlbefund zahlenPruefen(std::initializer_list<Zahlfeld> felder);

} // namespace common
