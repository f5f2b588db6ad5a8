#include "fernwartung/ui/support_client.h"

#include "common/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

Support_Client::Support_Client() {
    setObjectName(QStringLiteral("Support_Client"));
}

Support_Client::~Support_Client() = default;

namespace {
fernwartung::Logbox* logBox(QWidget* parent, const QString& name) {
    return common::makeControl<fernwartung::Logbox>(parent, name);
}
} // namespace

void Support_Client::buildControls() {
    setWindowTitle(QStringLiteral("Support-Client - Modul"));
    auto* root = new QVBoxLayout(this);
    Label3 = common::makeControl<QLabel>(this, "Label3", QStringLiteral("Support-Hotline: ") + hotline);
    QFont f = Label3->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    Label3->setFont(f);
    root->addWidget(Label3);

    auto* g = new QGridLayout;
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Support-Schlüssel:"));
    Text2 = common::makeControl<QLineEdit>(this, "Text2");
    common::breiteFuer(Text2, QStringLiteral("99999999"));
    Label2 = common::makeControl<QLabel>(
        this, "Label2",
        QStringLiteral(
            "Tragen Sie hier den Support-Schlüssel ein, den Sie telefonisch mitgeteilt bekommen."));
    Label2->setWordWrap(true);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Text2, 0, 1);
    g->addWidget(Label2, 0, 2);
    Check1 = common::makeControl<QCheckBox>(this, "Check1");
    Check1->setChecked(true);
    Label4 = common::makeControl<common::ClickLabel>(this, "Label4",
                                                     QStringLiteral("Standart Support-Server kontaktieren"));
    auto* haken = new QHBoxLayout;
    haken->addWidget(Check1);
    haken->addWidget(Label4, 1);
    g->addLayout(haken, 1, 0, 1, 3);
    Text3 = common::makeControl<QLineEdit>(this, "Text3");
    Text3->setEnabled(false);
    common::breiteFuer(Text3, QStringLiteral("support.beispiel-firma.example"));
    Label5 = common::makeControl<QLabel>(
        this, "Label5", QStringLiteral("Tragen Sie hier bei Bedarf einen anderen Support-Server ein. "));
    Label5->setWordWrap(true);
    g->addWidget(Text3, 2, 0, 1, 2);
    g->addWidget(Label5, 2, 2);
    g->setColumnStretch(2, 1);
    root->addLayout(g);

    auto* knoepfe = new QHBoxLayout;
    Command1 = common::makeControl<QPushButton>(this, "Command1", QStringLiteral("Verbinden"));
    Command2 = common::makeControl<QPushButton>(this, "Command2", QStringLiteral("Trennen"));
    Command4 = common::makeControl<QPushButton>(this, "Command4", QStringLiteral("Datei(en) senden"));
    Command4->setEnabled(false);
    knoepfe->addWidget(Command1);
    knoepfe->addWidget(Command2);
    knoepfe->addStretch();
    knoepfe->addWidget(Command4);
    root->addLayout(knoepfe);

    TabStrip = common::makeControl<QTabBar>(this, "TabStrip");
    TabStrip->setExpanding(false);
    TabStrip->addTab(QStringLiteral("Status"));
    TabStrip->addTab(QStringLiteral("Protokoll"));
    root->addWidget(TabStrip);
    boxen_ = new QStackedLayout;
    Status = logBox(this, QStringLiteral("Status"));
    Protokoll = logBox(this, QStringLiteral("Protokoll"));
    boxen_->addWidget(Status);
    boxen_->addWidget(Protokoll);
    root->addLayout(boxen_, 1);

    auto* chat = new QHBoxLayout;
    Text1 = common::makeControl<QLineEdit>(this, "Text1");
    Command3 = common::makeControl<QPushButton>(this, "Command3", QStringLiteral("Senden"));
    Command3->setEnabled(false);
    chat->addWidget(Text1, 1);
    chat->addWidget(Command3);
    root->addLayout(chat);

    connect(Check1, &QCheckBox::clicked, this, &Support_Client::Check1_Click);
    connect(static_cast<common::ClickLabel*>(Label4.data()), &common::ClickLabel::clicked, this, [this] {
        Check1->toggle();
        Check1_Click();
    });
    connect(Text2, &QLineEdit::textChanged, this, &Support_Client::Text2_Change);
    connect(Command1, &QPushButton::clicked, this, &Support_Client::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Support_Client::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Support_Client::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Support_Client::Command4_Click);
    common::FocusWatcher::onEnter(Text1, [this] {
        // Enter sends also while the button is disabled.
        Command3_Click();
        return true;
    });
    connect(TabStrip, &QTabBar::currentChanged, this, &Support_Client::TabStrip_Click);
    resize(620, 520);
    common::titelPlatz(this);
}

