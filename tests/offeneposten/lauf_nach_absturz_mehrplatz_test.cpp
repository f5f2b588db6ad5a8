// A workstation killed in the middle of a run over two tables, after the run's journal and before
// the first table is replaced, while another workstation goes on saving: whoever takes the lock
// next completes the run first, so that neither the other's payment nor its own run is lost, and
// the first workstation's start finds nothing left to do. Real processes. Two runs are cut: a
// delivery note marked done, and the posting of a printed invoice (stock, open documents, done
// list).
#include "artikel/lagerartikel.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/erledigtebelege.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "offeneposten/obliste.h"
#include "offeneposten/zahlung.h"
#include "platform/waituntil.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

namespace bsp = beispiel;
using belege::OBDatensatz;
using testsupport::mehrplatzWert;

namespace {

const QString kOrdner = QStringLiteral("BW_ORDNER");
const QString kAuchErledigt = QStringLiteral("BW_AUCH_ERLEDIGT");

// The lines of the document "kind" + number in the open documents of `ordner`.
QList<OBDatensatz> belegzeilen(const QString& ordner, const QString& art, const QString& nummer) {
    QList<OBDatensatz> r;
    const common::Table t = common::Table::read(ordner, tabellen::OffeneBelege);
    for (const QString& z : t.lines())
        if (!z.isEmpty() && GetField(z, 1) == art && GetField(z, 2) == nummer)
            r << OBDatensatz::fromLine(z);
    return r;
}

} // namespace

// Workstation A: marks delivery note LS0001/2026 done and is killed between the run's journal and
// its first replaced table (step 4: two new texts, the journal, then the first replacement), the
// lock still held.
TEST(LaufNachAbsturzKind, DISABLED_StirbtMittenImLauf) {
    const QString ordner = mehrplatzWert(kOrdner);
    const common::Schreibsperre sperre(ordner);
    ASSERT_TRUE(sperre.gehalten()) << sperre.fehler().toStdString();
    common::Tabellenlauf::stoerungBeiSchritt(4, common::Tabellenlauf::Stoerung::Abbruch);
    const auto e = offeneposten::belegeEntfernen(ordner, {"LS0001/2026"}, 0, true);
    ASSERT_FALSE(e.geschrieben);
    ASSERT_TRUE(QFileInfo::exists(QDir(ordner).filePath(common::kTabellenlaufJournal)));
    std::raise(SIGKILL);
}

// Workstation A: posts printed invoice RG0150/2026, made from delivery note LS0042/2026, with two
// metres of cable #01001 from stock, and is killed between the run's journal and its first
// replaced table (step 5: the new texts of stock, open documents and done list, the journal, then
// the first replacement), the lock still held. The first box after the stopped run (the posting's
// notice that nothing was booked) is where it dies.
TEST(LaufNachAbsturzKind, DISABLED_StirbtMittenImBuchen) {
    const QString ordner = mehrplatzWert(kOrdner);
    const common::Schreibsperre sperre(ordner);
    ASSERT_TRUE(sperre.gehalten()) << sperre.fehler().toStdString();
    common::Tabellenlauf::stoerungBeiSchritt(5, common::Tabellenlauf::Stoerung::Abbruch);
    platform::setzeSchleifenverstoss([](const QString&) { std::raise(SIGKILL); });
    belege::Buchungsbeleg b = bsp::buchungsbeleg(bsp::mitZeilen(bsp::rechnung(), 17));
    ASSERT_FALSE(belege::BelegNachbuchen(ordner, b, {}));
    ASSERT_TRUE(QFileInfo::exists(QDir(ordner).filePath(common::kTabellenlaufJournal)));
    std::raise(SIGKILL);
}

