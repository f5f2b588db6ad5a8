#pragma once
// Answers of the choice dialog LFRGForm: the position of the chosen entry ("1".."8"), or the
// cancel answer. Callers compare with these, never with bare digits.
#include <QString>

namespace auswahl {

inline const QString Abgebrochen = QStringLiteral("9");
// The most entries one list may hold: the next position would be the cancel answer.
inline constexpr int kMaxEintraege = 8;
inline QString eintrag(int position) {
    return QString::number(position);
}

} // namespace auswahl
