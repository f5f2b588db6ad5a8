#pragma once
// The catalogue of document kinds: the entries of the editor's kind list and the print choices
// of the save-and-print run. Code compares kinds and choices by these names, never by number.
#include <QString>

namespace belege {

// Entries of the editor's kind list (ComboABRG), in list order.
enum Belegauswahl : int {
    kLieferscheinRechnung = 0,
    kAngebot = 1,
    kGutschrift = 2,
    kLieferschein = 3,
    kRechnung = 4,
};

// What the save-and-print run prints, as the choice dialog answers it.
namespace druckwahl {
inline const QString LieferscheinUndRechnung = QStringLiteral("1");
inline const QString NurRechnung = QStringLiteral("2");
inline const QString NurLieferschein = QStringLiteral("3");
} // namespace druckwahl

} // namespace belege
