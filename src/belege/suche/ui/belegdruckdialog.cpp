/*
 * Runs a print-options form whose outcome is held in two flags instead of a return value.
 * Form_Load clears both flags and presets the controls; the button handlers and Form_Unload later
 * raise one through setzeFlag, which also announces the change. OKButton_Click raises OKPress only
 * once a document kind is ticked and the active kind of period has passed its checks, so
 * zeitraumwahl can simply copy the controls afterwards. Signal connections and the event filter
 * keep the radio buttons in step with the field the user touches.
 */
#include "belege/suche/ui/belegdruckdialog.h"

#include "common/gdate.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Calendar order matters: OKButton_Click compares list indexes, not names, so Januar must stay at
// 0 and Dezember at 11.
const QStringList kMonate{QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
                          QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
                          QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
                          QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};

const QString kZeitraumFalsch =
    QStringLiteral("Bei der Auswahl des Zeitraumes ist das End-Datum vor dem Beginn-Datum");

} // namespace

BelegdruckDialog::BelegdruckDialog() {
    setObjectName(QStringLiteral("BelegdruckDialog"));
    alsDialog();
}

void BelegdruckDialog::buildControls() {
    setWindowTitle(QStringLiteral("Druckoptionen für Belege"));
    Option2 = common::makeControl<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("Suchtext"));
    Option1 =
        common::makeControl<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("alle Belege"));
    // The group is a child of Option1 and is deleted along with it.
    auto* textgruppe = new QButtonGroup(Option1);
    textgruppe->addButton(Option1);
    textgruppe->addButton(Option2);
    Suchtext = common::makeControl<QLineEdit>(this, QStringLiteral("Suchtext"));
    common::breiteFuer(Suchtext, QStringLiteral("Bäckerei Müller Feinkost"));
    Label3 = common::makeControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("oder:"));
    ABCheck = common::makeControl<QCheckBox>(this, QStringLiteral("ABCheck"), QStringLiteral("Angebote"));
    RGCheck = common::makeControl<QCheckBox>(this, QStringLiteral("RGCheck"), QStringLiteral("Rechnungen"));
    LSCheck =
        common::makeControl<QCheckBox>(this, QStringLiteral("LSCheck"), QStringLiteral("Lieferscheine"));
    GSCheck = common::makeControl<QCheckBox>(this, QStringLiteral("GSCheck"), QStringLiteral("Gutschriften"));
    OKButton = common::makeControl<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    CancelButton =
        common::makeControl<QPushButton>(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"));

    Frame1 = common::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    Zeitraum[0] =
        common::makeControl<QRadioButton>(Frame1, QStringLiteral("Zeitraum0"), QStringLiteral("Zeitraum"));
    Zeitraum[1] = common::makeControl<QRadioButton>(Frame1, QStringLiteral("Zeitraum1"),
                                                    QStringLiteral("individueller Zeitraum"));
    auto* zeitgruppe = new QButtonGroup(Frame1);
    zeitgruppe->addButton(Zeitraum[0]);
    zeitgruppe->addButton(Zeitraum[1]);
    Combo1 = common::makeControl<QComboBox>(Frame1, QStringLiteral("Combo1"));
    Combo2 = common::makeControl<QComboBox>(Frame1, QStringLiteral("Combo2"));
    Combo3 = common::makeControl<QComboBox>(Frame1, QStringLiteral("Combo3"));
    Combo4 = common::makeControl<QComboBox>(Frame1, QStringLiteral("Combo4"));
    Label10 = common::makeControl<QLabel>(Frame1, QStringLiteral("Label10"), QStringLiteral("bis"));
    Label7 = common::makeControl<QLabel>(Frame1, QStringLiteral("Label7"), QStringLiteral("bis"));
    Datevon = common::makeControl<QLineEdit>(Frame1, QStringLiteral("Datevon"));
    Datebis = common::makeControl<QLineEdit>(Frame1, QStringLiteral("Datebis"));
    // Eleven characters hold a date such as 01.02.2024 (ten) with one to spare, and the width
    // sample has the same length. The event filter is needed because a line edit has no signal for
    // a mouse press.
    for (QLineEdit* e : {Datevon.data(), Datebis.data()}) {
        e->setMaxLength(11);
        common::breiteFuer(e, QStringLiteral("00.00.00000"));
        e->installEventFilter(this);
    }
    // The month and year lists take no typed text: a period is always one the lists offer.
    for (QComboBox* c : {Combo1.data(), Combo2.data(), Combo3.data(), Combo4.data()})
        c->setEditable(false);

    auto* zeit = new QGridLayout(Frame1);
    zeit->addWidget(Zeitraum[0], 0, 0, 1, 2);
    zeit->addWidget(Combo1, 1, 0);
    zeit->addWidget(Combo2, 1, 1);
    zeit->addWidget(Label10, 2, 0);
    zeit->addWidget(Combo3, 3, 0);
    zeit->addWidget(Combo4, 3, 1);
    zeit->addWidget(Zeitraum[1], 0, 2, 1, 3);
    zeit->addWidget(Datevon, 1, 2);
    zeit->addWidget(Label7, 1, 3);
    zeit->addWidget(Datebis, 1, 4);
    // Column 5 holds no control; it takes the spare width so that the fields stay together on the
    // left.
    zeit->setColumnStretch(5, 1);

    auto* root = new QGridLayout(this);
    root->addWidget(Option2, 0, 0);
    root->addWidget(Suchtext, 0, 1);
    root->addWidget(Label3, 1, 0);
    root->addWidget(Option1, 2, 0, 1, 2);
    auto* arten = new QVBoxLayout;
    for (QCheckBox* c : {ABCheck.data(), RGCheck.data(), LSCheck.data(), GSCheck.data()})
        arten->addWidget(c);
    // The kinds and the buttons each span rows 0 to 3 beside the text choice, which is why Frame1
    // starts in row 4.
    root->addLayout(arten, 0, 2, 4, 1);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(CancelButton);
    knoepfe->addStretch();
    root->addLayout(knoepfe, 0, 3, 4, 1);
    root->addWidget(Frame1, 4, 0, 1, 4);
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &BelegdruckDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &BelegdruckDialog::CancelButton_Click);
    connect(Option1, &QRadioButton::clicked, this, &BelegdruckDialog::Option1_Click);
    Suchtext->installEventFilter(this);
    // currentIndexChanged also fires when code changes the index, so filling the lists in
    // Form_Load already runs this. That does no harm, as Form_Load ends by checking the same
    // button. Picking the entry that is already current emits nothing.
    for (QComboBox* c : {Combo1.data(), Combo2.data(), Combo3.data(), Combo4.data()})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (Zeitraum[0])
                Zeitraum[0]->setChecked(true);
        });
    // clicked is not emitted by setChecked, so switching the button from a list or a date field
    // does not move the focus. Setting the focus here raises no mouse press either, so eventFilter
    // does not switch to Zeitraum[1] and a click on Zeitraum[0] stands.
    for (auto& z : Zeitraum)
        connect(z, &QRadioButton::clicked, this, [this] {
            if (Datevon)
                Datevon->setFocus();
        });
}

