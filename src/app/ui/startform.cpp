#include "app/ui/startform.h"
#include "common/tabellen.h"

#include "admin/ui/adminform.h"

#include "belege/editor/ui/abrgform.h"
#include "common/ui/widgets.h"

#include "app/startup.h"
#include "app/terminstreifen.h"
#include "app/ui/abrgnewdialog.h"
#include "app/ui/frmabout.h"
#include "app/ui/hubicons.h"
#include "app/zaehler.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "artikel/ui/bestandsdruckdialog.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "auftraege/ui/auftragsvorschau.h"
#include "belege/offenebelege.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/ui/entwurfvorschau.h"
#include "belege/ui/notizform.h"
#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "common/tabellenlauf.h"
#include "common/ui/bereitsgeoeffnet.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/dialog_lizenz.h"
#include "common/ui/einstellungen.h"
#include "common/ui/fortschritt.h"
#include "common/ui/lfrgform.h"
#include "common/ui/margenrechner.h"
#include "fernwartung/ui/support_client.h"
#include "fernwartung/ui/support_dateiendialog.h"
#include "fernwartung/ui/support_server.h"
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/gruppensuche.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/clock.h"
#include "platform/dateistempel.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/nachvorn.h"
#include "platform/wordxchange.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"
#include "update/ui/frmupdate.h"
#include "update/updatecheckdatei.h"
#include "update/updatepruefung.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

const QString StartForm::kGuardKDanlegen =
    QStringLiteral("Das Fenster um Kunden neu anzulegen ist bereits geöffnet!");
const QString StartForm::kGuardKDsuchen =
    QStringLiteral("Das Fenster zum Kunden suchen ist bereits geöffnet!");
const QString StartForm::kGuardLFanlegen =
    QStringLiteral("Das Fenster um Lieferanten neu anzulegen ist bereits geöffnet!");
const QString StartForm::kGuardLFsuchen =
    QStringLiteral("Das Fenster zum Lieferanten suchen ist bereits geöffnet!");

namespace {

QDate today() {
    return platform::clock().today();
}

// Hidden controls keep their place, so the rows do not jump when a centre opens.
void keepPlace(QWidget* w) {
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = common::makeControl<QLabel>(parent, name, text);
    keepPlace(l);
    return l;
}

} // namespace

StartForm::StartForm() {
    setObjectName(QStringLiteral("StartForm"));
}

// ---------------------------------------------------------------------------------------------
// Building the window

