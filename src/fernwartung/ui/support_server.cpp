/*
 * Runs the supporter's side of a remote session: it makes a key, listens for customers and shows
 * each connection as a row, a tab and a log box. SupportServerBetrieb holds the connections; its
 * signals carry a connection number, which ties together row, tab data, SrvStatus, transfers_ and
 * the pending requests. A file request or send is stored under that number when the question goes
 * out, and befehl serves a customer's yes just when such an entry exists. Form_Load must run
 * before the button handlers, since it creates betrieb_ and anzeige_.
 */
#include "fernwartung/ui/support_server.h"

#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/fortschritt.h"
#include "common/ui/widgets.h"
#include "fernwartung/ui/rueckfragen.h"
#include "fernwartung/ui/support_dateiendialog.h"
#include "platform/dialogs.h"
#include "platform/tcp.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using fernwartung::Logbox;

namespace {
// The connection number sits in column 0 of a row under this role, apart from the visible text;
// zeileVon and Listview1_DblClick read it back.
constexpr int NummerRolle = Qt::UserRole + 1;

Logbox* logBox(QWidget* parent, const QString& name) {
    return common::makeControl<Logbox>(parent, name);
}
} // namespace

Support_Server::Support_Server() {
    setObjectName(QStringLiteral("Support_Server"));
}

Support_Server::~Support_Server() {
    // The transfers reach their connections through the server; they go first.
    transfers_.clear();
}

void Support_Server::buildControls() {
    setWindowTitle(QStringLiteral("Support - Server"));
    auto* root = new QVBoxLayout(this);

    auto* oben = new QGridLayout;
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Support-Key generieren"));
    common::knopfPlatz(Command2);
    SupportKeyTXT = common::makeControl<QLineEdit>(this, "SupportKeyTXT");
    common::anzeigefeld(SupportKeyTXT);
    common::breiteFuer(SupportKeyTXT, QStringLiteral("9999999"));
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Server starten"));
    // Room for the longer of its two captions.
    Command3->setMinimumWidth(Command3->fontMetrics().horizontalAdvance(QStringLiteral("Server stoppen")) +
                              32);
    Label4 = common::makeControl<QLabel>(this, "Label4", QStringLiteral("Support-Port : 5134"));
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("0"));
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QStringLiteral("99999")));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = common::makeControl<QLabel>(this, "Label2", QStringLiteral("Verbindungen"));
    oben->addWidget(Command2, 0, 0);
    oben->addWidget(SupportKeyTXT, 0, 1);
    oben->addWidget(Command3, 0, 2);
    oben->addWidget(Label4, 0, 3);
    auto* zaehler = new QHBoxLayout;
    zaehler->addWidget(Label1);
    zaehler->addWidget(Label2);
    oben->addLayout(zaehler, 0, 4);
    oben->setColumnStretch(5, 1);
    root->addLayout(oben);

    Listview1 = common::makeControl<QTreeWidget>(this, "Listview1");
    Listview1->setRootIsDecorated(false);
    Listview1->setUniformRowHeights(true);
    Listview1->setHeaderLabels({QStringLiteral("Rechnername"), QStringLiteral("IP-Adresse"),
                                QStringLiteral("BLW-Version"), QStringLiteral("Verbunden seit"),
                                QStringLiteral("Support-Schlüssel")});
    common::spaltenBreiten(Listview1,
                           {QStringLiteral("RECHNERNAME-LANG"), QStringLiteral("255.255.255.255"),
                            QStringLiteral(" 99.99.99"), QStringLiteral("23:59:59"),
                            QStringLiteral("999999")},
                           {0});
    Listview1->setMinimumHeight(110);

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(Listview1, 1);
    auto* aktionen = new QVBoxLayout;
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Dateien anfordern"));
    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Dateien senden"));
    Command6 = common::makeControl<QPushButton>(this, "Command6", QStringLiteral("Backup Client"));
    for (QPushButton* b : {Command4.data(), Command5.data(), Command6.data()})
        common::knopfPlatz(b);
    aktionen->addWidget(Command4);
    aktionen->addWidget(Command5);
    aktionen->addWidget(Command6);
    aktionen->addStretch();
    mitte->addLayout(aktionen);
    root->addLayout(mitte);

    TabStrip = common::makeControl<QTabBar>(this, "TabStrip");
    TabStrip->setExpanding(false);
    // Without this policy the tab bar does not emit customContextMenuRequested, which opens the
    // Closeit menu below.
    TabStrip->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(TabStrip);
    // One box of the stack is visible at a time. The log is its first page; statusbox adds a page
    // per connection when one is first needed.
    boxen_ = new QStackedLayout;
    Protokoll = logBox(this, QStringLiteral("Protokoll"));
    boxen_->addWidget(Protokoll);
    root->addLayout(boxen_, 1);

    auto* chat = new QHBoxLayout;
    Text1 = common::makeControl<QLineEdit>(this, "Text1");
    // The other side shows a chat line of this length whole.
    Text1->setMaxLength(int(fernwartung::MaxChatZeichen));
    Senden = common::makeControl<QPushButton>(this, "Senden", QStringLiteral("Senden"));
    chat->addWidget(Text1, 1);
    chat->addWidget(Senden);
    root->addLayout(chat);

    auto* haken = new QHBoxLayout;
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Label3 = common::makeControl<common::ClickLabel>(this, "Label3", QStringLiteral("An alle senden"));
    Check2 = common::makeControl<QCheckBox>(this, "Check2");
    Check2->setChecked(true);
    Label5 = common::makeControl<common::ClickLabel>(
        this, "Label5", QStringLiteral("Verbindung bei PONG-Ausfall nicht trennen!"));
    // The cast holds because both labels were made as ClickLabel just above; the clicked signal
    // belongs to that class.
    connect(static_cast<common::ClickLabel*>(Label3.data()), &common::ClickLabel::clicked, Check1,
            &QCheckBox::toggle);
    connect(static_cast<common::ClickLabel*>(Label5.data()), &common::ClickLabel::clicked, Check2,
            &QCheckBox::toggle);
    haken->addWidget(Check1);
    haken->addWidget(Label3);
    haken->addSpacing(24);
    haken->addWidget(Check2);
    haken->addWidget(Label5);
    haken->addStretch();
    root->addLayout(haken);

    Closeit = new QMenu(QStringLiteral("Schließen"), this);
    Closeit->setObjectName(QStringLiteral("Closeit"));
    Closetab = Closeit->addAction(QStringLiteral("Register schließen"));
    Closetab->setObjectName(QStringLiteral("Closetab"));

    connect(Command2, &QPushButton::clicked, this, &Support_Server::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Support_Server::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Support_Server::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Support_Server::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Support_Server::Command6_Click);
    connect(Senden, &QPushButton::clicked, this, &Support_Server::Senden_Click);
    common::FocusWatcher::onEnter(Text1, [this] {
        // Enter sends also while the button is disabled.
        Senden_Click();
        return true;
    });
    connect(Listview1, &QTreeWidget::itemClicked, this, &Support_Server::Listview1_Click);
    connect(Listview1, &QTreeWidget::itemDoubleClicked, this, &Support_Server::Listview1_DblClick);
    // A click on the tab that is already current emits no currentChanged. After beendet has put
    // the log in front of a tab that stayed selected, this handler is what brings the tab's own
    // box back.
    connect(TabStrip, &QTabBar::tabBarClicked, this, [this](int i) {
        TabStrip->setCurrentIndex(i);
        TabStrip_Click();
    });
    connect(TabStrip, &QTabBar::currentChanged, this, [this](int) { TabStrip_Click(); });
    connect(TabStrip, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu's action closes the current tab, so the tab under the mouse is selected first.
        // A right click beside the tabs leaves the selection as it is.
        const int i = TabStrip->tabAt(p);
        if (i >= 0)
            TabStrip->setCurrentIndex(i);
        Closeit->popup(TabStrip->mapToGlobal(p));
    });
    connect(Closetab, &QAction::triggered, this, &Support_Server::Closetab_Click);
    resize(760, 560);
    common::titelPlatz(this);
}

