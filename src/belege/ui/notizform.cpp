#include "belege/ui/notizform.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/rtfdrucken.h"
#include "common/schreibsperre.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/nachvorn.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// "<15.06.2026, 10:00 Uhr>"
QString zeitstempel() {
    const QDateTime jetzt = platform::clock().now();
    return QLatin1Char('<') + common::germanDate(jetzt.date()) + QStringLiteral(", ") +
           jetzt.time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr>");
}
} // namespace

Notizform::Notizform() {
    setObjectName(QStringLiteral("Notizform"));
    alsDialog();
}

QString Notizform::notizDatei(const QString& belegNr) {
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}[/-][0-9]{4}")));
    if (!re.match(belegNr).hasMatch() || B::ABPath.isEmpty())
        return QString();
    const QString pfad =
        platform::findFile(B::ABPath, QStringLiteral("AB") + belegNr.left(4) + QLatin1Char('-') +
                                          belegNr.right(4) + QStringLiteral("_Notiz.txt"));
    return platform::pathIsInside(pfad, B::ABPath) ? pfad : QString();
}

void Notizform::buildControls() {
    Textgeändert = laden_ = false;
    datei_.clear();
    dateiFehler_.clear();

    setWindowTitle(QStringLiteral("Notiz"));
    resize(560, 420);
    auto* root = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    root->setMenuBar(menuBar);
    Drucken = menuBar->addAction(QStringLiteral("Drucken"));
    Drucken->setObjectName(QStringLiteral("Drucken"));

    Notiztext = new platform::RichTextBox(this);
    Notiztext->setObjectName(QStringLiteral("Notiztext"));
    Notiztext->setAcceptRichText(false);
    root->addWidget(Notiztext, 1);

    auto* knoepfe = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Speichern"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Abbruch"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    knoepfe->addStretch();
    knoepfe->addWidget(Command1);
    knoepfe->addWidget(Command2);
    root->addLayout(knoepfe);

    connect(Command1, &QPushButton::clicked, this, &Notizform::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Notizform::Command2_Click);
    connect(Drucken, &QAction::triggered, this, &Notizform::Drucken_Click);
    connect(Notiztext, &QTextEdit::textChanged, this, &Notizform::Notiztext_Change);
}

void Notizform::Form_Load() {
    QString text;
    gelesen_.reset();
    datei_ = notizDatei(B::NotizBelegNr);
    if (datei_.isEmpty()) {
        dateiFehler_ =
            QStringLiteral("„%1“ ist keine gültige Angebotsnummer. Die Notiz kann nicht gespeichert "
                           "werden.")
                .arg(B::NotizBelegNr);
    } else {
        const platform::TextRead gelesen = platform::readTextFile(datei_);
        if (gelesen.ok()) {
            text = gelesen.text;
            gelesen_ = gelesen.text;
        } else if (gelesen.status == platform::ReadStatus::Unreadable) {
            // Notes that cannot be read are never overwritten by a new text.
            dateiFehler_ = QStringLiteral("Die Datei %1 konnte nicht gelesen werden. Die Notiz kann nicht "
                                          "gespeichert werden.")
                               .arg(datei_);
            datei_.clear();
        }
    }
    // A new stamp under which the user writes.
    if (!text.isEmpty())
        text += kCrLf + kCrLf + zeitstempel() + kCrLf;
    else
        text = QStringLiteral("Notizen für Angebot ") + B::NotizBelegNr + kCrLf + QStringLiteral("Kunden: ") +
               B::NotizKunde + kCrLf + kCrLf + zeitstempel() + kCrLf;
    laden_ = true;
    Notiztext->setPlainText(text);
    laden_ = false;
    Notiztext->moveCursor(QTextCursor::End);
    Notiztext->setFocus();
    Textgeändert = false;
}

void Notizform::Notiztext_Change() {
    if (!laden_)
        Textgeändert = true;
}

void Notizform::Command1_Click() {
    if (datei_.isEmpty()) {
        platform::MsgBox(dateiFehler_);
        return;
    }
    // A letter the code page cannot hold would come back as "?": the text stays here, unsaved.
    if (const QString f = common::nichtSpeicherbar(Notiztext->text(), QStringLiteral("Notiz"));
        !f.isEmpty()) {
        platform::MsgBox(f);
        return;
    }
    // Read again and written under the data folder's lock: notes another installation stored
    // since this window read them are not overwritten, and the text stays here. A refusal is
    // shown once the lock is let go.
    const auto r = common::gesperrt(B::DBPath, [&]() -> QString {
        const platform::TextRead jetzt = platform::readTextFile(datei_);
        const std::optional<QString> gespeichert =
            jetzt.ok() ? std::optional<QString>(jetzt.text) : std::nullopt;
        if (jetzt.status == platform::ReadStatus::Unreadable || gespeichert != gelesen_)
            return common::anderswoGeaendert(QStringLiteral("Die Notiz zum Angebot ") + B::NotizBelegNr);
        if (!platform::writeTextFile(datei_, Notiztext->text()))
            return QStringLiteral("Die Notiz konnte nicht gespeichert werden:\n") + datei_;
        return QString();
    });
    if (const QString fehler = r ? *r.wert : r.fehler; !fehler.isEmpty()) {
        platform::MsgBox(fehler);
        return;
    }
    Textgeändert = false;
    Unload();
}

void Notizform::Command2_Click() {
    Unload();
}

bool Notizform::FuerBelegOeffnen(const QString& belegNr, const QString& kunde, const QWidget* fuer) {
    auto& notiz = forms::get<Notizform>();
    // Changed notes of another offer go only on the window's question (aufgabeFreigeben).
    if (notiz.isFormLoaded() && notiz.datei() != notizDatei(belegNr) && !notiz.AufgabeBeginnen())
        return false;
    Belegwerk_Ctrl::NotizBelegNr = belegNr;
    Belegwerk_Ctrl::NotizKunde = kunde;
    notiz.ShowFuer(fuer);
    if (notiz.Notiztext)
        notiz.Notiztext->setFocus();
    return true;
}

bool Notizform::aufgabeFreigeben() {
    return !Textgeändert ||
           forms::frageZumFenster(this, QStringLiteral("Text wurde verändert, wirklich abbrechen ?"),
                                  platform::MsgButtons::YesNo,
                                  QStringLiteral("Wirklich abbrechen")) == platform::MsgResult::Yes;
}

void Notizform::Form_QueryUnload(bool& cancel) {
    // Unloaded without the person's closing ("Abbruch", the editor's "Beenden"): the same question.
    if (!freigegeben() && !aufgabeFreigeben())
        cancel = true;
}

void Notizform::Drucken_Click() {
    // Printer dialog "Drucken", then the selection (or everything) once per copy; a cancelled
    // dialog prints nothing and says nothing, a failed print job says why in a message. The
    // window has no status text for the outcome.
    common::RtfDrucken(Notiztext->richText()).Print({}, QStringLiteral("Notiz"));
}
