// The program's own message box: German buttons, the answer of the button pressed, and room for
// the whole title.
#include "platform/widgets/dialogs_qt.h"
#include "platform/widgets/forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

TEST(QtMeldung, AQuestionWithAShortTextHasRoomForItsWholeTitle) {
    const auto dialoge = platform::makeQtDialogs();
    const QString titel = "LagerArtikel wirklich löschen?";
    for (const MsgIcon icon : {MsgIcon::None, MsgIcon::Question}) {
        int breite = 0;
        QStringList knoepfe;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            breite = box->width();
            for (QAbstractButton* b : box->buttons())
                knoepfe << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "Nein")
                    b->click();
        });
        // Should the box not be found, it is closed all the same, and the test fails below.
        QTimer::singleShot(2000, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        EXPECT_EQ(dialoge->msgBox("#01005?", MsgButtons::YesNoCancel, titel, icon), MsgResult::No);
        knoepfe.sort();
        EXPECT_EQ(knoepfe, QStringList({"Abbrechen", "Ja", "Nein"}));
        QFont fett = QApplication::font();
        fett.setBold(true);
        EXPECT_GE(breite, QFontMetrics(fett).horizontalAdvance(titel) + 140);
    }
}

// A box opened right after another one closed, when no window is active, belongs to the window
// it was opened from (the one last active and still shown), not to none.
TEST(QtMeldung, ABoxAfterAnotherBelongsToTheWindowItWasOpenedFrom) {
    const auto dialoge = platform::makeQtDialogs();
    QWidget fenster;
    fenster.show();
    forms::zuletztAktiv(&fenster);
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QWidget* eltern = nullptr;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            eltern = box->parentWidget();
            box->close();
        }
    });
    QTimer::singleShot(2000, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    dialoge->msgBox("Gespeichert.", MsgButtons::OK, {}, MsgIcon::None);
    EXPECT_EQ(eltern, &fenster);
}