void Support_Server::Form_Load() {
    // addTab makes the first tab current and so runs TabStrip_Click before its data is set;
    // missing data reads as 0, which stands for the log just as the value set next does.
    TabStrip->addTab(QStringLiteral("Protokoll"));
    TabStrip->setTabData(0, 0);
    boxZeigen(Protokoll);
    // The buttons open up step by step: a key enables Command3, a connection enables Senden, and a
    // click on a row enables Command4 to Command6.
    for (QPushButton* b : {Command3.data(), Command4.data(), Command5.data(), Command6.data(), Senden.data()})
        b->setEnabled(false);
    Command2->setEnabled(true);
    Label1->setText(QStringLiteral("0"));
    Text1->clear();
    SupportKey.clear();

    betrieb_ = std::make_unique<fernwartung::SupportServerBetrieb>(zeiten);
    // Evaluated anew on each call, so the tick can be changed while connections are open. If the
    // checkbox is gone, the answer is false.
    betrieb_->nichtTrennen = [this] { return Check2 && Check2->isChecked(); };
    auto* b = betrieb_.get();
    connect(b, &fernwartung::SupportServerBetrieb::protokoll, this, &Support_Server::protokollieren);
    connect(b, &fernwartung::SupportServerBetrieb::verbindungAufgebaut, this, &Support_Server::aufgebaut);
    connect(b, &fernwartung::SupportServerBetrieb::identifiziert, this, &Support_Server::identifiziert);
    connect(b, &fernwartung::SupportServerBetrieb::chat, this, &Support_Server::chatEmpfangen);
    connect(b, &fernwartung::SupportServerBetrieb::verbindungBeendet, this, &Support_Server::beendet);
    // A missing PONG from one connection locks the actions of the whole window; the connection's
    // number is not used. A click on a row opens Command4 to Command6 again.
    connect(b, &fernwartung::SupportServerBetrieb::pongAusfall, this, [this](int) { aktionenSperren(); });
    connect(b, &fernwartung::SupportServerBetrieb::befehl, this, &Support_Server::befehl);
    // transferAnlegen hands each new transfer to this display, so it must exist before the first
    // connection is set up.
    anzeige_ = std::make_unique<fernwartung::Transferanzeige>(this, [this] { abbrechenGedrueckt(); });
}

