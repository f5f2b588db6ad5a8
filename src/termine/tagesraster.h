#pragma once
// The calendar's day: 96 quarter-hour rows with the appointments of one day drawn into them,
// and every day of the table that holds an appointment. The rows are the only place the
// calendar keeps an appointment: its commands read begin, end, subject and order number back
// from the row texts (see auswahl.h).
#include "common/records.h"

#include <QColor>
#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace termine {

struct Rasterzeile {
    QString eigen;               // the row's own text: empty after a build
    QString uhrzeit;             // "hh:mm"
    QString beginn;              // first row: begin and " -"
    QString ende;                // " " on an appointment's rows, "- " and the end on its last
    QString beschreibung;        // the subject on every row of an appointment
    QString auftragNr;           // the order number on the first row
    std::optional<QColor> farbe; // text colour of the first four columns; none: the list's own
    bool fett = false;           // the full hours
};

struct Tagesansicht {
    std::vector<Rasterzeile> zeilen; // 96
    QSet<QDate> termintage;          // every day that holds an appointment
};

// A Windows colour value (red + 256 green + 65536 blue) as a colour; nothing when the text is
// not a number.
std::optional<QColor> windowsFarbe(QStringView wert);

// Every non-empty line of a table's stored bytes (lines end at CR LF, a lone CR or LF).
void zeilenDurchgehen(const QByteArray& bytes, const std::function<void(QByteArrayView)>& jede);

// The day texts (field 1) of a walk over a table's stored bytes, each distinct text read as a date
// once. The texts are views into bytes that outlive the cache.
class Tagestexte {
public:
    // `neu`, where given, tells whether the text was met for the first time.
    const std::optional<QDate>& datum(QByteArrayView text, bool* neu = nullptr);

private:
    struct Hash {
        std::size_t operator()(QByteArrayView v) const noexcept { return qHash(v); }
    };
    std::unordered_map<QByteArrayView, std::optional<QDate>, Hash> gelesen_;
    QString puffer_;
};

Tagesansicht tagesansicht(const common::Table& termine, const QDate& tag);

} // namespace termine
