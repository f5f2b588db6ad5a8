// The editor with its calculators on a real X server under a window manager: the calculators are
// kept above all other windows, and every question the editor asks meanwhile opens above them and
// is answered with a click; after printing, the rows in view stay as they were.
#include "belege/belegarten.h"
#include "common/tabellen.h"
#include "desktop_fixture.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"

#include <QMessageBox>
#include <QScrollBar>

using namespace apptest;

namespace {

// Runs `antworten` once `finden` finds a shown dialog, inside the wait of the window that asks for
// it, as a person answers it.
class Beantworten {
public:
    Beantworten(std::function<QWidget*()> finden, std::function<void(QWidget&)> antworten) {
        QObject::connect(&uhr_, &QTimer::timeout,
                         [this, finden = std::move(finden), antworten = std::move(antworten)] {
                             QWidget* d = erledigt_ ? nullptr : finden();
                             if (!d || !d->isVisible())
                                 return;
                             erledigt_ = true;
                             antworten(*d);
                         });
        uhr_.start(50);
    }
    bool erledigt() const { return erledigt_; }

private:
    QTimer uhr_;
    bool erledigt_ = false;
};

QAbstractButton* knopf(QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The data folder of a printing editor: the document templates and the number tables.
void druckfertig(const QString& daten) {
    ASSERT_TRUE(platform::populateProgramFolder(daten));
    for (const QString& tabelle : {tabellen::Lieferscheine, tabellen::Rechnungen})
        ASSERT_TRUE(platform::writeTextFile(daten + tabelle, nummernsatz("0100/2026", "02.01.2026")));
}

// The editor shown for a document of one position of the kind `art`, framed and active.
ABRGForm& editorMitEinerPosition(int art) {
    auto& editor = forms::get<ABRGForm>();
    editor.Show();
    editor.ComboABRG->setCurrentIndex(art);
    editor.KDNr->setText(QStringLiteral("10001"));
    editor.KDName->setText(QStringLiteral("Bäckerei Sonne"));
    belege::Zeileninhalt z;
    z.S = QStringLiteral("2");
    z.E = QStringLiteral("10,00");
    z.B = QStringLiteral("Schrauben");
    editor.setZeileninhalt(0, z);
    gesetzterRahmen(editor);
    EXPECT_TRUE(aktiviert(editor));
    return editor;
}

// Printing answered: the print dialog as accepted.
void druckenErwarten() {
    platform::PrintChoice drucker;
    drucker.accepted = true;
    testsupport::scriptedDialogs().expectPrintDialog(drucker);
}

// Whether row 0 of the editor stands wholly inside the rows' frame.
bool ersteZeileZuSehen(const ABRGForm& editor) {
    const QRect zeile(editor.S[0]->mapTo(editor.Frame1, QPoint(0, 0)), editor.S[0]->size());
    return editor.Frame1->rect().contains(zeile);
}

} // namespace

// The question of "Neuer Kunde" and the choice of "Speichern + Drucken" open above both calculators
// and are answered with a click on them; the calculators' "Beenden" then closes them.
TEST_F(FensterplatzDesktop, QuestionsOfTheEditorOpenAboveTheCalculatorsAndAreAnswered) {
    zentrale();
    druckfertig(dataDir());
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    xKlick(editor.E[0]);
    xKlick(editor.Image2);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    ASSERT_TRUE(bn.isVisible() && mr.isVisible());
    gesetzterRahmen(bn);
    gesetzterRahmen(mr);

    QStringList fehler;
    const auto obenPruefen = [&](const QString& was, const QWidget& dialog) {
        gesetzterRahmen(dialog);
        for (const QWidget* rechner : {static_cast<const QWidget*>(&bn), static_cast<const QWidget*>(&mr)})
            if (stapelplatz(dialog) <= stapelplatz(*rechner))
                fehler << QStringLiteral("%1 liegt unter \"%2\" (Stapel %3 unter %4)")
                              .arg(was, rechner->windowTitle())
                              .arg(stapelplatz(dialog))
                              .arg(stapelplatz(*rechner));
    };

    // "Neuer Kunde": the program's real question, answered "Nein" with a click.
    dialogs().echteMeldungen(true);
    {
        const Beantworten frage([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                                [&](QWidget& d) {
                                    auto& box = static_cast<QMessageBox&>(d);
                                    obenPruefen(QStringLiteral("Die Frage von \"Neuer Kunde\""), box);
                                    QAbstractButton* nein = knopf(box, QStringLiteral("Nein"));
                                    ASSERT_TRUE(nein);
                                    xKlick(nein);
                                    if (box.isVisible()) {
                                        fehler
                                            << QStringLiteral("Die Frage nimmt keinen Klick auf \"Nein\" an");
                                        nein->click();
                                    }
                                });
        xKlick(editor.Command7);
        EXPECT_TRUE(frage.erledigt()) << "keine Frage bei \"Neuer Kunde\"";
    }
    dialogs().echteMeldungen(false);
    EXPECT_EQ(editor.KDName->text(), QStringLiteral("Bäckerei Sonne")) << "\"Nein\" behält den Beleg";

    // "Speichern + Drucken" of a delivery note and invoice: the choice, answered "OK" with a click.
    druckenErwarten();
    {
        auto& wahl = forms::get<LFRGForm>();
        const Beantworten auswahl(
            [] { return forms::isVisible<LFRGForm>() ? &forms::get<LFRGForm>() : nullptr; },
            [&](QWidget&) {
                obenPruefen(QStringLiteral("Die Druckauswahl"), wahl);
                xKlick(wahl.OKButton);
                if (wahl.LFRGNr.isEmpty()) {
                    fehler << QStringLiteral("Die Druckauswahl nimmt keinen Klick an");
                    wahl.OKButton->click();
                }
            });
        xKlick(editor.Command1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.KDName->isEnabled(); }, 5000)) << "nicht gedruckt";
        EXPECT_TRUE(auswahl.erledigt()) << "keine Druckauswahl";
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();

    // The calculators still answer: "Beenden" closes both.
    ASSERT_TRUE(mr.isVisible());
    xKlick(mr.Command3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bn.isVisible() && !mr.isVisible(); }, 3000));
}

