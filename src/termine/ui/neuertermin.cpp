/*
 * Runs the dialog that creates or edits one appointment. Openers come in through NeuFuerTag or
 * GespeichertenTerminOeffnen, which fill the controls and finish with StandMerken;
 * aufgabeFreigeben compares against that state before unsaved input is given up. Terminbearbeiten
 * tells an edit from a new appointment, and the three Old texts with gelesen_ identify the stored
 * record until Form_Unload clears them. OKButton_Click builds the record from the controls, has
 * terminSpeichern write it and then brings the order window, the hub and the calendar up to date
 * before closing.
 */
#include "termine/ui/neuertermin.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/widgets/nachvorn.h"
#include "platform/widgets/richtextbox.h"
#include "termine/tagesraster.h"
#include "termine/terminbestand.h"
#include "termine/terminschritte.h"
#include "termine/terminzeiten.h"
#include "termine/ui/auftragsfenster.h"
#include "termine/ui/terminkalender.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QTableView>

namespace {
namespace B = Belegwerk_Ctrl;
// buildControls sets kTitel and kUeberschrift; opening a stored appointment replaces both with
// kBearbeiten.
const QString kTitel = QStringLiteral("NeuerTermin");
const QString kUeberschrift = QStringLiteral("Neuen Termin anlegen:");
const QString kBearbeiten = QStringLiteral("Termin bearbeiten");
} // namespace

NeuerTermin::NeuerTermin() {
    setObjectName(QStringLiteral("NeuerTermin"));
    alsDialog();
    // It opens beside the calendar, not over it (see buildControls).
    eigenerPlatz_ = true;
}

