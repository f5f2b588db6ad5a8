// Drafts of the document editor: saving the document as a draft, and taking a draft up again.
#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "documents/editor/abrgform.h"
#include "documents/editor/entwurf.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <optional>

namespace B = Belegwerk_Ctrl;
using common::Table;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

const QString kNummerFormat = QStringLiteral("Belegnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                                             "Format-Beispiel :   0150/2007");
const QString kKeineRechnungsnummer =
    QStringLiteral("Es wurde keine Rechnungendatenbank gefunden!\n"
                   "Bitte geben sie eine aktuelle Rechnungsnummer für diesen Rechnungsentwurf an!\n"
                   "Bsp. 0150/2007");
const QString kKeineAngebotsnummer =
    QStringLiteral("Es wurde keine Angebotedatenbank gefunden!\n"
                   "Bitte geben sie eine aktuelle Rechnungsnummer für diesen Angebotssentwurf an!\n"
                   "Bsp. 0150/2007");

// Reads a table of the data folder. A table that exists but cannot be read stops the save with
// a message, so it is never rewritten.
bool lesen(const QString& datei, Table& t) {
    t = Table::read(B::DBPath, datei);
    if (t.status() != Table::Status::Unreadable)
        return true;
    platform::MsgBox(t.errorMessage());
    return false;
}

// Asks, for every index line of the key, whether that draft is to be overwritten; the last
// answer counts. Nothing when no line has the key.
std::optional<MsgResult> ueberschreibenFragen(const Table& index, const QString& key) {
    std::optional<MsgResult> antwort;
    for (int i : documents::eintraegeMitSchluessel(index, key))
        antwort = platform::MsgBox(
            QStringLiteral("Unter ") + key + QStringLiteral(" wurde folgender Entwurf gespeichert:\n\n") +
                index.lines()[i] + QStringLiteral("\n\nSoll dieser Entwurf überschrieben werden ?"),
            MsgButtons::YesNoCancel);
    return antwort;
}

} // namespace

// The drafts list is not built yet; it takes a draft up through EntwurfOeffnen().
void ABRGForm::EntwurfdialogZeigen() {}

