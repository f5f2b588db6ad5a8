// Row lookups of the document editor by article number, stock number and EAN code, and the two
// sounds that report their result. A lookup finds a record only when its key field equals the
// input; an empty input or an empty line never matches.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "belege/belegarten.h"
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/programfolder.h"
#include "platform/sound.h"
#include "platform/textfile.h"

#include <vector>

namespace B = Belegwerk_Ctrl;
using belege::Zeilenfeld;

namespace {

const QString kOK = QStringLiteral("OK.wav");
const QString kFehler = QStringLiteral("Fehler.wav");
const QString kStatus = QStringLiteral("Status");
const QString kSucheLager = QStringLiteral("suche Lagerartikel...");

// A table's stored bytes for lookups that decode only what they compare and the lines that match;
// missing or unreadable: no bytes.
QByteArray tabellenBytes(const QString& datei) {
    return B::DBPath.isEmpty() ? QByteArray() : platform::readFileBytesOrEmpty(B::DBPath, datei);
}

// Each non-empty line of the stored table with its field 1 decoded, in file order, while `weiter`
// returns true.
template <typename Weiter> void nachErstemFeld(const QByteArray& tabelle, Weiter weiter) {
    static constexpr int kNr[] = {1};
    QByteArrayView nr[1];
    QString feld;
    for (const QByteArrayView satz : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (satz.isEmpty())
            continue;
        common::feldAnsichten(satz, kNr, nr);
        platform::decode1252Into(nr[0], feld);
        if (!weiter(satz, QStringView(feld)))
            return;
    }
}

// The article number as a row shows it: the category and the five digits.
QString kurzNummer(const QString& nr) {
    return nr.left(3) + nr.right(5);
}

// Clears a flag when the lookup ends, however it ends.
struct Laeuft {
    explicit Laeuft(bool& f) : flag(f) { flag = true; }
    ~Laeuft() { flag = false; }
    bool& flag;
};

} // namespace

// ---- Sounds ----

void ABRGForm::TonAbspielen(const QString& datei) {
    platform::sound().play(platform::findFile(platform::programFolder(), datei));
}

void ABRGForm::ToeneSchliessen() {
    platform::sound().stopAll();
}

// ---- Filling a row ----

// The six text boxes of the row are emptied; its second-rate box keeps its state.
void ABRGForm::zeileLeeren(int r) {
    belege::Zeileninhalt z;
    z.mwst2 = MWST2_Check[r]->isChecked();
    setZeileninhalt(r, z);
}

// A description, serial or IMEI line goes into the description of row t below the position: a
// page is added when the row does not exist, and an empty row is inserted when it is occupied.
void ABRGForm::zusatzzeileSetzen(int t, const QString& text) {
    if (t > rowCount() - 1)
        Command10_Click();
    if (t >= rowCount())
        return;
    if (zeileninhalt(t).belegt()) {
        aktZeile = t - 1;
        Command13_Click();
    }
    B[t]->setText(text);
}

// Description lines keep their fixed rows r .. r + 3; an empty line leaves its row alone.
// Returns the offset of the last line placed below row r (0 when none).
int ABRGForm::beschreibungenSetzen(int r, const QString& b1, const QString& b2, const QString& b3,
                                   const QString& b4) {
    if (!b1.isEmpty())
        B[r]->setText(b1);
    int m = 0;
    const QString* weitere[] = {&b2, &b3, &b4};
    for (int k = 2; k <= 4; ++k) {
        const QString& text = *weitere[k - 2];
        if (text.isEmpty())
            continue;
        zusatzzeileSetzen(r + k - 1, text);
        m = k - 1;
    }
    return m;
}

void ABRGForm::artikelKopf(const artikel::Artikel& a, int r) {
    zeileLeeren(r);
    ArtNr[r]->setText(kurzNummer(a.ArtNr));
}

void ABRGForm::artikelRest(const artikel::Artikel& a, int r) {
    beschreibungenSetzen(r, a.B1, a.B2, a.B3, a.B4);
    E[r]->setText(NettoButton->isChecked() ? a.VK : a.Brutto);
    if (a.MWST2_Check == QLatin1String("1")) {
        auto z = zeileninhalt(r);
        z.mwst2 = true;
        setZeileninhalt(r, z); // no click: the lookup does not recalculate
    }
    fokusInFeld(Zeilenfeld::S, r);
}

