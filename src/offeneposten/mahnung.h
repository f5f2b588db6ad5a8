#pragma once
// Dunning letters: the level follows from the dunning dates already entered, each level has its
// Word template in the data folder, and the letter's placeholders are filled from the payment
// window's boxes, the firm's sender settings and the customer's salutation
// (kunden::briefAnrede).
#include "belege/offenebelege.h"
#include "kunden/kundenpost.h"

#include <QDate>
#include <QString>
#include <vector>

namespace offeneposten {

// The level of the next letter: 1 to 3 for the first empty date after filled ones; 0 when all
// three are filled; -1 when the dates leave a gap (an earlier one empty, a later one filled),
// which only a table edited by other means can hold.
int mahnstufe(const QString& md1, const QString& md2, const QString& md3);

// "Mahnung1vorlage.dot" to "Mahnung3vorlage.dot".
QString mahnvorlage(int stufe);

// Amount plus fee (when one is given), two decimals; empty when either is no number.
QString gesamtforderung(const QString& betrag, const QString& gebuehr);

// Every placeholder of the letter in the order it is filled. `m` holds the boxes as they stand,
// the new dunning date already in its box; the address and the salutation go on paper without a
// box's hint (common::hinweise), the customer number only where it is one.
std::vector<kunden::Briefeintrag> mahnfelder(const belege::OBDatensatz& m, const QString& anrede,
                                             const QDate& heute);

} // namespace offeneposten