void StartForm::buildControls() {
    setWindowTitle(QStringLiteral("Belegwerk - KontrollCenter"));
    setWindowIcon(QIcon(hubicons::programmLogo(64)));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    menuBar = common::makeControl<QMenuBar>(this, "menuBar");
    root->setMenuBar(menuBar);
    auto action = [this](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu ? menu->addAction(text) : menuBar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    EinstellungenButton = action(nullptr, "EinstellungenButton", QStringLiteral("Einstellungen"));
    Administration = action(nullptr, "Administration", QStringLiteral("Administration"));
    Extras = menuBar->addMenu(QStringLiteral("Extras"));
    Extras->setObjectName(QStringLiteral("Extras"));
    Updates = action(Extras, "Updates", QStringLiteral("nach Updates suchen"));
    Autoupdate = action(Extras, "Autoupdate", QStringLiteral("Automatisch nach Updates suchen"));
    Autoupdate->setCheckable(true);
    // Without a Check line in UpdateCheck.txt the automatic check is on.
    Autoupdate->setChecked(true);
    Extras->addSeparator();
    SuportClient = action(Extras, "SuportClient", QStringLiteral("Support-Server kontaktieren"));
    SupportServer = action(Extras, "SupportServer", QStringLiteral("Support-Server"));
    Help = menuBar->addMenu(QStringLiteral("?"));
    Help->setObjectName(QStringLiteral("Help"));
    Handbuch = action(Help, "Handbuch", QStringLiteral("Handbuch"));
    Support = action(Help, "Support", QStringLiteral("Support"));
    Info = action(Help, "Info", QStringLiteral("Info"));

    // Title band.
    auto* header = common::makeControl<QFrame>(this, "header");
    header->setStyleSheet(QStringLiteral("#header { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 #1a3a6b, stop:1 #3f6fb5); }"
                                         "#header QLabel { color: white; }"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 16, 10);
    Image1 = common::makeControl<QLabel>(header, "Image1");
    Image1->setPixmap(hubicons::programmLogo(52));
    Label1 = common::makeControl<QLabel>(header, "Label1", QStringLiteral("Belegwerk"));
    QFont tf = Label1->font();
    tf.setPointSize(24);
    tf.setBold(true);
    Label1->setFont(tf);
    auto* subtitle = new QLabel(QStringLiteral("KontrollCenter"), header);
    QFont sf = subtitle->font();
    sf.setPointSize(13);
    subtitle->setFont(sf);
    headerRow->addWidget(Image1);
    headerRow->addSpacing(8);
    headerRow->addWidget(Label1);
    headerRow->addSpacing(10);
    headerRow->addWidget(subtitle, 0, Qt::AlignBottom);
    headerRow->addStretch();
    Image2 = common::makeControl<common::ClickLabel>(header, "Image2");
    Image2->setPixmap(hubicons::supportLogo(42));
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QStringLiteral("Belegwerk Support"));
    Image3 = common::makeControl<common::ClickLabel>(header, "Image3");
    Image3->setPixmap(hubicons::programmLogo(42));
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setToolTip(QStringLiteral("Belegwerk"));
    headerRow->addWidget(Image2);
    headerRow->addSpacing(6);
    headerRow->addWidget(Image3);
    root->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    body->addWidget(buildCentres(), 1);
    body->addWidget(buildStrip());
    root->addLayout(body, 1);

    // Tooltips of the command buttons.
    const std::pair<QPushButton*, const char*> tips[] = {
        {Command4, "Hier legen Sie neue Kunden an."},
        {Command5, "Kunden anzeigen / bearbeiten"},
        {Command24, "Hier können Sie Serienbriefe- oder Emails an Ihre Kunden schreiben."},
        {Command6, "Legt kundenspezifische Aufträge an."},
        {Command7, "Aufträge anzeigen / bearbeiten"},
        {Command23, "Legt Lieferantenspezifische Aufträge an. Bsp. Reklamationen die an den Lieferanten "
                    "gerichtet sind."},
        {Command8, "Hier legen Sie Angebote, Rechnungen, Lieferscheine oder Gutschriften an."},
        {Command9, "Hier können Sie ihre bereits gespeicherten Belege nochmals anzeigen, bearbeiten oder "
                   "drucken."},
        {Command11, "Bearbeiten Sie Ihre gespeicherten Entwürfe oder lassen sich diese anzeigen."},
        {Command21, "Hier finden Sie alle noch \"offenen\" Belege. Sie können von hier aus Mahnungen "
                    "schreiben, oder beispielsweise Lieferscheine in Rechnungen umwandeln."},
        {Command13, "Hier legen Sie neue Lieferanten an."},
        {Command14, "Hier können Sie Lieferanten suchen / bearbeiten."},
        {Command15, "Hier legen Sie alle Artikel an, egal ob dies lagerbare Artikel sind oder nicht."},
        {Command16, "Hier können Sie ihre Stammartikel anzeigen oder bearbeiten"},
        {Command17, "Hier führen Sie Wareneingänge von \"lagerbaren\" Stammartikel durch."},
        {Command18, "Hier können Sie eingelagerte Lagerartikel anzeigen oder bearbeiten."},
        {Command22, "Hier werden Ihnen alle Lagerartikel angezeigt, welche die Mindestmenge unterschritten "
                    "haben."},
        {Command25, "Fügen Sie einen neuen Termin hinzu."},
        {Command26, "Lassen Sie sich zum ausgewählten Termin alle Daten anzeigen."},
        {Command27, "Löschen Sie den gewählten Termin."},
    };
    for (const auto& [button, tip] : tips)
        button->setToolTip(QString::fromUtf8(tip));

    // Every command button takes the focus on a mouse move while the hub is active.
    for (QPushButton* b : commandButtons()) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }

    // Timers.
    auto timer = [this](const char* name, int ms, bool single) {
        auto* t = common::makeControl<QTimer>(this, name);
        t->setInterval(ms);
        t->setSingleShot(single);
        return t;
    };
    Timer = timer("Timer", 60000, false);
    AktivFenster = timer("AktivFenster", 50, false);
    Daybold = timer("Daybold", 100, true);
    Listview_Select = timer("Listview_Select", 50, false);
    Listview_Deselect = timer("Listview_Deselect", 500, true);
    Nachzaehlen = timer("Nachzaehlen", 100, true);
    Tabellenwaechter = new QFileSystemWatcher(this);
    connect(Tabellenwaechter, &QFileSystemWatcher::directoryChanged, Nachzaehlen,
            qOverload<>(&QTimer::start));
    connect(Nachzaehlen, &QTimer::timeout, this, &StartForm::ZaehlerNachfuehren);
    connect(Timer, &QTimer::timeout, this, &StartForm::Timer_Timer);
    connect(AktivFenster, &QTimer::timeout, this, &StartForm::AktivFenster_Timer);
    connect(Daybold, &QTimer::timeout, this, &StartForm::Daybold_Timer);
    connect(Listview_Select, &QTimer::timeout, this, &StartForm::Listview_Select_Timer);
    connect(Listview_Deselect, &QTimer::timeout, this, &StartForm::Listview_Deselect_Timer);
    // These two run from the load to the unload.
    Timer->start();
    AktivFenster->start();

    // Handlers.
    const std::pair<QPushButton*, void (StartForm::*)()> clicks[] = {
        {Command1, &StartForm::Command1_Click},   {Command2, &StartForm::Command2_Click},
        {Command3, &StartForm::Command3_Click},   {Command12, &StartForm::Command12_Click},
        {Command19, &StartForm::Command19_Click}, {Command20, &StartForm::Command20_Click},
        {Command4, &StartForm::Command4_Click},   {Command5, &StartForm::Command5_Click},
        {Command24, &StartForm::Command24_Click}, {Command6, &StartForm::Command6_Click},
        {Command7, &StartForm::Command7_Click},   {Command23, &StartForm::Command23_Click},
        {Command8, &StartForm::Command8_Click},   {Command9, &StartForm::Command9_Click},
        {Command11, &StartForm::Command11_Click}, {Command21, &StartForm::Command21_Click},
        {Command13, &StartForm::Command13_Click}, {Command14, &StartForm::Command14_Click},
        {Command15, &StartForm::Command15_Click}, {Command16, &StartForm::Command16_Click},
        {Command17, &StartForm::Command17_Click}, {Command18, &StartForm::Command18_Click},
        {Command22, &StartForm::Command22_Click}, {Command10, &StartForm::Command10_Click},
        {Command25, &StartForm::Command25_Click}, {Command26, &StartForm::Command26_Click},
        {Command28, &StartForm::Command28_Click}, {Command29, &StartForm::Command29_Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QPushButton::clicked, this, handler);
    connect(MonthView, &QCalendarWidget::clicked, this, &StartForm::MonthView_DateClick);
    connect(MonthView, &QCalendarWidget::currentPageChanged, this, [this](int, int) { MonthView_Click(); });
    connect(EinstellungenButton, &QAction::triggered, this, &StartForm::EinstellungenButton_Click);
    connect(Administration, &QAction::triggered, this, &StartForm::Administration_Click);
    connect(Updates, &QAction::triggered, this, &StartForm::Updates_Click);
    connect(Autoupdate, &QAction::triggered, this, &StartForm::Autoupdate_Click);
    connect(SuportClient, &QAction::triggered, this, &StartForm::SuportClient_Click);
    connect(SupportServer, &QAction::triggered, this, &StartForm::SupportServer_Click);
    connect(Handbuch, &QAction::triggered, this, &StartForm::Handbuch_Click);
    connect(Support, &QAction::triggered, this, &StartForm::Support_Click);
    connect(Info, &QAction::triggered, this, &StartForm::Info_Click);
    connect(Image2, &common::ClickLabel::clicked, this, &StartForm::Image2_Click);
    connect(Image3, &common::ClickLabel::clicked, this, &StartForm::Image3_Click);

    resize(1200, 720);
}

QWidget* StartForm::buildCentres() {
    auto* frame = common::makeControl<QFrame>(this, "centres");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(QStringLiteral("#centres { background: #fbfcfe; border: 1px solid #c5cfdc; "
                                        "border-radius: 6px; }"));
    // Each centre takes two grid rows: its heading above its command buttons, the picture
    // button on the left and the counters on the right of both; a line below.
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(14, 8, 14, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    constexpr int kCounterColumn = 5;

    auto heading = [&](const char* name, const QString& text, hubicons::Bild bild) {
        auto* l = common::makeControl<QLabel>(frame, name, text);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 1);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(hubicons::farbe(bild).name()));
        return l;
    };
    auto picture = [&](const char* name, hubicons::Bild bild) {
        auto* b = common::makeControl<QPushButton>(frame, name);
        b->setIcon(hubicons::icon(bild, 40));
        b->setIconSize(QSize(40, 40));
        b->setFixedSize(56, 56);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    auto command = [&](const char* name, const QString& text) {
        auto* b = common::makeControl<QPushButton>(frame, name, text);
        b->setMinimumSize(128, 28);
        keepPlace(b);
        return b;
    };
    auto value = [&](const char* name) {
        auto* l = makeLabel(frame, name, QString());
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setMinimumWidth(34);
        return l;
    };
    // The first row of a centre: picture and heading.
    auto centre = [&](int row, QLabel* head, QPushButton* pic) {
        grid->addWidget(pic, row, 0, 2, 1, Qt::AlignVCenter);
        grid->addWidget(head, row, 1, 1, 4, Qt::AlignBottom);
    };
    // Counters stand as caption/value pairs, one under the other.
    auto counters = [&](int row, std::initializer_list<std::pair<QLabel*, QLabel*>> pairs) {
        auto* g = new QGridLayout;
        g->setVerticalSpacing(1);
        g->setHorizontalSpacing(8);
        int r = 0;
        for (const auto& [caption, val] : pairs) {
            g->addWidget(caption, r, 0);
            g->addWidget(val, r, 1);
            ++r;
        }
        g->setColumnStretch(2, 1);
        grid->addLayout(g, row, kCounterColumn, 2, 1, Qt::AlignVCenter);
    };
    auto separator = [&](int row) {
        auto* line = new QFrame(frame);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #dde3ea;"));
        grid->addWidget(line, row, 0, 1, kCounterColumn + 1, Qt::AlignVCenter);
        // Spare height goes between the centres.
        grid->setRowStretch(row, 1);
    };

    using hubicons::Bild;
    // Customers.
    Label2 = heading("Label2", QStringLiteral("Kunden - Center"), Bild::Kunden);
    Command1 = picture("Command1", Bild::Kunden);
    Command4 = command("Command4", QStringLiteral("Neukunden anlegen"));
    Command5 = command("Command5", QStringLiteral("Kunden bearbeiten"));
    Command24 = command("Command24", QStringLiteral("Gruppenaktionen"));
    Label5 = makeLabel(frame, "Label5", QStringLiteral("Anzahl Kunden:"));
    KDAnz = value("KDAnz");
    centre(0, Label2, Command1);
    grid->addWidget(Command4, 1, 1);
    grid->addWidget(Command5, 1, 2);
    grid->addWidget(Command24, 1, 3);
    counters(0, {{Label5, KDAnz}});
    separator(2);

    // Orders.
    Label3 = heading("Label3", QStringLiteral("Auftrags - Center"), Bild::Auftraege);
    Command2 = picture("Command2", Bild::Auftraege);
    Command6 = command("Command6", QStringLiteral("Auftrag neu Kunde"));
    Command7 = command("Command7", QStringLiteral("Aufträge bearbeiten"));
    Command23 = command("Command23", QStringLiteral("Auftrag neu Lieferant"));
    Label6 = makeLabel(frame, "Label6", QStringLiteral("Anzahl Aufträge:"));
    AuftrAnz = value("AuftrAnz");
    Label13 = makeLabel(frame, "Label13", QStringLiteral("davon nicht erledigt:"));
    Label14 = value("Label14");
    centre(3, Label3, Command2);
    grid->addWidget(Command6, 4, 1);
    grid->addWidget(Command7, 4, 2);
    grid->addWidget(Command23, 4, 3);
    counters(3, {{Label6, AuftrAnz}, {Label13, Label14}});
    separator(5);

    // Documents; the overdue warning stands where the hidden buttons are.
    Label4 = heading("Label4", QStringLiteral("Belege - Center"), Bild::Belege);
    Command3 = picture("Command3", Bild::Belege);
    Command8 = command("Command8", QStringLiteral("Neuer Beleg"));
    Command9 = command("Command9", QStringLiteral("Belege bearbeiten"));
    Command11 = command("Command11", QStringLiteral("Entwürfe bearbeiten"));
    Command21 = command("Command21", QStringLiteral("offene Belege"));
    Label7 = makeLabel(frame, "Label7", QStringLiteral("Anzahl Entwürfe:"));
    EntwurfAnz = value("EntwurfAnz");
    Label12 = makeLabel(frame, "Label12", QStringLiteral("davon AB:"));
    ABAnz = value("ABAnz");
    Label11 = makeLabel(frame, "Label11", QStringLiteral("davon RG (EF):"));
    RGAnz = value("RGAnz");
    Label23 = makeLabel(frame, "Label23", QString());
    QFont warn = Label23->font();
    warn.setBold(true);
    Label23->setFont(warn);
    Label23->setStyleSheet(QStringLiteral("color: #c00000;"));
    Label23->hide();
    centre(6, Label4, Command3);
    grid->addWidget(Command8, 7, 1);
    grid->addWidget(Command9, 7, 2);
    grid->addWidget(Command11, 7, 3);
    grid->addWidget(Command21, 7, 4);
    grid->addWidget(Label23, 7, 1, 1, 4);
    counters(6, {{Label7, EntwurfAnz}, {Label12, ABAnz}, {Label11, RGAnz}});
    separator(8);

    // Suppliers.
    Label15 = heading("Label15", QStringLiteral("Lieferanten - Center"), Bild::Lieferanten);
    Command12 = picture("Command12", Bild::Lieferanten);
    Command13 = command("Command13", QStringLiteral("Lieferant anlegen"));
    Command14 = command("Command14", QStringLiteral("Suche / bearbeiten"));
    Label18 = makeLabel(frame, "Label18", QStringLiteral("Anzahl Lieferanten:"));
    LFAnz = value("LFAnz");
    centre(9, Label15, Command12);
    grid->addWidget(Command13, 10, 1);
    grid->addWidget(Command14, 10, 2);
    counters(9, {{Label18, LFAnz}});
    separator(11);

    // Articles.
    Label8 = heading("Label8", QStringLiteral("Artikel - Center"), Bild::Artikel);
    Command19 = picture("Command19", Bild::Artikel);
    Command15 = command("Command15", QStringLiteral("Artikel anlegen"));
    Command16 = command("Command16", QStringLiteral("Artikel bearbeiten"));
    Label22 = makeLabel(frame, "Label22", QStringLiteral("Anzahl Artikel:"));
    ArtAnz = value("ArtAnz");
    centre(12, Label8, Command19);
    grid->addWidget(Command15, 13, 1);
    grid->addWidget(Command16, 13, 2);
    counters(12, {{Label22, ArtAnz}});
    separator(14);

    // Stock, with the below-minimum alarm beside its buttons.
    Label9 = heading("Label9", QStringLiteral("Lager - Center"), Bild::Lager);
    Command20 = picture("Command20", Bild::Lager);
    Command17 = command("Command17", QStringLiteral("Wareneingang"));
    Command18 = command("Command18", QStringLiteral("Ware bearbeiten"));
    Label19 = makeLabel(frame, "Label19", QStringLiteral("Mindestmenge unterschritten :"));
    Label20 = makeLabel(frame, "Label20", QString());
    Label20->setFont(warn);
    Label20->setStyleSheet(QStringLiteral("color: #c00000;"));
    Command22 = command("Command22", QStringLiteral("Bestände anzeigen"));
    centre(15, Label9, Command20);
    grid->addWidget(Command17, 16, 1);
    grid->addWidget(Command18, 16, 2);
    auto* alarm = new QHBoxLayout;
    alarm->setSpacing(4);
    alarm->addWidget(Label19);
    alarm->addWidget(Label20);
    alarm->addStretch();
    grid->addLayout(alarm, 16, 3, 1, 2);
    grid->addWidget(Command22, 16, kCounterColumn, Qt::AlignLeft);
    separator(17);

    // Program end.
    Command10 = picture("Command10", Bild::Beenden);
    Label10 = common::makeControl<QLabel>(frame, "Label10", QStringLiteral("Belegwerk beenden"));
    QFont ef = Label10->font();
    ef.setBold(true);
    Label10->setFont(ef);
    grid->addWidget(Command10, 18, 0);
    grid->addWidget(Label10, 18, 1, 1, 3);

    grid->setColumnStretch(kCounterColumn, 1);
    return frame;
}

QWidget* StartForm::buildStrip() {
    auto* frame = common::makeControl<QFrame>(this, "strip");
    frame->setStyleSheet(QStringLiteral("#strip { background: #f3f6fa; border: 1px solid #c5cfdc; "
                                        "border-radius: 6px; }"));
    frame->setFixedWidth(280);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(10, 8, 10, 10);

    Label25 = common::makeControl<QLabel>(frame, "Label25", QStringLiteral("Kalender"));
    QFont hf = Label25->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 2);
    Label25->setFont(hf);
    v->addWidget(Label25);

    MonthView = common::makeControl<QCalendarWidget>(frame, "MonthView");
    MonthView->setLocale(QLocale(QLocale::German, QLocale::Germany));
    MonthView->setFirstDayOfWeek(Qt::Monday);
    MonthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView->setGridVisible(false);
    v->addWidget(MonthView);

    auto* yearRow = new QHBoxLayout;
    Label24 = common::makeControl<QLabel>(frame, "Label24", QStringLiteral("Jahr"));
    Command29 = common::makeControl<QPushButton>(frame, "Command29", QStringLiteral("-"));
    Command28 = common::makeControl<QPushButton>(frame, "Command28", QStringLiteral("+"));
    for (QPushButton* b : {Command29.data(), Command28.data()})
        b->setFixedSize(30, 26);
    yearRow->addWidget(Label24);
    yearRow->addWidget(Command29);
    yearRow->addWidget(Command28);
    yearRow->addStretch();
    v->addLayout(yearRow);

    lblTermin = common::makeControl<QLabel>(frame, "lblTermin", QStringLiteral("Termine"));
    lblTermin->setFont(hf);
    v->addWidget(lblTermin);

    ListView = common::makeControl<QTreeWidget>(frame, "ListView");
    ListView->setColumnCount(2);
    ListView->setHeaderLabels({QStringLiteral("Uhrzeit"), QStringLiteral("Beschreibung")});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->header()->resizeSection(0, 64);
    common::spaltenTeilen(ListView, {1});
    ListView->setToolTip(QStringLiteral("keinen Termin gefunden!"));
    ListView->setMouseTracking(true);
    ListView->viewport()->setMouseTracking(true);
    ListView->viewport()->installEventFilter(this);
    v->addWidget(ListView, 1);

    auto* buttons = new QHBoxLayout;
    Command25 = common::makeControl<QPushButton>(frame, "Command25", QStringLiteral("Neuer Termin"));
    Command26 = common::makeControl<QPushButton>(frame, "Command26", QStringLiteral("anzeigen"));
    Command27 = common::makeControl<QPushButton>(frame, "Command27", QStringLiteral("Termin lösch."));
    Command27->hide();
    buttons->addWidget(Command25);
    buttons->addWidget(Command26);
    buttons->addWidget(Command27);
    v->addLayout(buttons);
    return frame;
}

