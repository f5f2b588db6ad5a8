/*
 * Shows four consecutive months beside the list of one day's appointments and starts the dialogs
 * that create, change or delete an appointment. MonthView1 carries the state: its selected date is
 * the shown day, its page is the first of the four months, and the lower months are made to follow
 * it. Choosing a day restarts the short Daybold timer, whose timeout runs Termin_Check to fill the
 * list and set the bold days. The commands work the other way, reading the key of an appointment
 * back from the selected list rows. The text of Auftragsnummer decides whether the calendar works
 * for one order.
 */
#include "termine/ui/terminkalender.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/ui/laengstewerte.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "termine/tagesraster.h"
#include "termine/terminbestand.h"
#include "termine/terminzeiten.h"
#include "termine/ui/auftragsfenster.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminloeschen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
namespace B = Belegwerk_Ctrl;

// The month calendar's weekday number: 1 Sunday to 7 Saturday.
int wochentagNummer(const QDate& d) {
    // Qt counts Monday 1 to Sunday 7. The remainder turns Sunday into 0 and leaves the others, so
    // Sunday gives 1, Wednesday (3) gives 4 and Saturday (6) gives 7.
    return d.dayOfWeek() % 7 + 1;
}

// One month of the month view: German names, weeks from Monday, no week numbers.
QCalendarWidget* monatsblatt(QWidget* fenster, const QString& name) {
    auto* m = common::makeControl<QCalendarWidget>(fenster, name);
    m->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m->setFirstDayOfWeek(Qt::Monday);
    m->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    return m;
}

// Width of a day-list column: its design width in millimetres, or more when a value needs it.
int spaltenbreite(const QTreeWidget* liste, int spalte, double mm, const QString& laengsterWert) {
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 14.11 mm at 96 dpi is 53.33,
    // so 53.
    const int ausMm = int(mm * liste->logicalDpiX() / 25.4 + 0.5);
    const int fuerText = QFontMetrics(liste->font()).horizontalAdvance(laengsterWert) + 16;
    const int fuerKopf =
        QFontMetrics(liste->header()->font()).horizontalAdvance(liste->headerItem()->text(spalte)) + 16;
    return std::max({ausMm, fuerText, fuerKopf});
}
} // namespace

Terminkalender::Terminkalender() {
    setObjectName(QStringLiteral("Terminkalender"));
}

