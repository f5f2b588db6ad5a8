/*
 * Asks the user to pick one entry from a short list and hands the choice back as a digit string,
 * with "9" for cancelling. The request fills the controls, empties the shared result LFRGNr and
 * then waits; the button and unload handlers end that wait by storing a non-empty answer. The
 * controls are created in buildControls, not in the constructor, so nothing may touch them before
 * it has run.
 */
#include "common/lfrgform.h"

#include "platform/waituntil.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LFRGForm::LFRGForm() {
    setObjectName(QStringLiteral("LFRGForm"));
}

// The order is part of the answer: the position plus one is returned, so "nur Rechnung drucken"
// gives "2".
QStringList LFRGForm::designEntries() {
    return {QStringLiteral("Lieferschein und Rechnung drucken"), QStringLiteral("nur Rechnung drucken"),
            QStringLiteral("nur Lieferschein drucken!")};
}

void LFRGForm::buildControls() {
    setWindowFlags(Qt::Dialog);
    setWindowTitle(QStringLiteral("Lieferscheine / Rechnungen drucken?"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Bitte auswählen"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    Combo = new QComboBox(this);
    Combo->setObjectName(QStringLiteral("Combo"));
    Combo->addItems(designEntries());
    Combo->setMinimumWidth(280);
    layout->addWidget(Combo);
    auto* checkRow = new QHBoxLayout;
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label2 = new common::ClickLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Check1->hide();
    Label2->hide();
    checkRow->addWidget(Check1);
    checkRow->addWidget(Label2, 1);
    layout->addLayout(checkRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &LFRGForm::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &LFRGForm::CancelButton_Click);
    // The text is a widget apart from the check box, so a click on it has to be passed on.
    connect(Label2, &common::ClickLabel::clicked, Check1, [this] { Check1->toggle(); });
}

// Writes to LFRGNr go through here, so that each change is announced to the wait in ask.
void LFRGForm::setResult(const QString& r) {
    LFRGNr = r;
    platform::notifyStateChanged();
}

void LFRGForm::Form_Load() {
    setResult(QString());
    if (Combo->count() > 0)
        Combo->setCurrentIndex(0);
}

void LFRGForm::OKButton_Click() {
    // Index 0 gives "1" and index 7 gives "8"; with nothing selected, -1 gives "0", which ends the
    // wait too.
    setResult(QString::number(Combo->currentIndex() + 1));
    Hide();
}

void LFRGForm::CancelButton_Click() {
    setResult(QStringLiteral("9"));
    Unload();
}

// Closing the form without a button must also leave an answer, or ask would go on waiting.
void LFRGForm::Form_Unload(bool&) {
    setResult(QStringLiteral("9"));
}

QString LFRGForm::ask(const Request& request) {
    Show();
    setWindowTitle(request.caption);
    Combo->clear();
    // "9" is the cancel answer, so a list never holds more than eight entries.
    Combo->addItems((request.entries.isEmpty() ? designEntries() : request.entries).mid(0, 8));
    // An index past the end selects nothing: 3 with three entries becomes -1.
    Combo->setCurrentIndex(request.selected < Combo->count() ? request.selected : -1);
    Combo->setEnabled(request.listEnabled);
    Check1->setVisible(request.checkText.has_value());
    Label2->setVisible(request.checkText.has_value());
    Label2->setText(request.checkText.value_or(QString()));
    Check1->setChecked(request.checked);
    // Emptied last before the wait, since an answer left from an earlier call would end it at
    // once.
    setResult(QString());
    const auto r = platform::waitUntil([this] { return !LFRGNr.isEmpty(); });
    // No handler has answered in this case, so LFRGNr may still be empty; the caller gets the
    // cancel answer.
    if (r == platform::WaitResult::ProgramEnding)
        return QStringLiteral("9");
    return LFRGNr;
}