// After "Speichern + Drucken" of a one-position invoice typed last into "Ihr Zeichen", the rows in
// view stay the first ones: the locked editor does not scroll its only position out of sight.
TEST_F(FensterplatzDesktop, TheFirstRowStaysInViewAfterPrintingFromAHeaderBox) {
    zentrale();
    druckfertig(dataDir());
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    ASSERT_TRUE(ersteZeileZuSehen(editor));
    xKlick(editor.IhreZeichen);
    xTippen(QStringLiteral("Anfrage 12"));
    ASSERT_EQ(QApplication::focusWidget(), editor.IhreZeichen.data());
    druckenErwarten();
    // "nur Rechnung drucken" chosen with a click.
    auto& wahl = forms::get<LFRGForm>();
    const Beantworten auswahl([] { return forms::isVisible<LFRGForm>() ? &forms::get<LFRGForm>() : nullptr; },
                              [&](QWidget&) {
                                  gesetzterRahmen(wahl);
                                  wahl.Combo->setCurrentIndex(1);
                                  xKlick(wahl.OKButton);
                              });
    // Pressed without taking the focus from "Ihr Zeichen", where the document is locked.
    editor.Command1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.KDName->isEnabled(); }, 5000)) << "nicht gedruckt";
    EXPECT_TRUE(auswahl.erledigt());
    QTest::qWait(300);
    EXPECT_EQ(editor.VScroll1->value(), editor.VScroll1->minimum());
    EXPECT_TRUE(ersteZeileZuSehen(editor));
}