QList<QPushButton*> StartForm::commandButtons() const {
    return {Command1,  Command2,  Command3,  Command4,  Command5,  Command6,  Command7,  Command8,
            Command9,  Command10, Command11, Command12, Command13, Command14, Command15, Command16,
            Command17, Command18, Command19, Command20, Command21, Command22, Command23, Command24,
            Command25, Command26, Command27, Command28, Command29};
}

QList<QWidget*> StartForm::centreControls(int centre) const {
    switch (centre) {
    case 0:
        return {Command4, Command5, Command24, Label5, KDAnz};
    case 1:
        return {Command6, Command7, Command23, Label6, AuftrAnz, Label13, Label14};
    case 2:
        return {Command8, Command9, Command11, Command21, Label7, EntwurfAnz, Label12, ABAnz, Label11, RGAnz};
    case 3:
        return {Command13, Command14, Label18, LFAnz};
    case 4:
        return {Command15, Command16, Label22, ArtAnz};
    case 5:
        return {Command17, Command18};
    }
    return {};
}

bool StartForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (ListView && watched == ListView->viewport())
            ListView_MouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (auto* b = qobject_cast<QPushButton*>(watched))
            Command_MouseMove(b);
    }
    return forms::FormBase::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void StartForm::Form_Load() {
    FensterAktiv = false;
    // The controls are new: the watch's recount finds every figure to count.
    nachgezaehlt.clear();
    prepareHub();
    if (runStartupOnLoad)
        runStartup();
    if (isFormLoaded())
        tabellenBeobachten();
}