void Terminkalender::buildControls() {
    setWindowTitle(QStringLiteral("Terminkalender"));

    auto* links = new QVBoxLayout;
    auto* jahr = new QHBoxLayout;
    Command29 = common::makeControl<QPushButton>(this, QStringLiteral("Command29"), QStringLiteral("-"));
    Label24 = common::makeControl<QLabel>(this, QStringLiteral("Label24"), QStringLiteral("Jahr"));
    Label24->setAlignment(Qt::AlignCenter);
    Command28 = common::makeControl<QPushButton>(this, QStringLiteral("Command28"), QStringLiteral("+"));
    jahr->addWidget(Command29);
    jahr->addWidget(Label24, 1);
    jahr->addWidget(Command28);
    links->addLayout(jahr);
    MonthView1 = monatsblatt(this, QStringLiteral("MonthView1"));
    links->addWidget(MonthView1);
    // The lower months are named MonthView2 to MonthView4, while their array index runs from 0 to
    // 2.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("MonthView%1").arg(i + 2);
        // In place of a navigation bar: the month's name on the bar's colours.
        QLabel* titel = common::makeControl<QLabel>(this, name + QStringLiteral("Titel"));
        titel->setAlignment(Qt::AlignCenter);
        titel->setAutoFillBackground(true);
        titel->setBackgroundRole(QPalette::Highlight);
        titel->setForegroundRole(QPalette::HighlightedText);
        QFont f = titel->font();
        f.setBold(true);
        titel->setFont(f);
        titel->setContentsMargins(0, 3, 0, 3);
        Folgemonatstitel[size_t(i)] = titel;
        QCalendarWidget* monat = monatsblatt(this, name);
        monat->setNavigationBarVisible(false);
        Folgemonate[size_t(i)] = monat;
        links->addSpacing(4);
        links->addWidget(titel);
        links->addWidget(monat);
    }
    links->addStretch(1);

    Frame1 = common::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    auto* rahmen = new QVBoxLayout(Frame1);
    ListView = common::makeControl<QTreeWidget>(Frame1, QStringLiteral("ListView"));
    ListView->setColumnCount(6);
    ListView->setHeaderLabels({QString(), QStringLiteral("Uhrzeit"), QStringLiteral("Beginn"),
                               QStringLiteral("Ende"), QStringLiteral("Beschreibung"),
                               QStringLiteral("AuftragsNr")});
    ListView->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setSortingEnabled(false);
    ListView->header()->setSectionsMovable(false);
    const QStringList laengste{QStringLiteral(" "),
                               QStringLiteral("00:00"),
                               QStringLiteral("23:45 -"),
                               QStringLiteral("- 47:30"),
                               common::breitester(ListView->font(), common::laengste::Terminbeschreibung),
                               QStringLiteral("0000000")};
    // Runs parallel to the header labels and to `laengste`: a further column needs an entry in all
    // three, the new count in the loops, and a look at the fixed column numbers in Termin_Check
    // and listenzeilen.
    const double mm[] = {1.76, 14.11, 14.11, 14.11, 65.28, 18.52};
    for (int c = 0; c < 6; ++c)
        ListView->setColumnWidth(c, spaltenbreite(ListView, c, mm[c], laengste[c]));
    // The description takes the room the others leave, never the order number's column.
    common::spaltenTeilen(ListView, {4});
    ListView->viewport()->installEventFilter(this);
    rahmen->addWidget(ListView);
    int breite = 0;
    for (int c = 0; c < 6; ++c)
        breite += ListView->columnWidth(c);
    ListView->setMinimumWidth(breite + 24);
    ListView->setMinimumHeight(420);

    auto* rechts = new QVBoxLayout;
    CancelButton =
        common::makeControl<QPushButton>(this, QStringLiteral("CancelButton"), QStringLiteral("Beenden"));
    Command1 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Neuer Termin"));
    Command2 = common::makeControl<QPushButton>(this, QStringLiteral("Command2"),
                                                QStringLiteral("Termin bearbeiten"));
    Command3 =
        common::makeControl<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("Termin lösch."));
    Command4 = common::makeControl<QPushButton>(this, QStringLiteral("Command4"),
                                                QStringLiteral("Auftrag bearbeiten"));
    for (QPushButton* b :
         {CancelButton.data(), Command1.data(), Command2.data(), Command3.data(), Command4.data()}) {
        common::platzHalten(b);
        rechts->addWidget(b);
    }
    // Hidden until a click in the list selects something for which listenklick allows the order to
    // be opened; auswahlSetzen then shows it.
    Command4->hide();
    Label1 = common::makeControl<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral("Sie bearbeiten momentan den untensetehenden Auftrag. Sie können keine Termine eines "
                       "anderen Auftrages ändern!"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: #ff0000;"));
    Label1->setMaximumWidth(200);
    Label1->setMinimumHeight(QFontMetrics(Label1->font()).lineSpacing() * 6);
    Label1->hide();
    Auftragsnummer = common::makeControl<QLineEdit>(this, QStringLiteral("Auftragsnummer"),
                                                    QStringLiteral("Auftragsnummer"));
    common::lesbarGesperrt(Auftragsnummer);
    Auftragsnummer->setStyleSheet(QStringLiteral("QLineEdit { color: #ff0000; }"));
    Auftragsnummer->setEnabled(false);
    common::breiteFuer(Auftragsnummer, QStringLiteral("Auftragsnummer"));
    // Hidden or not, this box is the store of the order number: auftragsmodus, the commands and
    // the list selection all read its text.
    Auftragsnummer->hide();
    rechts->addWidget(Label1);
    rechts->addWidget(Auftragsnummer);
    Termin1 = common::makeControl<QLineEdit>(this, QStringLiteral("Termin1"), QStringLiteral("Termin1"));
    Termin2 = common::makeControl<QLineEdit>(this, QStringLiteral("Termin2"), QStringLiteral("Termin2"));
    Termin3 = common::makeControl<QLineEdit>(this, QStringLiteral("Termin3"), QStringLiteral("Termin3"));
    for (QLineEdit* e : {Termin1.data(), Termin2.data(), Termin3.data()})
        e->hide();
    rechts->addStretch(1);

    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links);
    haupt->addWidget(Frame1, 1);
    haupt->addLayout(rechts);

    Daybold = common::makeControl<QTimer>(this, QStringLiteral("Daybold"));
    Daybold->setInterval(50);
    // Starting a running timer begins its 50 ms again, so several changes in quick succession lead
    // to one reading of the table, not one for each.
    Daybold->setSingleShot(true);
    Aktiv_Fenster = common::makeControl<QTimer>(this, QStringLiteral("Aktiv_Fenster"));
    Aktiv_Fenster->setInterval(50);
    connect(Daybold, &QTimer::timeout, this, &Terminkalender::Daybold_Timer);
    connect(Aktiv_Fenster, &QTimer::timeout, this, &Terminkalender::Aktiv_Fenster_Timer);
    Aktiv_Fenster->start();

    const std::pair<QPushButton*, void (Terminkalender::*)()> klicks[] = {
        {CancelButton, &Terminkalender::CancelButton_Click}, {Command1, &Terminkalender::Command1_Click},
        {Command2, &Terminkalender::Command2_Click},         {Command3, &Terminkalender::Command3_Click},
        {Command4, &Terminkalender::Command4_Click},         {Command28, &Terminkalender::Command28_Click},
        {Command29, &Terminkalender::Command29_Click},
    };
    for (const auto& [b, f] : klicks) {
        connect(b, &QPushButton::clicked, this, f);
        // Without mouse tracking Qt reports moves only while a button is pressed, and the hover
        // focus in eventFilter would not work.
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    connect(MonthView1, &QCalendarWidget::clicked, this, &Terminkalender::MonthView1_DateClick);
    // Reached when the page is turned in MonthView1 itself; tagZeigen blocks this signal and
    // aligns the months on its own.
    connect(MonthView1, &QCalendarWidget::currentPageChanged, this, [this](int, int) {
        monateGleichziehen();
        MonthView1_Click();
    });
    // A day chosen in MonthView1 on the same page: the lower months drop their mark.
    connect(MonthView1, &QCalendarWidget::selectionChanged, this, [this] { monateGleichziehen(); });
    for (QCalendarWidget* monat : Folgemonate) {
        connect(monat, &QCalendarWidget::clicked, this, &Terminkalender::folgemonatGeklickt);
        connect(monat, &QCalendarWidget::selectionChanged, this,
                [this, monat] { folgemonatGewaehlt(monat); });
        // Only MonthView1 moves the months: a lower month that turned its page is put back.
        connect(monat, &QCalendarWidget::currentPageChanged, this,
                [this](int, int) { monateGleichziehen(); });
    }
    connect(ListView, &QTreeWidget::itemClicked, this, [this] { ListView_Click(); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListView_DblClick(); });
}

