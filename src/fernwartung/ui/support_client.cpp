#include "fernwartung/ui/support_client.h"

#include "common/belegwerk_ctrl.h"
#include "common/toolbase.h"
#include "common/ui/fortschritt.h"
#include "common/ui/widgets.h"
#include "fernwartung/ui/rueckfragen.h"
#include "platform/clock.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QTimer>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

Support_Client::Support_Client() {
    setObjectName(QStringLiteral("Support_Client"));
}

Support_Client::~Support_Client() {
    sicherung_.reset();
    transfer_.reset();
}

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
    // The other side shows a chat line of this length whole.
    Text1->setMaxLength(int(fernwartung::MaxChatZeichen));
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
    connect(v, &fernwartung::ClientVerbindung::befehl, this, &Support_Client::befehl);
    anzeige_ = std::make_unique<fernwartung::Transferanzeige>(this, [this] { abbrechenGedrueckt(); });
    transferAnlegen();
}

void Support_Client::Form_Unload(bool&) {
    // The connection ends with the window; a file still being received is discarded and a
    // running backup stops before its next file. The progress of its run goes with it (a progress
    // window left over could neither be closed nor let a backup of the program start).
    forms::get<Fortschritt2>().LaufBeenden(this);
    sitzung_.reset();
    sicherung_.reset();
    transfer_.reset();
    verbindung_.reset();
    socket_.reset();
}

const QObject* Support_Client::sitzung() {
    if (!sitzung_)
        sitzung_ = std::make_unique<QObject>();
    return sitzung_.get();
}

void Support_Client::bereit() {
    Command1->setEnabled(false);
    for (QPushButton* b : {Command2.data(), Command3.data(), Command4.data()})
        b->setEnabled(true);
}