// The signals are connected after the lists are filled, so filling ComboBeginn does not run
// ComboBeginn_Click before ComboDauer exists. Keep new connections below the controls their
// handlers use.
void NeuerTermin::buildControls() {
    setWindowTitle(kTitel);
    farbe_ = termine::StandardFarbe;
    auto* g = new QGridLayout(this);

    Label2 = common::makeControl<QLabel>(this, QStringLiteral("Label2"), kUeberschrift);
    QFont fett = Label2->font();
    fett.setBold(true);
    fett.setPointSizeF(fett.pointSizeF() * 1.2);
    Label2->setFont(fett);
    g->addWidget(Label2, 0, 0, 1, 4);

    LabelBetreff =
        common::makeControl<QLabel>(this, QStringLiteral("LabelBetreff"), QStringLiteral("Betreff"));
    Text1 = common::makeControl<QLineEdit>(this, QStringLiteral("Text1"));
    g->addWidget(LabelBetreff, 1, 0);
    g->addWidget(Text1, 1, 1, 1, 3);
    common::breiteFuer(Text1, common::laengste::Terminbeschreibung);

    LabelTag = common::makeControl<QLabel>(this, QStringLiteral("LabelTag"), QStringLiteral("Tag, Datum"));
    Text2 = common::makeControl<QLineEdit>(this, QStringLiteral("Text2"));
    // The day comes from the month calendar only: the save takes its last ten characters.
    common::anzeigefeld(Text2);
    common::breiteFuer(Text2, QStringLiteral("Donnerstag, 30.09.2026"));
    Command1 = common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("..."));
    g->addWidget(LabelTag, 2, 0);
    g->addWidget(Text2, 2, 1, 1, 2);
    g->addWidget(Command1, 2, 3);

    LabelBeginn = common::makeControl<QLabel>(this, QStringLiteral("LabelBeginn"),
                                              QStringLiteral("Terminbeginn (Uhrzeit):"));
    ComboBeginn = common::makeControl<QComboBox>(this, QStringLiteral("ComboBeginn"));
    ComboBeginn->addItems(termine::beginnListe());
    ComboBeginn->setMaxVisibleItems(16);
    g->addWidget(LabelBeginn, 3, 0);
    g->addWidget(ComboBeginn, 3, 1);

    LabelDauer = common::makeControl<QLabel>(this, QStringLiteral("LabelDauer"),
                                             QStringLiteral("Dauer des Termins in Std."));
    ComboDauer = common::makeControl<QComboBox>(this, QStringLiteral("ComboDauer"));
    ComboDauer->addItems(termine::dauerListe());
    ComboDauer->setMaxVisibleItems(16);
    ComboDauer->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    {
        // Room for the longest entry, so no end time is cut.
        const int w = QFontMetrics(ComboDauer->font())
                          .horizontalAdvance(QStringLiteral("23:45 Std.   -    (bis 23:45 Uhr)"));
        // The list still holds bare five-character durations here and ComboDauer_GotFocus
        // lengthens them later, so the width is measured on the long form.
        ComboDauer->setMinimumWidth(w + 48);
        ComboDauer->setMinimumContentsLength(34);
    }
    g->addWidget(LabelDauer, 4, 0);
    g->addWidget(ComboDauer, 4, 1, 1, 3);

    Check = common::makeControl<QCheckBox>(this, QStringLiteral("Check"));
    LabelGanztags = common::makeControl<common::ClickLabel>(this, QStringLiteral("LabelGanztags"),
                                                            QStringLiteral("Ganztägiger Termin"));
    auto* ganz = new QHBoxLayout;
    ganz->addWidget(Check);
    ganz->addWidget(LabelGanztags);
    ganz->addStretch(1);
    g->addLayout(ganz, 5, 1);
    Command2 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Terminfarbe"));
    // Holds no text; farbeSetzen shows the chosen colour as its background.
    Text3 = common::makeControl<QLineEdit>(this, QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::NoFocus);
    Text3->setFixedWidth(28);
    auto* farbe = new QHBoxLayout;
    farbe->addWidget(Command2);
    farbe->addWidget(Text3);
    g->addLayout(farbe, 5, 2, 1, 2);

    Label8 = common::makeControl<QLabel>(this, QStringLiteral("Label8"), QStringLiteral("Auftrag Nr.:"));
    // Starts with the hint text, which both loading and saving treat as no order.
    AuftragNr = common::makeControl<QLineEdit>(this, QStringLiteral("AuftragNr"), termine::AuftragNrHinweis);
    common::lesbarGesperrt(AuftragNr);
    common::breiteFuer(AuftragNr, QStringLiteral("AuftragNr00"));
    AuftragNr->setEnabled(false);
    common::platzHalten(Label8);
    common::platzHalten(AuftragNr);
    Label8->hide();
    AuftragNr->hide();
    g->addWidget(Label8, 6, 0);
    g->addWidget(AuftragNr, 6, 1);

    LabelNotizen =
        common::makeControl<QLabel>(this, QStringLiteral("LabelNotizen"), QStringLiteral("Notizen:"));
    Notizen = common::makeControl<platform::RichTextBox>(this, QStringLiteral("Notizen"));
    Notizen->setMinimumHeight(120);
    g->addWidget(LabelNotizen, 7, 0);
    g->addWidget(Notizen, 8, 0, 1, 4);

    OKButton =
        common::makeControl<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("Speichern"));
    CancelButton =
        common::makeControl<QPushButton>(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(OKButton);
    knoepfe->addWidget(CancelButton);
    g->addLayout(knoepfe, 9, 0, 1, 4);
    g->setColumnStretch(2, 1);

    // The month calendar opens over the window below the day box, outside the layout.
    MonthView = common::makeControl<QCalendarWidget>(this, QStringLiteral("MonthView"));
    MonthView->setLocale(QLocale(QLocale::German, QLocale::Germany));
    MonthView->setFirstDayOfWeek(Qt::Monday);
    MonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar lies over other controls; without a filled background they could show through.
    MonthView->setAutoFillBackground(true);
    MonthView->hide();

    // Needs Text3, so it cannot move up to where farbe_ gets its value.
    farbeSetzen(farbe_);

    // Polls every 50 ms whether the dialog is the active window; eventFilter depends on the
    // result.
    Aktiv_Fenster = common::makeControl<QTimer>(this, QStringLiteral("Aktiv_Fenster"));
    Aktiv_Fenster->setInterval(50);
    connect(Aktiv_Fenster, &QTimer::timeout, this, &NeuerTermin::Aktiv_Fenster_Timer);
    Aktiv_Fenster->start();

    connect(OKButton, &QPushButton::clicked, this, &NeuerTermin::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &NeuerTermin::CancelButton_Click);
    connect(Command1, &QPushButton::clicked, this, &NeuerTermin::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &NeuerTermin::Command2_Click);
    for (QPushButton* b : {OKButton.data(), CancelButton.data(), Command1.data(), Command2.data()}) {
        // Without mouse tracking a button gets move events only while a mouse button is pressed,
        // and eventFilter would not see the pointer pass over.
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    connect(Check, &QCheckBox::toggled, this, &NeuerTermin::Check_Click);
    // A click on the label toggles the box, whose toggled signal then runs Check_Click just as a
    // direct click does.
    connect(static_cast<common::ClickLabel*>(LabelGanztags.data()), &common::ClickLabel::clicked, Check,
            &QCheckBox::toggle);
    // Fires only when the index really changes; BeginnVorgeben covers the case of an unchanged
    // one.
    connect(ComboBeginn, &QComboBox::currentIndexChanged, this, &NeuerTermin::ComboBeginn_Click);
    common::FocusWatcher::onGotFocus(ComboDauer, [this] { ComboDauer_GotFocus(); });
    connect(MonthView, &QCalendarWidget::clicked, this, &NeuerTermin::MonthView_DateClick);
    // The focus sits in the calendar's inner table, so the watcher is attached there to close the
    // calendar once the user goes elsewhere.
    if (auto* tabelle = MonthView->findChild<QTableView*>())
        common::FocusWatcher::onLostFocus(tabelle, [this] {
            if (MonthView)
                MonthView->hide();
        });
    OKButton->setDefault(true);

    // Whole on the screen, right of its middle, beside the calendar.
    if (const QScreen* bildschirm = screen()) {
        const QRect frei = bildschirm->availableGeometry();
        resize(sizeHint().boundedTo(frei.size()));
        // Leaves 40 pixels at the right and a third of the spare height above, but at least 20.
        // With 1040 free and a dialog 500 high that is 540 / 3 = 180; with 40 to spare the 13 is
        // raised to 20.
        move(frei.right() - width() - 40, frei.top() + std::max(20, (frei.height() - height()) / 3));
    }
}

// Presets a new appointment. For an edit it returns at once, because GespeichertenTerminOeffnen
// fills the controls from the record.
void NeuerTermin::Form_Load() {
    if (Terminbearbeiten)
        return;
    // Index 30 is 07:30 and duration index 1 is 00:30. The change of the begin also runs
    // ComboBeginn_Click, which writes the end times into the duration list.
    ComboBeginn->setCurrentIndex(30);
    ComboDauer->setCurrentIndex(1);
    tagSetzen(TerminDate.isValid() ? TerminDate : platform::clock().today());
    Text1->clear();
    MonthView->hide();
}

// Ends the edit state, so the next opening starts as a new appointment and no old key or record
// line reaches its save. `cancel` is left alone, so the closing is not held up from here.
void NeuerTermin::Form_Unload(bool& cancel) {
    (void)cancel;
    Terminbearbeiten = false;
    OldTerminDatum.clear();
    OldterminStart.clear();
    OldTerminEnde.clear();
    gelesen_.reset();
    FensterAktiv = false;
}

// Sets both places the save reads the day from: the calendar selection for the overlap test and
// the text of Text2 for the stored date. Setting only one would test a different day from the one
// stored.
void NeuerTermin::tagSetzen(const QDate& d) {
    {
        const QSignalBlocker still(MonthView);
        MonthView->setSelectedDate(d);
    }
    Text2->setText(termine::tagMitDatum(d));
}

// An invalid date as long as the calendar does not exist.
QDate NeuerTermin::tag() const {
    return MonthView ? MonthView->selectedDate() : QDate();
}

// farbe_ is the value that gets saved, Text3 only its display. A value windowsFarbe cannot convert
// is shown blue but stays in farbe_ unchanged.
void NeuerTermin::farbeSetzen(int wert) {
    farbe_ = wert;
    const auto c = termine::windowsFarbe(QString::number(wert));
    Text3->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: %1; }").arg(c ? c->name() : QStringLiteral("#0000ff")));
}

