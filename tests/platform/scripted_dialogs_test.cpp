/*
 * Scripts the answers to dialogs in advance, then opens the dialogs through the platform calls and
 * compares what comes back. Expectations form one queue across message, input and print dialogs,
 * so the calls must follow the order in which they were scripted. The second test covers
 * mismatches, which surface as non-fatal test failures.
 */
#include "platform/dialogs.h"
#include "support/fixture.h"

#include <gtest/gtest-spi.h>

using namespace platform;

namespace {
class ScriptedDialogsTest : public testsupport::BelegwerkTest {};
} // namespace

TEST_F(ScriptedDialogsTest, AnswersInOrderAndRecordsEveryBox) {
    // The text is only a part to look for: "löschen" matches "Kunde wirklich löschen?" below.
    dialogs().expectMsgBox("löschen", MsgResult::Yes);
    dialogs().expectInputBox(QStringLiteral("4711"));
    dialogs().expectMsgBox("", MsgResult::Cancel);
    dialogs().expectPrintDialog(PrintChoice{true, 2, "Buero", {}});

    EXPECT_EQ(MsgBox("Kunde wirklich löschen?", MsgButtons::YesNo, "Kunden", MsgIcon::Question),
              MsgResult::Yes);
    EXPECT_EQ(platform::dialogs().inputBox("Nummer", "", ""), std::optional<QString>("4711"));
    EXPECT_EQ(MsgBox("Irgendwas", MsgButtons::OKCancel), MsgResult::Cancel);
    const PrintChoice p = platform::dialogs().printDialog(1);
    EXPECT_TRUE(p.accepted);
    EXPECT_EQ(p.copies, 2);
    EXPECT_EQ(p.printer, "Buero");
    EXPECT_EQ(dialogs().pending(), 0);

    // Four dialogs ran but only the two message boxes are recorded. ASSERT stops here on a wrong
    // count, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs().boxes().size(), 2u);
    const auto& first = dialogs().boxes().front();
    EXPECT_EQ(first.text, "Kunde wirklich löschen?");
    EXPECT_EQ(first.title, "Kunden");
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(dialogs().boxTexts(), (QStringList{"Kunde wirklich löschen?", "Irgendwas"}));
}

TEST_F(ScriptedDialogsTest, UnexpectedOrWrongBoxFailsTheTest) {
    // The macro catches the failure and passes only if exactly one occurs with this text in its
    // message.
    EXPECT_NONFATAL_FAILURE(MsgBox("Überraschung"), "Unerwarteter Dialog");

    // The expected text part is missing from the box.
    dialogs().expectMsgBox("Artikel");
    EXPECT_NONFATAL_FAILURE(MsgBox("Kunde fehlt"), "enthält nicht");

    // Another kind of dialog than the one expected; the expectation stays.
    dialogs().expectInputBox(QStringLiteral("x"));
    EXPECT_NONFATAL_FAILURE(MsgBox("Hallo"), "erwartet war");
    // Only the input box is left: the box with the wrong text used up the "Artikel" expectation,
    // while the wrong kind of dialog used up none.
    EXPECT_EQ(dialogs().pending(), 1);
    EXPECT_EQ(platform::dialogs().inputBox("Eingabe", "", ""), std::optional<QString>("x"));
}
