// Several installations on one data folder, as real processes: single items received at once get
// stock numbers no other position holds, and quantities received into one position at once all
// count (a save against a position changed meanwhile is refused, read again and repeated).
#include "artikel/lagerartikel.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "lager/lagerspeichern.h"
#include "lager/lagersuche.h"
#include "lager/wareneingang.h"
#include "support/fixture.h"
#include "support/mehrplatz.h"

#include <QSet>
#include <QThread>

namespace {

constexpr int kInstallationen = 4;
constexpr int kEingaenge = 12; // of each kind, per installation

const QString kOrdner = QStringLiteral("BELEGWERK_TEST_ORDNER");

artikel::LagerArtikel stueck(int installation, int i) {
    artikel::LagerArtikel s;
    s.LagerNr = QStringLiteral("Lagernummer");
    s.ArtNr = QStringLiteral("NET00002");
    s.Bezeichnung = QStringLiteral("Router");
    s.Lagerbestand = QStringLiteral("1");
    s.SerNr = QStringLiteral("K%1-%2").arg(installation).arg(i);
    s.MWST2_Check = QStringLiteral("0");
    s.Einzel_Check = true;
    return s;
}

// Tries a save until it is written: a refusal (the position changed, the lock busy) is met as a
// person meets it, by reading again and saving again. False after too many tries.
template <class Versuch> bool bisGespeichert(Versuch versuch) {
    for (int i = 0; i < 200; ++i) {
        if (versuch())
            return true;
        QThread::msleep(5);
    }
    return false;
}

} // namespace

// One installation: its single items and its quantities, interleaved.
TEST(LagerMehrplatz, DISABLED_Installation) {
    const QString ordner = testsupport::mehrplatzWert(kOrdner);
    const int nr = testsupport::mehrplatzNummer();
    ASSERT_FALSE(ordner.isEmpty());
    for (int i = 0; i < kEingaenge; ++i) {
        lager::Speicherauftrag einzeln;
        einzeln.satz = stueck(nr, i);
        einzeln.einzelartikel = true;
        einzeln.modus = {.wareneingang = true, .bearbeiten = false};
        einzeln.heute = QDate(2026, 6, 15);
        ASSERT_TRUE(bisGespeichert([&] { return lager::lagerartikelSpeichern(ordner, einzeln).geschrieben; }))
            << "single item " << i;

        // One more piece into #01001, saved against the position as read.
        ASSERT_TRUE(bisGespeichert([&] {
            const auto position =
                lager::positionFinden(lager::lagertabelle(ordner), QStringLiteral("#01001"));
            if (!position)
                return false;
            lager::Speicherauftrag menge;
            menge.satz = lager::mengeInPosition(*position, QStringLiteral("1"), QStringLiteral("5,00"));
            menge.modus = {.wareneingang = true, .bearbeiten = false};
            menge.heute = QDate(2026, 6, 15);
            menge.gelesen = position;
            return lager::lagerartikelSpeichern(ordner, menge).geschrieben;
        })) << "quantity "
            << i;
    }
}

class LagerMehrplatzTest : public testsupport::BelegwerkTest {};

TEST_F(LagerMehrplatzTest, ReceiptsOfSeveralInstallationsAtOnceAreAllStoredUnderUniqueNumbers) {
    artikel::LagerArtikel menge;
    menge.LagerNr = QStringLiteral("#01001");
    menge.ArtNr = QStringLiteral("NET00001");
    menge.Bezeichnung = QStringLiteral("Kabel");
    menge.Lagerbestand = QStringLiteral("0");
    menge.MWST2_Check = QStringLiteral("0");
    writeLines(dataDir() + tabellen::LagerArtikel, {menge.toLine()});

    const auto laeufe = testsupport::mehrplatzStarten(QStringLiteral("LagerMehrplatz.DISABLED_Installation"),
                                                      kInstallationen, {{kOrdner, dataDir()}});
    for (const auto& l : laeufe)
        ASSERT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();

    const common::Table t = common::Table::read(dataDir(), tabellen::LagerArtikel);
    ASSERT_EQ(t.status(), common::Table::Status::Ok);
    QSet<QString> nummern, serien;
    int stuecke = 0;
    for (const QString& zeile : t.records()) {
        const auto l = artikel::LagerArtikel::fromLine(zeile);
        EXPECT_FALSE(nummern.contains(l.LagerNr)) << "given twice: " << l.LagerNr.toStdString();
        nummern.insert(l.LagerNr);
        if (l.LagerNr == QLatin1String("#01001")) {
            // Every piece received into it counts: none overwritten by another installation.
            EXPECT_EQ(l.Lagerbestand, QString::number(kInstallationen * kEingaenge));
            continue;
        }
        ++stuecke;
        EXPECT_FALSE(serien.contains(l.SerNr)) << "stored twice: " << l.SerNr.toStdString();
        serien.insert(l.SerNr);
    }
    EXPECT_EQ(stuecke, kInstallationen * kEingaenge);
    EXPECT_TRUE(nummern.contains(QStringLiteral("#01001")));
    EXPECT_FALSE(QFile::exists(dataDir() + common::kSchreibsperreDatei));
}