void ABRGForm::EntwurfSpeichernAusfuehren() {
    if (!isFormLoaded())
        return;
    const int art = ComboABRG->currentIndex();
    if (art < 0 || art == 2) // credit notes have no drafts
        return;
    if (B::DBPath.isEmpty()) {
        platform::MsgBox(QStringLiteral("Es ist kein Datenbankpfad eingestellt. Der Entwurf wurde nicht "
                                        "gespeichert."));
        return;
    }
    ABAngebotdbwrite = false; // belongs to this save only
    bool ueberschreiben = false;
    const QString heute = common::germanDate(platform::clock().today());
    const auto nummerFormFehler = [this] {
        platform::MsgBox(kNummerFormat);
        ABRGNR->setFocus();
    };
    // The user is to type the counter in front of the year.
    const auto nummerEintippen = [this](const QString& meldung) {
        platform::MsgBox(meldung);
        ABRGNR->setEnabled(true);
        ABRGNR->setText(QLatin1Char('/') + Datum->text().right(4));
        ABRGNR->setFocus();
    };
    // A reservation as the new first line of the offers table.
    const auto reservieren = [&](const QString& nummer, const QString& status) {
        Table angebote;
        if (!lesen(tabellen::Angebote, angebote))
            return false;
        const auto zeile = documents::nummernreservierung(nummer, status, heute, KDName->text());
        if (!zeile.ok()) {
            platform::MsgBox(zeile.fehler);
            return false;
        }
        angebote.insertTop(zeile.zeile);
        if (!angebote.save()) {
            platform::MsgBox(angebote.errorMessage());
            return false;
        }
        return true;
    };

    // The next number of a kind from its table. Without one the user is asked to type it (a typed
    // offer number is reserved at the next save); empty when the save stops here.
    const auto naechsteNummer = [&](const QString& tabelle, documents::Belegtyp typ,
                                    const QString& meldung) -> std::optional<QString> {
        Table t;
        if (!lesen(tabelle, t))
            return std::nullopt;
        const auto n = documents::naechsteBelegnummer(t, typ, Datum->text());
        if (!n) {
            nummerEintippen(meldung);
            if (typ == documents::Belegtyp::Angebot)
                NewDatenbank = true;
        }
        return n;
    };

    // A draft carries the date of its last save.
    if (Datum->text() != heute)
        Datum->setText(heute);
    const QString jahr = Datum->text().right(4);

    const bool ohneNummer = ABRGNR->text().startsWith(QLatin1String("????"));
    if (ABRGNR->text().size() != 9 || (!ohneNummer && !documents::istBelegnummer(ABRGNR->text()))) {
        nummerFormFehler();
        return;
    }

    // The first offer number the user typed for lack of an offers table.
    if (NewDatenbank && !ohneNummer) {
        if (!reservieren(ABRGNR->text(), QStringLiteral("Temp")))
            return;
        NewDatenbank = false;
    }

    Table index;
    // Delivery notes and invoices; a stored one taken into the editor always gets a new number.
    if ((ohneNummer && art == 0) || art == 3 || art == 4) {
        const auto naechste =
            naechsteNummer(tabellen::Rechnungen, documents::Belegtyp::Rechnung, kKeineRechnungsnummer);
        if (!naechste)
            return;
        ABRGNR->setText(*naechste);
        if (!lesen(tabellen::Entwuerfe, index))
            return;
        const auto antwort = ueberschreibenFragen(index, QStringLiteral("EF") + ABRGNR->text());
        if (antwort == MsgResult::Cancel)
            return;
        if (antwort == MsgResult::Yes) {
            ueberschreiben = true;
        } else if (antwort == MsgResult::No) {
            const auto n = documents::naechsteIndexnummer(index, QStringLiteral("EF"), jahr);
            if (!n) {
                nummerFormFehler();
                return;
            }
            ABRGNR->setText(*n);
        }
    }

    // A new offer.
    if (ohneNummer && art == 1) {
        const auto naechste =
            naechsteNummer(tabellen::Angebote, documents::Belegtyp::Angebot, kKeineAngebotsnummer);
        if (!naechste)
            return;
        ABRGNR->setText(*naechste);
        if (!lesen(tabellen::Entwuerfe, index))
            return;
        const auto antwort = ueberschreibenFragen(index, QStringLiteral("AB") + ABRGNR->text());
        if (antwort == MsgResult::Cancel)
            return;
        if (antwort == MsgResult::Yes) {
            ueberschreiben = true;
            ABAngebotdbwrite = true;
        } else if (antwort == MsgResult::No) {
            const auto n = documents::naechsteIndexnummer(index, QStringLiteral("AB"), jahr);
            if (!n) {
                nummerFormFehler();
                return;
            }
            ABRGNR->setText(*n);
            if (!reservieren(*n, QStringLiteral("Entwurf")))
                return;
            ABAngebotdbwrite = true;
        }
    }

    const QString praefix = art == 1 ? QStringLiteral("AB") : QStringLiteral("EF");
    // A draft of this key exists already: overwrite it, or take a new number.
    if (!ueberschreiben) {
        if (!lesen(tabellen::Entwuerfe, index))
            return;
        const auto antwort = ueberschreibenFragen(index, praefix + ABRGNR->text());
        if (antwort == MsgResult::Cancel)
            return;
        if (antwort == MsgResult::Yes) {
            ABAngebotdbwrite = true;
        } else if (antwort == MsgResult::No) {
            if (art == 1) {
                const auto n =
                    naechsteNummer(tabellen::Angebote, documents::Belegtyp::Angebot, kKeineAngebotsnummer);
                if (!n)
                    return;
                ABRGNR->setText(*n);
                if (!reservieren(*n, QStringLiteral("Entwurf")))
                    return;
                ABAngebotdbwrite = true;
            } else if (art == 0) {
                Table rechnungen;
                if (!lesen(tabellen::Rechnungen, rechnungen))
                    return;
                const auto rg =
                    documents::naechsteBelegnummer(rechnungen, documents::Belegtyp::Rechnung, Datum->text());
                const auto ef = documents::naechsteIndexnummer(index, QStringLiteral("EF"), jahr);
                if (!rg && !ef) {
                    nummerFormFehler();
                    return;
                }
                // The larger counter; the invoice number when both are equal.
                ABRGNR->setText(!ef || (rg && rg->left(4) >= ef->left(4)) ? *rg : *ef);
            }
        }
    }

    // An offer holds its number by a reservation: a "Temp" one becomes the draft's, and a number
    // that no reservation holds (a stored offer's) is replaced by a new one.
    if (art == 1 && !ABAngebotdbwrite) {
        Table angebote;
        if (!lesen(tabellen::Angebote, angebote))
            return;
        const QString nummer = ABRGNR->text();
        bool reserviert = false;
        QList<int> temp;
        for (int i = 0; i < angebote.lines().size(); ++i) {
            const QString& l = angebote.lines()[i];
            if (l.isEmpty() || GetField(l, 2) != nummer)
                continue;
            const QString status = GetField(l, 3);
            reserviert = status == QLatin1String("Entwurf") || status == QLatin1String("Temp");
            if (status == QLatin1String("Temp"))
                temp << i;
        }
        if (!temp.isEmpty()) {
            const auto zeile =
                documents::nummernreservierung(nummer, QStringLiteral("Entwurf"), heute, KDName->text());
            if (!zeile.ok()) {
                platform::MsgBox(zeile.fehler);
                return;
            }
            for (int i : temp)
                angebote.replaceAt(i, zeile.zeile);
            // Every piece of the old text goes back with a line end, the empty one after the last
            // line break too: the table ends with one more empty line.
            angebote.setText(platform::joinCrLf(angebote.lines()));
            if (!angebote.save()) {
                platform::MsgBox(angebote.errorMessage());
                return;
            }
        }
        if (!reserviert) {
            const auto n =
                documents::naechsteBelegnummer(angebote, documents::Belegtyp::Angebot, Datum->text());
            if (!n) {
                nummerEintippen(kKeineAngebotsnummer);
                NewDatenbank = true;
                return;
            }
            ABRGNR->setText(*n);
            if (!reservieren(*n, QStringLiteral("Entwurf")))
                return;
        }
    }

    // The draft file, then its index line.
    const QString key = praefix + ABRGNR->text();
    const QString datei = documents::entwurfDatei(B::DBPath, key);
    if (datei.isEmpty()) {
        nummerFormFehler();
        return;
    }
    documents::Entwurf e;
    e.KDNr = KDNr->text();
    e.KDName = KDName->text();
    e.Ansprechpartner = Ansprechpartner->text();
    e.Straße = Straße->text();
    e.PLZ = PLZ->text();
    e.Wohnort = Wohnort->text();
    e.ABRGNR = ABRGNR->text();
    e.Datum = Datum->text();
    e.UnsereZeichen = UnsereZeichen->text();
    e.IhreZeichen = IhreZeichen->text();
    if (art == 3 || art == 4) {
        // A stored delivery note or invoice becomes a new one; its own texts stay.
        const QString zahlungsweise = Zahlungsweise->text();
        const QString text1 = Text1->text();
        const QString text2 = Text2->text();
        ComboABRG->setCurrentIndex(0);
        Zahlungsweise->setText(zahlungsweise);
        Text1->setText(text1);
        Text2->setText(text2);
    }
    e.art = ComboABRG->currentIndex();
    e.brutto = BruttoButton->isChecked();
    e.netto = NettoButton->isChecked();
    for (int i = 0; i < rowCount(); ++i)
        e.zeilen.push_back(zeileninhalt(i));
    e.Gesamt = Gesamt->text();
    e.MWST = MWST->text();
    e.MWST2 = MWST2->text();
    e.Betrag = Betrag->text();
    e.Zahlungsweise = Zahlungsweise->text();
    e.Text1 = Text1->text();
    e.Text2 = Text2->text();
    e.Anrede = Anrede->text();
    if (!platform::writeTextFile(datei, documents::entwurfText(e))) {
        platform::MsgBox(
            QStringLiteral("Die Datei %1 konnte nicht geschrieben werden. Der Entwurf wurde nicht "
                           "gespeichert.")
                .arg(datei));
        return;
    }

    if (!lesen(tabellen::Entwuerfe, index))
        return;
    const QString eintrag = documents::entwurfEintrag(key, e.Datum, e.KDName, e.PLZ, e.Wohnort);
    if (documents::eintraegeMitSchluessel(index, key).isEmpty()) {
        index.appendBottom(eintrag);
    } else {
        // Rewritten without empty lines, the draft's line in its place.
        QStringList zeilen;
        for (const QString& l : index.lines())
            if (!l.isEmpty())
                zeilen << (documents::eintragSchluessel(l) == key ? eintrag : l);
        index.setText(platform::joinCrLf(zeilen));
    }
    if (!index.save()) {
        platform::MsgBox(index.errorMessage());
        return;
    }
    ABAngebotdbwrite = false;

    platform::MsgBox(QStringLiteral("Entwurf wurde unter ") + key + QStringLiteral(" gespeichert!"));
    // The number only names the draft; the document gets its own when it is printed.
    if (ComboABRG->currentIndex() == 0)
        ABRGNR->setText(documents::ohneNummer(Datum->text().right(4)));
}