int NeuerTermin::farbwert() const {
    return farbe_;
}

// ---------------------------------------------------------------------------------------------
// Hand-overs from the openers

QString NeuerTermin::stand() const {
    // The state of the input as one text, empty while the form is not loaded. Durations enter by
    // index, not by text, because ComboDauer_GotFocus rewrites the texts without any input. The
    // separator keeps neighbouring values apart, so "ab" and "c" differ from "a" and "bc". A new
    // input control has to be added here, or aufgabeFreigeben will not notice its changes.
    if (!isFormLoaded())
        return {};
    return QStringList{Text1->text(),
                       Notizen->text(),
                       tag().toString(Qt::ISODate),
                       QString::number(ComboBeginn->currentIndex()),
                       QString::number(ComboDauer->currentIndex()),
                       QString::number(Check->isChecked()),
                       QString::number(farbe_),
                       AuftragNr->text()}
        .join(QChar(0x1f));
}

// Has to follow the last filling of the controls; whatever is set afterwards counts as unsaved
// input.
void NeuerTermin::StandMerken() {
    gemerkterStand_ = stand();
}

// True means the current input may be given up: either nothing differs from the remembered state
// or the user answers Yes. Any other answer keeps the appointment open.
bool NeuerTermin::aufgabeFreigeben() {
    if (stand() == gemerkterStand_)
        return true;
    const QString was =
        Terminbearbeiten
            ? QStringLiteral("Die Änderungen am geöffneten Termin wurden noch nicht gespeichert.")
            : QStringLiteral("Der geöffnete neue Termin wurde noch nicht gespeichert.");
    return forms::frageZumFenster(this, was + QStringLiteral("\n\nVerwerfen und fortfahren?"),
                                  platform::MsgButtons::YesNo,
                                  QStringLiteral("Termin nicht gespeichert")) == platform::MsgResult::Yes;
}

