/*
 * Converts between gross and net prices at the tax rate in force, and hands the result to the
 * clipboard or to a row of the open document. The typed texts go through common::umrechnen as a
 * pair; letzteRechnung_ keeps the input and the result, so that a change of rates can work it out
 * again while the fields still show it. The opener calls ZielzeileSetzen, which chooses between
 * the copy buttons and the handover button; Command5_Click depends on the row stored there.
 */
#include "common/ui/bruttonetto.h"

#include "common/fensterschritte.h"
#include "common/preisrechner.h"
#include "common/pricetargets.h"
#include "common/ui/margenrechner.h"
#include "common/ui/widgets.h"
#include "platform/dialogs.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

BruttoNetto::BruttoNetto() {
    setObjectName(QStringLiteral("BruttoNetto"));
}

void BruttoNetto::buildControls() {
    setWindowTitle(QStringLiteral("Brutto-Netto Rechner"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto makeField = [&](const char* name) {
        auto* e = common::makeControl<QLineEdit>(this, name);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    Brutto = makeField("Brutto");
    Netto = makeField("Netto");
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("kopieren"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("kopieren"));
    grid->addWidget(new QLabel(QStringLiteral("Bruttopreis"), this), 0, 0);
    grid->addWidget(Brutto, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), 0, 2);
    grid->addWidget(Command3, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nettopreis"), this), 1, 0);
    grid->addWidget(Netto, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("€"), this), 1, 2);
    grid->addWidget(Command4, 1, 3);
    layout->addLayout(grid);
    auto* checkRow = new QHBoxLayout;
    MWST2_Check = common::makeControl<QCheckBox>(this, "MWST2_Check");
    Label5 = common::makeControl<QLabel>(this, "Label5");
    satzbeschriftung_ = Label5;
    checkRow->addWidget(MWST2_Check);
    checkRow->addWidget(Label5, 1);
    layout->addLayout(checkRow);
    auto* buttons = new QHBoxLayout;
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Umrechnen"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Felder löschen"));
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Werte übernehmen"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command5);
    layout->addLayout(buttons);
    addStatusBar(layout);

    connect(Command1, &QPushButton::clicked, this, &BruttoNetto::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &BruttoNetto::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &BruttoNetto::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &BruttoNetto::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &BruttoNetto::Command5_Click);
    connect(MWST2_Check, &QCheckBox::toggled, this, &BruttoNetto::MWST2_Check_Click);
    for (QLineEdit* f : {Brutto.data(), Netto.data()}) {
        common::FocusWatcher::onGotFocus(f, [this] { fieldGotFocus(); });
        // Enter calculates like the button and then moves the focus there. The pointer is tested
        // because a message may have been shown in between and the button may be gone.
        common::FocusWatcher::onEnter(f, [this] {
            Command1_Click();
            if (Command1)
                Command1->setFocus();
            return true;
        });
    }
}

void BruttoNetto::Form_Load() {
    FormOnTop(this, true);
    Brutto->clear();
    Netto->clear();
    // Dropped before SteuersaetzeGelesen runs, so that loading works out no earlier input again.
    letzteRechnung_.reset();
    SteuersaetzeGelesen();
    setStatus(QStringLiteral("Warte auf Eingabe..."));
}

void BruttoNetto::Form_Unload(bool&) {
    dienen(nullptr);
    // The margin calculator opened with this one closes with it, unless it serves an article or
    // stock item since.
    if (forms::isLoaded<Margenrechner>() && !forms::get<Margenrechner>().dientStamm())
        forms::unload<Margenrechner>();
}

// Two filled fields count as a finished calculation, so entering either one starts afresh: with
// 119 and 100 shown, both are emptied. With only one filled, the typed figure stays.
void BruttoNetto::fieldGotFocus() {
    if (!Brutto->text().isEmpty() && !Netto->text().isEmpty()) {
        Brutto->clear();
        Netto->clear();
    }
}

// Both figures belong to the rate chosen before. letzteRechnung_ may stay, since the emptied
// fields no longer match its result and SteuersaetzeGelesen then discards it.
void BruttoNetto::MWST2_Check_Click() {
    Brutto->clear();
    Netto->clear();
}

