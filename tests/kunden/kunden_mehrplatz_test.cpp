// Several installations add and change customers in one data folder at the same time, each a
// process of its own: none loses another's records, no number is given twice.
#include "common/records.h"
#include "common/tabellen.h"
#include "kunden/kundendb.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/mehrplatz.h"

#include <QSet>

using testsupport::mehrplatzNummer;
using testsupport::mehrplatzWert;

namespace {

class KundenMehrplatzTest : public testsupport::BelegwerkTest {};

constexpr int kInstallationen = 3;
constexpr int kKundenJe = 20;

QString name(int installation, int j) {
    return QStringLiteral("Kunde %1-%2").arg(installation).arg(j);
}

} // namespace

// A child: adds BW_ANZAHL customers to BW_ORDNER; every second one it changes right after, as
// the editor does with the line it saved.
TEST_F(KundenMehrplatzTest, DISABLED_KundenAnlegenUndAendern) {
    const QString ordner = mehrplatzWert("BW_ORDNER");
    for (int j = 0; j < mehrplatzWert("BW_ANZAHL").toInt(); ++j) {
        kunden::Kunde k;
        k.KDName = name(mehrplatzNummer(), j);
        const auto neu = kunden::kundendb().anlegen(ordner, k, QDate(2026, 6, 15));
        ASSERT_TRUE(neu.geschrieben) << neu.fehler.toStdString();
        if (j % 2 == 0) {
            k.Tel = QStringLiteral("geändert");
            const auto r = kunden::kundendb().ersetzen(ordner, k, &neu.zeile);
            ASSERT_TRUE(r.geschrieben) << r.fehler.toStdString();
        }
    }
}

TEST_F(KundenMehrplatzTest, EveryCustomerIsStoredOnceUnderANumberOfItsOwn) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    const auto laeufe =
        testsupport::mehrplatzStarten("KundenMehrplatzTest.DISABLED_KundenAnlegenUndAendern", kInstallationen,
                                      {{"BW_ORDNER", dataDir()}, {"BW_ANZAHL", QString::number(kKundenJe)}});
    for (const auto& l : laeufe)
        ASSERT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();

    const common::Table t = common::Table::read(dataDir(), tabellen::Kunden);
    ASSERT_EQ(t.status(), common::Table::Status::Ok);
    QSet<QString> nummern;
    QHash<QString, int> namen;
    for (const QString& z : t.lines()) {
        if (z.isEmpty())
            continue;
        const kunden::Kunde k = kunden::Kunde::fromLine(z);
        EXPECT_FALSE(nummern.contains(k.KDNr)) << "twice: " << k.KDNr.toStdString();
        nummern.insert(k.KDNr);
        ++namen[k.KDName];
        const int j = k.KDName.section('-', 1).toInt();
        if (k.KDName.startsWith("Kunde ")) {
            EXPECT_EQ(k.Tel == QStringLiteral("geändert"), j % 2 == 0) << k.KDName.toStdString();
        }
    }
    EXPECT_EQ(nummern.size(), 1 + kInstallationen * kKundenJe);
    for (int i = 0; i < kInstallationen; ++i)
        for (int j = 0; j < kKundenJe; ++j)
            EXPECT_EQ(namen.value(name(i, j)), 1) << name(i, j).toStdString();
}
