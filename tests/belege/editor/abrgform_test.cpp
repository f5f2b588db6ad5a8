// The editor as a window: a new document, the rows in pages, scrolling and the mouse wheel.
#include "belege/editor/ui/belegformneu.h"
#include "common/pricetargets.h"
#include "editor_fixture.h"
#include "platform/waituntil.h"
#include "support/textklick.h"

#include <QLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace B = Belegwerk_Ctrl;
using testsupport::EditorTest;

namespace {

QStringList posTexte(const ABRGForm& f) {
    QStringList out;
    for (const auto& p : f.Pos)
        out << p->text();
    return out;
}

void rad(QWidget* w, int delta, bool waagerecht = false) {
    const QPointF mitte(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(mitte, w->mapToGlobal(mitte), QPoint(), waagerecht ? QPoint(delta, 0) : QPoint(0, delta),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system: an event the control ignores goes on to its parents.
    QSpontaneKeyEvent::setSpontaneous(&ev);
    qApp->notify(w, &ev);
}

} // namespace

TEST_F(EditorTest, NeuerBelegAusDerZentrale) {
    openNewDocumentEditor();
    ASSERT_TRUE(forms::isVisible<ABRGForm>());
    auto& f = forms::get<ABRGForm>();
    EXPECT_EQ(f.windowTitle(), "Belege erstellen / bearbeiten");
    EXPECT_EQ(common::priceTargets().document, &f);
    EXPECT_TRUE(f.ABRGFormneu);
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(f.Datum->text(), "15.06.2026");
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
    EXPECT_EQ(f.KDName->selectedText(), "Vorname, Name");
    EXPECT_EQ(f.Straße->text(), "Straße");
    EXPECT_EQ(f.Anrede->text(), "Anrede");
    EXPECT_TRUE(f.KDNr->text().isEmpty());
    EXPECT_EQ(f.Zahlungsweise->text(), "Zahlbar innerhalb von 14 Tagen ohne Abzug.");
    EXPECT_EQ(f.Text1->text(), "Vielen Dank für Ihren Auftrag.");
    EXPECT_EQ(f.Label28->text(), "19%");
    EXPECT_EQ(f.Label29->text(), "7%");
    EXPECT_TRUE(f.Gesamt->text().isEmpty());
    EXPECT_TRUE(f.Betrag->text().isEmpty());
    EXPECT_EQ(f.statusText(), "Status");
    EXPECT_TRUE(f.NettoButton->isChecked());
    EXPECT_TRUE(f.Command9->isHidden());
    EXPECT_TRUE(f.Command3->isHidden());

    // A second "Neuer Beleg" shows the same editor without loading it again.
    f.S[0]->setText("3");
    openNewDocumentEditor();
    EXPECT_EQ(f.S[0]->text(), "3");
}

TEST_F(EditorTest, AltesJahrDatiertInsVorjahr) {
    B::AltesJahr = "1";
    setToday(QDate(2008, 3, 5));
    auto& f = oeffnen();
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2007");
    EXPECT_EQ(f.Datum->text(), "31.12.2007");
}

TEST_F(EditorTest, ZeilenSeitenmarkenUndScrollbereich) {
    const struct {
        int zeilen;
        std::vector<int> marken;
        int maximum;
    } faelle[] = {{17, {}, 3}, {34, {17}, 20}, {51, {17, 34}, 37}, {5, {}, 0}};
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.zeilen);
        auto& f = oeffnen(c.zeilen);
        ASSERT_EQ(f.rowCount(), c.zeilen);
        const QStringList pos = posTexte(f);
        for (int k = 0; k < c.zeilen; ++k) {
            const bool marke = std::find(c.marken.begin(), c.marken.end(), k) != c.marken.end();
            EXPECT_EQ(pos[k], QString::number(k + 1) + (marke ? "*" : "")) << k;
        }
        EXPECT_EQ(f.VScroll1->minimum(), 0);
        EXPECT_EQ(f.VScroll1->maximum(), c.maximum);
        EXPECT_EQ(f.VScroll1->value(), 0);
        EXPECT_EQ(f.ScrollValue, 0);
        forms::unload<ABRGForm>();
    }
}