void Terminkalender::Form_Load() {
    // As large as it likes; Show keeps it whole on the screen and places it.
    resize(sizeHint());
    const QDate heute = platform::clock().today();
    const QDate tag = TerminDate.isValid() ? TerminDate : heute;
    // The order counts: WochentagName takes the weekday from the selected day, and
    // beschriftungSetzen puts the name found there into the caption. The list itself follows when
    // Daybold fires.
    tagZeigen(tag, true);
    WochentagName(QString::number(wochentagNummer(angezeigterTag())));
    beschriftungSetzen(tag);
    Daybold->start();
    ListeGeklickt = false;
    FensterAktiv = false;
}

void Terminkalender::Form_Unload(bool& cancel) {
    (void)cancel;
    FensterAktiv = false;
}

QDate Terminkalender::angezeigterTag() const {
    return MonthView1 ? MonthView1->selectedDate() : QDate();
}

std::array<QCalendarWidget*, 4> Terminkalender::monate() const {
    return {MonthView1.data(), Folgemonate[0].data(), Folgemonate[1].data(), Folgemonate[2].data()};
}

// The first day of the month on the page of MonthView1, whichever day is selected. All four months
// are counted from it.
QDate Terminkalender::ersterMonat() const {
    return MonthView1 ? QDate(MonthView1->yearShown(), MonthView1->monthShown(), 1) : QDate();
}