void NeuerTermin::NeuFuerTag(const QDate& tag, const QWidget* fuer) {
    if (!AufgabeBeginnen())
        return;
    // Set before the form is loaded, since Form_Load reads it to choose the day.
    TerminDate = tag;
    ensureLoaded();
    Text1->clear();
    ShowFuer(fuer);
    Text1->setFocus();
    StandMerken();
}

// Puts an order number into the locked box. An empty number replaces the hint text but does not
// make the box visible.
void NeuerTermin::AuftragsnummerVorgeben(const QString& nummer) {
    ensureLoaded();
    AuftragNr->setText(nummer);
    if (!nummer.isEmpty()) {
        AuftragNr->show();
        AuftragNr->setEnabled(false);
        Label8->show();
    }
}

void NeuerTermin::BeginnVorgeben(const QString& zeit) {
    ensureLoaded();
    const int i = ComboBeginn->findText(zeit, Qt::MatchExactly);
    // A time off the quarter-hour grid, such as "07:40", is not in the list and leaves the
    // selection as it is.
    if (i < 0)
        return;
    // Setting the index already selected emits no signal, so the handler is called directly to
    // refresh the end times in the duration list.
    if (i == ComboBeginn->currentIndex())
        ComboBeginn_Click();
    else
        ComboBeginn->setCurrentIndex(i);
}