// Workstation B: a payment into invoice RG0013/2026 as the payment window saves it (the invoice
// read before, compared under the lock); with BW_AUCH_ERLEDIGT its own run too, delivery note
// LS0002/2026 marked done.
TEST(LaufNachAbsturzKind, DISABLED_SpeichertDanach) {
    const QString ordner = mehrplatzWert(kOrdner);
    const auto gelesen = belegzeilen(ordner, "RG", "0013/2026");
    ASSERT_EQ(gelesen.size(), 1);
    OBDatensatz m = gelesen.first();
    m.D[0] = "02.04.2026";
    m.B[0] = "Überweisung B";
    m.G[0] = "1000";
    offeneposten::berechnen(m);
    const auto z = offeneposten::zahlungenSpeichern(ordner, m, &gelesen.first());
    ASSERT_EQ(z.art, offeneposten::Speicherergebnis::Art::Gespeichert) << z.fehler.toStdString();
    if (!mehrplatzWert(kAuchErledigt).isEmpty()) {
        const auto e = offeneposten::belegeEntfernen(ordner, {"LS0002/2026"}, 0, true);
        ASSERT_TRUE(e.geschrieben) << e.fehler.toStdString();
    }
}

namespace {

class LaufNachAbsturz : public testsupport::BelegwerkTest {};

} // namespace

TEST_F(LaufNachAbsturz, EveryRecordOfBothWorkstationsIsStoredOnce) {
    for (const bool auchErledigt : {false, true}) {
        SCOPED_TRACE(auchErledigt ? "B marks a delivery note done too" : "B saves a payment");
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        bsp::tabelleSchreiben(dataDir(),
                              QList<OBDatensatz>{bsp::offenerBeleg("LS", "0001/2026", "01.03.2026"),
                                                 bsp::offenerBeleg("LS", "0002/2026", "02.03.2026"),
                                                 bsp::offenerBeleg("RG", "0012/2026", "03.03.2026"),
                                                 bsp::offenerBeleg("RG", "0013/2026", "04.03.2026")});
        const QHash<QString, QString> umgebung{{kOrdner, dataDir()},
                                               {kAuchErledigt, auchErledigt ? "1" : ""}};

        auto a =
            testsupport::mehrplatzImHintergrund("LaufNachAbsturzKind.DISABLED_StirbtMittenImLauf", umgebung);
        ASSERT_EQ(a.warten(), -1) << a.prozess->readAll().toStdString();
        ASSERT_TRUE(QFileInfo::exists(dataDir() + common::kSchreibsperreDatei)); // left behind by A
        ASSERT_TRUE(QFileInfo::exists(dataDir() + common::kTabellenlaufJournal));

        auto b =
            testsupport::mehrplatzImHintergrund("LaufNachAbsturzKind.DISABLED_SpeichertDanach", umgebung);
        ASSERT_EQ(b.warten(), 0) << b.prozess->readAll().toStdString();

        // A is started again.
        EXPECT_TRUE(common::tabellenlaufAbschliessen(dataDir()));

        const common::Table ob = common::Table::read(dataDir(), tabellen::OffeneBelege);
        EXPECT_EQ(ob.status(), common::Table::Status::Ok);
        EXPECT_TRUE(belegzeilen(dataDir(), "LS", "0001/2026").isEmpty());
        EXPECT_EQ(belegzeilen(dataDir(), "LS", "0002/2026").size(), auchErledigt ? 0 : 1);
        EXPECT_EQ(belegzeilen(dataDir(), "RG", "0012/2026").size(), 1);
        const auto rg13 = belegzeilen(dataDir(), "RG", "0013/2026");
        ASSERT_EQ(rg13.size(), 1);
        EXPECT_EQ(rg13.first().B[0], "Überweisung B");
        EXPECT_EQ(rg13.first().G[0], "1000,00");

        const auto erledigt = belege::ErledigteBelege::read(dataDir());
        EXPECT_EQ(erledigt.status(), common::Table::Status::Ok);
        EXPECT_EQ(erledigt.text().count(belege::ErledigteBelege::eintrag("LS0001/2026")), 1)
            << erledigt.text().toStdString();
        EXPECT_EQ(erledigt.text().count(belege::ErledigteBelege::eintrag("LS0002/2026")),
                  auchErledigt ? 1 : 0);
        EXPECT_TRUE(QDir(dataDir()).entryList({"*.neu-im-lauf", "*.jnl", "*.sperre"}, QDir::Files).isEmpty());
    }
}

