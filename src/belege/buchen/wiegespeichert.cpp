#include "belege/buchen/wiegespeichert.h"

#include "belege/speichern/belegdatensatz.h"
#include "belege/speichern/editorstand.h"
#include "common/records.h"

namespace belege {

namespace {

std::optional<Belegtyp> typZuArt(int art) {
    switch (art) {
    case kLieferschein:
        return Belegtyp::Lieferschein;
    case kRechnung:
        return Belegtyp::Rechnung;
    case kAngebot:
        return Belegtyp::Angebot;
    case kGutschrift:
        return Belegtyp::Gutschrift;
    default:
        return std::nullopt;
    }
}

// "LS0102/2026" for the delivery note a new invoice was saved and printed with ("Lieferschein und
// Rechnung") where the delivery notes' table no longer holds its number; else empty. A table that
// cannot be read tells nothing here: the invoice alone is named.
QString mitgedruckterLieferschein(const QString& dbPath, const Buchungsbeleg& b, Belegtyp typ) {
    if (typ != Belegtyp::Rechnung || b.startListIndex != kLieferscheinRechnung || b.LieferscheinNr.isEmpty())
        return QString();
    const Belegtypdaten& daten = typdaten(Belegtyp::Lieferschein);
    const common::Table t = common::Table::read(dbPath, daten.tabelle);
    if (t.status() == common::Table::Status::Unreadable || neuesterSatz(t, b.LieferscheinNr))
        return QString();
    return daten.kuerzel + b.LieferscheinNr;
}

} // namespace

std::optional<Abweichung> nichtWieGespeichert(const QString& dbPath, const Buchungsbeleg& b) {
    if (!b.gespeichert)
        return std::nullopt;
    // The kind printed last is the one booked; a start kind left in `art` goes by the stored line.
    const Belegtyp typ = typZuArt(b.art).value_or(b.gespeichert->typ);
    const QString nummer = typ == Belegtyp::Lieferschein ? b.LieferscheinNr : b.ABRGNR;
    const Belegtypdaten& daten = typdaten(typ);
    const QString beleg =
        QStringLiteral("Der Beleg %1%2 (%3 an %4)").arg(daten.kuerzel, nummer, daten.name, b.KDName);

    const common::Table t = common::Table::read(dbPath, daten.tabelle);
    if (t.status() == common::Table::Status::Unreadable)
        return Abweichung{t.errorMessage(), true};
    // The paper carries a number its table does not hold as printed: it counts for nothing.
    const QString papier =
        QStringLiteral("\nDer gedruckte Beleg %1%2 ist damit ungültig").arg(daten.kuerzel, nummer);
    const auto jetzt = neuesterSatz(t, nummer);
    const bool anders = jetzt && (b.gespeichert->typ != typ || *jetzt != b.gespeichert->zeile);
    if (jetzt && !anders)
        return std::nullopt;
    // The delivery note printed with the invoice is void as well where its table lost it too.
    if (const QString lieferschein = mitgedruckterLieferschein(dbPath, b, typ); !lieferschein.isEmpty()) {
        const QString beide = QStringLiteral("\nDie gedruckten Belege %1%2 und %3 sind damit ungültig")
                                  .arg(daten.kuerzel, nummer, lieferschein);
        if (!jetzt)
            return Abweichung{
                beleg + QStringLiteral(" steht nicht mehr in der Datei ") + t.fileName() +
                QStringLiteral(", in der er gespeichert wurde (zum Beispiel weil inzwischen eine "
                               "Datensicherung zurückgespielt wurde), und der mit ihm gedruckte "
                               "Lieferschein ") +
                lieferschein + QStringLiteral(" ebenso wenig in der seinen.") + beide +
                QStringLiteral(": Ihre Nummern werden bei den nächsten Belegen dieser Arten "
                               "erneut vergeben.")};
        return Abweichung{
            beleg + QStringLiteral(" ist in der Datei ") + t.fileName() +
            QStringLiteral(" inzwischen anders gespeichert, als er gespeichert und gedruckt wurde, "
                           "und der mit ihm gedruckte Lieferschein ") +
            lieferschein + QStringLiteral(" steht nicht mehr in seiner Datei.") + beide +
            QStringLiteral(": Die Nummer des Lieferscheins wird beim nächsten Lieferschein erneut "
                           "vergeben.")};
    }
    if (!jetzt)
        return Abweichung{
            beleg + QStringLiteral(" steht nicht mehr in der Datei ") + t.fileName() +
            QStringLiteral(", in der er gespeichert wurde (zum Beispiel weil inzwischen eine "
                           "Datensicherung zurückgespielt wurde).") +
            papier + QStringLiteral(": Seine Nummer wird beim nächsten Beleg dieser Art erneut vergeben.")};
    return Abweichung{
        beleg + QStringLiteral(" ist in der Datei ") + t.fileName() +
        QStringLiteral(" inzwischen anders gespeichert, als er gespeichert und gedruckt wurde.") + papier +
        QStringLiteral(".")};
}

Buchungsbeleg::Buchungsbeleg(const Editorstand& e)
    : Beleg(e), startListIndex(e.BelegartBeimSpeichern), gespeichert(e.gelesen), OBkill(e.OBkill),
      OBAngebotsartikel(e.OBAngebotsartikel) {}

} // namespace belege