void BruttoNetto::Command1_Click() {
    // Nothing is worked out at 0 % while a rate is none: told, the settings opened, the fields
    // left as typed.
    if (!common::SteuersaetzeGueltig(this))
        return;
    // f goes in as typed and comes back as the pair to show, so the input is copied first for a
    // later recalculation.
    common::BruttoNettoFelder f{Brutto->text(), Netto->text()};
    const auto eingabe = f;
    const auto r = common::umrechnen(f, rate());
    if (r == common::UmrechnenErgebnis::KeinSteuersatz)
        return;
    if (r == common::UmrechnenErgebnis::BeideLeer) {
        platform::MsgBox(QStringLiteral("Bitte in eines der Felder Werte eintragen!"));
        return;
    }
    if (r == common::UmrechnenErgebnis::BeideGefuellt)
        platform::MsgBox(QStringLiteral("Bitte nur in eines der Felder Werte eintragen!"));
    Brutto->setText(f.brutto);
    Netto->setText(f.netto);
    // Only a Berechnet result is kept; after two filled fields there is no single input to start
    // from again.
    letzteRechnung_.reset();
    if (r == common::UmrechnenErgebnis::Berechnet)
        letzteRechnung_ = common::Rechnung<common::BruttoNettoFelder>{eingabe, f};
    setStatus(QStringLiteral("Werte berechnet!"));
}

// Works from the stored input, not from the shown pair, which would count as two filled fields. At
// 19 % a typed gross of 119 shows 100 net; after a change to 7 % the same 119 gives about 111,21
// net.
void BruttoNetto::SteuersaetzeGelesen() {
    RechnerFenster::SteuersaetzeGelesen();
    // Only a result the fields still show as worked out: a field changed since is the person's.
    if (!letzteRechnung_ || !Brutto ||
        common::BruttoNettoFelder{Brutto->text(), Netto->text()} != letzteRechnung_->ergebnis) {
        letzteRechnung_.reset();
        return;
    }
    auto f = letzteRechnung_->eingabe;
    if (common::umrechnen(f, rate()) != common::UmrechnenErgebnis::Berechnet)
        return;
    Brutto->setText(f.brutto);
    Netto->setText(f.netto);
    // The input stays and only the result moves on, so the next change of rates recognises the
    // fields again.
    letzteRechnung_->ergebnis = f;
}

void BruttoNetto::Command2_Click() {
    Brutto->clear();
    Netto->clear();
    setStatus(QStringLiteral("Warte auf Eingabe..."));
}

void BruttoNetto::Command3_Click() {
    copyValue(Brutto->text());
}

void BruttoNetto::Command4_Click() {
    copyValue(Netto->text());
}

// Without a row the window serves nobody and Lastindex keeps its old value, while the handover
// button that reads it is hidden.
void BruttoNetto::ZielzeileSetzen(std::optional<int> zeile, bool mwst2, const QWidget* fuer) {
    dienen(zeile ? fuer : nullptr);
    Command5->setVisible(zeile.has_value());
    Command3->setVisible(!zeile);
    Command4->setVisible(!zeile);
    if (!zeile)
        return;
    Lastindex = *zeile;
    // A changed tick fires MWST2_Check_Click and empties both fields; an equal one leaves them as
    // they are.
    MWST2_Check->setChecked(mwst2);
}

void BruttoNetto::Command5_Click() {
    // A price worked out before the rate became none is not handed into the document either.
    if (!common::SteuersaetzeGueltig(this))
        return;
    if (Brutto->text().isEmpty() || Netto->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Keine Werte zum übernehmen vorhanden!"));
        return;
    }
    // The document is looked up anew at each handover, as it may have closed or lost rows since.
    // Rows count from 0: with three rows, 2 is the last one accepted and 3 is refused.
    auto* editor = common::priceTargets().document;
    if (!editor || !editor->priceTargetVisible() || Lastindex < 0 || Lastindex >= editor->rowCount()) {
        platform::MsgBox(QStringLiteral("Der Beleg ist nicht mehr geöffnet. Es wurde nichts übernommen."));
        return;
    }
    // A document at work or closed for changes takes no price: the calculator stays with it.
    if (!editor->setRowPrice(Lastindex, editor->nettoSelected() ? Netto->text() : Brutto->text(),
                             MWST2_Check->isChecked()))
        return;
    editor->Berechnen();
    Unload();
    // The margin calculator closes with it where it serves the document too, not where it was
    // opened since for an article or stock item.
    if (forms::isLoaded<Margenrechner>() && forms::get<Margenrechner>().dientBeleg())
        forms::unload<Margenrechner>();
}