void Support_Client::getrennt() {
    // A question about the connection goes with it: its answer would reach the next one.
    sitzung_.reset();
    if (transfer_)
        transfer_->leitungBeendet();
    if (sicherung_)
        sicherung_->stoppen();
    getfilesErlaubt_ = false;
    angebotOffen_ = false;
    SendDateienListe.clear();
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

void Support_Client::TabStrip_Click() {
    if (!TabStrip || !boxen_)
        return;
    fernwartung::Logbox* box = TabStrip->currentIndex() == 0 ? Status.data() : Protokoll.data();
    boxen_->setCurrentWidget(box);
    box->caretAnsEnde();
}

// ---------------------------------------------------------------- support actions

using fernwartung::Dateitransfer;
namespace wort = fernwartung::wort;

void Support_Client::transferAnlegen() {
    fernwartung::Anschluss a;
    a.senden = [this](const QByteArray& d) {
        if (socket_ && socket_->verbunden())
            socket_->senden(d);
    };
    a.verbunden = [this] { return socket_ && socket_->verbunden(); };
    a.rohErwarten = [this](qint64 n) {
        if (verbindung_)
            verbindung_->rohErwarten(n);
    };
    a.keepAliveAnhalten = [this] {
        if (verbindung_)
            verbindung_->keepAliveAnhalten();
    };
    a.keepAliveStarten = [this](int ms) {
        if (verbindung_)
            verbindung_->keepAliveStarten(ms);
    };
    transfer_ = std::make_unique<Dateitransfer>(a);
    Dateitransfer* t = transfer_.get();
    t->zielordner = [](const QString& name) {
        return fernwartung::kundenziel(name, Belegwerk_Ctrl::DBPath, platform::programFolder());
    };
    t->datenordner = [] { return Belegwerk_Ctrl::DBPath; };
    anzeige_->verbinden(t);
    connect(t, &Dateitransfer::protokoll, this, [this](const QString& e) { Status->anfuegen(e); });
    connect(t, &Dateitransfer::steuerungSperren, this, &Support_Client::transferSteuerung);
    connect(t, &Dateitransfer::abgebrochen, this, [this](bool vonGegenseite) {
        Status->anfuegen(vonGegenseite ? QStringLiteral("Gegenseite hat Aktion abgebrochen!")
                                       : QStringLiteral("Aktion abgebrochen!"));
    });
    connect(verbindung_.get(), &fernwartung::ClientVerbindung::ok, t, &Dateitransfer::ok);
    connect(verbindung_.get(), &fernwartung::ClientVerbindung::rohdaten, t, &Dateitransfer::rohdaten);
}

void Support_Client::transferSteuerung(bool gesperrt) {
    const bool bereit = verbindung_ && verbindung_->phase() != fernwartung::ClientVerbindung::Phase::Getrennt;
    for (QWidget* w : std::initializer_list<QWidget*>{Command3, Command4, Text1})
        if (w)
            w->setEnabled(!gesperrt && (bereit || w == Text1));
}

void Support_Client::abbrechenGedrueckt() {
    const bool sichert = sicherung_ && sicherung_->laeuft();
    if (!sichert && !(transfer_ && transfer_->aktiv()))
        return;
    if (sichert)
        sicherung_->anhalten();
    else
        transfer_->anhalten();
    fernwartung::rueckfragen().frage(
        this, QStringLiteral("Wirklich abbrechen?"), QStringLiteral("Wollen Sie wirklich abbrechen?"),
        [this, sichert](bool ja) {
            if (!transfer_)
                return;
            if (sichert && sicherung_) {
                if (ja) {
                    sicherung_->stoppen();
                    transfer_->abbrechen();
                } else {
                    sicherung_->fortsetzen();
                }
                return;
            }
            if (ja && transfer_->aktiv())
                transfer_->abbrechen();
            else
                transfer_->fortsetzen();
        },
        sitzung());
}

void Support_Client::Command4_Click() {
    const auto waehlen =
        fernwartung::dateienWaehlen ? fernwartung::dateienWaehlen : fernwartung::dateienWaehlenStandard;
    dateienAnbieten(
        waehlen(this, QStringLiteral("Wählen Sie die zu sendenden Dateien aus"), Belegwerk_Ctrl::DBPath));
}

void Support_Client::dateienAnbieten(const QStringList& pfade) {
    if (pfade.isEmpty())
        return;
    Ordnerpfad = QFileInfo(pfade.first()).absolutePath() + u'/';
    SendDateienListe.clear();
    if (pfade.size() == 1) {
        SendDateienListe = QFileInfo(pfade.first()).fileName();
    } else {
        for (const QString& p : pfade)
            SendDateienListe += u',' + QFileInfo(p).fileName();
    }
    if (verbindung_->phase() != fernwartung::ClientVerbindung::Phase::Freigegeben || !socket_->verbunden()) {
        Status->anfuegen(QStringLiteral("Kein Connect zum Support-Server!"));
        return;
    }
    socket_->senden(fernwartung::zeileKodieren(wort::SendDateien + u' ' + SendDateienListe));
    transfer_->bytesGesamt = OrdnerGroesse(Ordnerpfad, SendDateienListe);
    angebotOffen_ = true;
    Status->anfuegen(QStringLiteral("Erbitte Support um Sendeerlaubnis..."));
}

void Support_Client::eigeneDateienSenden() {
    Status->anfuegen(QStringLiteral("Sendeerlaubnis erteilt. Sende gewählte Dateien..."));
    QString liste = SendDateienListe;
    while (liste.startsWith(u' '))
        liste.remove(0, 1);
    std::vector<fernwartung::Sendedatei> dateien;
    for (const QString& name : fernwartung::listeTeilen(liste))
        dateien.push_back({name.isEmpty() ? QString() : Ordnerpfad + name, name, false});
    const qint64 gesamt = OrdnerGroesse(Ordnerpfad, liste);
    auto* t = transfer_.get();
    // The success line belongs to this sending only.
    auto verbindung = std::make_shared<QMetaObject::Connection>();
    *verbindung = connect(t, &Dateitransfer::gesendet, this, [this, verbindung] {
        QObject::disconnect(*verbindung);
        Status->anfuegen(QStringLiteral("Senden der Daten erfolgreich abgeschlossen."));
    });
    connect(
        t, &Dateitransfer::abgebrochen, this, [verbindung] { QObject::disconnect(*verbindung); },
        Qt::SingleShotConnection);
    t->senden(dateien, wort::SENDDATEI, gesamt);
}

void Support_Client::anforderungSenden(const QString& liste) {
    const fernwartung::Anforderung a =
        fernwartung::anforderungAufloesen(liste, Belegwerk_Ctrl::DBPath, platform::programFolder());
    std::vector<fernwartung::Sendedatei> dateien;
    for (const auto& e : a.eintraege)
        dateien.push_back({e.pfad, e.pfad.isEmpty() ? QString() : e.name, e.text});
    Status->anfuegen(QStringLiteral("Sende angeforderte Daten..."));
    auto* t = transfer_.get();
    auto verbindung = std::make_shared<QMetaObject::Connection>();
    *verbindung = connect(t, &Dateitransfer::gesendet, this, [this, verbindung] {
        QObject::disconnect(*verbindung);
        Status->anfuegen(QStringLiteral("Senden der Supportdaten erfolgreich abgeschlossen."));
    });
    connect(
        t, &Dateitransfer::abgebrochen, this, [verbindung] { QObject::disconnect(*verbindung); },
        Qt::SingleShotConnection);
    t->senden(dateien, wort::SENDDATA, a.gesamt);
}

void Support_Client::sicherungStarten() {
    Status->anfuegen(QStringLiteral("Support hat Backup der Belegwerk gestartet!"));
    // Shown where no backup or restore of the program shows its own run; the backup runs either way.
    anzeige_->zeigen();
    auto& f = forms::get<Fortschritt2>();
    if (f.zeigtLauf(this)) {
        f.ProgressBar2->setRange(0, 3);
        f.ProgressBar2->setValue(0);
        f.Anzahl->clear();
        f.Aktion->setText(QStringLiteral("Kopiere Programmverzeichnis... Bitte warten!"));
    }
    sicherung_ = std::make_unique<fernwartung::Fernsicherung>(
        platform::programFolder(), Belegwerk_Ctrl::DBPath, platform::clock().now());
    auto* s = sicherung_.get();
    connect(s, &fernwartung::Fernsicherung::stufe, this, [this](int stufe, const QString& aktion) {
        if (!forms::get<Fortschritt2>().zeigtLauf(this))
            return;
        auto& f = forms::get<Fortschritt2>();
        f.ProgressBar2->setValue(stufe);
        f.Aktion->setText(aktion);
    });
    connect(s, &fernwartung::Fernsicherung::umfang, this, [this](int n) {
        if (forms::get<Fortschritt2>().zeigtLauf(this) && n > 0) {
            forms::get<Fortschritt2>().ProgressBar->setRange(0, n);
            forms::get<Fortschritt2>().ProgressBar->setValue(0);
        }
    });
    connect(s, &fernwartung::Fernsicherung::datei, this, [this](int p) {
        if (forms::get<Fortschritt2>().zeigtLauf(this))
            forms::get<Fortschritt2>().ProgressBar->setValue(p);
    });
    connect(s, &fernwartung::Fernsicherung::fertig, this, &Support_Client::sicherungFertig);
    s->starten();
}

void Support_Client::sicherungFertig(const admin::Kopierergebnis& e) {
    // The backup object goes once its signal has returned.
    if (sicherung_)
        sicherung_.release()->deleteLater();
    // Also cancelled, by the person, the support side's "BREAK" or a dropped connection: the
    // progress of this run closes (it stays where it shows another one).
    forms::get<Fortschritt2>().LaufBeenden(this);
    // A backup that did not finish is logged with what became of its folder; a failure is told
    // as well, as the person may be looking elsewhere.
    if (e.art == admin::Kopierergebnis::Art::Abgebrochen) {
        Status->anfuegen((QStringLiteral("Backup abgebrochen! ") + admin::unvollstaendigText(e)).trimmed());
        return;
    }
    if (e.art != admin::Kopierergebnis::Art::Erfolg) {
        Status->anfuegen(
            (QStringLiteral("Backup fehlgeschlagen! ") + admin::unvollstaendigText(e)).trimmed());
        fernwartung::rueckfragen().hinweis(this, admin::nichtBeendetMeldung(e));
        return;
    }
    if (socket_ && socket_->verbunden())
        socket_->senden(fernwartung::zeileKodieren(wort::BackupOK));
    fernwartung::rueckfragen().hinweis(this, QStringLiteral("Backup erfolgreich!"));
}

void Support_Client::befehl(const QString& w, const QString& zeile) {
    if (!transfer_ || !verbindung_)
        return;
    Dateitransfer* t = transfer_.get();
    auto antwort = [this](const QString& text) {
        if (socket_ && socket_->verbunden())
            socket_->senden(fernwartung::zeileKodieren(text));
    };
    if (w == wort::SENDDATA) {
        t->kopfzeile(verbindung_->rohzeile);
    } else if (w == wort::EOF_) {
        t->eofZeile(verbindung_->rohzeile);
    } else if (w == wort::ENDSENDDATA) {
        t->endeEmpfangen();
    } else if (w == wort::EMPFANGOK) {
        t->empfangOK();
    } else if (w == fernwartung::wort::BREAK) {
        if (sicherung_ && sicherung_->laeuft())
            sicherung_->stoppen();
        t->breakEmpfangen();
    } else if (w == wort::DateienRCV) {
        fernwartung::rueckfragen().frage(
            this, QStringLiteral("Support-Dateien senden?"),
            QStringLiteral("Support möchte Support-Dateien herunterladen.\r\n"
                           "Möchten Sie dies zulassen?"),
            [this, antwort](bool ja) {
                getfilesErlaubt_ = ja;
                antwort(ja ? wort::DateiRCVTrue : wort::DateiRCVFalse);
            },
            sitzung());
    } else if (w == wort::SendData) {
        fernwartung::rueckfragen().frage(
            this, QStringLiteral("Support-Dateien empfangen?"),
            QStringLiteral("Support möchte Support-Dateien zusenden.\r\n"
                           "Möchten Sie dies zulassen?"),
            [this, antwort](bool ja) {
                if (transfer_ && !transfer_->aktiv())
                    transfer_->empfangErlauben(ja);
                antwort(ja ? wort::SendDataTrue : wort::SendDataFalse);
            },
            sitzung());
    } else if (w == wort::GETFILES) {
        if (!getfilesErlaubt_ || t->aktiv()) {
            // Files leave this installation only after its user said Yes to this request.
            Status->anfuegen(QStringLiteral("Dateianforderung ohne Zustimmung abgelehnt!"));
            antwort(fernwartung::wort::BREAK);
            return;
        }
        getfilesErlaubt_ = false;
        anforderungSenden(GetWordsFrom(zeile, 2).trimmed());
    } else if (w == wort::SendDateienTrue) {
        if (!angebotOffen_ || t->aktiv())
            return;
        angebotOffen_ = false;
        eigeneDateienSenden();
    } else if (w == wort::SendDateienFalse) {
        if (!angebotOffen_)
            return;
        angebotOffen_ = false;
        fernwartung::rueckfragen().hinweis(this,
                                           QStringLiteral("Support hat das Empfangen von Daten verweigert!"));
        SendDateienListe.clear();
        transferSteuerung(false);
        Status->anfuegen(QStringLiteral("Support hat das Empfangen von Dateien abgelehnt!"));
    } else if (w == fernwartung::wort::MakeBackup) {
        if (sicherung_ || t->aktiv())
            return;
        // The customer is told, not asked; the backup begins when the notice is closed.
        fernwartung::rueckfragen().hinweis(
            this, QStringLiteral("Die Belegwerk führt nun ein Backup durch!"),
            [this] {
                if (!sicherung_ && verbindung_)
                    sicherungStarten();
            },
            sitzung());
    }
}
