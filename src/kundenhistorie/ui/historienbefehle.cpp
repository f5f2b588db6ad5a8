/*
 * Runs the commands on a customer's documents from question to result. History and printed list
 * both start with belegwahlFragen(), which turns the options dialog into a plain Belegwahl, and
 * end there when it gives none. Otherwise the chosen tables are read from B::DBPath and go to the
 * history window or the printer. The preview takes a shorter path: kind and number come from the
 * row's text, and the matching records go to ABRGvorschau.
 */
#include "kundenhistorie/ui/historienbefehle.h"

#include "belege/suche/belegsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "belege/suche/vorschau.h"
#include "common/belegwerk_ctrl.h"
#include "common/listendruck.h"
#include "common/toolbase.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

namespace B = Belegwerk_Ctrl;

namespace kundenhistorie {

std::optional<Belegwahl> belegwahlFragen(const QString& kdName, const QWidget* fuer) {
    // One question at a time; opened afresh, so that nothing of an earlier use is carried over.
    auto* offen = forms::optionenFragen<BelegdruckDialog>(fuer, [&kdName](BelegdruckDialog& d) {
        // Named before it opens, so that it opens as wide as its title.
        d.setWindowTitle(QStringLiteral("Belegsuchoptionen für Kunde ") + kdName);
        d.Combo3->setCurrentIndex(11);
        d.RGCheck->setChecked(true);
    });
    if (!offen)
        return std::nullopt;
    // Everything is read out of the dialog before the unload below, because `dialog` refers to the
    // window that is closed there.
    auto& dialog = *offen;
    Belegwahl w;
    const std::pair<QCheckBox*, Belegtyp> arten[] = {{dialog.ABCheck, Belegtyp::Angebot},
                                                     {dialog.RGCheck, Belegtyp::Rechnung},
                                                     {dialog.LSCheck, Belegtyp::Lieferschein},
                                                     {dialog.GSCheck, Belegtyp::Gutschrift}};
    for (const auto& [box, typ] : arten)
        if (box->isChecked())
            w.arten.push_back(typ);
    // Option1 means no text search. The text is then left empty even if the box holds one, so
    // HistorieAnzeigen(), which passes on only `suchtext`, gets all the customer's records of the
    // period.
    w.filter = !dialog.Option1->isChecked();
    w.suchtext = w.filter ? dialog.Suchtext->text() : QString();
    const auto zeitraum = belege::suche::zeitraum(dialog.zeitraumwahl());
    forms::unload<BelegdruckDialog>();
    if (!zeitraum) {
        platform::MsgBox(QStringLiteral("Der gewählte Zeitraum ergibt kein gültiges Datum."));
        return std::nullopt;
    }
    w.von = zeitraum->first;
    w.bis = zeitraum->second;
    return w;
}

void HistorieAnzeigen(const QString& kdnr, const QString& kdName, const QWidget* fuer) {
    const auto wahl = belegwahlFragen(kdName, fuer);
    if (!wahl)
        return;
    // An unset entry marks a kind that was not chosen; a chosen kind without records has an entry
    // with no rows. Index i stands for kArten[i] here and in the window.
    std::array<std::optional<Historienteil>, 4> teile;
    for (int i = 0; i < 4; ++i)
        if (std::find(wahl->arten.begin(), wahl->arten.end(), kArten[i]) != wahl->arten.end())
            teile[i] = historienteil(belege::suche::belegtabelleBytes(B::DBPath, kArten[i]), kdnr, wahl->von,
                                     wahl->bis, wahl->suchtext);
    forms::get<Kundenhistorie_Form>().HistorieZeigen(kdName, wahl->von, wahl->bis, teile);
}

QString BelegeDrucken(const QString& kdnr, const QString& kdName, const QWidget* fuer) {
    const auto wahl = belegwahlFragen(kdName, fuer);
    if (!wahl)
        return QString();
    // The printer is asked before the tables are read, so cancelling skips that work. It returns a
    // status text, whereas cancelled options return an empty string.
    const auto drucker = common::Druckerdialog();
    if (!drucker)
        return common::kDruckenAbgebrochen;
    const Kundenliste liste =
        kundenliste(B::DBPath, wahl->arten, kdnr, kdName, wahl->von, wahl->bis, wahl->filter, wahl->suchtext);
    const common::Listenergebnis e = kundenlisteDrucken(liste, *drucker);
    // The reason for a failed print goes into the message; the customer window gets just the short
    // status.
    if (e.art == common::Listenergebnis::Art::Fehlgeschlagen) {
        platform::MsgBox(e.fehler);
        return QStringLiteral("Belege - Liste wurde nicht gedruckt.");
    }
    return e.status;
}

void BelegVorschau(Belegtyp typ, const QString& nummer, const QString& kdName, const QWidget* neben) {
    const QStringList zeilen =
        belege::suche::zeilenMitNummer(belege::suche::belegtabelleBytes(B::DBPath, typ), nummer);
    ABRGvorschau::Oeffnung o;
    o.beleg = belege::typdaten(typ).kuerzel + nummer;
    o.kunde = kdName;
    o.notizen = typ == Belegtyp::Angebot;
    o.neben = neben;
    forms::get<ABRGvorschau>().Oeffnen(
        o, belege::suche::vorschauFuellen(zeilen, nummer, typ == Belegtyp::Rechnung));
}

void OffenenBelegZeigen(const QString& zeile, const QString& kdName, const QWidget* neben) {
    // For "Rechnung 0150/2007" the second word gives the number "0150/2007" and the first the
    // kind; a table is read only when both are found.
    const QString nummer = nummerAusOffenerZeile(zeile);
    if (nummer.isEmpty())
        return;
    // Only the four kind words name a table; any other row shows nothing.
    const auto typ = artAusWort(GetWord(zeile, 1));
    if (!typ)
        return;
    BelegVorschau(*typ, nummer, kdName, neben);
}

} // namespace kundenhistorie