void BelegdruckDialog::Form_Load() {
    OKPress = false;
    CancelPress = false;
    const int jahr = platform::clock().today().year();
    QStringList jahre;
    // Ten years back to ten years ahead: in 2024 the list runs from 2014 to 2034, and index 10 is
    // 2024.
    for (int j = 0; j < 21; ++j)
        jahre << QString::number(jahr - 10 + j);
    for (QComboBox* c : {Combo1.data(), Combo3.data()}) {
        c->addItems(kMonate);
        c->setCurrentIndex(0);
    }
    // Both year lists get the same entries, so equal indexes mean equal years; the check in
    // OKButton_Click relies on it.
    for (QComboBox* c : {Combo2.data(), Combo4.data()}) {
        c->addItems(jahre);
        c->setCurrentIndex(10);
    }
    Option1->setChecked(true);
    Zeitraum[0]->setChecked(true);
    platform::notifyStateChanged();
}

// Closing the window counts as cancelling, so code waiting for a flag is released. The flag is
// raised on every unload, also one that follows OK, so OKPress has to be looked at first. The
// parameter is left untouched: this handler does not stop the unload.
void BelegdruckDialog::Form_Unload(bool&) {
    setzeFlag(CancelPress);
}

// The flag is set before the notification, so whoever reacts to it already sees the new value.
void BelegdruckDialog::setzeFlag(bool& flag) {
    flag = true;
    platform::notifyStateChanged();
}

