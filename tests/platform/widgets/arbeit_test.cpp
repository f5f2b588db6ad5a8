// A window at work takes no typing and no command; its dialogs and the other windows do.
#include "platform/widgets/forms.h"
#include "support/fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

namespace {

class FrmWerk : public forms::FormBase {
public:
    QPointer<QLineEdit> txtWert;
    QPointer<QPushButton> cmdLos;
    QPointer<QAction> mnuLos;
    QPointer<QWidget> dialog; // a window of its own, asked for this one
    QPointer<QLineEdit> txtDialog;
    int gedrueckt = 0, ausgeloest = 0;

protected:
    void buildControls() override {
        auto* layout = new QVBoxLayout(this);
        txtWert = new QLineEdit(this);
        cmdLos = new QPushButton(QStringLiteral("Los"), this);
        layout->addWidget(txtWert);
        layout->addWidget(cmdLos);
        connect(cmdLos, &QPushButton::clicked, this, [this] { ++gedrueckt; });
        mnuLos = new QAction(QStringLiteral("Los"), this);
        mnuLos->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        addAction(mnuLos);
        connect(mnuLos, &QAction::triggered, this, [this] { ++ausgeloest; });
        dialog = new QWidget(this, Qt::Dialog);
        txtDialog = new QLineEdit(dialog);
    }
};

class ArbeitTest : public testsupport::BelegwerkTest {
protected:
    void TearDown() override {
        forms::destroyAll();
        BelegwerkTest::TearDown();
    }
};

} // namespace

TEST_F(ArbeitTest, TheWindowTakesNothingWhileAtWorkAndEverythingAfterwards) {
    auto& f = forms::get<FrmWerk>();
    f.Show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtWert->setFocus();
    f.txtWert->setText("12");

    // The person types, clicks, uses the shortcut and the close box.
    const auto person = [&f] {
        QTest::keyClicks(f.txtWert, "3");
        QTest::mouseClick(f.cmdLos, Qt::LeftButton);
        QTest::keyClick(f.txtWert, Qt::Key_L, Qt::ControlModifier);
        f.close();
    };
    {
        const forms::Arbeit arbeit(f);
        EXPECT_TRUE(f.amArbeiten());
        person();
        EXPECT_EQ(f.txtWert->text(), "12");
        EXPECT_EQ(f.gedrueckt, 0);
        EXPECT_EQ(f.ausgeloest, 0);
        EXPECT_TRUE(f.isFormLoaded());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.txtWert.data());
        // A dialog asked meanwhile is answered as always.
        f.dialog->show();
        QTest::keyClicks(f.txtDialog, "Ja");
        EXPECT_EQ(f.txtDialog->text(), "Ja");
        f.dialog->hide();
        // Work inside work: the window is free only once both have ended.
        std::optional<forms::Arbeit> innen(std::in_place, f);
        innen.reset();
        EXPECT_TRUE(f.amArbeiten());
        QTest::keyClicks(f.txtWert, "3");
        EXPECT_EQ(f.txtWert->text(), "12");
    }
    EXPECT_FALSE(f.amArbeiten());
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    person();
    EXPECT_EQ(f.txtWert->text(), "123");
    EXPECT_EQ(f.gedrueckt, 1);
    EXPECT_EQ(f.ausgeloest, 1);
    EXPECT_FALSE(f.isFormLoaded());
}