void ABRGForm::lagerKopf(const artikel::LagerArtikel& l, int r) {
    zeileLeeren(r);
    LGNr[r]->setText(l.LagerNr);
    ArtNr[r]->setText(kurzNummer(l.ArtNr));
}

// Descriptions, price, rate, then the serial and the IMEI line below the last description.
void ABRGForm::lagerRest(const artikel::LagerArtikel& l, int r) {
    int m = beschreibungenSetzen(r, l.B1, l.B2, l.B3, l.B4);
    E[r]->setText(NettoButton->isChecked() ? l.VK : l.Brutto);
    if (l.MWST2_Check == QLatin1String("1")) {
        auto z = zeileninhalt(r);
        z.mwst2 = true;
        setZeileninhalt(r, z);
    }
    if (!l.SerNr.isEmpty()) {
        zusatzzeileSetzen(r + m + 1, QStringLiteral("SerienNr. ") + l.SerNr);
        ++m;
    }
    if (!l.IMEINr.isEmpty())
        zusatzzeileSetzen(r + m + 1, QStringLiteral("IMEINr ") + l.IMEINr);
}

// A single piece: quantity 1, and the focus into the stock number of the first of the rows
// r .. r + 6 without a description, ready for the next piece. Returns false when all seven rows
// hold a description (the focus stays); true when the focus moved or the rows ran out.
bool ABRGForm::einzelstueckFokus(int r) {
    S[r]->setText(QStringLiteral("1"));
    for (int i = r; i <= r + 6; ++i) {
        if (i >= rowCount())
            return true;
        if (B[i]->text().isEmpty()) {
            fokusInFeld(Zeilenfeld::LGNr, i);
            return true;
        }
    }
    return false;
}

// ---- Lookups ----

void ABRGForm::ArtikelNrSuche(const QString& artNr, int zeile) {
    if (!isFormLoaded() || sucheLaeuft_ || zeile < 0 || zeile >= rowCount())
        return;
    const Laeuft laeuft(sucheLaeuft_);
    bool gefunden = false;
    if (!artNr.isEmpty()) {
        const QString gesucht = artNr.toUpper();
        nachErstemFeld(tabellenBytes(tabellen::Artikel), [&](QByteArrayView satz, QStringView nr) {
            if (!common::gleichGross(nr, gesucht))
                return true;
            const auto a = artikel::Artikel::fromLine(platform::decode1252(satz.toByteArray()));
            // Only the first article of that number counts.
            gefunden = true;
            artikelKopf(a, zeile);
            // Articles kept in stock go into a document through the stock, except into an offer.
            if (a.CheckLagerartikel == QLatin1String("0") || ComboABRG->currentIndex() == belege::kAngebot)
                artikelRest(a, zeile);
            else
                gefunden = false;
            return false;
        });
    }
    if (gefunden) {
        TonAbspielen(kOK);
        setStatus(kStatus);
    } else {
        TonAbspielen(kFehler);
        setStatus(QStringLiteral(
            "Keinen Artikel mit dieser Artikel-Nr. gefunden, oder Artikel ist ein LagerArtikel!"));
        ArtNr[zeile]->clear();
        fokusInFeld(Zeilenfeld::ArtNr, zeile);
    }
}

void ABRGForm::LagerNrSuche(const QString& lagerNr, int zeile) {
    if (!isFormLoaded() || sucheLaeuft_ || zeile < 0 || zeile >= rowCount())
        return;
    const Laeuft laeuft(sucheLaeuft_);
    setStatus(kSucheLager);
    std::vector<artikel::LagerArtikel> treffer;
    if (!lagerNr.isEmpty()) {
        nachErstemFeld(tabellenBytes(tabellen::LagerArtikel), [&](QByteArrayView satz, QStringView nr) {
            if (nr == lagerNr)
                treffer.push_back(artikel::LagerArtikel::fromLine(platform::decode1252(satz.toByteArray())));
            return true;
        });
    }

    // Every position of that number is applied in turn; a later one pushes the extra lines of
    // an earlier one down.
    for (const auto& l : treffer) {
        lagerKopf(l, zeile);
        lagerRest(l, zeile);
        if (l.Einzel_Check)
            einzelstueckFokus(zeile);
        else
            fokusInFeld(Zeilenfeld::S, zeile);
    }
    if (treffer.empty()) {
        TonAbspielen(kFehler);
        setStatus(QStringLiteral("Keinen Lagerartikel mit dieser Lager-Nr. gefunden!"));
        LGNr[zeile]->clear();
        fokusInFeld(Zeilenfeld::LGNr, zeile);
    } else {
        TonAbspielen(kOK);
        setStatus(kStatus);
    }
}