TEST_F(EditorTest, OeffentlicheVariablenBeginnenBeiJedemLadenNeu) {
    auto& f = oeffnen();
    f.ABbearbeiten = f.ABübernahme = f.NewDatenbank = true;
    f.OBkill = "RG0150/2026";
    f.OBAngebotsartikel = "#01001 2";
    f.aktZeile = 9;
    forms::unload<ABRGForm>();
    EXPECT_FALSE(f.ABRGFormneu);
    oeffnen();
    EXPECT_FALSE(f.ABbearbeiten || f.ABübernahme || f.NewDatenbank);
    EXPECT_TRUE(f.OBkill.isEmpty() && f.OBAngebotsartikel.isEmpty());
    EXPECT_EQ(f.aktZeile, 0);
    EXPECT_TRUE(f.ABRGFormneu);
}

TEST_F(EditorTest, SeiteHinzufuegen) {
    auto& f = oeffnenAktiv();
    EditorTest::zeile(f, 0, "2", "5,00", "voll", true);
    f.Command10_Click();
    ASSERT_EQ(f.rowCount(), 34);
    EXPECT_EQ(B::ZeilenProSeite, 34);
    EXPECT_EQ(f.Pos[17]->text(), "18*");
    EXPECT_EQ(f.Pos[18]->text(), "19");
    EXPECT_EQ(f.Pos[33]->text(), "34");
    EXPECT_EQ(f.VScroll1->maximum(), 20);
    EXPECT_EQ(f.VScroll1->value(), 13);
    EXPECT_EQ(f.ScrollValue, 13);
    EXPECT_EQ(fokus(), f.LGNr[17].data());
    for (int k = 17; k < 34; ++k) {
        EXPECT_FALSE(f.zeileninhalt(k).belegt()) << k;
        EXPECT_FALSE(f.MWST2_Check[k]->isChecked()) << k;
    }
    // The rows are placed for the scroll value: row 13 stands at the top of the frame.
    EXPECT_EQ(f.LGNr[13]->mapTo(f.Frame1, QPoint(0, 0)).y(), 0);

    f.Command10_Click();
    EXPECT_EQ(f.Pos[34]->text(), "35*");
    EXPECT_EQ(f.VScroll1->value(), 30);
    EXPECT_EQ(f.VScroll1->maximum(), 37);
    EXPECT_EQ(fokus(), f.LGNr[34].data());
}

TEST_F(EditorTest, SeiteWaehrendEinerEinfuegungBleibtOben) {
    auto& f = oeffnenAktiv();
    f.LGNr[2]->setFocus();
    f.VScroll1->setValue(3);
    f.Zeilezufügen = true;
    f.Command10_Click();
    f.Zeilezufügen = false;
    EXPECT_EQ(f.VScroll1->maximum(), 20);
    EXPECT_EQ(f.VScroll1->value(), 0);
    EXPECT_EQ(fokus(), f.LGNr[2].data());
}

TEST_F(EditorTest, MarkeAufDerErstenNeuenZeileAuchBeiKrummerZahl) {
    auto& f = oeffnen(12);
    f.Command10_Click();
    EXPECT_EQ(f.rowCount(), 29);
    EXPECT_EQ(f.Pos[12]->text(), "13*");
    EXPECT_EQ(f.Pos[11]->text(), "12");
}

TEST_F(EditorTest, ZehnZeilenHochUndRunterBegrenzt) {
    auto& f = oeffnen(34);
    f.VScroll1->setValue(16);
    f.ZeilenRunter();
    EXPECT_EQ(f.VScroll1->value(), 20);
    f.VScroll1->setValue(7);
    f.ZeilenHoch();
    EXPECT_EQ(f.VScroll1->value(), 0);
    f.ZeilenRunter();
    EXPECT_EQ(f.VScroll1->value(), 10);
    EXPECT_EQ(f.ScrollValue, 10);
}