void Support_Server::Form_Unload(bool&) {
    // The connections end with the window; a file still being received is discarded, and the
    // progress of its transfer closes.
    forms::get<Fortschritt2>().LaufBeenden(this);
    // Cuts the watch on the file dialog, so that a later state change no longer runs
    // dateiauswahlPruefen for an unloaded window.
    QObject::disconnect(dialogWarten_);
    anfrageFuer_.clear();
    // Transfers go before betrieb_: their callbacks from transferAnlegen use betrieb_ without
    // testing it for null.
    transfers_.clear();
    anforderungen_.clear();
    sendeauftraege_.clear();
    sicherungen_.clear();
    betrieb_.reset();
}

void Support_Server::protokollieren(const QString& eintrag) {
    if (Protokoll)
        Protokoll->anfuegen(eintrag);
}

void Support_Server::zaehlerZeigen() {
    Label1->setText(QString::number(betrieb_ ? betrieb_->Verbindungen() : 0));
}

// Leaves Text1 usable, unlike transferSteuerung. Senden comes back with a new connection, the
// other three with a click on a row, and all four when transferSteuerung releases its lock.
void Support_Server::aktionenSperren() {
    for (QPushButton* b : {Senden.data(), Command4.data(), Command5.data(), Command6.data()})
        if (b)
            b->setEnabled(false);
}

// Changes just the stack, not the selected tab; callers that need both set the tab themselves. The
// caret goes to the end so that the newest entry is in view.
void Support_Server::boxZeigen(Logbox* box) {
    if (!box || !boxen_)
        return;
    boxen_->setCurrentWidget(box);
    box->caretAnsEnde();
}

// The key stays in the window until Command3_Click copies it to betrieb_; a further click before
// that replaces it.
void Support_Server::Command2_Click() {
    SupportKey = fernwartung::supportKeyErzeugen();
    SupportKeyTXT->setText(SupportKey);
    Command3->setEnabled(true);
}

void Support_Server::Command3_Click() {
    // One button serves both directions, and lauscht() decides which, not the caption. Starting
    // needs a key.
    if (!betrieb_->lauscht()) {
        if (SupportKey.isEmpty())
            return;
        betrieb_->SupportKey = SupportKey;
        // When the port cannot be opened, captions and buttons stay unchanged, so the start can be
        // tried again with the same key.
        if (!betrieb_->starten(port)) {
            platform::MsgBox(QStringLiteral("Der Support-Server kann Port ") + QString::number(port) +
                             QStringLiteral(" nicht öffnen:\n") + betrieb_->fehlerText());
            return;
        }
        zaehlerZeigen();
        Protokoll->setzen(QStringLiteral("Server wurde gestartet.\r\nWarte auf Verbindungen."));
        Command3->setText(QStringLiteral("Server stoppen"));
        // No new key can be made while the server runs, so the displayed key, the one in betrieb_
        // and the folder name used by keyOrdner stay the same.
        Command2->setEnabled(false);
        Command4->setEnabled(false);
        return;
    }
    betrieb_->stoppen();
    zaehlerZeigen();
    Protokoll->setzen(QStringLiteral("Server wurde gestoppt."));
    Command3->setText(QStringLiteral("Server starten"));
    // A restart needs a fresh key: the button stays off until Command2_Click has made one.
    Command3->setEnabled(false);
    Command2->setEnabled(true);
    SupportKeyTXT->clear();
    SupportKey.clear();
    // A key line that still arrives opens nothing.
    betrieb_->SupportKey.clear();
}

QTreeWidgetItem* Support_Server::zeileVon(int nummer) const {
    if (!Listview1)
        return nullptr;
    for (int i = 0; i < Listview1->topLevelItemCount(); ++i)
        if (Listview1->topLevelItem(i)->data(0, NummerRolle).toInt() == nummer)
            return Listview1->topLevelItem(i);
    return nullptr;
}

// Tab 0 is the log and is skipped. With tabs holding 0, 4 and 7, number 7 gives index 2 and number
// 5 gives -1; a number of 0 or less is refused at once, because 0 marks the log.
int Support_Server::tabVon(int nummer) const {
    if (!TabStrip || nummer <= 0)
        return -1;
    for (int i = 1; i < TabStrip->count(); ++i)
        if (TabStrip->tabData(i).toInt() == nummer)
            return i;
    return -1;
}

// Sets up a connection whose customer is not identified yet: the name reads "unbekannt" until
// identifiziert fills in the row, and no tab is opened here. The transfer is created now because
// befehl drops commands for a number without one.
void Support_Server::aufgebaut(int nummer, const QString& adresse, const QTime& seit) {
    auto* zeile = new QTreeWidgetItem(Listview1);
    zeile->setText(0, QStringLiteral("unbekannt"));
    zeile->setText(1, adresse);
    zeile->setText(3, seit.toString(QStringLiteral("HH:mm:ss")));
    zeile->setData(0, NummerRolle, nummer);
    zaehlerZeigen();
    Senden->setEnabled(true);
    transferAnlegen(nummer);
}

// Makes the box on first use and then returns the same one. Its life does not hang on the tab:
// Closetab_Click removes just the tab, and a double click on the row shows the earlier text again.
Logbox* Support_Server::statusbox(int nummer) {
    auto& box = SrvStatus[nummer];
    if (!box) {
        box = logBox(this, QStringLiteral("SrvStatus_%1").arg(nummer));
        boxen_->addWidget(box);
    }
    return box;
}

