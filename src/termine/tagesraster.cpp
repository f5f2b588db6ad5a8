/*
 * Builds the calendar's rows for one day from the stored appointment table. tagesansicht() works
 * in two passes: the first goes over the table's bytes, collects the readable dates and puts the
 * shown day's appointments into the rows where they begin; the second goes down the rows and
 * spreads subject and colour over the quarter hours covered. The texts keep fixed forms, because
 * the functions in auswahl.cpp take begin and end from them by position.
 */
#include "termine/tagesraster.h"

#include "common/gdate.h"
#include "common/toolbase.h"
#include "platform/textfile.h"
#include "termine/termin.h"
#include "termine/terminzeiten.h"

#include <QHash>
#include <array>

namespace termine {

// Red is the lowest byte: 33023 is 128 * 256 + 255 and gives red 255, green 128, blue 0. Bits
// above the third byte are ignored.
std::optional<QColor> windowsFarbe(QStringView wert) {
    bool ok = false;
    const qlonglong v = wert.trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

namespace {

// The row of a time text, compared as the row texts are: exactly.
int zeileVon(QStringView zeit) {
    // "08:15" is minute 495 and gives row 33. A time off the quarter hour, or one that zeitText()
    // would write differently, gives -1 and is not drawn.
    const auto m = zeit.size() == 5 ? minutenAus(zeit.toString()) : std::nullopt;
    if (!m || *m >= 24 * 60 || *m % 15 != 0 || zeitText(*m / 60, *m % 60) != zeit)
        return -1;
    return *m / 15;
}

// The time of an appointment's last row: its end less a quarter hour, hours past 23 kept.
QString letzteZeile(const QString& ende) {
    // "09:00" is minute 540, less 15 is 525, so the last row is "08:45".
    const auto m = minutenAus(ende);
    if (!m || *m < 15)
        return {};
    return zeitText((*m - 15) / 60, (*m - 15) % 60);
}

} // namespace

void zeilenDurchgehen(const QByteArray& bytes, const std::function<void(QByteArrayView)>& jede) {
    for (const QByteArrayView zeile : platform::splitCrLfViews(QByteArrayView(bytes)))
        if (!zeile.isEmpty())
            jede(zeile);
}

const std::optional<QDate>& Tagestexte::datum(QByteArrayView text, bool* neu) {
    auto it = gelesen_.find(text);
    const bool erstes = it == gelesen_.end();
    if (erstes) {
        platform::decode1252Into(text, puffer_);
        // An unreadable date is stored as well, so it is not parsed again. References into an
        // unordered_map survive later insertions, so the one returned stays valid while the cache
        // lives.
        it = gelesen_.emplace(text, common::parseGermanDate(puffer_)).first;
    }
    if (neu)
        *neu = erstes;
    return it->second;
}

Tagesansicht tagesansicht(const common::Table& termine, const QDate& tag) {
    Tagesansicht a;
    a.zeilen.resize(96);
    const QStringList zeiten = beginnListe();
    for (int i = 0; i < 96; ++i)
        a.zeilen[size_t(i)].uhrzeit = zeiten[i];

    // The table is walked as its stored bytes: only the lines of the shown day are decoded, and
    // each day text is read as a date once.
    Tagestexte tage;
    // Field 5, the notes, is left out, so f[4] is the order number and f[5] the colour. The colour
    // waits in eigen until the second pass.
    static constexpr std::array<int, 6> felder{1, 2, 3, 4, 6, 7};
    std::array<QByteArrayView, 6> f;
    const QByteArray bytes = termine.bytes();
    zeilenDurchgehen(bytes, [&](QByteArrayView zeile) {
        common::feldAnsichten(zeile, felder, f);
        const std::optional<QDate>& datum = tage.datum(f[0]);
        if (!datum)
            return;
        a.termintage.insert(*datum);
        if (*datum != tag)
            return;
        const int r = zeileVon(platform::decode1252(f[1].toByteArray()));
        if (r < 0)
            return;
        Rasterzeile& z = a.zeilen[size_t(r)];
        z.eigen = platform::decode1252(f[5].toByteArray());
        z.beginn = platform::decode1252(f[1].toByteArray());
        z.ende = platform::decode1252(f[2].toByteArray());
        z.beschreibung = platform::decode1252(f[3].toByteArray());
        z.auftragNr = platform::decode1252(f[4].toByteArray());
    });

    // One walk down the rows draws each appointment from its first row to its last.
    bool imTermin = false;
    QString betreff, farbe, ende, letzte;
    for (Rasterzeile& z : a.zeilen) {
        if (z.uhrzeit.endsWith(QLatin1String("00")))
            z.fett = true;
        const QString t = z.beginn + QLatin1Char(':') + z.ende;
        if (t.left(5) == z.uhrzeit || imTermin) {
            // An empty row yields just ":", a filled one for example "08:00:09:00". A row with its
            // own appointment takes over even while another is still running, and the earlier
            // one's end is then not drawn.
            if (t != QLatin1String(":")) {
                ende = t.right(5);
                farbe = z.eigen;
                z.eigen.clear();
                betreff = z.beschreibung;
                z.beginn = t.left(5) + QStringLiteral(" -");
                letzte = letzteZeile(ende);
                imTermin = true;
            }
            z.beschreibung = betreff;
            z.ende = QStringLiteral(" ");
            if (farbe.isEmpty())
                z.farbe = windowsFarbe(QString::number(OhneFarbe));
            else if (const auto c = windowsFarbe(farbe))
                z.farbe = c;
        }
        // Checked after the drawing, because an appointment of a quarter hour starts and ends on
        // the same row: its blank end text is replaced here.
        if (z.uhrzeit == letzte) {
            z.ende = QStringLiteral("- ") + ende;
            letzte.clear();
            ende.clear();
            betreff.clear();
            imTermin = false;
        }
    }
    return a;
}

} // namespace termine