bool ABRGForm::EntwurfOeffnen(const QString& key) {
    const QString datei = documents::entwurfDatei(B::DBPath, key);
    if (datei.isEmpty())
        return false;
    if (isFormLoaded() && !Unload())
        return false;
    // The editor is built with the rows the draft needs.
    B::ZeilenProSeite =
        documents::entwurfZeilenzahl(platform::readFirstLine(datei).text).value_or(kZeilenJeSeite);
    entwurfLoad_ = true;
    entwurfDatei_ = datei;
    Show();
    return true;
}

void ABRGForm::EntwurfEinlesen() {
    // The hand-over serves this one opening of the editor.
    entwurfLoad_ = false;
    const documents::Entwurf e = documents::entwurfLesen(platform::readTextFile(entwurfDatei_).text);
    const bool alt = e.aufbau != documents::Entwurf::Aufbau::Aktuell;
    Command3->setEnabled(false);
    if (!alt)
        KDNr->setText(e.KDNr);
    show();
    KDName->setText(e.KDName);
    Ansprechpartner->setText(e.Ansprechpartner);
    Straße->setText(e.Straße);
    PLZ->setText(e.PLZ);
    Wohnort->setText(e.Wohnort);
    ABRGNR->setText(e.ABRGNR);
    // The draft's own date is not taken: a draft taken up is dated today (or, while the tables
    // still count last year, on its last day).
    const QDate heute = platform::clock().today();
    if (B::AltesJahr.trimmed().toInt() == 0)
        Datum->setText(common::germanDate(heute));
    else
        Datum->setText(QStringLiteral("31.12.") + QString::number(heute.year() - 1));
    UnsereZeichen->setText(e.UnsereZeichen);
    IhreZeichen->setText(e.IhreZeichen);
    if (e.art && *e.art >= 0 && *e.art < ComboABRG->count())
        ComboABRG->setCurrentIndex(*e.art);
    if (ComboABRG->currentIndex() == 1) {
        ABübernahme = true; // the number is the one the draft reserved
        Command9->show();
    }
    ComboABRG->setEnabled(false);
    // The rows are still empty, so switching net and gross asks nothing.
    if (e.brutto.value_or(false))
        BruttoButton->setChecked(true);
    if (e.netto.value_or(false))
        NettoButton->setChecked(true);
    for (int i = 0; i < int(e.zeilen.size()) && i < rowCount(); ++i)
        setZeileninhalt(i, e.zeilen[i]);
    // The stored totals, after every recalculation above.
    Gesamt->setText(e.Gesamt);
    MWST->setText(e.MWST);
    MWST2->setText(e.MWST2);
    Betrag->setText(e.Betrag);
    if (alt)
        KDNr->setText(e.KDNr);
    Zahlungsweise->setText(e.Zahlungsweise);
    Text1->setText(e.Text1);
    Text2->setText(e.Text2);
    Anrede->setText(e.Anrede);

    const int art = ComboABRG->currentIndex();
    if (art == 0 || art == 3 || art == 4) {
        // A delivery note or invoice gets its number when it is printed; its draft may go now.
        if (platform::MsgBox(QStringLiteral("Soll der vorhandene Entwurf gelöscht werden?\n"
                                            "Aus Datenbanktechnischen Gründen ist es 'sinnvoll' den\n"
                                            "vorhandenen Entwurf zu löschen!"),
                             MsgButtons::YesNo, QStringLiteral("Entwurf löschen?")) == MsgResult::Yes)
            EntwurfLoeschen(QStringLiteral("EF") + ABRGNR->text());
        ABRGNR->setText(documents::ohneNummer(Datum->text().right(4)));
        ComboABRG->setCurrentIndex(0);
    }
}
