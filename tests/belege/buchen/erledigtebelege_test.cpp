// The done-documents list: its items, the membership test, and how it is written.
#include "belege/erledigtebelege.h"
#include "posting_fixture.h"

#include <QDir>
#include <QFileInfo>

using belege::ErledigteBelege;
using testsupport::PostingTest;

TEST_F(PostingTest, DoneListAppendsItemsAndFindsDocuments) {
    auto liste = ErledigteBelege::read(dataDir());
    EXPECT_EQ(liste.status(), ErledigteBelege::Status::Missing);
    liste.anfuegen("RG0150/2026");
    liste.anfuegen("");
    liste.anfuegen("LS0007/2026");
    // A key the list holds is not added again; one that only begins like a held one is.
    liste.anfuegen("RG0150/2026");
    liste.anfuegen("LS0007/2026");
    liste.anfuegen("RG0150/202");
    ASSERT_TRUE(liste.save());
    EXPECT_EQ(bytes(erledigtPfad()), "'RG0150/2026','LS0007/2026','RG0150/202',");

    liste = ErledigteBelege::read(dataDir());
    const struct {
        QString kennung, nummer;
        bool erledigt;
    } faelle[] = {{"RG", "0150/2026", true},  {"LS", "0007/2026", true}, {"rg", "0150/2026", false},
                  {"AB", "0150/2026", false}, {"LS", "", false},         {"RG", "0150/20", true}};
    for (const auto& c : faelle)
        EXPECT_EQ(liste.enthaelt(c.kennung, c.nummer), c.erledigt) << (c.kennung + c.nummer).toStdString();
}

TEST_F(PostingTest, DoneListThatCannotBeReadIsNeverWritten) {
    QDir().mkpath(erledigtPfad());
    auto liste = ErledigteBelege::read(dataDir());
    EXPECT_FALSE(liste.lesbar());
    liste.anfuegen("RG0150/2026");
    EXPECT_FALSE(liste.save());
    EXPECT_TRUE(QFileInfo(erledigtPfad()).isDir());
    EXPECT_TRUE(liste.errorMessage().contains("erledigteBelegedb.dbf konnte nicht gelesen werden"));
}