// A date field switches the period only on a mouse press, so tabbing through leaves the choice
// alone, while Suchtext reacts to every gain of focus. The event is always handed on to the base
// class, so the field still handles it.
bool BelegdruckDialog::eventFilter(QObject* o, QEvent* e) {
    if ((o == Datevon || o == Datebis) && e->type() == QEvent::MouseButtonPress && Zeitraum[1])
        Zeitraum[1]->setChecked(true);
    if (o == Suchtext && e->type() == QEvent::FocusIn && Option2)
        Option2->setChecked(true);
    return forms::FormBase::eventFilter(o, e);
}

// A mouse click has already checked the button; setting it again covers a direct call from code.
void BelegdruckDialog::Option1_Click() {
    Suchtext->clear();
    Option1->setChecked(true);
}

void BelegdruckDialog::CancelButton_Click() {
    setzeFlag(CancelPress);
}

void BelegdruckDialog::OKButton_Click() {
    if (!ABCheck->isChecked() && !RGCheck->isChecked() && !LSCheck->isChecked() && !GSCheck->isChecked()) {
        platform::MsgBox(
            QStringLiteral("Bitte treffen Sie eine Auswahl, welche Belegart gedruckt werden soll!"));
        return;
    }
    if (Zeitraum[1]->isChecked()) {
        for (QLineEdit* e : {Datevon.data(), Datebis.data()})
            if (!common::isGermanDate(e->text())) {
                platform::MsgBox(QStringLiteral("ungültiges Datum entdeckt! (evt. kein Schaltjahr?)"));
                e->selectAll();
                e->setFocus();
                return;
            }
        // Dereferencing needs two valid dates, which is why the loop above returns at the first
        // bad one. Equal dates pass as a period of one day.
        if (*common::parseGermanDate(Datebis->text()) < *common::parseGermanDate(Datevon->text())) {
            platform::MsgBox(kZeitraumFalsch);
            return;
        }
    } else if (Combo4->currentIndex() < Combo2->currentIndex() ||
               (Combo4->currentIndex() == Combo2->currentIndex() &&
                Combo3->currentIndex() < Combo1->currentIndex())) {
        // With both years at index 10, Mai (4) to März (2) ends here, while Mai to Mai passes as a
        // single month.
        platform::MsgBox(kZeitraumFalsch);
        return;
    }
    setzeFlag(OKPress);
}

// Both forms of the period are copied, and monate tells which one counts. When it is true, the
// date texts have not been checked and may be empty or no dates at all.
belege::suche::Zeitraumwahl BelegdruckDialog::zeitraumwahl() const {
    belege::suche::Zeitraumwahl w;
    w.monate = Zeitraum[0]->isChecked();
    w.vonMonat = Combo1->currentText();
    w.vonJahr = Combo2->currentText();
    w.bisMonat = Combo3->currentText();
    w.bisJahr = Combo4->currentText();
    w.datumVon = Datevon->text();
    w.datumBis = Datebis->text();
    return w;
}