void ABRGForm::EANSuche(const QString& code, int zeile) {
    if (!isFormLoaded() || sucheLaeuft_ || zeile < 0 || zeile >= rowCount())
        return;
    const Laeuft laeuft(sucheLaeuft_);
    const QString gesucht = code.toLower();
    const auto erfolg = [&] {
        TonAbspielen(kOK);
        setStatus(kStatus);
    };

    // Article table: only an article that is not kept in stock is taken from it. A stock
    // article among the matches sends the lookup on to the stock table.
    std::vector<artikel::Artikel> artikel;
    if (!code.isEmpty()) {
        const QByteArray t = tabellenBytes(tabellen::Artikel);
        static constexpr int kEAN[] = {29};
        static constexpr int kNr[] = {1};
        QByteArrayView nr[1];
        for (const QByteArrayView satz : common::zeilenMitFeld(t, kEAN, gesucht)) {
            common::feldAnsichten(satz, kNr, nr);
            if (!nr[0].isEmpty())
                artikel.push_back(artikel::Artikel::fromLine(platform::decode1252(satz.toByteArray())));
        }
    }
    bool gefunden = !artikel.empty();
    for (const auto& a : artikel) {
        artikelKopf(a, zeile);
        if (a.CheckLagerartikel == QLatin1String("0"))
            artikelRest(a, zeile);
        else
            gefunden = false;
    }
    if (gefunden) {
        erfolg();
        return;
    }

    // Stock table: the position's EAN code, serial number or IMEI number.
    setStatus(kSucheLager);
    std::vector<artikel::LagerArtikel> lager;
    if (!code.isEmpty()) {
        const QByteArray t = tabellenBytes(tabellen::LagerArtikel);
        static constexpr int kCodes[] = {9, 10, 11}; // EAN code, serial number, IMEI number
        for (const QByteArrayView satz : common::zeilenMitFeld(t, kCodes, gesucht))
            lager.push_back(artikel::LagerArtikel::fromLine(platform::decode1252(satz.toByteArray())));
    }
    if (lager.empty()) {
        TonAbspielen(kFehler);
        setStatus(QStringLiteral("Keinen Artikel bzw. Lagerartikel mit dieser EAN-Nr. gefunden!"));
        LGNr[zeile]->clear();
        ArtNr[zeile]->clear();
        fokusInFeld(Zeilenfeld::LGNr, zeile);
        return;
    }
    for (const auto& l : lager) {
        lagerKopf(l, zeile);
        // The exact serial or IMEI number names one piece; an EAN code of a single item does not.
        if (code == l.SerNr || code == l.IMEINr) {
            S[zeile]->setText(QStringLiteral("1"));
        } else if (l.Einzel_Check) {
            LGNr[zeile]->clear();
            fokusInFeld(Zeilenfeld::LGNr, zeile);
            ArtNr[zeile]->clear();
            LGArtikelSucheEANUebergabe(code, zeile);
            return; // no sound: the user picks the piece in the stock centre
        }
        lagerRest(l, zeile);
        if (!l.Einzel_Check) {
            fokusInFeld(Zeilenfeld::S, zeile);
            continue;
        }
        if (einzelstueckFokus(zeile))
            break;
    }
    erfolg();
}

// The stock centre in hand-over mode for this row (its list of master articles hidden,
// RGÜbernahme set, Zeile = zeile), with the code put into its LagerNr search box and its search
// run; the piece the user takes over there is written into the row.
void ABRGForm::LGArtikelSucheEANUebergabe(const QString& code, int zeile) {
    common::LagerCodeFuerZeile(code, zeile);
}