// Opens the tab if it is missing, selects it and moves the focus to the chat line. The caption
// must remain the plain address, because adressiert(true) compares it with the addresses of the
// open connections.
void Support_Server::tabZeigen(int nummer, const QString& adresse) {
    int i = tabVon(nummer);
    if (i < 0) {
        i = TabStrip->addTab(adresse);
        TabStrip->setTabData(i, nummer);
    }
    Logbox* box = statusbox(nummer);
    {
        // Selecting the tab must not show another box first.
        const QSignalBlocker still(TabStrip);
        TabStrip->setCurrentIndex(i);
    }
    boxZeigen(box);
    Text1->setFocus();
}

void Support_Server::identifiziert(int nummer, const fernwartung::Ident& ident) {
    if (QTreeWidgetItem* zeile = zeileVon(nummer)) {
        // These three texts come from the customer's computer in a length not known here, so
        // gekuerzt shortens them for the row.
        zeile->setText(0, fernwartung::gekuerzt(ident.rechnername));
        zeile->setText(2, fernwartung::gekuerzt(ident.version));
        zeile->setText(4, fernwartung::gekuerzt(ident.key));
    }
    const auto* v = betrieb_->verbindung(nummer);
    tabZeigen(nummer, v ? v->adresse() : QString());
}

void Support_Server::chatEmpfangen(int nummer, const QString& eintrag) {
    const auto* v = betrieb_->verbindung(nummer);
    // A closed tab opens again with the next chat line, and tabZeigen selects it. If the tab
    // exists but is not selected, the line goes into its box without switching the view.
    if (tabVon(nummer) < 0)
        tabZeigen(nummer, v ? v->adresse() : QString());
    Logbox* box = statusbox(nummer);
    // Received chat lines are never cut.
    box->anfuegen(eintrag, false);
    if (TabStrip->tabData(TabStrip->currentIndex()).toInt() == nummer)
        boxZeigen(box);
}

void Support_Server::beendet(int nummer, const QString& adresse) {
    if (const auto it = transfers_.find(nummer); it != transfers_.end()) {
        // Taken out of the map before leitungBeendet runs, so that code called from there finds no
        // transfer under this number. The object is destroyed at the end of this block.
        auto t = std::move(it->second);
        transfers_.erase(it);
        t->leitungBeendet();
    }
    anforderungen_.erase(nummer);
    sendeauftraege_.erase(nummer);
    // A backup the customer did not report done is not: its connection is gone.
    if (sicherungen_.erase(nummer) > 0) {
        Protokoll->anfuegen(QStringLiteral("Client ") + adresse +
                            QStringLiteral(" hat Backup nicht beendet: Verbindung getrennt."));
        sicherungAnzeigen();
    }
    Command4->setEnabled(false);
    zaehlerZeigen();
    // Deleting the item also takes it out of the list; if zeileVon found no row, deleting the null
    // pointer does nothing.
    delete zeileVon(nummer);
    if (const int i = tabVon(nummer); i >= 0) {
        // Signals are held back because removeTab can change the current tab and would then run
        // TabStrip_Click. If the removed tab was the selected one, the selection goes to the log
        // and not to a neighbour. The status box stays in SrvStatus.
        const QSignalBlocker still(TabStrip);
        const bool war = TabStrip->currentIndex() == i;
        TabStrip->removeTab(i);
        if (war)
            TabStrip->setCurrentIndex(0);
    }
    aktionenSperren();
    // The log comes to the front; the selected tab stays as it is.
    boxZeigen(Protokoll);
}

void Support_Server::Senden_Click() {
    const QString text = Text1->text();
    // The log's tab carries 0, so without the tick a line goes out just when a customer's tab is
    // selected. It is added to that customer's box if chatSenden accepted it.
    if (Check1->isChecked()) {
        for (int n : betrieb_->offeneNummern())
            betrieb_->verbindung(n)->chatSenden(text);
    } else if (const int n = TabStrip->tabData(TabStrip->currentIndex()).toInt(); n > 0) {
        auto* v = betrieb_->verbindung(n);
        if (v && v->chatSenden(text)) {
            Logbox* box = statusbox(n);
            box->anfuegen(platform::rechnername() + QStringLiteral(" :") + text);
        }
    }
    Text1->clear();
    Text1->setFocus();
}

void Support_Server::Listview1_Click() {
    QTreeWidgetItem* zeile = Listview1->currentItem();
    // The counter label serves as the number of connections here: with "0" there is nobody to act
    // on.
    if (Label1->text() == QStringLiteral("0") || !zeile)
        return;
    // The name column holds "unbekannt" before the ident arrives, so the buttons open for such a
    // row too; adressiert later leaves out connections that are not released.
    const bool an = !zeile->text(0).isEmpty();
    for (QPushButton* b : {Command4.data(), Command5.data(), Command6.data()})
        b->setEnabled(an);
}