void StartForm::tabellenBeobachten() {
    if (!Tabellenwaechter)
        return;
    const QStringList ordner{QDir(B::DBPath).absolutePath()};
    if (B::DBPath.isEmpty() || Tabellenwaechter->directories() == ordner)
        return;
    if (!Tabellenwaechter->directories().isEmpty())
        Tabellenwaechter->removePaths(Tabellenwaechter->directories());
    Tabellenwaechter->addPath(ordner.front());
}

void StartForm::ZaehlerNachfuehren() {
    if (!isFormLoaded())
        return;
    // A save writes one table or a few: a figure whose tables are as this recount last found them
    // stands, so that a save of one record does not read the large tables again.
    const auto geaendert = [this](const QString& figur, const QStringList& tabellen) {
        QByteArray stempel;
        for (const QString& t : tabellen)
            stempel += platform::dateiStempel(B::DBPath, t) + '\n';
        if (nachgezaehlt.value(figur) == stempel)
            return false;
        nachgezaehlt.insert(figur, stempel);
        return true;
    };
    // Opening the open centre again recounts it and leaves every control as it stands.
    switch (offeneZentrale) {
    case 0:
        if (geaendert(QStringLiteral("Kunden"), {tabellen::Kunden}))
            Command1_Click();
        break;
    case 1:
        if (geaendert(QStringLiteral("Auftraege"), {tabellen::Auftraege}))
            Command2_Click();
        break;
    case 2:
        if (geaendert(QStringLiteral("Belege"), {tabellen::Entwuerfe, tabellen::OffeneBelege}))
            Command3_Click();
        break;
    case 3:
        if (geaendert(QStringLiteral("Lieferanten"), {tabellen::Lieferanten}))
            Command12_Click();
        break;
    case 4:
        if (geaendert(QStringLiteral("Artikel"), {tabellen::Artikel}))
            Command19_Click();
        break;
    default:
        break;
    }
    // The two alarms as MindestbestandZaehlen shows them, each from its last count here while its
    // table (and for the overdue warning the day) is unchanged.
    if (geaendert(QStringLiteral("Mindestbestand"), {tabellen::LagerArtikel}))
        nachgezaehltUnterMindestbestand = zaehler::zaehleUnterMindestbestandIn(B::DBPath);
    mindestbestandZeigen(nachgezaehltUnterMindestbestand);
    // While the documents centre is open its own counters stand (OffeneBelegePruefen).
    if (!Command21->isHidden())
        return;
    const QDate heute = today();
    if (geaendert(QStringLiteral("OffeneBelege"), {tabellen::OffeneBelege}) || nachgezaehltAm != heute) {
        nachgezaehltOffen = zaehler::zaehleOffeneBelegeIn(B::DBPath, heute);
        nachgezaehltAm = heute;
    }
    offeneBelegeZeigen(nachgezaehltOffen.offen, nachgezaehltOffen.ueberfaellig);
}

void StartForm::prepareHub() {
    const QDate d = today();
    {
        // Selecting the day is no click in the calendar.
        const QSignalBlocker quiet(MonthView);
        MonthView->setSelectedDate(d);
    }
    lblTermin->setText(termine::ueberschrift(d));
    B::ZeilenProSeite = 17;
    offeneZentrale = -1;
    for (QWidget* w : std::initializer_list<QWidget*>{
             Command4,  Command5,  Command6,  Command7,   Command8,  Command9,  Command11,
             Command13, Command14, Command15, Command16,  Command17, Command18, Command21,
             Command22, Command23, Command24, Label5,     Label6,    Label7,    Label11,
             Label12,   Label13,   Label14,   Label18,    Label19,   Label20,   Label22,
             LFAnz,     KDAnz,     AuftrAnz,  EntwurfAnz, RGAnz,     ABAnz,     ArtAnz})
        w->hide();
}

