// Hand-overs into the editor, through the editor's own members.
#include "editor_fixture.h"
#include "kunden/kundendb.h"
#include "support/beispieldaten.h"

using testsupport::EditorTest;

// Both cases start from an unloaded editor, so no text or focus from the first can satisfy the
// second. The header boxes must match the customer in either case; only the contact name and the
// place of the focus differ.
TEST_F(EditorTest, KundeUebernehmenFillsTheAddressShowsAndFocuses) {
    const kunden::Kunde k = beispiel::maxHuber(); // e-mail and contacts are not part of the header
    const struct {
        bool ersteZeile;
        const char* ansprechpartner;
    } faelle[] = {{false, "Anna Huber"}, {true, ""}};
    for (const auto& c : faelle) {
        auto& f = forms::get<ABRGForm>();
        f.Unload();
        EXPECT_FALSE(f.isFormLoaded());
        f.KundeUebernehmen(k, c.ansprechpartner, c.ersteZeile);
        ASSERT_TRUE(forms::isVisible<ABRGForm>());
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(f.KDNr->text(), "00103");
        EXPECT_EQ(f.KDName->text(), "Max Huber");
        EXPECT_EQ(f.Anrede->text(), "Herr");
        EXPECT_EQ(f.Ansprechpartner->text(), c.ansprechpartner);
        EXPECT_EQ(f.Straße->text(), "Hauptstr. 1");
        EXPECT_EQ(f.PLZ->text(), "94032");
        EXPECT_EQ(f.Wohnort->text(), "Passau");
        EXPECT_TRUE(f.UnsereZeichen->text().isEmpty());
        // front() on an empty container is undefined, so the test stops here if the editor has no
        // rows.
        ASSERT_FALSE(f.LGNr.empty());
        // With ersteZeile set the focus belongs in the first row's LGNr box, otherwise in
        // UnsereZeichen. The cast gives both branches one pointer type.
        QWidget* erwartet = c.ersteZeile ? static_cast<QWidget*>(f.LGNr.front()) : f.UnsereZeichen.data();
        EXPECT_EQ(f.focusWidget(), erwartet) << c.ersteZeile;
    }
}