void Support_Server::Listview1_DblClick() {
    QTreeWidgetItem* zeile = Listview1->currentItem();
    if (!zeile)
        return;
    const int n = zeile->data(0, NummerRolle).toInt();
    // A row whose tab is open is left alone; the double click brings up a tab that was closed or
    // not opened yet.
    if (tabVon(n) >= 0)
        return;
    tabZeigen(n, zeile->text(1));
}

void Support_Server::TabStrip_Click() {
    const int n = TabStrip->tabData(TabStrip->currentIndex()).toInt();
    if (n <= 0) {
        boxZeigen(Protokoll);
        return;
    }
    boxZeigen(statusbox(n));
}

void Support_Server::Closetab_Click() {
    const int i = TabStrip->currentIndex();
    // Index 0 is the log, which stays, and -1 means that no tab is selected.
    if (i <= 0)
        return;
    {
        const QSignalBlocker still(TabStrip);
        TabStrip->removeTab(i);
        TabStrip->setCurrentIndex(0);
    }
    boxZeigen(Protokoll);
}

// ---------------------------------------------------------------- support actions

using fernwartung::Dateitransfer;
namespace wort = fernwartung::wort;

// Gives an empty string when the server object or the connection is gone, so callers can build
// their messages without a test.
QString Support_Server::adresseVon(int nummer) const {
    const auto* v = betrieb_ ? betrieb_->verbindung(nummer) : nullptr;
    return v ? v->adresse() : QString();
}

// Builds the path without touching the disk: Command4_Click and sendeangebotBeantworten create the
// folder, and the zielordner callback checks that it exists.
QString Support_Server::keyOrdner() const {
    // The key names a folder only when it is one plain name (it is digits when we made it).
    if (Belegwerk_Ctrl::SupportPfad.isEmpty() || !fernwartung::sichererName(SupportKey))
        return QString();
    return platform::joinPath(Belegwerk_Ctrl::SupportPfad, SupportKey);
}

Dateitransfer* Support_Server::transfer(int nummer) const {
    const auto it = transfers_.find(nummer);
    return it == transfers_.end() ? nullptr : it->second.get();
}

// Turns the selection into connection numbers by comparing address texts: the caption of the
// current tab or column 1 of the current row. Connections with the same address come back
// together: if 2 and 5 share one and the row of 2 is selected, the result is 2 and 5, provided
// both are released. The log tab or a missing selection gives an empty result.
std::vector<int> Support_Server::adressiert(bool nachTab) const {
    std::vector<int> n;
    QString adresse;
    if (nachTab) {
        if (!TabStrip || TabStrip->currentIndex() <= 0)
            return n;
        adresse = TabStrip->tabText(TabStrip->currentIndex());
    } else {
        QTreeWidgetItem* zeile = Listview1 ? Listview1->currentItem() : nullptr;
        if (!zeile)
            return n;
        adresse = zeile->text(1);
    }
    for (int nr : betrieb_->offeneNummern()) {
        const auto* v = betrieb_->verbindung(nr);
        if (v && v->adresse() == adresse && v->freigegeben())
            n.push_back(nr);
    }
    return n;
}

void Support_Server::transferAnlegen(int nummer) {
    fernwartung::Anschluss a;
    // The callbacks keep the number, not a pointer, and look the connection up on each call. A
    // connection that has ended is then found missing instead of being used after its deletion.
    a.senden = [this, nummer](const QByteArray& d) { betrieb_->senden(nummer, d); };
    a.verbunden = [this, nummer] {
        const auto* v = betrieb_->verbindung(nummer);
        // A connection can still be listed while it is in phase Beendet; that counts as not
        // connected.
        return v && v->phase() != fernwartung::ServerVerbindung::Phase::Beendet;
    };
    a.rohErwarten = [this, nummer](qint64 n) {
        if (auto* v = betrieb_->verbindung(nummer))
            v->rohErwarten(n);
    };
    a.keepAliveAnhalten = [this, nummer] {
        if (auto* v = betrieb_->verbindung(nummer))
            v->keepAliveAnhalten();
    };
    a.keepAliveStarten = [this, nummer](int ms) {
        if (auto* v = betrieb_->verbindung(nummer))
            v->keepAliveStarten(ms);
    };
    auto t = std::make_unique<Dateitransfer>(a);
    // Received files get the key's folder as their target whatever the argument says. Without a
    // usable path, or while the folder does not exist, no target is given.
    t->zielordner = [this](const QString&) -> std::optional<QString> {
        const QString ordner = keyOrdner();
        if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
            return std::nullopt;
        return ordner;
    };
    t->textGespeichert = [this](const QString& ordner, const QString& name, const QString& pfad) {
        configUmlenken(ordner, name, pfad);
    };
    anzeige_->verbinden(t.get());
    connect(t.get(), &Dateitransfer::protokoll, this, &Support_Server::protokollieren);
    connect(t.get(), &Dateitransfer::steuerungSperren, this, &Support_Server::transferSteuerung);
    connect(t.get(), &Dateitransfer::abgebrochen, this, [this](bool vonGegenseite) {
        protokollieren(vonGegenseite ? QStringLiteral("Gegenseite hat Aktion abgebrochen!")
                                     : QStringLiteral("Aktion abgebrochen!"));
    });
    connect(t.get(), &Dateitransfer::gesendet, this, [this, nummer] {
        statusbox(nummer)->anfuegen(QStringLiteral("Senden der Supportdaten erfolgreich abgeschlossen."));
    });
    if (auto* v = betrieb_->verbindung(nummer)) {
        // The transfer is the receiver object, so Qt drops both links when it is destroyed.
        connect(v, &fernwartung::ServerVerbindung::ok, t.get(), &Dateitransfer::ok);
        connect(v, &fernwartung::ServerVerbindung::rohdaten, t.get(), &Dateitransfer::rohdaten);
    }
    // Stored last, once callbacks and links are in place; transfer(nummer) finds it from here on.
    transfers_[nummer] = std::move(t);
}

