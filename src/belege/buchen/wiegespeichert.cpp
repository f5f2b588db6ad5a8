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
    if (!jetzt)
        return Abweichung{
            beleg + QStringLiteral(" steht nicht mehr in der Datei ") + t.fileName() +
            QStringLiteral(", in der er gespeichert wurde (zum Beispiel weil inzwischen eine "
                           "Datensicherung zurückgespielt wurde).") +
            papier + QStringLiteral(": Seine Nummer wird beim nächsten Beleg dieser Art erneut vergeben.")};
    if (b.gespeichert->typ != typ || *jetzt != b.gespeichert->zeile)
        return Abweichung{
            beleg + QStringLiteral(" ist in der Datei ") + t.fileName() +
            QStringLiteral(" inzwischen anders gespeichert, als er gespeichert und gedruckt wurde.") +
            papier + QStringLiteral(".")};
    return std::nullopt;
}

Buchungsbeleg::Buchungsbeleg(const Editorstand& e)
    : Beleg(e), startListIndex(e.BelegartBeimSpeichern), gespeichert(e.gelesen), OBkill(e.OBkill),
      OBAngebotsartikel(e.OBAngebotsartikel) {}

} // namespace belege