void NeuerTermin::GespeichertenTerminOeffnen(const termine::Terminschluessel& k, Vergleich v,
                                             const std::optional<QString>& auftragVorgabe,
                                             const QWidget* fuer) {
    if (!AufgabeBeginnen())
        return;
    // Must be set before the window is shown: Form_Load tests it and would otherwise preset a new
    // appointment.
    Terminbearbeiten = true;
    ShowFuer(fuer);
    Label2->setText(kBearbeiten);
    setWindowTitle(kBearbeiten);
    common::titelPlatz(this);
    // Shown at first; if the record is found, its own order number takes the place of this one.
    if (auftragVorgabe) {
        AuftragNr->setText(*auftragVorgabe);
        AuftragNr->show();
        Label8->show();
    }

    const auto suchTag = common::parseGermanDate(k.Datum);
    const common::Table t = termine::termintabelle(B::DBPath);
    // Runs on after a hit, so of several matching records the last fills the controls, the same
    // one letzterSatz picks at the save.
    for (const QString& zeile : t.lines()) {
        if (zeile.isEmpty())
            continue;
        const termine::Termin r = termine::Termin::ausZeile(zeile);
        if (r.Beginn != k.Beginn || r.Ende != k.Ende)
            continue;
        // Either the date texts must be equal or the dates they stand for. In the second case a
        // key whose date cannot be read matches nothing.
        if (v == Vergleich::AlsText ? r.Datum != k.Datum
                                    : (!suchTag || common::parseGermanDate(r.Datum) != suchTag))
            continue;
        // Without a match these are not set here, and an incomplete key makes OKButton_Click
        // refuse the save.
        OldTerminDatum = k.Datum;
        OldterminStart = k.Beginn;
        OldTerminEnde = k.Ende;
        // The raw line, kept so that terminSpeichern can tell whether the stored record has
        // changed since this reading.
        gelesen_ = zeile;
        if (const auto d = common::parseGermanDate(r.Datum))
            tagSetzen(*d);
        MonthView->hide();
        // Selecting the begin rewrites the duration entries with their end times; the search below
        // compares only the first five characters and is not disturbed by that.
        BeginnVorgeben(k.Beginn);
        // 07:30 to 09:00 gives "01:30", found at index 5. A length off the grid matches no entry
        // and leaves the selected duration as it was.
        const QString dauer = termine::dauerText(r.Beginn, r.Ende);
        for (int i = 0; i < ComboDauer->count(); ++i)
            if (!dauer.isEmpty() && ComboDauer->itemText(i).left(5) == dauer) {
                ComboDauer->setCurrentIndex(i);
                break;
            }
        Text1->setText(r.Betreff);
        Notizen->setText(r.Notizen);
        AuftragNr->setText(r.AuftragNr);
        // A record holding the hint text counts as one without an order, and the number box stays
        // hidden.
        const bool mitAuftrag = !r.AuftragNr.isEmpty() && r.AuftragNr != termine::AuftragNrHinweis;
        AuftragNr->setVisible(mitAuftrag);
        AuftragNr->setEnabled(false);
        Label8->setVisible(mitAuftrag);
        bool ok = false;
        const int farbe = r.Terminfarbe.trimmed().toInt(&ok);
        // Text that is no number, or a negative one, leaves the current colour in place.
        if (ok && farbe >= 0)
            farbeSetzen(farbe);
    }
    StandMerken();
}

// ---------------------------------------------------------------------------------------------
// Controls

void NeuerTermin::ComboBeginn_Click() {
    ComboDauer_GotFocus();
}

// Rewrites all entries for the selected begin: at 07:30 "01:45" shows 09:15 as its end, at 23:00
// "01:00" is marked invalid. The selected index does not change. It also restores the end time
// that OKButton_Click cuts from the selected entry.
void NeuerTermin::ComboDauer_GotFocus() {
    const QString b = ComboBeginn->currentText();
    for (int i = 0; i < ComboDauer->count(); ++i)
        ComboDauer->setItemText(i, termine::dauerEintrag(b, ComboDauer->itemText(i)));
}

// Picks the duration that ends at 23:45 and leaves the begin alone: from 07:30 that is "16:15".
// The search relies on the end times ComboDauer_GotFocus has written. From 23:45 even the shortest
// duration reaches 24:00, so no entry fits and the selection stays.
void NeuerTermin::Check_Click() {
    if (Check->isChecked()) {
        ComboDauer->setEnabled(false);
        for (int i = 0; i < ComboDauer->count(); ++i)
            if (ComboDauer->itemText(i).contains(QStringLiteral("23:45 Uhr")))
                ComboDauer->setCurrentIndex(i);
    } else {
        ComboDauer->setEnabled(true);
        // Goes back to 00:30, not to the duration selected before the box was ticked.
        ComboDauer->setCurrentIndex(1);
    }
}

void NeuerTermin::Command1_Click() {
    // The calendar is a child of the dialog outside its layout, so its position is given in dialog
    // coordinates and its size has to be adjusted by hand.
    const QPoint unten = Text2->mapTo(this, QPoint(0, Text2->height()));
    MonthView->adjustSize();
    MonthView->move(unten);
    MonthView->show();
    MonthView->raise();
    // Needed for closing too: the calendar hides when its table loses the focus, so it must have
    // it first.
    MonthView->setFocus();
}

void NeuerTermin::MonthView_DateClick(const QDate& d) {
    tagSetzen(d);
    MonthView->hide();
    // An appointment calendar that is visible follows to the same day.
    if (forms::isVisible<Terminkalender>())
        forms::get<Terminkalender>().TagWaehlen(d);
}