// Makes `d` the shown day; an invalid date changes nothing. With `vorn` the month of the day moves
// to the top. Without it the four months stay where they are if they contain the day: with March
// on top, 10 May keeps March there, while 2 July is past the fourth month and brings July to the
// top.
void Terminkalender::tagZeigen(const QDate& d, bool vorn) {
    if (!MonthView1 || !d.isValid())
        return;
    // Has to be read before the day is selected, because setSelectedDate turns the page to the
    // month of that day.
    const QDate erster = ersterMonat();
    const bool sichtbar = d >= erster && d < erster.addMonths(4);
    {
        // Keeps the handlers of MonthView1 from aligning the months between the two steps, when
        // the page may be the wrong one, and from starting the timer. The alignment follows once,
        // after the block.
        const QSignalBlocker still(MonthView1);
        MonthView1->setSelectedDate(d);
        if (sichtbar && !vorn)
            MonthView1->setCurrentPage(erster.year(), erster.month());
    }
    monateGleichziehen();
}

// Brings the lower months into line with the page and the selected day of MonthView1. It reads
// only from there, so it can be called again at any time with the same result.
void Terminkalender::monateGleichziehen() {
    if (!MonthView1)
        return;
    const QDate erster = ersterMonat();
    const QDate tag = MonthView1->selectedDate();
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    for (int i = 0; i < 3; ++i) {
        QCalendarWidget* monat = Folgemonate[size_t(i)];
        if (!monat)
            continue;
        // addMonths carries into the next year: with November on top the lower months are
        // December, January and February.
        const QDate m = erster.addMonths(i + 1);
        {
            // A lower month reports both its selection and its page change back to this window;
            // unblocked, setting them here would call this method again from within.
            const QSignalBlocker still(monat);
            if (monat->selectedDate() != tag)
                monat->setSelectedDate(tag);
            // Comes after the selection, which would otherwise pull the page to the month of the
            // chosen day.
            monat->setCurrentPage(m.year(), m.month());
        }
        Folgemonatstitel[size_t(i)]->setText(deutsch.standaloneMonthName(m.month()) + QLatin1Char(' ') +
                                             QString::number(m.year()));
    }
    // A separate pass after all pages are set, because auswahlZeigen compares the pages of all
    // months when it looks for the one to receive the focus.
    for (QCalendarWidget* monat : monate())
        if (monat)
            auswahlZeigen(monat, tag);
}