// Locks the chat line as well as the four buttons. Releasing switches all five on and does not
// restore an earlier state.
void Support_Server::transferSteuerung(bool gesperrt) {
    for (QWidget* w : std::initializer_list<QWidget*>{Senden, Command4, Command5, Command6, Text1})
        if (w)
            w->setEnabled(!gesperrt);
}

void Support_Server::abbrechenGedrueckt() {
    // The progress window is shared: the first connection with a running transfer is asked about.
    for (auto& [n, t] : transfers_) {
        if (!t->aktiv())
            continue;
        // The transfer is held while the question is open. It may end in the meantime, so the
        // answer looks it up again by number and tests aktiv() before aborting; a No resumes it.
        t->anhalten();
        const int nummer = n;
        // The question goes with the connection's transfer.
        fernwartung::rueckfragen().frage(
            this, QStringLiteral("Wirklich abbrechen?"), QStringLiteral("Wollen Sie wirklich abbrechen?"),
            [this, nummer](bool ja) {
                Dateitransfer* t = transfer(nummer);
                if (!t)
                    return;
                if (ja && t->aktiv())
                    t->abbrechen();
                else
                    t->fortsetzen();
            },
            t.get());
        // One click leads to one question; further running transfers are left as they are.
        return;
    }
}

void Support_Server::configUmlenken(const QString& ordner, const QString& name, const QString& pfad) {
    // Files with another name stay unchanged. The comparison ignores case, but the copy keeps the
    // name as received: "Config.TXT" is kept as "ORG_Config.TXT".
    if (name.compare(QLatin1String("config.txt"), Qt::CaseInsensitive) != 0)
        return;
    const platform::TextRead r = platform::readTextFile(pfad);
    if (!r.ok())
        return;
    // ORG_ keeps the customer's settings as they came; config.txt points at this folder.
    platform::writeTextFile(platform::joinPath(ordner, QStringLiteral("ORG_") + name), r.text);
    // Both files are written from the text read above, so the copy does not contain the redirected
    // settings.
    platform::writeTextFile(pfad, fernwartung::configUmlenken(r.text, ordner + u'/'));
}

void Support_Server::Command4_Click() {
    const QString start =
        Belegwerk_Ctrl::SupportPfad.isEmpty() ? QDir::homePath() : Belegwerk_Ctrl::SupportPfad;
    QString ordner = platform::dialogs().folder(
        QStringLiteral("Wählen Sie ein Verzeichnis indem die Support-Daten gespeichert werden"), start);
    if (ordner.isEmpty())
        return;
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    Transferordner = ordner;
    // Must be set before keyOrdner is called, which builds the key's folder below SupportPfad. If
    // that folder exists already, mkdir returns false, which is ignored here.
    Belegwerk_Ctrl::SupportPfad = ordner;
    if (const QString k = keyOrdner(); !k.isEmpty())
        QDir().mkdir(k);
    // The request goes to the connections of the row selected now, whatever row is selected by
    // the time the file choice is confirmed.
    anfrageFuer_.clear();
    for (int n : adressiert(false))
        anfrageFuer_.emplace_back(n, adresseVon(n));
    auto& d = forms::get<Support_Dateiendialog>();
    d.ShowFuer(this);
    // The dialog object may still carry flags from an earlier choice; left set, they would end the
    // wait at the next notification.
    d.OKPress = false;
    d.CancelPress = false;
    // The choice is not waited for here: the function returns, and each state change lets
    // dateiauswahlPruefen look at the flags. The old link is cut first, so a second click does not
    // leave two of them.
    QObject::disconnect(dialogWarten_);
    dialogWarten_ = connect(&platform::WaitNotifier::instance(), &platform::WaitNotifier::stateChanged, this,
                            [this] { dateiauswahlPruefen(); });
}

void Support_Server::dateiauswahlPruefen() {
    auto& d = forms::get<Support_Dateiendialog>();
    // The notifier is one shared instance, so a call without a flag set just keeps waiting.
    if (!d.OKPress && !d.CancelPress)
        return;
    QObject::disconnect(dialogWarten_);
    const bool ok = d.OKPress;
    // Copied now, because the dialog and its Filelist go away with the unload queued below.
    if (ok)
        Anforderungsliste = d.Filelist;
    // Closed once its button's click is over.
    QTimer::singleShot(0, this, [] { forms::unload<Support_Dateiendialog>(); });
    if (ok)
        anfordern();
    else
        anfrageFuer_.clear();
}