void NeuerTermin::Command2_Click() {
    const auto c = termine::windowsFarbe(QString::number(farbe_));
    const auto gewaehlt = platform::dialogs().colorDialog(c ? *c : QColor(Qt::blue));
    // No colour comes back when the dialog is cancelled, and the old one stays.
    if (!gewaehlt)
        return;
    // The layout windowsFarbe reads back: red 255, green 128, blue 0 gives 255 + 256 * 128 =
    // 33023.
    const int wert = gewaehlt->red() + 256 * gewaehlt->green() + 65536 * gewaehlt->blue();
    // 255 + 65280 + 16711680, the value of white; it is refused and farbe_ keeps its colour.
    if (wert == 16777215) {
        platform::MsgBox(
            QStringLiteral("Weiss kann leider nicht angezeigt werden!\nBitte andere Farbe wählen."));
        return;
    }
    farbeSetzen(wert);
}

void NeuerTermin::CancelButton_Click() {
    if (platform::MsgBox(QStringLiteral("Ohne Speichern beenden?"), platform::MsgButtons::YesNo,
                         QStringLiteral("Ohne Terminspeicherung beenden?")) == platform::MsgResult::Yes)
        Unload();
}

// Copies the active state into FensterAktiv, which therefore lags by up to one timer interval.
void NeuerTermin::Aktiv_Fenster_Timer() {
    const bool aktiv = QApplication::activeWindow() == this;
    if (aktiv && !FensterAktiv)
        FensterAktiv = true;
    else if (!aktiv && FensterAktiv)
        FensterAktiv = false;
}

// Moving the pointer over one of the four watched buttons gives it the focus, but only while the
// dialog is active, so passing over a background window moves nothing. An open month calendar
// closes through this, as its table loses the focus. The event itself goes on to the base class.
bool NeuerTermin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && FensterAktiv)
        if (auto* b = qobject_cast<QPushButton*>(watched))
            b->setFocus(Qt::MouseFocusReason);
    return forms::FormBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Save