void Support_Client::Form_Load() {
    Text1->clear();
    Text2->clear();
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    TabStrip->setCurrentIndex(0);
    Protokoll->setzen(QStringLiteral("Client wartet auf Aktion..."));
    boxen_->setCurrentWidget(Status);

    socket_ = std::make_unique<platform::TcpVerbindung>();
    verbindung_ = std::make_unique<fernwartung::ClientVerbindung>(
        *socket_, [this] { return Text2 ? Text2->text() : QString(); }, zeiten);
    fernwartung::anschliessen(*socket_, *verbindung_);
    auto* v = verbindung_.get();
    connect(v, &fernwartung::ClientVerbindung::status, this,
            [this](const QString& e) { Status->anfuegen(e); });
    connect(v, &fernwartung::ClientVerbindung::statusOhneKuerzen, this,
            [this](const QString& e) { Status->anfuegen(e, false); });
    connect(v, &fernwartung::ClientVerbindung::protokoll, this,
            [this](const QString& e) { Protokoll->anfuegen(e); });
    connect(v, &fernwartung::ClientVerbindung::verbunden, this, [this] {
        Command1->setEnabled(false);
        Command2->setEnabled(true);
    });
    connect(v, &fernwartung::ClientVerbindung::bereit, this, &Support_Client::bereit);
    connect(v, &fernwartung::ClientVerbindung::getrennt, this, &Support_Client::getrennt);
}

void Support_Client::Form_Unload(bool&) {
    // The connection ends with the window.
    verbindung_.reset();
    socket_.reset();
}

void Support_Client::bereit() {
    Command1->setEnabled(false);
    for (QPushButton* b : {Command2.data(), Command3.data(), Command4.data()})
        b->setEnabled(true);
}

void Support_Client::getrennt() {
    if (!Command1)
        return;
    Command2->setEnabled(false);
    Command1->setEnabled(true);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
}

void Support_Client::Check1_Click() {
    if (!Check1->isChecked()) {
        Text3->setEnabled(true);
        Text3->setFocus();
    } else {
        Text3->clear();
        Text3->setEnabled(false);
    }
}

void Support_Client::Text2_Change() {
    Command1->setEnabled(!Text2->text().isEmpty());
}

void Support_Client::Command1_Click() {
    Command1->setEnabled(false);
    verbindung_->verbinden(Check1->isChecked() ? standardServer : Text3->text(), port);
}

void Support_Client::Command2_Click() {
    verbindung_->trennen();
}

void Support_Client::Command3_Click() {
    if (!verbindung_->chatSenden(Text1->text()))
        return;
    Text1->clear();
    Text1->setFocus();
}

void Support_Client::Command4_Click() {
    // Offering the customer's own files comes with the file transfer.
}

void Support_Client::TabStrip_Click() {
    if (!TabStrip || !boxen_)
        return;
    fernwartung::Logbox* box = TabStrip->currentIndex() == 0 ? Status.data() : Protokoll.data();
    boxen_->setCurrentWidget(box);
    box->caretAnsEnde();
}