void Support_Server::anfordern() {
    // Takes the list out of the member, so a request is worked off once and the member is empty
    // for the next.
    const auto fuer = std::exchange(anfrageFuer_, {});
    bool gesendet = fuer.empty();
    for (const auto& [n, adresse] : fuer) {
        const auto* v = betrieb_->verbindung(n);
        // The connection may have ended while the file choice was open, so it is checked again
        // here; its address was noted beforehand to name it in the log.
        if (!v || !v->freigegeben()) {
            Protokoll->anfuegen(QStringLiteral("Client ") + adresse +
                                QStringLiteral(" ist nicht mehr verbunden: Dateiliste nicht gesendet."));
            continue;
        }
        // DateienRCV just asks for permission; the list waits here until befehl sees DateiRCVTrue
        // and sends it with GETFILES. A newer request to the same connection replaces the older
        // list.
        anforderungen_[n] = Anforderungsliste;
        betrieb_->senden(n, fernwartung::zeileKodieren(wort::DateienRCV));
        Command4->setEnabled(false);
        gesendet = true;
    }
    if (gesendet)
        Protokoll->anfuegen(QStringLiteral("Dateiliste gesendet! Warte auf Bestätigung..."));
}

void Support_Server::Command5_Click() {
    // A function set in dateienWaehlen takes the place of the standard file choice.
    const auto waehlen =
        fernwartung::dateienWaehlen ? fernwartung::dateienWaehlen : fernwartung::dateienWaehlenStandard;
    const QStringList pfade =
        waehlen(this, QStringLiteral("Wählen Sie die zu sendenden Dateien aus"), Belegwerk_Ctrl::DBPath);
    dateienSenden(pfade);
}

void Support_Server::dateienSenden(const QStringList& pfade) {
    if (pfade.isEmpty())
        return;
    // The folder comes from the first path alone, so the paths must lie in one folder. Two files
    // a.txt and b.txt give the list ",a.txt,b.txt" with a leading comma, while a single file gives
    // "a.txt".
    Transferordner = QFileInfo(pfade.first()).absolutePath() + u'/';
    if (pfade.size() == 1) {
        Sendeliste = QFileInfo(pfade.first()).fileName();
    } else {
        Sendeliste.clear();
        for (const QString& p : pfade)
            Sendeliste += u',' + QFileInfo(p).fileName();
    }
    // A single path that ends with a slash has no file name and leaves the list empty.
    if (Sendeliste.isEmpty())
        return;
    for (int n : adressiert(false)) {
        const qint64 gesamt = OrdnerGroesse(Transferordner, Sendeliste);
        // Each connection gets its own copy of list, folder and total size, so a later choice of
        // files for another customer does not change an order that still waits for SendDataTrue.
        sendeauftraege_[n] = {Sendeliste, Transferordner, gesamt};
        betrieb_->senden(n, fernwartung::zeileKodieren(wort::SendData + u' ' + Sendeliste));
        Command4->setEnabled(false);
        Protokoll->anfuegen(QStringLiteral("Sende Support-Daten an Client ") + adresseVon(n) +
                            QStringLiteral("\r\nWarte auf Bestätigung!"));
    }
}

void Support_Server::Command6_Click() {
    Command6->setStyleSheet(QStringLiteral("background-color: #FF8000;"));
    // The backup goes by the selected tab, unlike the file actions, which go by the selected row.
    for (int n : adressiert(true)) {
        betrieb_->senden(n, fernwartung::ohneZeilenende(wort::MakeBackup));
        // Kept until BackupOK arrives or the connection ends; beendet uses the entry to report an
        // unfinished backup.
        sicherungen_.insert(n);
        statusbox(n)->anfuegen(QStringLiteral("Backup auf der Gegenseite wurde ausgelöst!"));
    }
}

void Support_Server::sicherungAnzeigen() {
    // Coloured while a backup we started is not reported done.
    if (sicherungen_.empty() && Command6)
        Command6->setStyleSheet(QString());
}

// Puts the customer's offer to the user and returns; the reply goes out from the callback, and a
// No sends SendDateienFalse.
void Support_Server::sendeangebotBeantworten(int nummer, const QString& liste) {
    const QString frage = QStringLiteral("Client ") + adresseVon(nummer) +
                          QStringLiteral(" möchte Daten senden.\r\nFiles:\r\n") +
                          fernwartung::gekuerzt(liste) + QStringLiteral("\r\n\r\nMöchten Sie dies zulassen?");
    // Asked for the connection's transfer: the question goes with it.
    fernwartung::rueckfragen().frage(
        this, QStringLiteral("Datei senden zulassen?"), frage,
        [this, nummer](bool ja) {
            Dateitransfer* t = transfer(nummer);
            if (!t)
                return;
            if (!ja) {
                betrieb_->senden(nummer, fernwartung::zeileKodieren(wort::SendDateienFalse));
                return;
            }
            const QString start =
                Belegwerk_Ctrl::SupportPfad.isEmpty() ? QDir::homePath() : Belegwerk_Ctrl::SupportPfad;
            QString ordner = platform::dialogs().folder(
                QStringLiteral("Wählen Sie ein Verzeichnis indem die Daten gespeichert werden"), start);
            // The connection can end while the folder dialog is open, and the earlier pointer
            // would then dangle, so the transfer is looked up again.
            t = transfer(nummer);
            if (ordner.isEmpty() || !t)
                return;
            if (!ordner.endsWith(u'/'))
                ordner += u'/';
            transferSteuerung(true);
            Transferordner = ordner;
            Belegwerk_Ctrl::SupportPfad = ordner;
            if (const QString k = keyOrdner(); !k.isEmpty())
                QDir().mkdir(k);
            // Receiving is allowed before the yes goes out, so the customer's first header line
            // meets a prepared transfer. The key's folder is created above because zielordner
            // accepts just an existing one.
            t->empfangErlauben(true);
            betrieb_->senden(nummer, fernwartung::zeileKodieren(wort::SendDateienTrue));
        },
        transfer(nummer));
}

