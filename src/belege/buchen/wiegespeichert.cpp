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

std::optional<QString> nichtWieGespeichert(const QString& dbPath, const Buchungsbeleg& b) {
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
        return t.errorMessage();
    const auto jetzt = neuesterSatz(t, nummer);
    if (!jetzt)
        return beleg + QStringLiteral(" steht nicht mehr in der Datei ") + t.fileName() +
               QStringLiteral(", in der er eben gespeichert wurde (zum Beispiel weil inzwischen eine "
                              "Datensicherung zurückgespielt wurde).");
    if (b.gespeichert->typ != typ || *jetzt != b.gespeichert->zeile)
        return beleg + QStringLiteral(" ist in der Datei ") + t.fileName() +
               QStringLiteral(" inzwischen anders gespeichert, als er eben gespeichert und gedruckt wurde.");
    return std::nullopt;
}

Buchungsbeleg::Buchungsbeleg(const Editorstand& e)
    : Beleg(e), startListIndex(e.BelegartBeimSpeichern), gespeichert(e.gelesen) {}

} // namespace belege