void Terminkalender::auswahlZeigen(QCalendarWidget* monat, const QDate& tag) {
    // The month draws the chosen day only when it is one of its own days. A month keeps the cell
    // of its last chosen day marked when its page turns, and shows a day of the month before or
    // after in grey, so the mark is set here for each month.
    auto* tabelle = monat->findChild<QAbstractItemView*>();
    // The table is an inner part of QCalendarWidget, found by its type and not through a
    // documented accessor. If it is not there, the month simply keeps its own mark.
    if (!tabelle || !tabelle->selectionModel())
        return;
    // The detour over a neighbouring day below would otherwise be taken for a choice of the
    // person, by folgemonatGewaehlt for instance.
    const QSignalBlocker still(monat);
    if (tag.year() == monat->yearShown() && tag.month() == monat->monthShown()) {
        // The chosen day anew, so that its cell is the marked one (the page stays).
        monat->setSelectedDate(tag.addDays(tag.day() == 1 ? 1 : -1));
        monat->setSelectedDate(tag);
        return;
    }
    // No mark. The current cell stays, since the month's arrows count from it; without the focus
    // no frame is drawn round it, so the focus goes to the month that shows the day, or away.
    tabelle->selectionModel()->clearSelection();
    if (tabelle->hasFocus()) {
        for (QCalendarWidget* m : monate())
            if (m && tag.year() == m->yearShown() && tag.month() == m->monthShown()) {
                m->setFocus(Qt::OtherFocusReason);
                return;
            }
        // Reached when the chosen day lies in none of the four months, for example after paging
        // far ahead.
        tabelle->clearFocus();
    }
}

void Terminkalender::folgemonatGeklickt(const QDate& d) {
    // Must precede MonthView1_DateClick, which takes the weekday from the selected day but the
    // date from its argument.
    tagZeigen(d, false);
    MonthView1_DateClick(d);
}

void Terminkalender::folgemonatGewaehlt(const QCalendarWidget* monat) {
    // A day chosen with the keys in a lower month becomes the shown day, as in MonthView1.
    const QDate d = monat->selectedDate();
    // A day that is already shown needs no further alignment.
    if (d != angezeigterTag())
        tagZeigen(d, false);
}

// The text of the box is the only switch for this mode. Command2_Click and Command4_Click also
// write it, from the selected row, so the mode can change without a new opening of the calendar.
bool Terminkalender::auftragsmodus() const {
    return Auftragsnummer && !Auftragsnummer->text().isEmpty();
}

bool Terminkalender::slotmodus() {
    return termine::auftragsfenster::slotmodus();
}

void Terminkalender::OhneAuftragZeigen(const QDate& tag) {
    FensterAktiv = false;
    TerminDate = tag;
    // TerminDate has to be set before this call, since Form_Load picks the day from it, and the
    // boxes can be emptied only once the controls exist.
    ensureLoaded();
    for (QLineEdit* e : {Auftragsnummer.data(), Termin1.data(), Termin2.data(), Termin3.data()})
        e->clear();
    Show();
    raise();
}

void Terminkalender::FuerAuftragZeigen(const QString& auftragsnummer, const QDate& tag) {
    TerminDate = tag;
    ensureLoaded();
    // A filled box puts the calendar into order mode, and Command1_Click hands the same number to
    // the dialog for a new appointment.
    Auftragsnummer->setText(auftragsnummer);
    Show();
    Label1->show();
    Auftragsnummer->show();
    CancelButton->setText(QStringLiteral("Zurück"));
    raise();
}

// Sets Wochentag to the name for a number from "1" to "7", so "4" gives Mittwoch. For any other
// text it stays the bare weekday number of the shown day.
void Terminkalender::WochentagName(const QString& s) {
    Wochentag = QString::number(wochentagNummer(angezeigterTag()));
    static const char* const namen[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                        "Donnerstag", "Freitag", "Samstag"};
    bool ok = false;
    const int n = s.toInt(&ok);
    // Comparing with the number written back refuses spellings that toInt accepts, such as "03".
    if (ok && n >= 1 && n <= 7 && s == QString::number(n))
        Wochentag = QString::fromLatin1(namen[n - 1]);
}

// Uses Wochentag as it stands, so WochentagName has to run first.
void Terminkalender::beschriftungSetzen(const QDate& d) {
    Frame1->setTitle(Wochentag + QStringLiteral(", ") + common::germanDate(d));
}