void Support_Server::befehl(int nummer, const QString& w, const QString& zeile) {
    Dateitransfer* t = transfer(nummer);
    const auto* v = betrieb_->verbindung(nummer);
    // The branches below use both pointers, so a command for a number that has lost either is
    // dropped.
    if (!t || !v)
        return;
    // The lines of a running transfer come first and are passed on to the Dateitransfer; the later
    // branches deal with the questions and answers between the two sides.
    if (w == wort::SENDDATA || w == wort::SENDDATEI) {
        if (w == wort::SENDDATA)
            transferSteuerung(true);
        t->kopfzeile(v->rohzeile);
    } else if (w == wort::EOF_) {
        t->eofZeile(v->rohzeile);
    } else if (w == wort::EMPFANGOK) {
        t->empfangOK();
    } else if (w == fernwartung::wort::BREAK) {
        t->breakEmpfangen();
    } else if (w == wort::ENDSENDDATA) {
        t->endeEmpfangen();
    } else if (w == wort::DateiRCVTrue) {
        // Only the list of the request this connection was asked about goes out.
        const auto it = anforderungen_.find(nummer);
        // A yes without a stored request is ignored, and so is one that arrives while a transfer
        // runs; in the second case the entry stays.
        if (it == anforderungen_.end() || t->aktiv())
            return;
        // Copied before the erase, which destroys the stored string.
        const QString liste = it->second;
        anforderungen_.erase(it);
        // Program names are taken from this request, and those of an earlier one are cleared
        // first. They are entered trimmed and in lower case: " Tool.EXE" becomes "tool.exe" if
        // ausfuehrbarerName accepts it.
        t->erlaubteProgramme.clear();
        for (const QString& name : fernwartung::listeTeilen(liste))
            if (fernwartung::ausfuehrbarerName(name.trimmed()))
                t->erlaubteProgramme.insert(name.trimmed().toLower());
        t->empfangErlauben(true);
        betrieb_->senden(nummer, fernwartung::zeileKodieren(wort::GETFILES + u' ' + liste));
    } else if (w == wort::DateiRCVFalse) {
        // erase returns the number of removed entries; 0 means that no request was open, and the
        // refusal is ignored.
        if (anforderungen_.erase(nummer) == 0)
            return;
        fernwartung::rueckfragen().hinweis(this,
                                           QStringLiteral("Client hat das Senden von Daten verweigert!"));
        Command4->setEnabled(true);
    } else if (w == wort::SendDataTrue) {
        const auto it = sendeauftraege_.find(nummer);
        if (it == sendeauftraege_.end() || t->aktiv())
            return;
        // The order is copied and removed before sending, so a second SendDataTrue finds none and
        // starts nothing.
        const Sendeauftrag auftrag = it->second;
        sendeauftraege_.erase(it);
        std::vector<fernwartung::Sendedatei> dateien;
        for (QString name : fernwartung::listeTeilen(auftrag.liste)) {
            // A leading blank would become part of the path: " b.txt" turns into "b.txt".
            while (name.startsWith(u' '))
                name.remove(0, 1);
            // An empty name gets an empty path instead of one built from the folder alone.
            dateien.push_back({name.isEmpty() ? QString() : platform::joinPath(auftrag.ordner, name), name,
                               fernwartung::istTextdatei(name)});
        }
        statusbox(nummer)->anfuegen(QStringLiteral("Sende angeforderte Daten..."));
        // The total is the size measured when the files were offered, not at this moment.
        t->senden(dateien, wort::SENDDATA, auftrag.gesamt);
    } else if (w == wort::SendDataFalse) {
        if (sendeauftraege_.erase(nummer) == 0)
            return;
        fernwartung::rueckfragen().hinweis(this,
                                           QStringLiteral("Client hat das Empfangen von Daten verweigert!"));
        for (QWidget* c : std::initializer_list<QWidget*>{Command4, Command5, Command6, Text1})
            c->setEnabled(true);
    } else if (w == wort::SendDateien) {
        // The list starts at the second word of the line, after the command.
        QString liste = GetWordsFrom(zeile, 2);
        while (liste.startsWith(u' '))
            liste.remove(0, 1);
        sendeangebotBeantworten(nummer, liste);
    } else if (w == wort::BackupOK) {
        Protokoll->anfuegen(QStringLiteral("Client ") + adresseVon(nummer) +
                            QStringLiteral(" hat Backup beendet."));
        // The entry must be gone before sicherungAnzeigen looks at the set, otherwise the colour
        // would stay.
        sicherungen_.erase(nummer);
        sicherungAnzeigen();
    }
}