TEST_F(EditorTest, MausradDreiZeilenJeRastung) {
    auto& f = oeffnen(34);
    f.VScroll1->setValue(19);
    rad(f.LGNr[20], -120); // towards the user: down
    EXPECT_EQ(f.VScroll1->value(), 20);
    rad(f.B[21], -120);
    EXPECT_EQ(f.VScroll1->value(), 20);
    rad(f.E[22], 120);
    EXPECT_EQ(f.VScroll1->value(), 17);
    // Over the scroll bar itself the step is the same, not taken twice.
    rad(f.VScroll1, 120);
    EXPECT_EQ(f.VScroll1->value(), 14);
    // A notch reported in parts (a fine wheel, a touchpad) is one step of three rows.
    rad(f.S[15], 60);
    EXPECT_EQ(f.VScroll1->value(), 14);
    rad(f.S[15], 60);
    EXPECT_EQ(f.VScroll1->value(), 11);
    rad(f.S[15], 120);
    EXPECT_EQ(f.VScroll1->value(), 8);
    EXPECT_EQ(f.ScrollValue, 8);
    // A horizontal wheel is no step, also over the scroll bar.
    rad(f.S[15], 120, true);
    rad(f.VScroll1, -120, true);
    EXPECT_EQ(f.VScroll1->value(), 8);
    // Over the header and the texts the wheel scrolls the rows as well.
    rad(f.KDName, -120);
    EXPECT_EQ(f.VScroll1->value(), 11);
    rad(f.Text1, 120);
    EXPECT_EQ(f.VScroll1->value(), 8);
    // Over the kind list as well, and the kind stays.
    rad(f.ComboABRG, -120);
    EXPECT_EQ(f.VScroll1->value(), 11);
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);
    f.VScroll1->setValue(1);
    rad(f.Frame1, 120);
    EXPECT_EQ(f.VScroll1->value(), 0);
}

TEST_F(EditorTest, WenigeZeilenScrollenNicht) {
    auto& f = oeffnen(5);
    rad(f.LGNr[2], -120);
    f.ZeilenRunter();
    f.Msg_Before(-120);
    EXPECT_EQ(f.VScroll1->value(), 0);
    EXPECT_EQ(f.ScrollValue, 0);
}

TEST_F(EditorTest, LangeBeschreibungAusDemCodeLaesstSichKuerzen) {
    // The description takes 47 typed characters; a longer text put in by code stays whole, can
    // be shortened, and never grows.
    auto& f = oeffnen();
    QLineEdit* b = f.B[0];
    b->setText(QString(60, 'x'));
    b->setFocus();
    b->end(false);
    QTest::keyClick(b, Qt::Key_Backspace);
    EXPECT_EQ(b->text().size(), 59);
    QTest::keyClicks(b, "y");
    EXPECT_EQ(b->text().size(), 59);
    b->clear();
    QTest::keyClicks(b, QString(50, 'z'));
    EXPECT_EQ(b->text().size(), 47);
}

TEST_F(EditorTest, RestlicheZeichenDerBeschreibung) {
    auto& f = oeffnen();
    const QColor normal = f.palette().color(QPalette::ButtonText);
    const struct {
        int laenge;
        const char* rest;
        bool rot;
    } faelle[] = {{42, "5", false}, {43, "4", true}, {60, "-13", true}, {0, "47", false}};
    for (const auto& c : faelle) {
        f.B[4]->setText(QString(c.laenge, 'x'));
        EXPECT_EQ(f.B[4]->text().size(), c.laenge) << "text set by code keeps its length";
        EXPECT_EQ(f.Label37->text(), c.rest);
        EXPECT_EQ(f.Label37->palette().color(QPalette::WindowText), c.rot ? QColor(255, 0, 0) : normal)
            << c.laenge;
    }
}

