/*
 * Works out purchase price, margin and selling prices from five text fields and gives the result
 * to the clipboard or to the window the calculator was opened for. Command1_Click reads the fields
 * through felder(), lets common::margeBerechnen complete them and writes them back with
 * felderSetzen. letzteRechnung_ keeps the input and the result of that step, so that
 * SteuersaetzeGelesen can repeat it at a new rate. ZielzeileSetzen and FuerStammpreisZeigen set
 * zielfenster_, and Command6_Click hands a price over only to a registered price target that is
 * this same window.
 */
#include "common/ui/margenrechner.h"

#include "common/auswahl.h"
#include "common/fensterschritte.h"
#include "common/preisrechner.h"
#include "common/pricetargets.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/lfrgform.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

Margenrechner::Margenrechner() {
    setObjectName(QStringLiteral("Margenrechner"));
}

void Margenrechner::buildControls() {
    setWindowTitle(QStringLiteral("Margen - Rechner"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto makeField = [&](const char* name, bool bold) {
        auto* e = common::makeControl<QLineEdit>(this, name);
        e->setAlignment(Qt::AlignRight);
        if (bold) {
            QFont f = e->font();
            f.setBold(true);
            e->setFont(f);
        }
        return e;
    };
    NEK = makeField("NEK", false);
    MargeP = makeField("MargeP", false);
    Marge = makeField("Marge", false);
    VKNetto = makeField("VKNetto", true);
    VKBrutto = makeField("VKBrutto", true);
    MWST2_Check = common::makeControl<QCheckBox>(this, "MWST2_Check");
    Label11 = common::makeControl<QLabel>(this, "Label11");
    // The base class writes the rate caption through this pointer; unset, the label would stay
    // empty.
    satzbeschriftung_ = Label11;
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("kopieren"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("kopieren"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("Werte übernehmen"));

    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Netto - Einkaufspreis:"), this), row, 0);
    grid->addWidget(NEK, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), row++, 2);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(MWST2_Check);
    checkRow->addWidget(Label11, 1);
    grid->addLayout(checkRow, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Marge:"), this), row, 0);
    grid->addWidget(MargeP, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Marge:"), this), row, 0);
    grid->addWidget(Marge, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("Netto - Verkaufspreis:"), this), row, 0);
    grid->addWidget(VKNetto, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), row, 2);
    grid->addWidget(Command5, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Brutto - Verkaufspreis:"), this), row, 0);
    grid->addWidget(VKBrutto, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), row, 2);
    grid->addWidget(Command4, row++, 3);
    // "Werte übernehmen" takes the place of the two copy buttons where there is a price to fill
    // (ZielzeileSetzen); without one, the copy buttons stand there.
    grid->addWidget(Command6, row - 2, 3, 2, 1);
    // row is 6 by now, so the button just placed covers rows 4 and 5 of column 3, where Command5
    // and Command4 already stand. The two sets share the cells, so one has to be hidden whenever
    // the other is shown.
    Command6->hide();
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Berechnen"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Felder löschen"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Beenden"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    layout->addLayout(buttons);
    addStatusBar(layout);
    setTabOrder(NEK, MargeP);
    setTabOrder(MargeP, Marge);
    setTabOrder(Marge, VKNetto);
    setTabOrder(VKNetto, VKBrutto);

    connect(Command1, &QPushButton::clicked, this, &Margenrechner::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Margenrechner::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Margenrechner::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Margenrechner::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Margenrechner::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Margenrechner::Command6_Click);
    // toggled also fires when the program changes the box, so setChecked in ZielzeileSetzen and
    // FuerStammpreisZeigen runs the handler too, though only if the state really changes.
    connect(MWST2_Check, &QCheckBox::toggled, this, &Margenrechner::MWST2_Check_Click);
    // Entering one of these four empties them all, so that the next calculation starts from the
    // purchase price and what is typed now. NEK is left out: returning to it must not wipe the
    // results.
    for (QLineEdit* f : {MargeP.data(), Marge.data(), VKNetto.data(), VKBrutto.data()}) {
        common::FocusWatcher::onGotFocus(f, [this] {
            if (!suppressClear_)
                clearFour();
        });
        // The click handler can show a message box, and the window may be gone when it returns;
        // Command1 is a QPointer and is tested for that reason.
        common::FocusWatcher::onEnter(f, [this] {
            Command1_Click();
            if (Command1)
                Command1->setFocus();
            return true;
        });
    }
}

void Margenrechner::Form_Load() {
    FormOnTop(this, true);
    for (QLineEdit* f : {NEK.data(), MargeP.data(), Marge.data(), VKNetto.data(), VKBrutto.data()})
        f->clear();
    // Dropped before the call below, which then writes just the caption and repeats no earlier
    // calculation.
    letzteRechnung_.reset();
    SteuersaetzeGelesen();
    setStatus(QStringLiteral("Warte auf Eingabe..."));
}

void Margenrechner::Form_Unload(bool&) {
    // The gross/net calculator was opened with this one by the document editor; it stays open
    // when this one closes after serving an article or stock item.
    const bool fuerStamm = dientStamm();
    // dientStamm() looks at zielfenster_, so its answer had to be taken before the pointer is
    // cleared here. It is also false in copy mode, and the gross/net calculator is closed then as
    // well.
    zielfenster_ = nullptr;
    dienen(nullptr);
    if (!fuerStamm)
        forms::unload<BruttoNetto>();
}

// Keeps NEK, the base of the next calculation. letzteRechnung_ is left alone too: once the fields
// differ from its result, SteuersaetzeGelesen drops it by itself.
void Margenrechner::clearFour() {
    for (QLineEdit* f : {MargeP.data(), Marge.data(), VKNetto.data(), VKBrutto.data()})
        f->clear();
}

// Prices worked out at the other rate no longer hold once the box changes, so they go and the
// purchase price stays.
void Margenrechner::MWST2_Check_Click() {
    clearFour();
    NEK->setFocus();
}

void Margenrechner::Command1_Click() {
    // Nothing is worked out at 0 % while a rate is none: told, the settings opened, the fields
    // left as typed.
    if (!common::SteuersaetzeGueltig(this))
        return;
    common::MargenFelder f = felder();
    // margeBerechnen changes f in place; this copy keeps the texts as they were typed.
    const auto eingabe = f;
    const auto r = common::margeBerechnen(f, rate());
    // Leaves before anything is written, so the fields and the remembered result both stay.
    if (r.keinSteuersatz)
        return;
    // Only a calculation without a message is remembered. After a refusal nothing is left that a
    // later change of rate could repeat.
    letzteRechnung_.reset();
    if (r.meldung.isEmpty())
        letzteRechnung_ = common::Rechnung<common::MargenFelder>{eingabe, f};
    // Fields are written before the notice: the purchase price is already rounded then.
    felderSetzen(f);
    if (!r.meldung.isEmpty())
        platform::MsgBox(r.meldung);
    QLineEdit* focus = nullptr;
    switch (r.fokus) {
    case common::MargenFeld::NEK:
        focus = NEK;
        break;
    case common::MargenFeld::MargeP:
        focus = MargeP;
        break;
    case common::MargenFeld::Marge:
        focus = Marge;
        break;
    case common::MargenFeld::VKNetto:
        focus = VKNetto;
        break;
    case common::MargenFeld::VKBrutto:
        focus = VKBrutto;
        break;
    case common::MargenFeld::Keins:
        break;
    }
    if (focus) {
        // Moving the focus after a refusal keeps the fields as they are.
        suppressClear_ = true;
        // In the active window setFocus delivers the focus event before it returns, so the flag
        // has to hold for this one call. Left set, it would stop the clearing when the person
        // enters a field later.
        focus->setFocus();
        suppressClear_ = false;
    }
}

// setText also resets the modified flag of a line edit, which Command2_Click reads on NEK to
// choose what it selects.
void Margenrechner::felderSetzen(const common::MargenFelder& f) {
    NEK->setText(f.nek);
    MargeP->setText(f.margeP);
    Marge->setText(f.marge);
    VKNetto->setText(f.vkNetto);
    VKBrutto->setText(f.vkBrutto);
}

// The texts are passed by position, so their order has to be the one in which MargenFelder takes
// them.
common::MargenFelder Margenrechner::felder() const {
    return {NEK->text(), MargeP->text(), Marge->text(), VKNetto->text(), VKBrutto->text()};
}

void Margenrechner::SteuersaetzeGelesen() {
    RechnerFenster::SteuersaetzeGelesen();
    // Only a result the fields still show as worked out: a field changed since is the person's.
    if (!letzteRechnung_ || !NEK || felder() != letzteRechnung_->ergebnis) {
        letzteRechnung_.reset();
        return;
    }
    // Starts again from the typed texts, not from the shown result, in which the derived fields
    // are filled too. If 100 was typed in NEK and 50 in MargeP, just these two go in again and the
    // other three are empty.
    auto f = letzteRechnung_->eingabe;
    const auto r = common::margeBerechnen(f, rate());
    // A failure is not reported here: the fields keep the old result, and the remembered
    // calculation stays for the next change of rate.
    if (r.keinSteuersatz || !r.meldung.isEmpty())
        return;
    felderSetzen(f);
    // Without this the fields would no longer match the remembered result, and the next change of
    // rate would take them for the person's own input. The input itself stays as first typed.
    letzteRechnung_->ergebnis = f;
}

// The purchase price is kept and only selected, so that typing replaces the selected part. With
// "12,50" typed and the caret at 2, the selection starts at 2 and is 3 characters long.
void Margenrechner::Command2_Click() {
    clearFour();
    NEK->setFocus();
    // A text set by the program is selected whole; after typing, from the caret to the end.
    if (!NEK->isModified())
        NEK->selectAll();
    else
        NEK->setSelection(NEK->cursorPosition(), NEK->text().size() - NEK->cursorPosition());
}

void Margenrechner::Command3_Click() {
    Unload();
}

void Margenrechner::Command4_Click() {
    copyValue(VKBrutto->text());
}

void Margenrechner::Command5_Click() {
    copyValue(VKNetto->text());
}

// Without a row, fuer is ignored, and Lastindex and the second-rate box keep their values;
// Command6_Click then finds no target, since zielfenster_ is null.
void Margenrechner::ZielzeileSetzen(std::optional<int> zeile, bool mwst2, const QWidget* fuer) {
    Command6->setVisible(zeile.has_value());
    Command4->setVisible(!zeile);
    Command5->setVisible(!zeile);
    zielfenster_ = zeile ? fuer : nullptr;
    dienen(zielfenster_);
    if (!zeile)
        return;
    Lastindex = *zeile;
    // If this changes the box, its handler empties the four result fields; with the same flag as
    // before they stay.
    MWST2_Check->setChecked(mwst2);
}

void Margenrechner::Command6_Click() {
    // A price worked out before the rate became none is handed to no window either.
    if (!common::SteuersaetzeGueltig(this))
        return;
    if (VKNetto->text().isEmpty() || VKBrutto->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Keine Werte zum übernehmen vorhanden!"));
        return;
    }
    // Only the window the calculator was opened for takes the price, never another one shown.
    auto& t = common::priceTargets();
    // The targets are registered by their price interface, so dynamic_cast finds the widget behind
    // one for the comparison. zielfenster_ turns null when its window is destroyed, and then
    // nothing matches.
    const auto istZiel = [this](const auto* ziel) {
        return ziel && zielfenster_ && dynamic_cast<const QWidget*>(ziel) == zielfenster_.data() &&
               ziel->priceTargetVisible();
    };
    if (istZiel(t.document)) {
        const int row = Lastindex.value_or(0);
        // The row was noted when the calculator was opened and the document may have fewer rows by
        // now. Nothing is written then and the calculator stays open.
        if (row < 0 || row >= t.document->rowCount())
            return;
        // A document at work or closed for changes takes no price: the calculator stays with it.
        if (!t.document->setRowPrice(row, t.document->nettoSelected() ? VKNetto->text() : VKBrutto->text(),
                                     MWST2_Check->isChecked()))
            return;
        // Runs after the row has accepted its price, so that the document calculates with the new
        // value.
        t.document->Berechnen();
        forms::unload<BruttoNetto>();
        Unload();
        return;
    }
    // These editors are given the net price in each case, while the document gets net or gross
    // depending on nettoSelected(). BruttoNetto is not closed here.
    for (auto* master : {t.article, t.stock}) {
        if (istZiel(master)) {
            master->takeSalesPrice(VKNetto->text(), MWST2_Check->isChecked());
            Unload();
            return;
        }
    }
    platform::MsgBox(
        QStringLiteral("Das Fenster, für das der Rechner geöffnet wurde, ist nicht mehr geöffnet. "
                       "Es wurde nichts übernommen."));
}

// Decided by exclusion: a target that is not the registered document counts as an article or stock
// editor. Without a target both this and dientBeleg() are false.
bool Margenrechner::dientStamm() const {
    return zielfenster_ && !dientBeleg();
}

bool Margenrechner::dientBeleg() const {
    const auto* beleg = common::priceTargets().document;
    return beleg && zielfenster_ && dynamic_cast<const QWidget*>(beleg) == zielfenster_.data();
}

// The order matters. Form_Load empties the fields, so a price put in before the window is loaded
// would be lost. Setting the box can move the focus to NEK, so MargeP gets it last. Its focus
// handler then empties the four result fields, and the purchase price survives because clearFour
// leaves NEK alone.
void Margenrechner::FuerStammpreisZeigen(const QString& ek, bool mwst2, const QWidget* fuer,
                                         const std::vector<const QWidget*>& inSicht) {
    ShowBeiseite({this}, fuer, inSicht);
    zielfenster_ = fuer;
    dienen(fuer);
    NEK->setText(ek);
    Command6->setVisible(true);
    Command4->setVisible(false);
    Command5->setVisible(false);
    MWST2_Check->setChecked(mwst2);
    MargeP->setFocus();
}

Margenrechner::Einkaufspreiswahl Margenrechner::EinkaufspreisWaehlen(const QString& ek1, const QString& ek2,
                                                                     const QString& ek3,
                                                                     const QWidget* fuer) {
    LFRGForm::Request r;
    r.caption = QStringLiteral("Bitte EK-Preis wählen");
    r.fuer = fuer;
    r.entries = {QStringLiteral("Lieferant1: ") + ek1 + QStringLiteral(" €"),
                 QStringLiteral("Lieferant2: ") + ek2 + QStringLiteral(" €"),
                 QStringLiteral("Lieferant3: ") + ek3 + QStringLiteral(" €")};
    using A = Einkaufspreiswahl::Ausgang;
    const auto wahl = forms::get<LFRGForm>().ask(r);
    // No answer means that the question was never put, which callers must be able to tell from a
    // cancel by the person.
    if (!wahl)
        return {A::NichtGefragt, {}};
    if (*wahl == auswahl::Abgebrochen)
        return {A::Abgebrochen, {}};
    // Positions count from 1: the answer eintrag(2) gives back ek2 as passed in, without the
    // supplier prefix and the euro sign of the list entry. An answer outside the three comes back
    // as Gewaehlt with an empty price.
    return {A::Gewaehlt, *wahl == auswahl::eintrag(1)   ? ek1
                         : *wahl == auswahl::eintrag(2) ? ek2
                         : *wahl == auswahl::eintrag(3) ? ek3
                                                        : QString()};
}