void Terminkalender::setDayBold(const QDate& tag, bool fett) {
    if (!tag.isValid())
        return;
    const int gewicht = fett ? QFont::Bold : QFont::Normal;
    // Each month holds the marks of every day, so a day is marked alike wherever it shows.
    for (QCalendarWidget* monat : monate()) {
        if (!monat)
            continue;
        // Starting from the stored format keeps the other settings of the day. A format without a
        // weight also reports the normal one, so hasProperty is asked to tell a weight that was
        // set from one that was not.
        QTextCharFormat f = monat->dateTextFormat(tag);
        // Every change redraws the month: a mark that stands is left alone.
        if (f.fontWeight() == gewicht && f.hasProperty(QTextFormat::FontWeight))
            continue;
        f.setFontWeight(gewicht);
        monat->setDateTextFormat(tag, f);
    }
}

// Refills the list for the shown day and marks the days with appointments. A caller that already
// holds the table passes it and saves a reading; with null it is read from DBPath.
void Terminkalender::Termin_Check(const common::Table* tabelle) {
    // A closed calendar is left alone: its next opening loads it with the opener's day.
    if (!isFormLoaded())
        return;
    const common::Table t = tabelle ? *tabelle : termine::termintabelle(B::DBPath);
    const termine::Tagesansicht a = termine::tagesansicht(t, angezeigterTag());
    ListView->setUpdatesEnabled(false);
    // Deletes the old rows together with their selection: item pointers from before are invalid
    // now, and a command needs a new click in the list.
    ListView->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(96);
    for (const termine::Rasterzeile& z : a.zeilen) {
        // listenzeilen reads columns 2 to 5 back by number, so the order of these texts must not
        // change on one side alone.
        auto* it = new QTreeWidgetItem(
            QStringList{z.eigen, z.uhrzeit, z.beginn, z.ende, z.beschreibung, z.auftragNr});
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        if (z.fett) {
            QFont f = ListView->font();
            f.setBold(true);
            it->setFont(1, f);
        }
        // Colours the columns from the time to the description; the first column and the order
        // number keep the normal text colour.
        if (z.farbe)
            for (int c = 1; c <= 4; ++c)
                it->setForeground(c, *z.farbe);
        items.append(it);
    }
    ListView->addTopLevelItems(items);
    ListView->setUpdatesEnabled(true);
    // Only adds marks. Taking one away needs a call of setDayBold with false.
    for (const QDate& d : a.termintage)
        setDayBold(d, true);
    ZeileZeigen(67);
}

// Counts rows from 1, so 67 scrolls to the item with index 66. A number outside the list does
// nothing.
void Terminkalender::ZeileZeigen(int zeile) {
    if (ListView && zeile >= 1 && zeile <= ListView->topLevelItemCount())
        ListView->scrollToItem(ListView->topLevelItem(zeile - 1));
}

void Terminkalender::MonthView1_DateClick(const QDate& d) {
    WochentagName(QString::number(wochentagNummer(angezeigterTag())));
    beschriftungSetzen(d);
    Daybold->start();
    ListeGeklickt = false;
}

// Selects the day and then takes the path of a mouse click, so that the caption and the list
// follow too.
void Terminkalender::TagWaehlen(const QDate& d) {
    tagZeigen(d, false);
    MonthView1_DateClick(d);
}

void Terminkalender::MonthView1_Click() {
    if (!Daybold)
        return;
    Daybold->start();
    ListeGeklickt = false;
}

void Terminkalender::Daybold_Timer() {
    Termin_Check();
    Daybold->stop();
}

void Terminkalender::Aktiv_Fenster_Timer() {
    // Asked every 50 ms by the timer. Methods that open or leave a window reset FensterAktiv
    // themselves and do not wait for the next tick.
    const bool aktiv = QApplication::activeWindow() == this;
    if (aktiv && !FensterAktiv)
        FensterAktiv = true;
    else if (!aktiv && FensterAktiv)
        FensterAktiv = false;
}

