// Position rows of the document editor: building, pages, scrolling, insertion and deletion,
// focus and keys of the row fields.
#include "belege/editor/ui/abrgform.h"
#include "belege/editor/zeilenregeln.h"
#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

namespace B = Belegwerk_Ctrl;
using belege::Zeilenfeld;

namespace {
// Background of the current row's boxes, laid on and taken off in zeileFaerben.
const QColor kGelb(255, 255, 0);

// Keeps a flag set for the lifetime of the guard.
struct Umbau {
    // Puts back the value found, not false, so a guard inside another one doesn't end the outer
    // one early.
    explicit Umbau(bool& f) : flag(f), vorher(f) { flag = true; }
    ~Umbau() { flag = vorher; }
    bool& flag;
    bool vorher;
};
} // namespace

// Appends the widgets of row k to the parallel lists, so rows must be built in ascending order
// with k equal to the rows already there. The handlers capture k for good: inserting or deleting a
// row therefore moves contents between rows, never the widgets themselves.
void ABRGForm::zeileAnlegen(int k, bool stern) {
    using namespace belege;
    QWidget* flaeche = Zeilenflaeche;
    const int y = k * kZeilenAbstand;
    const int yKlein = y + (kFeldHoehe - kKnopfHoehe) / 2;
    const QString nr = QStringLiteral("(%1)").arg(k);

    auto* pos =
        common::makeControl<common::ClickLabel>(flaeche, QStringLiteral("Pos") + nr, posText(k, stern));
    pos->setGeometry(kSpalte.pos, yKlein, kBreite.pos, kKnopfHoehe);
    // A maxTippen of 0 sets no typing limit. The row number goes into the object name, so the
    // field S of row 3 is called "S(3)".
    auto feld = [&](const char* name, int links, int breite, int maxTippen, bool rechts) {
        auto* e = common::makeControl<QLineEdit>(flaeche, QString::fromLatin1(name) + nr);
        e->setGeometry(links, y, breite, kFeldHoehe);
        if (maxTippen > 0)
            e->setValidator(new common::TypingLimit(maxTippen, e));
        if (rechts)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        common::lesbarGesperrt(e);
        return e;
    };
    auto suchknopf = [&](const char* name, int links) {
        auto* b =
            common::makeControl<QPushButton>(flaeche, QString::fromLatin1(name) + nr, QStringLiteral("..."));
        b->setGeometry(links, yKlein, kBreite.lgNrSuche, kKnopfHoehe);
        // Reached by mouse but not by Tab, which keeps the button out of the chain that
        // tabKetteAnschliessen builds.
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    auto* lgNr = feld("LGNr", kSpalte.lgNr, kBreite.lgNr, 0, false);
    auto* lgNrSuche = suchknopf("LGNrSuche", kSpalte.lgNrSuche);
    auto* artNr = feld("ArtNr", kSpalte.artNr, kBreite.artNr, 0, false);
    auto* artNrSuche = suchknopf("ArtNrSuche", kSpalte.artNrSuche);
    auto* s = feld("S", kSpalte.s, kBreite.s, 4, true);
    auto* b = feld("B", kSpalte.b, kBreite.b, 47, false);
    auto* e = feld("E", kSpalte.e, kBreite.e, 10, true);
    auto* g = feld("G", kSpalte.g, kBreite.g, 0, true);
    // The line total is the recalculation's, never typed.
    common::anzeigefeld(g);
    auto* mwst2 = common::makeControl<QCheckBox>(flaeche, QStringLiteral("MWST2_Check") + nr);
    mwst2->setGeometry(kSpalte.mwst2, yKlein, kBreite.mwst2 + 4, kKnopfHoehe);
    mwst2->setFocusPolicy(Qt::ClickFocus);

    // The lists are filled before the handlers are connected, because the handlers look their row
    // up in them by index.
    Pos.push_back(pos);
    LGNr.push_back(lgNr);
    LGNrSuche.push_back(lgNrSuche);
    ArtNr.push_back(artNr);
    ArtNrSuche.push_back(artNrSuche);
    S.push_back(s);
    B.push_back(b);
    E.push_back(e);
    G.push_back(g);
    MWST2_Check.push_back(mwst2);

    const std::pair<QLineEdit*, Zeilenfeld> felder[] = {{lgNr, Zeilenfeld::LGNr},
                                                        {artNr, Zeilenfeld::ArtNr},
                                                        {s, Zeilenfeld::S},
                                                        {b, Zeilenfeld::B},
                                                        {e, Zeilenfeld::E}};
    for (const auto& [w, art] : felder) {
        // A plain copy for the lambdas: before C++20 a structured binding can't be captured.
        const Zeilenfeld f = art;
        common::FocusWatcher::onGotFocus(w, [this, f, k] { Feld_GotFocus(f, k); });
        common::FocusWatcher::onLostFocus(w, [this, f, k] { Feld_LostFocus(f, k); });
        common::FocusWatcher::onKeyDown(
            w, [this, f, k](QKeyEvent* ev) { return Feld_KeyDown(f, k, ev->key(), ev->modifiers()); });
    }
    // A row's clicks are commands: none runs while the editor is at work.
    connect(pos, &common::ClickLabel::clicked, this, [this, k] {
        if (!amArbeiten())
            Pos_Click(k);
    });
    // textChanged also fires when code sets the text, so filling or shifting rows runs B_Change
    // too.
    connect(b, &QLineEdit::textChanged, this, [this, k] { B_Change(k); });
    connect(lgNrSuche, &QPushButton::clicked, this, [this, k] {
        if (!amArbeiten())
            LGNrSuche_Click(k);
    });
    connect(artNrSuche, &QPushButton::clicked, this, [this, k] {
        if (!amArbeiten())
            ArtNrSuche_Click(k);
    });
    // toggled also fires on setChecked. While setZeileninhalt fills a row the flag holds the
    // handler back; otherwise each changed box would recalculate a half-filled row and make it the
    // current one.
    connect(mwst2, &QCheckBox::toggled, this, [this, k] {
        if (!zeilenUmbau_)
            MWST2_Check_Click(k);
    });

    // The surface ends below row k, so after the highest row it covers them all; with k = 9 it is
    // ten row steps high.
    flaeche->resize(flaeche->width(), (k + 1) * kZeilenAbstand);
    // Children added to a parent already on screen stay hidden until shown, as happens when
    // Command10_Click appends a page.
    for (QWidget* w :
         std::initializer_list<QWidget*>{pos, lgNr, lgNrSuche, artNr, artNrSuche, s, b, e, g, mwst2})
        w->show();
}

// Tab runs through the header, row by row across LGNr, ArtNr, S, B, E, then the texts.
void ABRGForm::tabKetteAnschliessen(int vonZeile) {
    // An appended page joins on at the last typed field of the row before it: from row 40 the
    // chain starts at E[39], and the earlier links stay as they are.
    QWidget* vorher = vonZeile == 0 ? static_cast<QWidget*>(NettoButton.data()) : E[vonZeile - 1].data();
    for (int k = vonZeile; k < rowCount(); ++k) {
        for (QWidget* w : std::initializer_list<QWidget*>{LGNr[k], ArtNr[k], S[k], B[k], E[k]}) {
            setTabOrder(vorher, w);
            vorher = w;
        }
    }
    // The texts are hooked in again behind the new last row; otherwise Tab would still reach them
    // from the old last row.
    setTabOrder(vorher, Zahlungsweise);
    setTabOrder(Zahlungsweise, Text1);
    setTabOrder(Text1, Text2);
}

// Null for an index outside the rows, so callers must check. The line total G has no Zeilenfeld
// case here and can't be reached this way.
QLineEdit* ABRGForm::zeilenfeld(Zeilenfeld feld, int index) const {
    if (index < 0 || index >= rowCount())
        return nullptr;
    switch (feld) {
    case Zeilenfeld::LGNr:
        return LGNr[index];
    case Zeilenfeld::ArtNr:
        return ArtNr[index];
    case Zeilenfeld::S:
        return S[index];
    case Zeilenfeld::B:
        return B[index];
    case Zeilenfeld::E:
        return E[index];
    }
    return nullptr;
}

// Reads the row as it shows, line total included; an index outside the rows gives an empty
// content.
belege::Zeileninhalt ABRGForm::zeileninhalt(int row) const {
    belege::Zeileninhalt z;
    if (row < 0 || row >= rowCount())
        return z;
    z.LGNr = LGNr[row]->text();
    z.ArtNr = ArtNr[row]->text();
    z.S = S[row]->text();
    z.B = B[row]->text();
    z.E = E[row]->text();
    z.G = G[row]->text();
    z.mwst2 = MWST2_Check[row]->isChecked();
    return z;
}

// Writes the row without recalculating, and G is taken over as given. Callers that change rows
// need a Berechnen afterwards; Command13_Click and Command14_Click get theirs by focusing LGNr.
void ABRGForm::setZeileninhalt(int row, const belege::Zeileninhalt& z) {
    if (row < 0 || row >= rowCount())
        return;
    const Umbau umbau(zeilenUmbau_);
    LGNr[row]->setText(z.LGNr);
    ArtNr[row]->setText(z.ArtNr);
    S[row]->setText(z.S);
    // The guard doesn't hold back B's textChanged: the shared counter Label37 takes this row's
    // count even if another row is current, until Feld_GotFocus sets it for the B entered.
    B[row]->setText(z.B);
    E[row]->setText(z.E);
    G[row]->setText(z.G);
    MWST2_Check[row]->setChecked(z.mwst2);
}

bool ABRGForm::letzteZeileBelegt() const {
    return rowCount() > 0 && zeileninhalt(rowCount() - 1).belegt();
}

void ABRGForm::zeileFaerben(int index, bool aktiv) {
    if (index < 0 || index >= rowCount())
        return;
    for (QLineEdit* e : {LGNr[index].data(), ArtNr[index].data(), S[index].data(), B[index].data(),
                         E[index].data(), G[index].data()}) {
        // The row's boxes as they were built, the current row's on yellow while they are enabled: a
        // locked box keeps the disabled look of every other locked box.
        e->setPalette(QPalette());
        // Applied again because the palette reset above starts the box from the default look.
        common::lesbarGesperrt(e);
        if (aktiv) {
            QPalette p = e->palette();
            // Inactive is included so that the row stays yellow while another window is in front.
            for (const auto gruppe : {QPalette::Active, QPalette::Inactive})
                p.setColor(gruppe, QPalette::Base, kGelb);
            e->setPalette(p);
        }
    }
}

// Moves the focus into a row field. When the editor is not the active window the field only
// becomes its focus field; its focus handling then runs here so the row is current all the same.
void ABRGForm::fokusInFeld(Zeilenfeld feld, int index) {
    QLineEdit* f = zeilenfeld(feld, index);
    if (!f)
        return;
    // Setting the focus on a field that already has it raises no focus event, so Feld_GotFocus is
    // called directly then. If the focus really moved, the event has run it already and a second
    // call would recalculate twice.
    const bool hatteFokus = f->hasFocus();
    f->setFocus(Qt::OtherFocusReason);
    if (hatteFokus || !f->hasFocus())
        Feld_GotFocus(feld, index);
}

void ABRGForm::fokusMitAuswahl(Zeilenfeld feld, int index) {
    fokusInFeld(feld, index);
    // A lookup run by leaving the last box may have moved the focus on: then nothing is selected.
    if (QLineEdit* f = zeilenfeld(feld, index); f && f->window()->focusWidget() == f)
        f->selectAll();
}

// ---- Pages and scrolling ----

void ABRGForm::scrollMaximumSetzen() {
    VScroll1->setMaximum(belege::scrollMaximum(rowCount()));
}

// Appends one page of rows and leaves everything unchanged if the row limit would be passed. The
// first new row gets the star that marks a new page.
void ABRGForm::Command10_Click() {
    if (!isFormLoaded())
        return;
    const int alt = rowCount();
    if (alt + kZeilenJeSeite > 32767) // the row count is a 16-bit number
        return;
    VScroll1->setValue(0);
    // Holds the rows of the whole form, despite its name.
    B::ZeilenProSeite = alt + kZeilenJeSeite;
    for (int k = alt; k < alt + kZeilenJeSeite; ++k)
        zeileAnlegen(k, k == alt);
    tabKetteAnschliessen(alt);
    scrollMaximumSetzen();
    // During an insertion Command13_Click sets the focus itself, so the jump to the new page is
    // left out.
    if (!Zeilezufügen) {
        // The last four rows of the old page and the first ten of the new one in view.
        VScroll1->setValue(std::max(0, rowCount() - 21));
        fokusInFeld(Zeilenfeld::LGNr, alt);
    }
}

void ABRGForm::VScroll1_Change() {
    if (!VScroll1 || !Zeilenflaeche)
        return;
    // The surface moves by the difference to the last value seen: from 3 to 5 it goes up two row
    // steps. ScrollValue must therefore be updated on each change, or the next move starts from a
    // wrong place.
    const int d = VScroll1->value() - ScrollValue;
    Zeilenflaeche->move(0, Zeilenflaeche->y() - d * belege::kZeilenAbstand);
    ScrollValue = VScroll1->value();
}

// Ten rows towards the top, stopping at the minimum: with a minimum of 0, a value of 4 gives -6
// and ends at 0.
void ABRGForm::ZeilenHoch() {
    if (!VScroll1)
        return;
    const int wert = VScroll1->value() - 10;
    VScroll1->setValue(wert < VScroll1->minimum() ? VScroll1->minimum() : wert);
}

void ABRGForm::ZeilenRunter() {
    if (!VScroll1)
        return;
    const int wert = VScroll1->value() + 10;
    VScroll1->setValue(wert > VScroll1->maximum() ? VScroll1->maximum() : wert);
}

// Only the sign of delta counts: zero or above goes three rows up, below zero three rows down,
// kept within the scroll range.
void ABRGForm::Msg_Before(int delta) {
    if (!VScroll1)
        return;
    int neu = delta >= 0 ? VScroll1->value() - 3 : VScroll1->value() + 3;
    if (neu < VScroll1->minimum())
        neu = VScroll1->minimum();
    else if (neu > VScroll1->maximum())
        neu = VScroll1->maximum();
    VScroll1->setValue(neu);
}

void ABRGForm::RestZeichen(int index) {
    if (index < 0 || index >= rowCount() || !Label37)
        return;
    const int rest = belege::restZeichen(B[index]->text().size());
    QPalette p = Label37->palette();
    // Red from four remaining characters downwards; five still shows in the normal colour.
    p.setColor(QPalette::WindowText, rest >= 5 ? palette().color(QPalette::ButtonText) : QColor(255, 0, 0));
    Label37->setPalette(p);
    Label37->setText(QString::number(rest));
}

void ABRGForm::B_Change(int index) {
    RestZeichen(index);
}

// ---- Insertion and deletion ----

void ABRGForm::Command13_Click() {
    const int a = aktZeile;
    if (!isFormLoaded() || a < 0 || a >= rowCount())
        return;
    Zeilezufügen = true;
    // An occupied last row is never overwritten; an empty last row as the current one needs a
    // row below it as well.
    if (letzteZeileBelegt() || a == rowCount() - 1)
        Command10_Click();
    // Read after the possible extension, so the new rows count. The copy runs from the bottom up,
    // so no row is overwritten before it has been moved: with a = 2 and z = 10, row 8 goes to 9,
    // then 7 to 8, down to 3 to 4, and row 3 is emptied.
    const int z = rowCount();
    for (int k = z - 2; k >= a + 1; --k)
        setZeileninhalt(k + 1, zeileninhalt(k));
    setZeileninhalt(a + 1, belege::Zeileninhalt{});
    // Entering LGNr makes the new row current and recalculates, which the silent copying above did
    // not do.
    fokusInFeld(Zeilenfeld::LGNr, a + 1);
    Zeilezufügen = false;
}

void ABRGForm::Command14_Click() {
    const int a = aktZeile;
    const int z = rowCount();
    if (!isFormLoaded() || a < 0 || a >= z)
        return;
    // Rows below move up from the top down: with a = 2 and z = 10, row 3 goes to 2 and so on to 9
    // to 8, then row 9 is emptied. The number of rows stays the same; in the last row nothing
    // moves and it is just cleared.
    for (int i = a; i <= z - 2; ++i)
        setZeileninhalt(i, zeileninhalt(i + 1));
    setZeileninhalt(z - 1, belege::Zeileninhalt{});
    fokusInFeld(Zeilenfeld::LGNr, a);
}

// ---- Row events ----

void ABRGForm::MWST2_Check_Click(int index) {
    if (index < 0 || index >= rowCount())
        return;
    // The check box isn't watched for focus like the text fields, so its handler makes the row
    // current itself.
    Fokuszeile = index;
    Berechnen();
    zeileFaerben(index, true);
    aktZeile = index;
}

void ABRGForm::Pos_Click(int) {
    platform::MsgBox(QStringLiteral("Hier sehen Sie die Positionen.\nSteht hinter der Position ein Stern *\n"
                                    "so bedeutet dies, dass eine neue Seite beginnt!"));
}

void ABRGForm::LGNrSuche_Click(int index) {
    LGArtikelSucheFuerZeile(index);
    // The search button has no focus handler, so the row is made current here; inserting and
    // deleting then act on it.
    aktZeile = index;
}

void ABRGForm::ArtNrSuche_Click(int index) {
    ArtikelsuchenFuerZeile(index);
    aktZeile = index;
}

// Makes the row current for all later commands. Entering LGNr also recalculates, which insertion
// and deletion rely on, and B shows its character counter while it has the focus.
void ABRGForm::Feld_GotFocus(Zeilenfeld feld, int index) {
    if (index < 0 || index >= rowCount() || !VScroll1)
        return;
    Fokuszeile = index;
    zeileFaerben(index, true);
    aktZeile = index;
    // Scrolls one step of ten when the row lies more than 12 below the top one: at value 0, row 12
    // stays put and row 13 moves the view to 10, if the range allows.
    if (index > VScroll1->value() + 12)
        ZeilenRunter();
    if (feld == Zeilenfeld::LGNr) {
        Berechnen();
    } else if (feld == Zeilenfeld::B) {
        Label36->show();
        Label37->show();
        RestZeichen(index);
    }
}

void ABRGForm::Feld_LostFocus(Zeilenfeld feld, int index) {
    if (index < 0 || index >= rowCount())
        return;
    // Only Fokuszeile is cleared. aktZeile keeps the row, so insertion and deletion still know it
    // after the focus has gone to another control.
    Fokuszeile.reset();
    zeileFaerben(index, false);
    switch (feld) {
    case Zeilenfeld::LGNr:
    case Zeilenfeld::ArtNr: {
        const QString text = zeilenfeld(feld, index)->text();
        // Leaving the field starts a lookup just for an EAN; the stock and article number lookups
        // wait for Ctrl+Enter in Feld_KeyDown.
        if (belege::sucheBeimVerlassen(feld, text) == belege::Suchart::EAN) {
            ToeneSchliessen();
            EANSuche(text, index);
        }
        break;
    }
    case Zeilenfeld::S:
        Berechnen();
        break;
    case Zeilenfeld::B:
        Label36->hide();
        Label37->hide();
        break;
    case Zeilenfeld::E:
        // Formatted first, so the recalculation reads the amount as it now shows.
        E[index]->setText(FormatBetragEingabe(E[index]->text()));
        Berechnen();
        break;
    }
}

// Moves between rows and fields by key. The result is true for Enter alone, on either key block;
// arrows and page keys return false even after moving the focus.
bool ABRGForm::Feld_KeyDown(Zeilenfeld feld, int index, int key, Qt::KeyboardModifiers mods) {
    if (index < 0 || index >= rowCount() || !VScroll1)
        return false;
    const int z = rowCount();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter; // keypad Enter counts as Enter

    if (key == Qt::Key_PageUp && index > 0) {
        fokusMitAuswahl(feld, std::max(0, index - 10));
        // Row 14 with the view at 5: the focus goes to row 4, above the top row, so the view goes
        // back to 0.
        if (index - 10 <= VScroll1->value())
            ZeilenHoch();
        return false;
    }
    if (key == Qt::Key_Up && index > 0) {
        // Scrolled before the focus moves: at value 10 in row 10 the view goes to 0, and row 9 is
        // then visible.
        if (index <= VScroll1->value())
            ZeilenHoch();
        fokusMitAuswahl(feld, index - 1);
        if (feld != Zeilenfeld::E) // the price field's scroll rule below holds for Up as well
            return false;
    }
    if (key == Qt::Key_PageDown) {
        // In the last row the field keeps the focus: no second focus handling.
        if (const int ziel = std::min(index + 10, z - 1); ziel != index)
            fokusMitAuswahl(feld, ziel);
        // The focus handling may have scrolled once already, so the value is read afresh. From row
        // 20 at value 0, focusing row 30 scrolls to 10; 30 is still beyond 22, so a second step
        // goes to 20, if the range allows.
        if (index + 10 > VScroll1->value() + 12)
            ZeilenRunter();
        return false;
    }

    if (feld == Zeilenfeld::E) {
        if (index + 1 < z) {
            if (key != Qt::Key_PageUp) {
                // Enter ends the row: leaving E formats and recalculates it, and LGNr of the next
                // row takes over.
                if (enter)
                    fokusMitAuswahl(Zeilenfeld::LGNr, index + 1);
                if (index > VScroll1->value() + 12)
                    ZeilenRunter();
            }
        } else if (enter) {
            // Enter in the very last row offers another page. On Yes, Command10_Click also moves
            // the focus to its first row; on No the totals are just worked out again.
            if (platform::MsgBox(QStringLiteral("Wollen Sie das Formular um 1 Seite erweitern??"),
                                 platform::MsgButtons::YesNo,
                                 QStringLiteral("Formular erweitern")) == platform::MsgResult::Yes)
                Command10_Click();
            else
                Berechnen();
        }
        if (key == Qt::Key_Down && index + 1 < z) {
            if (index > VScroll1->value() + 12)
                ZeilenRunter();
            fokusMitAuswahl(Zeilenfeld::E, index + 1);
        }
        // E is finished here, so the step to the next field in the same row below is for the other
        // fields.
        return enter;
    }

    if (enter) {
        // The focus moves on first, so the handling for leaving the field is through before a
        // Ctrl+Enter lookup starts. That lookup goes by the field where the key was pressed, not
        // the one now focused.
        fokusMitAuswahl(belege::naechstesFeld(feld), index);
        // Keypad Enter carries the keypad modifier, which is masked out so that Ctrl works with
        // both Enter keys. Ctrl together with Shift or Alt starts no lookup.
        const bool nurStrg = (mods & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (nurStrg && index < rowCount()) {
            switch (belege::sucheBeiStrgEnter(feld)) {
            case belege::Suchart::LagerNr:
                ToeneSchliessen();
                LagerNrSuche(LGNr[index]->text(), index);
                break;
            case belege::Suchart::ArtikelNr:
                ToeneSchliessen();
                ArtikelNrSuche(ArtNr[index]->text(), index);
                break;
            default:
                break;
            }
        }
        return true;
    }
    if (key == Qt::Key_Down && index + 1 < z) {
        if (index > VScroll1->value() + 12)
            ZeilenRunter();
        fokusMitAuswahl(feld, index + 1);
    }
    return false;
}