void NeuerTermin::OKButton_Click() {
    // The checks come first and each failed one returns with the dialog still open and its input
    // kept. Nothing is written before terminSpeichern, and the other windows are told only after
    // it reports success.
    if (Text1->text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte Betreff eingeben!"));
        Text1->setFocus();
        return;
    }
    // The duration box shows its bare duration from now on.
    const QString dauer = ComboDauer->currentText().left(5);
    ComboDauer->setItemText(ComboDauer->currentIndex(), dauer);
    const QString beginn = ComboBeginn->currentText();
    const termine::Endzeit ende = termine::endeBerechnen(beginn, dauer);
    // 23:00 with 01:00 ends at 24:00: the notice appears and the save goes on. With 01:15 the end
    // is 24:15 and the save stops here.
    if (ende.naechsterTag()) {
        platform::MsgBox(QStringLiteral(
            "Termin geht in den nächsten Tag, bitte für den nächsten Tag neuen Termin erstellen!"));
        // The day list ends at 24:00: a later end could be neither shown nor edited.
        if (ende.nachMitternacht())
            return;
    }

    // Has to happen before the text is read below, so the hint is not taken for an order number.
    if (AuftragNr->text() == termine::AuftragNrHinweis)
        AuftragNr->clear();
    const QString auftrag = AuftragNr->text();
    const termine::Terminschluessel alt{OldTerminDatum, OldterminStart, OldTerminEnde};
    // With an incomplete key the stored version could not be found and removed, and the changed
    // appointment would be added beside it.
    if (Terminbearbeiten && !alt.vollstaendig()) {
        platform::MsgBox(QStringLiteral("Ein Fehler ist aufgetreten! Kann Termin nicht löschen!"));
        return;
    }

    termine::Termin t;
    // Relies on the format of tagMitDatum: "Montag, 15.06.2026" gives "15.06.2026".
    t.Datum = Text2->text().right(10);
    t.Beginn = beginn;
    t.Ende = ende.text();
    t.Betreff = Text1->text();
    t.Notizen = Notizen->text();
    t.AuftragNr = auftrag;
    t.Terminfarbe = QString::number(farbwert());
    // A value the record cannot hold stops the save before anything is written.
    const termine::Terminzeile zeile = termine::terminZeile(t);
    if (!zeile.ok()) {
        platform::MsgBox(zeile.fehler);
        return;
    }

    // Read, checked against overlaps, the stored version replaced and written in one step that
    // no other installation's write enters.
    const termine::Terminspeicherung gespeichert = termine::terminSpeichern(
        B::DBPath, t, zeile.zeile, tag(), termine::zeitNummer(beginn), ende.H * 100 + ende.M,
        Terminbearbeiten ? std::optional(alt) : std::nullopt, Terminbearbeiten ? gelesen_ : std::nullopt);
    using Art = termine::Terminspeicherung::Art;
    // The dialog stays open so that another time can be chosen; `meldung` here names the
    // conflicting appointment, not an error.
    if (gespeichert.art == Art::Ueberschneidung) {
        platform::MsgBox(
            QStringLiteral("Der Termin überschneidet sich mit einem anderen Termin!\n\nAnderer Termin:\n") +
            gespeichert.meldung + QStringLiteral("\n\nBitte wählen Sie andere Beginn / Endzeiten aus!"));
        return;
    }
    // Covers a refused save as well as a failed one; after a refusal because the record changed,
    // gelesen_ still holds the old line, so a second try is refused too.
    if (gespeichert.art != Art::Gespeichert) {
        platform::MsgBox(gespeichert.meldung);
        return;
    }
    // The appointment itself is already stored, so a failed change of the order is only reported
    // and the windows are still updated.
    if (!gespeichert.auftragsslots.ok)
        platform::MsgBox(gespeichert.auftragsslots.fehler);
    // Has a value because the result is Gespeichert. The reference is good only while
    // `gespeichert` lives, that is, until this method ends.
    const common::Table& tabelle = *gespeichert.tabelle;
    if (Terminbearbeiten) {
        // The old day loses its mark; the rebuild below marks it again where it still has one.
        const QDate alterTag = common::parseGermanDate(alt.Datum).value_or(QDate());
        termine::HubTagNichtFett(alterTag);
        if (forms::isLoaded<Terminkalender>())
            forms::get<Terminkalender>().setDayBold(alterTag, false);
    }

    // The text an order keeps in its slot, such as "15.06.2026, 07:30 - 09:15". Old and new must
    // both come from slottext, since slots are found by comparing the whole text.
    const QString neuerSlot = termine::slottext(t.schluessel());
    const QString alterSlot = Terminbearbeiten ? termine::slottext(alt) : QString();

    const bool kalenderOffen = forms::isLoaded<Terminkalender>();
    // True when a waiting order window has taken the new slot. The calendar is then unloaded
    // together with this dialog, whereas the ordinary path below leaves it open.
    if (!auftrag.isEmpty() && termine::auftragsfenster::wartendenSlotFuellen(auftrag, alterSlot, neuerSlot)) {
        termine::HubTermineNeu(&tabelle);
        if (kalenderOffen)
            forms::get<Terminkalender>().Termin_Check(&tabelle);
        forms::unload<Terminkalender>();
        Unload();
        return;
    }
    // An open order window keeps showing the slot of the changed appointment.
    if (Terminbearbeiten && !auftrag.isEmpty())
        termine::auftragsfenster::offeneSlotsErsetzen(auftrag, alterSlot, neuerSlot);

    // The strip and the day list are rebuilt from the table as just written.
    termine::HubTermineNeu(&tabelle);
    // The value taken above still holds here, because the only branch that unloads the calendar
    // has returned.
    if (kalenderOffen) {
        auto& kal = forms::get<Terminkalender>();
        kal.Termin_Check(&tabelle);
        // Brings a row near the appointment into view when it begins or ends outside the middle of
        // the day. 15:30 to 17:00 meets the first test by its end, 07:30 to 09:15 neither. 06:00
        // to 16:30 meets both, and the early row is asked for last.
        const int stunde = beginn.left(2).toInt();
        if (stunde >= 16 || ende.H >= 16)
            kal.ZeileZeigen(95);
        if (stunde <= 6 || ende.H <= 6)
            kal.ZeileZeigen(5);
    }
    // Closes without the question CancelButton_Click asks, as the input is stored.
    Unload();
}