namespace {

// Brings the settings to the front with the cursor in `box` once every other window shown is on
// the screen (a window manager puts a window it maps last above the others) and no box waits for
// an answer; tries again every 20 ms up to `versuche` times.
void einstellungenVorholen(QPointer<Einstellungen> e, QPointer<QLineEdit> box, int versuche) {
    if (!e || !e->isVisible() || !box)
        return;
    // A box waiting for an answer (a notice the start shows next) stays in front: the settings come
    // once it is answered.
    if (QWidget* frage = QApplication::activeModalWidget(); frage && frage != e) {
        QTimer::singleShot(50, e, [e, box, versuche] { einstellungenVorholen(e, box, versuche); });
        return;
    }
    bool alleDa = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != e && w->isVisible() && w->windowHandle() && !w->windowHandle()->isExposed())
            alleDa = false;
    if (!alleDa && versuche > 0) {
        QTimer::singleShot(20, e, [e, box, versuche] { einstellungenVorholen(e, box, versuche - 1); });
        return;
    }
    e->raise();
    e->activateWindow();
    box->setFocus();
}

} // namespace

void StartForm::KonfigbefundZeigen(const B::Konfigbefund& befund, QWidget* fuer) {
    auto& start = forms::get<StartForm>();
    start.ensureLoaded();
    if (!befund.vollstaendig()) {
        start.Hide();
        forms::get<Dialog_Lizenz>().Show();
        return;
    }
    // Shown at the start; read again later (the settings saved), the control centre stays where
    // it stands: the window the person works in (the editor whose rate was missing) stays in
    // front.
    if (!start.isVisible())
        start.Show();
    if (befund.updateCheck && start.Autoupdate)
        start.Autoupdate->setChecked(*befund.updateCheck);
    // A rate edited by hand into no rate: said, and the settings opened on its box; every window
    // stays as it is.
    if (!befund.ungueltig.empty()) {
        platform::MsgBox(befund.ungueltigMeldung(), MsgButtons::OK,
                         QStringLiteral("Mehrwertsteuersatz ungültig"));
        auto& e = forms::get<Einstellungen>();
        e.Show();
        e.WartendesFenster(fuer);
        QLineEdit* box =
            befund.ungueltig.front().key == QLatin1String("MWSTSatz2") ? e.MWSTSatz2 : e.MWSTSatz;
        box->setFocus();
        box->selectAll();
        // Told while a window opens (the editor's "Neuer Beleg"): that opening lifts its own
        // windows when it ends, so the settings come to the front again once they are on screen.
        QTimer::singleShot(0, &e,
                           [&e, box = QPointer<QLineEdit>(box)] { einstellungenVorholen(&e, box, 50); });
    } else {
        // The one road by which rates read anew (the settings saved, or put back) reach the open
        // windows: the document editor shows the rates and totals its save stores, the article
        // and stock item editors work out the price again from the box typed last, and the
        // captions of the second rate show the rate set.
        if (forms::isLoaded<ABRGForm>())
            forms::get<ABRGForm>().SteuersaetzeGelesen();
        if (forms::isLoaded<Artikelanlegen>())
            forms::get<Artikelanlegen>().SteuersaetzeGelesen();
        if (forms::isLoaded<LGArtikelbearbeiten>())
            forms::get<LGArtikelbearbeiten>().SteuersaetzeGelesen();
        if (forms::isLoaded<BruttoNetto>())
            forms::get<BruttoNetto>().SteuersaetzeGelesen();
        if (forms::isLoaded<Margenrechner>())
            forms::get<Margenrechner>().SteuersaetzeGelesen();
    }
}

void StartForm::runStartup() {
    const auto foldersMissing = [] {
        return B::RGPath.isEmpty() || B::ABPath.isEmpty() || B::DBPath.isEmpty();
    };
    // Every wait may end with the program; the window is gone then.
    const auto gone = [this] { return platform::programEnding() || !isFormLoaded(); };

    QString RG, AB, LS, GS;
    for (bool first = true;; first = false) {
        if (!first)
            prepareHub();
        const B::Konfigbefund befund = B::ConfigLesen();
        KonfigbefundZeigen(befund);
        if (gone())
            return;

        // A first start (the folders missing): the terms dialog and the settings window run while
        // we wait, the control centre hidden until the settings are saved; it is never shown over
        // the terms dialog. A rate that is none is no first start: its notice has opened the
        // settings in front.
        if (!befund.vollstaendig() || foldersMissing()) {
            platform::waitUntil(
                [&] { return !foldersMissing() || B::EinstellungenOK == QLatin1String("0"); });
            if (gone())
                return;
            if (foldersMissing()) { // the settings window was closed without saving
                Unload();
                return;
            }
        }
        // The terms were declined; the terms dialog has already ended the program.
        if (B::RGPath == QLatin1String("NO") && B::ABPath == QLatin1String("NO") &&
            B::DBPath == QLatin1String("NO"))
            return;

        // A run over several tables that an interruption cut short is completed or undone first.
        if (QString grund; !common::tabellenlaufAbschliessen(B::DBPath, &grund))
            platform::MsgBox(grund);
        // The copies a stopped restore or settings save left in the program folder go too, those
        // of a letter cut while it was kept in its Briefe folder, and those of a document file
        // whose print was cut while it was written.
        common::programmresteEntfernen(platform::programFolder(), B::DBPath);
        common::briefresteEntfernen(platform::briefOrdner());
        common::schreibresteEntfernen(B::RGPath);
        if (B::ABPath != B::RGPath)
            common::schreibresteEntfernen(B::ABPath);
        // Then what installations that are gone left due is booked, the person told what waits.
        // Where another computer holds the folder longer than a write waits, nothing is booked:
        // the postings still due are named, read as a reader reads, without the lock.
        if (!common::beimStartNachholen(B::DBPath))
            if (const QString wartet = startup::wartendeBuchungenText(startup::wartendeBuchungen(B::DBPath));
                !wartet.isEmpty())
                platform::MsgBox(wartet, MsgButtons::OK, QStringLiteral("Vorgemerkte Buchung"),
                                 platform::MsgIcon::Information);
        RG = startup::ersteNummer(B::DBPath, tabellen::Rechnungen);
        AB = startup::ersteNummer(B::DBPath, tabellen::Angebote);
        LS = startup::ersteNummer(B::DBPath, tabellen::Lieferscheine);
        GS = startup::ersteNummer(B::DBPath, tabellen::Gutschriften);
        if (!RG.isEmpty() || !AB.isEmpty() || !LS.isEmpty() || !GS.isEmpty())
            break;

        const MsgResult answer = platform::MsgBox(startup::keineDatenbankenText(), MsgButtons::YesNoCancel,
                                                  QStringLiteral("Keine Datenbanken gefunden!"));
        if (gone())
            return;
        if (answer == MsgResult::Yes) {
            forms::get<ABRGNewDialog>().Show();
            Hide();
            platform::waitUntil([] { return !B::NeueDBOK.isEmpty(); });
            if (gone())
                return;
            if (B::NeueDBOK == QLatin1String("0")) {
                Unload();
                return;
            }
        } else if (answer == MsgResult::No) {
            B::EinstellungenOK.clear();
            forms::get<Einstellungen>().Show();
            Hide();
            B::RGPath.clear();
            B::ABPath.clear();
            B::DBPath.clear();
            platform::waitUntil([] { return !B::EinstellungenOK.isEmpty(); });
            if (gone())
                return;
        } else {
            Unload();
            return;
        }
    }

    // A missing credit-note table, when the other three have numbers.
    if (!RG.isEmpty() && !AB.isEmpty() && !LS.isEmpty() && GS.isEmpty()) {
        GS = startup::neueJahresnummer(today());
        // Another installation starting at the same time may have made it meanwhile.
        const QString error = startup::nummernsatzVoranstellen(
            B::DBPath, tabellen::Gutschriften, startup::Nummernsatz(GS, today()),
            [](const QString& erste) { return erste.isEmpty(); });
        if (!error.isEmpty())
            platform::MsgBox(error);
    }

    // The invoice and offer numbers read above still stand: only the credit-note table changed.
    if (RG.isEmpty()) {
        if (AB.isEmpty())
            return; // no counters, no update check, no appointments
        RG = AB;
    }

    if (startup::istNeuesJahr(RG, today())) {
        B::AltesJahr = QStringLiteral("1");
        const auto answer = platform::MsgBox(startup::neuesJahrText(today()), MsgButtons::YesNo,
                                             QStringLiteral("Datenbank-Updaten?"));
        if (answer == MsgResult::Yes) {
            const QString line = startup::Nummernsatz(startup::neueJahresnummer(today()), today());
            QStringList errors;
            for (const QString& file : {tabellen::Rechnungen, tabellen::Angebote, tabellen::Lieferscheine,
                                        tabellen::Gutschriften}) {
                // A table another installation has moved into the new year meanwhile stays as it is.
                const QString error =
                    startup::nummernsatzVoranstellen(B::DBPath, file, line, [&](const QString& erste) {
                        return erste.isEmpty() || startup::istNeuesJahr(erste, today());
                    });
                if (!error.isEmpty())
                    errors << error;
            }
            if (errors.isEmpty()) {
                B::AltesJahr = QStringLiteral("0");
                platform::MsgBox(startup::neueNummernText(today()));
            } else {
                // The old year stays in force until every table has its new number record.
                platform::MsgBox(errors.join(QLatin1Char('\n')) +
                                 QStringLiteral("\nDie Belegnummern wurden nicht für alle Belegarten auf das "
                                                "neue Jahr gesetzt. Bitte prüfen Sie den Datenbanken-Pfad."));
            }
        }
    } else {
        B::AltesJahr = QStringLiteral("0");
    }
    if (gone())
        return;

    if (startup::istDatumskonflikt(RG, today()))
        platform::MsgBox(startup::datumskonfliktText());
    if (gone())
        return;

    startzahlenZeigen();
    if (Autoupdate && Autoupdate->isChecked())
        AutoUpdateCheck();
    if (gone())
        return;
    Daybold->start();
}

