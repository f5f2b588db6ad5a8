/*
 * Asks the user to pick one entry from a list, with an optional check box, and hands the choice
 * back as a string. ask() shows and fills the dialog, then waits until antwort_ is no longer
 * empty. OK, cancelling and unloading all answer through setResult, so an empty antwort_ means the
 * question is still open.
 */
#include "common/ui/lfrgform.h"

#include "common/auswahl.h"
#include "common/ui/widgets.h"
#include "platform/waituntil.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LFRGForm::LFRGForm() {
    setObjectName(QStringLiteral("LFRGForm"));
    alsDialog();
}

QStringList LFRGForm::designEntries() {
    return {QStringLiteral("Lieferschein und Rechnung drucken"), QStringLiteral("nur Rechnung drucken"),
            QStringLiteral("nur Lieferschein drucken!")};
}

void LFRGForm::buildControls() {
    setWindowFlags(Qt::Dialog);
    setWindowTitle(QStringLiteral("Lieferscheine / Rechnungen drucken?"));
    auto* layout = new QVBoxLayout(this);
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Bitte auswählen"));
    layout->addWidget(Label1);
    Combo = common::makeControl<QComboBox>(this, "Combo");
    Combo->addItems(designEntries());
    Combo->setMinimumWidth(280);
    layout->addWidget(Combo);
    auto* checkRow = new QHBoxLayout;
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label2 = common::makeControl<common::ClickLabel>(this, "Label2");
    // Box and label stay hidden until a request brings a check text.
    Check1->hide();
    Label2->hide();
    checkRow->addWidget(Check1);
    checkRow->addWidget(Label2, 1);
    layout->addLayout(checkRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    OKButton->setDefault(true);
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    common::titelPlatz(this);

    connect(OKButton, &QPushButton::clicked, this, &LFRGForm::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &LFRGForm::CancelButton_Click);
    // The text stands in a separate label, so a click on it has to toggle the box by hand.
    connect(Label2, &common::ClickLabel::clicked, Check1, [this] { Check1->toggle(); });
}

void LFRGForm::setResult(const QString& r) {
    LFRGNr = r;
    antwort_ = r;
    // Sent after both fields are written, so a condition looked at on this signal sees the new
    // answer.
    platform::notifyStateChanged();
}

void LFRGForm::Form_Load() {
    setResult(QString());
    if (Combo->count() > 0)
        Combo->setCurrentIndex(0);
}

void LFRGForm::OKButton_Click() {
    // Entries count from 1 here: the first row, index 0, gives eintrag(1), and no selection, index
    // -1, passes 0.
    setResult(auswahl::eintrag(Combo->currentIndex() + 1));
    // Hidden, not unloaded: Form_Unload would overwrite the chosen entry with the cancel answer.
    Hide();
}

void LFRGForm::CancelButton_Click() {
    setResult(auswahl::Abgebrochen);
    Unload();
}

void LFRGForm::Form_Unload(bool&) {
    setResult(auswahl::Abgebrochen);
}

std::optional<QString> LFRGForm::ask(const Request& request) {
    const auto ausgang = forms::fragen(
        *this,
        [&] {
            // Has to come first, because the lines below use controls that exist only once
            // buildControls has run.
            ShowFuer(request.fuer);
            setWindowTitle(request.caption);
            Combo->clear();
            // The position after the last entry would read as the cancel answer.
            Combo->addItems((request.entries.isEmpty() ? designEntries() : request.entries)
                                .mid(0, auswahl::kMaxEintraege));
            // An index past the end selects nothing: with three entries, 2 picks the last and 3
            // becomes -1.
            Combo->setCurrentIndex(request.selected < Combo->count() ? request.selected : -1);
            Combo->setEnabled(request.listEnabled);
            Check1->setVisible(request.checkText.has_value());
            Label2->setVisible(request.checkText.has_value());
            Label2->setText(request.checkText.value_or(QString()));
            Check1->setChecked(request.checked);
            // Clears the previous answer, which would otherwise end the new question at once.
            setResult(QString());
        },
        // Ended by this dialog's own answer only: LFRGNr is also written by windows that pass a
        // print choice on without asking.
        [this] { return !antwort_.isEmpty(); });
    // No value means the question was never put, which callers can tell apart from a cancelled
    // one.
    if (ausgang == forms::Frageausgang::NichtGefragt)
        return std::nullopt;
    if (ausgang == forms::Frageausgang::Geschlossen)
        return auswahl::Abgebrochen;
    LFRGNr = antwort_;
    return antwort_;
}