// Gives a button the focus when the mouse moves over it, but only while this window is active and
// no row has been clicked since the day or page last changed. The event is still passed on, so the
// button works as usual.
bool Terminkalender::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        if (auto* b = qobject_cast<QPushButton*>(watched))
            if (FensterAktiv && !ListeGeklickt)
                b->setFocus(Qt::MouseFocusReason);
    return forms::FormBase::eventFilter(watched, event);
}

// A copy of the rows in list order, so an index into it is also the row number in ListView.
// auswahlSetzen relies on this when it marks the rows that listenklick names.
std::vector<termine::Listenzeile> Terminkalender::listenzeilen() const {
    std::vector<termine::Listenzeile> out;
    if (!ListView)
        return out;
    const int n = ListView->topLevelItemCount();
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = ListView->topLevelItem(i);
        out.push_back({it->isSelected(), it->text(2), it->text(3), it->text(4), it->text(5)});
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Commands

void Terminkalender::CancelButton_Click() {
    if (slotmodus())
        termine::auftragsfenster::slotflagsLoeschen();
    FensterAktiv = false;
    Unload();
}

void Terminkalender::Command1_Click() {
    const QDate tag = angezeigterTag();
    // daysTo is negative for days before today: yesterday gives -1 and is refused, today gives 0
    // and is allowed.
    if (platform::clock().today().daysTo(tag) < 0) {
        platform::MsgBox(QStringLiteral("Termin liegt in der Vergangenheit!"));
        return;
    }
    FensterAktiv = false;
    auto& dlg = forms::get<NeuerTermin>();
    // Asked before anything is written to the dialog, which may still hold another task that the
    // person wants to keep.
    if (!dlg.AufgabeBeginnen())
        return;
    dlg.TerminDate = tag;
    dlg.ensureLoaded();
    dlg.AuftragsnummerVorgeben(Auftragsnummer->text());
    dlg.ShowFuer(this);
    dlg.raise();
    QString beginn;
    // The last selected row wins if several are marked. With none marked `beginn` stays empty and
    // the dialog keeps its own begin.
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        if (ListView->topLevelItem(i)->isSelected())
            beginn = ListView->topLevelItem(i)->text(1).left(5);
    if (!beginn.isEmpty())
        dlg.BeginnVorgeben(beginn);
    // Comes last, so that the values preset above do not count as changes made by the person.
    dlg.StandMerken();
}

void Terminkalender::Command2_Click() {
    const termine::Auswahlschluessel k = termine::schluesselAusAuswahl(listenzeilen());
    // Happens before the check for a begin, so the box may take the number of the row even when
    // the command then stops with the message.
    if (k.auftragNr)
        Auftragsnummer->setText(*k.auftragNr);
    if (k.beginn.isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte zuerst einen Termin auswählen!"));
        return;
    }
    const QDate tag = angezeigterTag();
    // The key consists of what the calendar shows: the day as German date text, with begin and end
    // from the list. Unlike Command1_Click, nothing here turns away a day in the past.
    forms::get<NeuerTermin>().GespeichertenTerminOeffnen({common::germanDate(tag), k.beginn, k.ende},
                                                         NeuerTermin::Vergleich::AlsTag, std::nullopt, this);
}

void Terminkalender::Command3_Click() {
    const termine::Auswahlschluessel k = termine::schluesselAusAuswahl(listenzeilen());
    if (k.beginn.isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte zuerst einen Termin auswählen!"));
        return;
    }
    // The day and the key are copied before the question appears. What the person confirms is
    // therefore what gets deleted, even if the list is refilled meanwhile.
    const QString datum = common::germanDate(angezeigterTag());
    const QString frage = QStringLiteral("Termin: \n\n") + datum + QStringLiteral(", ") + k.beginn +
                          QStringLiteral(" - ") + k.ende + QLatin1Char(' ') + k.betreff +
                          QStringLiteral("\n\nwirklich löschen?");
    if (platform::MsgBox(frage, platform::MsgButtons::YesNo, QStringLiteral("Termin wirklich löschen?")) !=
        platform::MsgResult::Yes)
        return;
    termine::TerminLoeschen(datum, k.beginn, k.ende);
}

void Terminkalender::Command4_Click() {
    const termine::Auswahlschluessel k = termine::schluesselAusAuswahl(listenzeilen());
    if (k.auftragNr)
        Auftragsnummer->setText(*k.auftragNr);
    // The optional is tested before it is read; a row without a number and one with an empty
    // number are refused alike.
    if (k.beginn.isEmpty() || !k.auftragNr || k.auftragNr->isEmpty()) {
        platform::MsgBox(QStringLiteral("Bitte zuerst einen Termin mit Auftragsnummer auswählen!"));
        Command4->hide();
        return;
    }
    // Reads the box that was filled from the row above, and so comes before the window is
    // unloaded.
    termine::auftragsfenster::auftragOeffnen(Auftragsnummer->text());
    Unload();
}

void Terminkalender::Command28_Click() {
    // addYears falls back to the last day of February where needed: 29 February 2024 becomes 28
    // February 2025, and a step back from there gives 28 February 2024.
    tagZeigen(angezeigterTag().addYears(1), true);
    Daybold->start();
}

void Terminkalender::Command29_Click() {
    tagZeigen(angezeigterTag().addYears(-1), true);
    Daybold->start();
}

// ---------------------------------------------------------------------------------------------
// List selection

void Terminkalender::auswahlSetzen(bool slot) {
    // Shown again first, because a click for which listenklick names no rows returns early and
    // must not leave the button hidden by an earlier click.
    Command2->show();
    // From here on moving the mouse over a button no longer takes the focus from the list, until a
    // day or page change resets this.
    ListeGeklickt = true;
    // The current item can be without selection; it then counts as no click and gives -1.
    const int geklickt = ListView->currentItem() && ListView->currentItem()->isSelected()
                             ? ListView->indexOfTopLevelItem(ListView->currentItem())
                             : -1;
    const termine::Klick k = termine::listenklick(listenzeilen(), geklickt, slot, Auftragsnummer->text());
    if (k.erste < 0)
        return;
    // An optional: without a value Command4 stays as it was, shown or hidden.
    if (k.auftragBearbeiten)
        Command4->setVisible(*k.auftragBearbeiten);
    Command2->setVisible(k.terminBearbeiten);
    // SingleSelection limits what the person can select, not setSelected, so every row from
    // `erste` to `letzte` ends up marked.
    for (int i = k.erste; i <= k.letzte; ++i)
        ListView->topLevelItem(i)->setSelected(true);
}

void Terminkalender::ListView_Click() {
    auswahlSetzen(slotmodus());
}

void Terminkalender::ListView_DblClick() {
    auswahlSetzen(slotmodus());
    const int geklickt =
        ListView->currentItem() ? ListView->indexOfTopLevelItem(ListView->currentItem()) : -1;
    // Evaluated anew from the rows as auswahlSetzen has just marked them, not from the state
    // before the double click.
    const termine::Klick k =
        termine::listenklick(listenzeilen(), geklickt, slotmodus(), Auftragsnummer->text());
    // The visibility of Command2 carries the decision made in auswahlSetzen. A row with an
    // appointment that may not be changed does nothing on a double click, and one without a begin
    // leads to a new appointment. isHidden looks at the button's own state, not at whether the
    // window is on screen.
    if (!Command2->isHidden() && !k.beginn.isEmpty()) {
        Command2_Click();
        return;
    }
    if (k.beginn.isEmpty())
        Command1_Click();
}