void StartForm::AutoUpdateCheck() {
    // At most every seven days, recorded in UpdateCheck.txt; silent unless there is a newer version.
    const update::Pruefung pruefung = update::automatischePruefung(today());
    if (pruefung.ergebnis == update::Pruefergebnis::Neuer)
        forms::get<frmUpdate>().UpdateZeigen(pruefung);
}

// ---------------------------------------------------------------------------------------------
// Counters and alarms

void StartForm::openCentre(int centre) {
    offeneZentrale = centre;
    for (int c = 0; c < 6; ++c)
        for (QWidget* w : centreControls(c))
            w->setVisible(c == centre);
    if (centre == 2)
        Label23->hide();
}

void StartForm::Command1_Click() {
    openCentre(0);
    KDAnz->setText(QString::number(zaehler::nichtLeereIn(B::DBPath, tabellen::Kunden)));
}

void StartForm::Command2_Click() {
    openCentre(1);
    const auto a = zaehler::zaehleAuftraege(zaehler::tabellenZeilen(B::DBPath, tabellen::Auftraege));
    AuftrAnz->setText(QString::number(a.alle));
    Label14->setText(QString::number(a.nichtErledigt));
}

void StartForm::Command3_Click() {
    openCentre(2);
    const auto e = zaehler::zaehleEntwuerfe(zaehler::tabellenZeilen(B::DBPath, tabellen::Entwuerfe));
    EntwurfAnz->setText(QString::number(e.alle));
    ABAnz->setText(QString::number(e.ab));
    RGAnz->setText(QString::number(e.ef));
    const int offen = zaehler::nichtLeereIn(B::DBPath, tabellen::OffeneBelege);
    Command21->setText(zaehler::offeneBelegeText(offen));
}

void StartForm::Command12_Click() {
    openCentre(3);
    LFAnz->setText(QString::number(zaehler::nichtLeereIn(B::DBPath, tabellen::Lieferanten)));
}

void StartForm::Command19_Click() {
    openCentre(4);
    ArtAnz->setText(QString::number(zaehler::nichtLeereIn(B::DBPath, tabellen::Artikel)));
}

void StartForm::Command20_Click() {
    openCentre(5);
    MindestbestandZaehlen();
}

void StartForm::MindestbestandZaehlen() {
    if (!isFormLoaded())
        return;
    mindestbestandZeigen(zaehler::zaehleUnterMindestbestandIn(B::DBPath));
    OffeneBelegePruefen();
}

void StartForm::DatenNeuLesen() {
    if (!isFormLoaded())
        return;
    tabellenBeobachten();
    nachgezaehlt.clear();
    ZaehlerNachfuehren();
    // The bold days of appointments that are gone go with them.
    const auto tage = MonthView->dateTextFormat();
    for (auto it = tage.begin(); it != tage.end(); ++it)
        setDayBold(it.key(), false);
    Termin_Check();
}

void StartForm::mindestbestandZeigen(int n) {
    if (n > 0) {
        Command22->show();
        Label19->show();
        Label20->setText(QString::number(n) + QStringLiteral(" Artikel"));
        Label20->show();
    } else {
        Command22->hide();
        Label19->hide();
        Label20->hide();
    }
}

void StartForm::OffeneBelegePruefen() {
    // While the documents centre is open its own counters stand.
    if (!isFormLoaded() || !Command21->isHidden())
        return;
    const auto o = zaehler::zaehleOffeneBelegeIn(B::DBPath, today());
    offeneBelegeZeigen(o.offen, o.ueberfaellig);
}

void StartForm::offeneBelegeZeigen(int offen, int ueberfaellig) {
    Command21->setText(zaehler::offeneBelegeText(offen));
    if (ueberfaellig > 0) {
        Label23->setText(zaehler::ueberfaelligText(ueberfaellig));
        Label23->show();
    } else {
        Label23->hide();
    }
}

void StartForm::startzahlenZeigen() {
    if (!isFormLoaded())
        return;
    // Large tables take a while to read and count: that runs on a worker thread and the wait
    // processes events, so the window answers; the widgets are changed only here.
    const QFuture<zaehler::Startzahlen> zahlen = QtConcurrent::run(
        [folder = B::DBPath, heute = today()] { return zaehler::zaehleStartzahlen(folder, heute); });
    QFutureWatcher<zaehler::Startzahlen> fertig;
    connect(&fertig, &QFutureWatcherBase::finished, this, [] { platform::notifyStateChanged(); });
    fertig.setFuture(zahlen);
    platform::waitUntil([&] { return zahlen.isFinished(); });
    if (!zahlen.isFinished() || !isFormLoaded())
        return; // the program is ending
    const zaehler::Startzahlen z = zahlen.result();
    mindestbestandZeigen(z.unterMindestbestand);
    // While the documents centre is open its own counters stand.
    if (Command21->isHidden())
        offeneBelegeZeigen(z.offeneBelege.offen, z.offeneBelege.ueberfaellig);
}

