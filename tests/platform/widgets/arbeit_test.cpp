// A window at work takes no typing and no command and is not unloaded; its dialogs and the other
// windows take input as before.
#include "platform/widgets/forms.h"
#include "support/fixture.h"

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
    QPointer<QWidget> dialog; // a window of its own, asked for this one
    QPointer<QLineEdit> txtDialog;
    int gedrueckt = 0;

protected:
    void buildControls() override {
        auto* layout = new QVBoxLayout(this);
        txtWert = new QLineEdit(this);
        cmdLos = new QPushButton(QStringLiteral("Los"), this);
        layout->addWidget(txtWert);
        layout->addWidget(cmdLos);
        connect(cmdLos, &QPushButton::clicked, this, [this] { ++gedrueckt; });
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

    // The person types, clicks and uses the close box.
    QString getippt;
    const auto person = [&f, &getippt] {
        QTest::keyClicks(f.txtWert, "3");
        // Through the window system's window, as a click arrives.
        QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {},
                          f.cmdLos->mapTo(&f, f.cmdLos->rect().center()));
        getippt = f.txtWert->text();
        f.close();
    };
    QWidget* const fokus = QApplication::focusWidget();
    {
        const forms::Arbeit arbeit(f);
        EXPECT_TRUE(f.amArbeiten());
        person();
        EXPECT_EQ(getippt, "12");
        EXPECT_EQ(f.gedrueckt, 0);
        EXPECT_TRUE(f.isFormLoaded());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), fokus);
        // A dialog asked meanwhile is answered as always.
        f.dialog->show();
        QTest::keyClicks(f.txtDialog, "Ja");
        EXPECT_EQ(f.txtDialog->text(), "Ja");
        f.dialog->hide();
        // Nothing unloads it under its work, not even code: the unload is refused.
        EXPECT_FALSE(f.Unload());
        EXPECT_FALSE(forms::unload<FrmWerk>());
        EXPECT_TRUE(f.isFormLoaded());
        EXPECT_EQ(f.txtWert->text(), "12");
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
    EXPECT_EQ(getippt, "123");
    EXPECT_EQ(f.gedrueckt, 1);
    EXPECT_FALSE(f.isFormLoaded());
}