TEST_F(EditorTest, PositionenLeerenBehaeltSeitenmarken) {
    auto& f = oeffnen(34);
    for (int k : {0, 16, 17, 33})
        EditorTest::zeile(f, k, "1", "2,00", "x", true);
    f.G[33]->setText("2,00");
    f.Gesamt->setText("8,00");
    f.Betrag->setText("9,00");
    f.aktZeile = 2;
    PositionenLeeren();
    // Unticking by code is no click on the boxes: no row turns current or yellow.
    EXPECT_EQ(f.aktZeile, 2);
    EXPECT_EQ(f.fokuszeile(), std::nullopt);
    for (int k = 0; k < 34; ++k) {
        EXPECT_FALSE(f.zeileninhalt(k).belegt()) << k;
        EXPECT_FALSE(f.MWST2_Check[k]->isChecked()) << k;
        EXPECT_FALSE(gelb(f.LGNr[k])) << k;
    }
    EXPECT_TRUE(f.Gesamt->text().isEmpty() && f.Betrag->text().isEmpty());
    EXPECT_EQ(f.Pos[17]->text(), "18*");
    EXPECT_EQ(f.rowCount(), 34);
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
}

TEST_F(EditorTest, PositionsnummerErklaertDieMarke) {
    auto& f = oeffnen(34);
    for (int k : {3, 17}) {
        dialogs().expectMsgBox("Hier sehen Sie die Positionen.\nSteht hinter der Position ein Stern *\n"
                               "so bedeutet dies, dass eine neue Seite beginnt!");
        QTest::mouseClick(f.Pos[k], Qt::LeftButton);
    }
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(dialogs().boxes().back().title.isEmpty());
}

// Boxes the program fills are read-only, never disabled grey; a box the logic locks keeps its text
// in the colour of an enabled box.
TEST_F(EditorTest, AnzeigefelderSindLesbar) {
    openNewDocumentEditor();
    auto& f = forms::get<ABRGForm>();
    for (QLineEdit* e :
         {f.Gesamt.data(), f.MWST.data(), f.MWST2.data(), f.Betrag.data(), f.G[0].data(), f.G[16].data()}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isEnabled());
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
    }
    f.FuerAenderungenSchliessen(f.belegAusMaske());
    EXPECT_TRUE(f.G[0]->isEnabled());
    for (QLineEdit* e : {f.ABRGNR.data(), f.KDNr.data(), f.KDName.data(), f.B[0].data(), f.E[3].data()}) {
        SCOPED_TRACE(e->objectName().toStdString());
        ASSERT_FALSE(e->isEnabled());
        const QPalette& p = e->palette();
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
    }
}

// Typing never grows or moves the editor: the remaining-characters line and the buttons that come
// and go keep their room.
TEST_F(EditorTest, FensterBleibtBeimTippenStehen) {
    auto& f = oeffnenAktiv();
    f.adjustSize();
    QCoreApplication::processEvents();
    const QSize minimum = f.layout()->totalMinimumSize();
    const QRect platz = f.geometry();
    f.B[0]->setFocus();
    QTest::keyClicks(f.B[0], "Schraube");
    f.S[0]->setFocus();
    QTest::keyClicks(f.S[0], "2");
    f.Command9->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.layout()->totalMinimumSize(), minimum);
    EXPECT_EQ(f.geometry(), platz);
}

// A click into an address box that shows its hint selects the hint, so that typing replaces it.
TEST_F(EditorTest, KlickInDenHinweisLaesstIhnErsetzen) {
    auto& f = oeffnenAktiv();
    for (QLineEdit* box : {f.Anrede.data(), f.KDName.data(), f.Ansprechpartner.data(), f.Straße.data(),
                           f.PLZ.data(), f.Wohnort.data()})
        testsupport::tippeUeberHinweis(box, "12345");
}