// ---------------------------------------------------------------------------------------------
// Commands of the centres: each handler opens its window, refusing while a window that would
// clash with it is open.

bool StartForm::guardOpen(bool visible, const QString& sentence, QWidget* fenster) {
    if (!visible)
        return false;
    common::bereitsGeoeffnet(sentence, fenster);
    return true;
}

void StartForm::Command4_Click() {
    if (guardOpen(forms::isLoaded<KDanlegen>(), kGuardKDanlegen, &forms::get<KDanlegen>()))
        return;
    KDanlegen::NeuenKundenAnlegen();
}

void StartForm::Command5_Click() {
    forms::get<KDsuchen>().OhneUebernahmeZeigen();
}

void StartForm::Command24_Click() {
    forms::get<Gruppenaktion>().Show();
}

void StartForm::Command6_Click() {
    if (guardOpen(forms::isVisible<KDsuchen>(), kGuardKDsuchen, &forms::get<KDsuchen>()))
        return;
    // A new order in the order window; it takes the customer chosen in the search shown beside it.
    Auftragserfassung::NeuFuerPartei(Auftragserfassung::Partei::Kunde, this);
}

void StartForm::Command7_Click() {
    forms::get<Auftragssuche>().Show();
}

void StartForm::Command23_Click() {
    if (guardOpen(forms::isVisible<LFsuchen>(), kGuardLFsuchen, &forms::get<LFsuchen>()))
        return;
    // A new order in the order window; it takes the supplier chosen in the search.
    Auftragserfassung::NeuFuerPartei(Auftragserfassung::Partei::Lieferant, this);
}

void StartForm::Command8_Click() {
    if (guardOpen(ABRGForm::KDsuchenSichtbar(), kGuardKDsuchen, &forms::get<KDsuchen>()))
        return;
    openNewDocumentEditor();
}

void StartForm::Command9_Click() {
    forms::get<ABRGsuche>().Show();
}

void StartForm::Command11_Click() {
    FensterAktiv = false;
    forms::get<Entwurfdialog>().Show();
}

void StartForm::Command21_Click() {
    forms::get<OBsuche>().Show();
}

void StartForm::Command13_Click() {
    if (guardOpen(forms::isVisible<LFanlegen>(), kGuardLFanlegen, &forms::get<LFanlegen>()))
        return;
    LFanlegen::NeuenLieferantenAnlegen();
}

void StartForm::Command14_Click() {
    forms::get<LFsuchen>().OhneUebernahmeZeigen();
}

void StartForm::Command15_Click() {
    Artikelanlegen::NeuenArtikelAnlegen();
}

void StartForm::Command16_Click() {
    forms::get<Artikelsuchen>().OhneUebernahmeZeigen();
}

void StartForm::Command17_Click() {
    LGArtikelSuche::WareneingangOeffnen();
}

void StartForm::Command18_Click() {
    LGArtikelSuche::BearbeitenOeffnen();
}

void StartForm::Command22_Click() {
    auto& fenster = forms::get<MindestbestandSuche>();
    fenster.Show();
    // Minimized, it comes back as well.
    forms::nachVorn(&fenster);
}