TEST_F(LaufNachAbsturz, APostedInvoiceCutAfterItsJournalIsBookedOnceBesideTheOthersPayment) {
    bsp::tabelleSchreiben(dataDir(), QList<artikel::LagerArtikel>{bsp::kabelLager()}); // 12 m
    bsp::tabelleSchreiben(dataDir(), QList<OBDatensatz>{bsp::offenerBeleg("LS", "0042/2026", "01.06.2026"),
                                                        bsp::offenerBeleg("RG", "0013/2026", "04.03.2026")});
    const QHash<QString, QString> umgebung{{kOrdner, dataDir()}};

    auto a =
        testsupport::mehrplatzImHintergrund("LaufNachAbsturzKind.DISABLED_StirbtMittenImBuchen", umgebung);
    ASSERT_EQ(a.warten(), -1) << a.prozess->readAll().toStdString();
    ASSERT_TRUE(QFileInfo::exists(dataDir() + common::kSchreibsperreDatei)); // left behind by A
    ASSERT_TRUE(QFileInfo::exists(dataDir() + common::kTabellenlaufJournal));
    // Cut before the first replacement: every table of the posting still has its new text beside it.
    for (const QString& t : {tabellen::LagerArtikel, tabellen::OffeneBelege, tabellen::ErledigteBelege})
        ASSERT_EQ(QDir(dataDir()).entryList({t + ".*" + common::kTabellenlaufNeu}, QDir::Files).size(), 1)
            << t.toStdString();

    auto b = testsupport::mehrplatzImHintergrund("LaufNachAbsturzKind.DISABLED_SpeichertDanach", umgebung);
    ASSERT_EQ(b.warten(), 0) << b.prozess->readAll().toStdString();

    // A is started again.
    EXPECT_TRUE(common::tabellenlaufAbschliessen(dataDir()));

    const common::Table ob = common::Table::read(dataDir(), tabellen::OffeneBelege);
    EXPECT_EQ(ob.status(), common::Table::Status::Ok);
    EXPECT_EQ(belegzeilen(dataDir(), "RG", "0150/2026").size(), 1);
    EXPECT_TRUE(belegzeilen(dataDir(), "LS", "0042/2026").isEmpty());
    const auto rg13 = belegzeilen(dataDir(), "RG", "0013/2026");
    ASSERT_EQ(rg13.size(), 1);
    EXPECT_EQ(rg13.first().B[0], "Überweisung B");
    EXPECT_EQ(rg13.first().G[0], "1000,00");

    const common::Table lager = common::Table::read(dataDir(), tabellen::LagerArtikel);
    EXPECT_EQ(lager.status(), common::Table::Status::Ok);
    QList<artikel::LagerArtikel> kabel;
    for (const QString& z : lager.lines())
        if (!z.isEmpty() && GetField(z, 1) == "#01001")
            kabel << artikel::LagerArtikel::fromLine(z);
    ASSERT_EQ(kabel.size(), 1);
    EXPECT_EQ(kabel.first().Lagerbestand, "10");
    EXPECT_TRUE(kabel.first().Artikelstatus.contains("Warenausgang"))
        << kabel.first().Artikelstatus.toStdString();

    const auto erledigt = belege::ErledigteBelege::read(dataDir());
    EXPECT_EQ(erledigt.status(), common::Table::Status::Ok);
    EXPECT_EQ(erledigt.text().count(belege::ErledigteBelege::eintrag("LS0042/2026")), 1)
        << erledigt.text().toStdString();
    EXPECT_TRUE(QDir(dataDir()).entryList({"*.neu-im-lauf", "*.jnl", "*.sperre"}, QDir::Files).isEmpty());
}