void StartForm::Command_MouseMove(QPushButton* button) {
    // Never take the focus from another window.
    if (FensterAktiv && button)
        button->setFocus(Qt::MouseFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Appointment strip

void StartForm::setDayBold(const QDate& day, bool bold) {
    if (!MonthView || !day.isValid())
        return;
    QTextCharFormat f = MonthView->dateTextFormat(day);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    MonthView->setDateTextFormat(day, f);
}

void StartForm::Termin_Check(const common::Table* tabelle) {
    if (!isFormLoaded())
        return;
    const auto streifen = tabelle ? termine::terminstreifen(tabelle->bytes(), MonthView->selectedDate())
                                  : termine::terminstreifen(B::DBPath, MonthView->selectedDate());
    ListView->clear();
    for (const QDate& d : streifen.tage)
        setDayBold(d, true);
    const auto& rows = streifen.zeilen;
    for (const auto& r : rows)
        new QTreeWidgetItem(ListView, {r.Beginn, r.Betreff});
    Command27->setEnabled(!rows.isEmpty());
    // Begin times hh:mm sort by time as text.
    ListView->sortItems(0, Qt::AscendingOrder);
}

void StartForm::MonthView_DateClick(const QDate& dateClicked) {
    MonthView->setSelectedDate(dateClicked);
    lblTermin->setText(termine::ueberschrift(dateClicked));
    MonthView_Click();
}

void StartForm::MonthView_Click() {
    if (Daybold)
        Daybold->start();
}

void StartForm::Daybold_Timer() {
    Termin_Check();
}

void StartForm::Command25_Click() {
    const QDate d = MonthView->selectedDate();
    if (today().daysTo(d) < 0) {
        platform::MsgBox(QStringLiteral("Termin liegt in der Vergangenheit!"));
        return;
    }
    FensterAktiv = false;
    auto& kalender = forms::get<Terminkalender>();
    kalender.OhneAuftragZeigen(d);
    forms::get<NeuerTermin>().NeuFuerTag(d, &kalender);
}

void StartForm::Command26_Click() {
    FensterAktiv = false;
    forms::get<Terminkalender>().OhneAuftragZeigen(MonthView->selectedDate());
}

void StartForm::Command28_Click() {
    MonthView->setSelectedDate(MonthView->selectedDate().addYears(1));
    Daybold->start();
}

void StartForm::Command29_Click() {
    MonthView->setSelectedDate(MonthView->selectedDate().addYears(-1));
    Daybold->start();
}

void StartForm::ListView_MouseMove(const QPoint& pos) {
    // The row under the pointer becomes the selected one; Listview_Select shows its subject.
    if (auto* item = ListView->itemAt(pos))
        ListView->setCurrentItem(item);
    if (!Listview_Select->isActive())
        Listview_Select->start();
}

void StartForm::Listview_Select_Timer() {
    const auto selected = ListView->selectedItems();
    if (!selected.isEmpty()) {
        const QString subject = selected.first()->text(1);
        ListView->setToolTip(subject);
        ListView->viewport()->setToolTip(subject);
    }
    if (!Listview_Deselect->isActive())
        Listview_Deselect->start();
}

void StartForm::Listview_Deselect_Timer() {
    ListView->setToolTip(QString());
    ListView->viewport()->setToolTip(QString());
}

// ---------------------------------------------------------------------------------------------
// Menus, logos, timers, program end

void StartForm::EinstellungenButton_Click() {
    forms::get<Einstellungen>().Show();
}

void StartForm::Administration_Click() {
    forms::get<AdminForm>().Zeigen();
}

void StartForm::Updates_Click() {
    const update::Pruefung pruefung = update::manuellePruefung();
    switch (pruefung.ergebnis) {
    case update::Pruefergebnis::Fehler:
        platform::MsgBox(update::pruefungsfehlerText());
        break;
    case update::Pruefergebnis::Aktuell:
        platform::MsgBox(update::aktuellText());
        break;
    case update::Pruefergebnis::Neuer:
        forms::get<frmUpdate>().UpdateZeigen(pruefung);
        break;
    default: // an older version on the server, or none that reads as one
        break;
    }
}

void StartForm::Autoupdate_Click() {
    // The menu has already moved the mark; the file follows it.
    update::checkSchreiben(Autoupdate->isChecked());
}

void StartForm::AutoupdateSetzen(bool an) {
    if (Autoupdate)
        Autoupdate->setChecked(an);
    update::checkSchreiben(an);
}

void StartForm::SuportClient_Click() {
    forms::get<Support_Client>().Show();
}

void StartForm::SupportServer_Click() {
    forms::get<Support_Server>().Show();
}

void StartForm::Handbuch_Click() {
    const QString name = QStringLiteral("Handbuch_Belegwerk.pdf");
    const QString datei = platform::findFile(platform::programFolder(), name);
    if (!QFileInfo(datei).isFile()) {
        platform::MsgBox(
            QStringLiteral("Das Handbuch wurde nicht gefunden:\n") + platform::programFolder() + name +
                QStringLiteral("\n\nEin neuer Programmordner enthält es; Sie können die Datei auch "
                               "aus einem anderen Programmordner dorthin kopieren."),
            platform::MsgButtons::OK, QStringLiteral("Handbuch"), platform::MsgIcon::Exclamation);
        return;
    }
    const platform::OpenResult r = platform::shell().open(datei);
    if (!r)
        platform::MsgBox(QStringLiteral("Das Handbuch konnte nicht geöffnet werden:\n") + datei +
                             QStringLiteral("\n\n") + r.reason +
                             QStringLiteral("\n\nBitte installieren Sie ein Programm zum Anzeigen von "
                                            "PDF-Dateien, z. B. MuPDF (Paket mupdf)."),
                         platform::MsgButtons::OK, QStringLiteral("Handbuch"),
                         platform::MsgIcon::Exclamation);
}

QString StartForm::supportText() {
    return QStringLiteral("Belegwerk Support\n"
                          "Musterweg 12\n"
                          "12345 Musterstadt\n\n"
                          "Telefon: 01234 / 567 89-0\n"
                          "Telefax: 01234 / 567 89-9\n"
                          "E-Mail: support@belegwerk.example\n"
                          "Internet: www.belegwerk.example");
}

void StartForm::Support_Click() {
    platform::MsgBox(QStringLiteral("Support und Beratung zu Belegwerk erhalten Sie bei:\n\n") +
                     supportText());
}

void StartForm::Info_Click() {
    forms::get<frmAbout>().ShowFuer(this);
}

void StartForm::Image2_Click() {
    platform::MsgBox(QStringLiteral("Ihr Ansprechpartner für Einrichtung, Schulung und Fernwartung:\n\n") +
                     supportText());
}

void StartForm::Image3_Click() {
    platform::MsgBox(QStringLiteral("Belegwerk wird entwickelt und gepflegt von:\n\n") + supportText());
}

void StartForm::Timer_Timer() {
    Timer->setInterval(60000);
    OffeneBelegePruefen();
    // The settings may have moved the database folder.
    tabellenBeobachten();
}

void StartForm::AktivFenster_Timer() {
    const bool active = QApplication::activeWindow() == this;
    if (!active && FensterAktiv)
        FensterAktiv = false;
    else if (active && !FensterAktiv)
        FensterAktiv = true;
}

void StartForm::Command10_Click() {
    if (platform::MsgBox(QStringLiteral("Belegwerk wirklich beenden?"), MsgButtons::YesNo,
                         QStringLiteral("Wirklich beenden")) == MsgResult::Yes)
        Schliessen();
}

namespace {

// The loaded windows among `Fenster`, in that order; none is made.
template <class... Fenster> std::vector<forms::FormBase*> geladene() {
    std::vector<forms::FormBase*> liste;
    ((forms::isLoaded<Fenster>() ? liste.push_back(&forms::get<Fenster>()) : void()), ...);
    return liste;
}

} // namespace

std::vector<forms::FormBase*> StartForm::andereFenster() const {
    // The program's windows in their fixed order (the editor ends Word in its own unload), then
    // every other loaded window in the order they were made.
    std::vector<forms::FormBase*> liste =
        geladene<BruttoNetto, ABRGForm, ABRGNewDialog, ABRGsuche, APAuswahl, AdminForm, Auftragserfassung,
                 Auftragssuche, Auftragsvorschau, Einstellungen, Entwurfdialog, Entwurfvorschau, KDanlegen,
                 KDsuchen, Notizform, LFRGForm, frmAbout, frmUpdate, LFanlegen, LFsuchen, Artikelanlegen,
                 Artikelsuchen, LGArtikelbearbeiten, LGArtikelSuche, WareneingangStück, WareneingangSerNr,
                 Terminkalender, NeuerTermin, OBsuche, Zahlungseingang, MindestbestandSuche, Dialog_Lizenz,
                 BestandsdruckDialog, BelegdruckDialog, Kundenhistorie_Form, Gruppensuche, Gruppenaktion,
                 Fortschritt, Fortschritt2, Support_Client, Support_Server, Support_Dateiendialog,
                 Margenrechner, ABRGvorschau>();
    for (forms::FormBase* f : forms::loadedForms())
        if (f != this && std::find(liste.begin(), liste.end(), f) == liste.end())
            liste.push_back(f);
    return liste;
}

void StartForm::freigabenVerfallen() const {
    for (forms::FormBase* f : andereFenster())
        f->FreigabeVerfallen();
}

bool StartForm::aufgabeFreigeben() {
    // Every window shown is asked before any closes. One the person keeps stops the end: nothing
    // closes, and the windows that answered before it stay as they were and ask again when they
    // are next closed. A window at work (the mail merge's) says first that it stays, before any
    // other asks about what would be lost.
    std::vector<forms::FormBase*> fenster = andereFenster();
    std::stable_partition(fenster.begin(), fenster.end(),
                          [](const forms::FormBase* f) { return f->amArbeiten(); });
    for (forms::FormBase* f : fenster)
        if (!f->FreigabeEinholen()) {
            freigabenVerfallen();
            return false;
        }
    return true;
}

void StartForm::Form_Unload(bool& cancel) {
    // Every other window unloads, through the one list (a window an unload handler loads meanwhile
    // goes in the next round). A window that keeps unsaved work open (its user chose to stay, where
    // nobody asked before) keeps the program running, with the control centre.
    for (int runde = 0; runde < 3; ++runde) {
        const std::vector<forms::FormBase*> liste = andereFenster();
        if (liste.empty())
            break;
        for (forms::FormBase* f : liste)
            if (!f->Unload()) {
                freigabenVerfallen();
                cancel = true;
                return;
            }
    }
    // From here on nothing waits any more.
    platform::requestProgramEnd();
    for (QTimer* t : {Timer.data(), AktivFenster.data(), Daybold.data(), Listview_Select.data(),
                      Listview_Deselect.data()})
        if (t)
            t->stop();
    // The event loop ends once this window is gone (app::ProgrammendeVerbinden): asking Qt to quit
    // from here would be refused while this window is still on screen.
}
