/*
 * Edits the program's settings in one window, from config.txt and back to it. buildControls fills
 * the boxes with sample texts, Form_Load overwrites those the file names, and OKButton_Click
 * checks, completes the folders, writes, has the configuration read again and only then unloads.
 * The order of textBoxes() ties these steps together, as position i belongs to B::ConfigKeys[i].
 * Other code learns the outcome from B::EinstellungenOK: empty after loading, "1" once written,
 * then "2" when the saved window unloads or "0" when it goes without saving.
 */
#include "common/ui/einstellungen.h"

#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/toolbase.h"
#include "common/ui/widgets.h"
#include "common/vat.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/nachvorn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

namespace B = Belegwerk_Ctrl;

namespace {

// Accepts the German and English words in either case and with blanks around them: " wahr " gives
// true, "False" gives false. Anything else, an empty text or "1" included, gives no value, so that
// the caller can keep the setting it has.
std::optional<bool> truthValue(const QString& v) {
    const QString u = v.trimmed().toUpper();
    if (u == QLatin1String("WAHR") || u == QLatin1String("TRUE"))
        return true;
    if (u == QLatin1String("FALSCH") || u == QLatin1String("FALSE"))
        return false;
    return std::nullopt;
}

} // namespace

Einstellungen::Einstellungen() {
    setObjectName(QStringLiteral("Einstellungen"));
}

// The leading "0," alone marks a fraction. A rate stored as a percent figure, such as 19 or 7,
// passes unchanged, so files holding either form show the same figure in the box.
QString Einstellungen::rateForBox(const QString& stored) {
    if (!stored.startsWith(QLatin1String("0,")))
        return stored;
    // A fraction is shown as the percent figure the user types (0,19 -> 19, 0,075 -> 7,5).
    return common::fractionToPercent(stored);
}

void Einstellungen::buildControls() {
    setWindowTitle(QStringLiteral("Belegwerk - Einstellungen"));
    auto* root = new QVBoxLayout(this);
    menuBar = new QMenuBar(this);
    Sicherung = menuBar->addAction(QStringLiteral("Einstellungen sichern"));
    Sicherung->setObjectName(QStringLiteral("Sicherung"));
    root->setMenuBar(menuBar);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    root->addLayout(top);

    // VAT rates and print options.
    auto* rates = new QGridLayout;
    // The texts given to the boxes here are starting values: they stay wherever config.txt has no
    // line for the box, as Form_Load sets only what it finds.
    MWSTSatz = common::makeControl<QLineEdit>(this, "MWSTSatz", QStringLiteral("19"));
    MWSTSatz2 = common::makeControl<QLineEdit>(this, "MWSTSatz2", QStringLiteral("7"));
    MWSTSatz->setMaximumWidth(60);
    MWSTSatz2->setMaximumWidth(60);
    rates->addWidget(new QLabel(QStringLiteral("Mehrwertsteuersatz"), this), 0, 0);
    rates->addWidget(MWSTSatz, 0, 1);
    rates->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    rates->addWidget(new QLabel(QStringLiteral("Mehrwertsteuersatz 2"), this), 1, 0);
    rates->addWidget(MWSTSatz2, 1, 1);
    rates->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    rates->setColumnStretch(3, 1);
    left->addLayout(rates);
    Check1 = common::makeControl<QCheckBox>(
        this, "Check1",
        QStringLiteral("Mehrseitige Angebote / Rechnungen / Lieferscheine sortiert ausdrucken"));
    Check1->setChecked(true);
    left->addWidget(Check1);

    // Folders.
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    // The box and button come in as references to the member pointers, because the row creates the
    // controls and the members must point to them for textBoxes() and the connections below.
    auto folderRow = [&](QGridLayout* g, int row, const QString& label, QPointer<QLineEdit>& box,
                         const char* boxName, QPointer<QPushButton>& button, const char* buttonName,
                         const QString& text) {
        box = common::makeControl<QLineEdit>(this, boxName, text);
        button = common::makeControl<QPushButton>(this, buttonName);
        button->setIcon(folderIcon);
        g->addWidget(new QLabel(label, this), row, 0);
        g->addWidget(box, row, 1);
        g->addWidget(button, row, 2);
    };
    auto* wordBox = new QGroupBox(
        QStringLiteral("Pfadangaben für die zusätzliche Speicherung der Daten im Word-Format:"), this);
    auto* wordGrid = new QGridLayout(wordBox);
    const QString home = QDir::homePath() + '/';
    folderRow(wordGrid, 0, QStringLiteral("Rechnungen"), RGPath, "RGPath", Command1, "Command1", home);
    folderRow(wordGrid, 1, QStringLiteral("Angebote"), ABPath, "ABPath", Command2, "Command2", home);
    // The folders stand in the right column under the buttons, so that the window fits a laptop
    // screen.
    auto* dbBox = new QGroupBox(QStringLiteral("Pfadangabe für Datenbanken und Vorlagen"), this);
    auto* dbGrid = new QGridLayout(dbBox);
    // This box starts empty, unlike the two above. Form_Load takes an empty box as the sign that
    // no folder is configured and then puts in the program folder.
    folderRow(dbGrid, 0, QStringLiteral("Vorlagen / DBanken"), DBPath, "DBPath", Command3, "Command3", {});
    auto* note = new QLabel(
        QStringLiteral(
            "Diesen Pfad nur ändern, wenn Datenbanken und Vorlagen nicht im lokalen Programmpfad liegen!"),
        this);
    note->setWordWrap(true);
    dbGrid->addWidget(note, 1, 0, 1, 3);

    Check2 = common::makeControl<QCheckBox>(
        this, "Check2",
        QStringLiteral("Eine einheitliche Belegvorlage für Angebote, Lieferscheine und "
                       "Rechnungen verwenden."));
    Check2->setChecked(true);
    left->addWidget(Check2);
    auto* check2Note =
        new QLabel(QStringLiteral("(wird dieser Schalter deaktiviert, kann für jede Belegart eine "
                                  "eigene Vorlage eingerichtet und individuell gestaltet werden)"),
                   this);
    check2Note->setWordWrap(true);
    left->addWidget(check2Note);

    // Default texts per document kind.
    auto textGroup = [&](const QString& title, QPointer<QLineEdit>& z, const char* zn, const QString& zt,
                         QPointer<QLineEdit>& t1, const char* t1n, const QString& t1t,
                         QPointer<QLineEdit>& t2, const char* t2n, const QString& t2t, bool keptNote) {
        auto* g = new QGroupBox(title, this);
        auto* grid = new QGridLayout(g);
        common::engerRahmen(grid);
        z = common::makeControl<QLineEdit>(this, zn, zt);
        t1 = common::makeControl<QLineEdit>(this, t1n, t1t);
        t2 = common::makeControl<QLineEdit>(this, t2n, t2t);
        const QString labels[] = {QStringLiteral("Zahlungsweise:"), QStringLiteral("Text1:"),
                                  QStringLiteral("Text2:")};
        QLineEdit* boxes[] = {z, t1, t2};
        for (int i = 0; i < 3; ++i) {
            grid->addWidget(new QLabel(labels[i], this), i, 0);
            grid->addWidget(boxes[i], i, 1);
            if (keptNote)
                grid->addWidget(new QLabel(QStringLiteral("bleibt erhalten!"), this), i, 2);
        }
        // Label24 is a single member, so only one group may ask for the note; here that is the
        // delivery note group. One group has to ask for it, too, since the connection to
        // Label24_Click further down needs the label to exist.
        if (keptNote) {
            Label24 = common::makeControl<common::ClickLabel>(this, "Label24", QStringLiteral("?"));
            QFont f = Label24->font();
            f.setBold(true);
            Label24->setFont(f);
            Label24->setCursor(Qt::PointingHandCursor);
            grid->addWidget(Label24, 0, 3, 3, 1);
        }
        left->addWidget(g);
    };
    textGroup(QStringLiteral("Zusatztexte für Rechnungen:"), RGZahlungsweise, "RGZahlungsweise",
              QStringLiteral("Rechnung ist sofort und ohne Abzug zahlbar."), RGText1, "RGText1",
              QStringLiteral("Alle Preise inkl. 19% Mehrwertsteuer."), RGText2, "RGText2",
              QStringLiteral("Alle Waren bleiben bis zur vollständigen Bezahlung unser Eigentum."), false);
    textGroup(QStringLiteral("Zusatztexte für Lieferscheine:"), LFZahlungsweise, "LFZahlungsweise", {},
              LFText1, "LFText1", {}, LFText2, "LFText2", {}, true);
    textGroup(QStringLiteral("Zusatztexte für Angebote:"), ABZahlungsweise, "ABZahlungsweise",
              QStringLiteral("Angebotsgültigkeit: 21 Tage nach Angebotsdatum"), ABText1, "ABText1",
              QStringLiteral("Alle Preise inkl. 19% Mehrwertsteuer."), ABText2, "ABText2",
              QStringLiteral("Angebot freibleibend. Irrtümer oder Änderungen vorbehalten."), false);
    textGroup(QStringLiteral("Zusatztexte für Gutschriften:"), GSZahlungsweise, "GSZahlungsweise",
              QStringLiteral("Der Betrag wird Ihrem Kundenkonto gutgeschrieben."), GSText1, "GSText1", {},
              GSText2, "GSText2", {}, false);
    // Every kind's texts have the room of the longest text offered here, the delivery note's too
    // beside its notes, so that a text taken over from another kind shows whole.
    const QList<QLineEdit*> zusatztexte{RGZahlungsweise, RGText1, RGText2, LFZahlungsweise, LFText1, LFText2,
                                        ABZahlungsweise, ABText1, ABText2, GSZahlungsweise, GSText1, GSText2};
    // Widths are compared in pixels in each box's own font, because a text with fewer letters can
    // still be the wider one. Only the sample texts count, as config.txt is read later, in
    // Form_Load.
    QString laengster;
    for (const QLineEdit* b : zusatztexte)
        if (b->fontMetrics().horizontalAdvance(b->text()) > b->fontMetrics().horizontalAdvance(laengster))
            laengster = b->text();
    for (QLineEdit* b : zusatztexte)
        common::breiteFuer(b, laengster);

    // Buttons, sender and footer lines on the right.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* buttonColumn = new QVBoxLayout;
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("Speichern"));
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    buttonColumn->addWidget(OKButton);
    buttonColumn->addWidget(CancelButton);
    buttons->addLayout(buttonColumn);
    right->addLayout(buttons);
    right->addWidget(wordBox);
    right->addWidget(dbBox);

    auto* sender = new QGroupBox(QStringLiteral("Absenderadresse (Briefkopf)"), this);
    auto* senderLayout = new QVBoxLayout(sender);
    FAB = common::makeControl<QLineEdit>(
        this, "FAB", QStringLiteral("Muster GmbH, Musterstraße 37-43, 12345 Musterstadt"));
    senderLayout->addWidget(FAB);
    right->addWidget(sender);

    auto* firm = new QGroupBox(QStringLiteral("Firmename, Anschrift und Kontaktdaten:  (Fußzeile)"), this);
    auto* firmLayout = new QVBoxLayout(firm);
    common::engeZeilen(firmLayout);
    FA1 = common::makeControl<QLineEdit>(this, "FA1", QStringLiteral("Muster GmbH"));
    FA2 = common::makeControl<QLineEdit>(this, "FA2", QStringLiteral("Musterstraße 37-43"));
    FA3 = common::makeControl<QLineEdit>(this, "FA3", QStringLiteral("12345 Musterstadt"));
    FA4 = common::makeControl<QLineEdit>(this, "FA4", QStringLiteral("Tel.: 01234/54321 "));
    FA5 = common::makeControl<QLineEdit>(this, "FA5", QStringLiteral("Fax: 01234/ 54322"));
    FA6 = common::makeControl<QLineEdit>(this, "FA6",
                                         QStringLiteral("info@muster-gmbh.de  www.muster-gmbh.de"));
    for (auto* b : {FA1.data(), FA2.data(), FA3.data(), FA4.data(), FA5.data(), FA6.data()})
        firmLayout->addWidget(b);
    right->addWidget(firm);

    auto* bank = new QGroupBox(QStringLiteral("Bankverbindung:   (Fußzeile)"), this);
    auto* bankLayout = new QVBoxLayout(bank);
    common::engeZeilen(bankLayout);
    FB1 = common::makeControl<QLineEdit>(this, "FB1", QStringLiteral("Musterbank Musterhausen"));
    FB2 = common::makeControl<QLineEdit>(this, "FB2", QStringLiteral("Kto: 1234567"));
    FB3 = common::makeControl<QLineEdit>(this, "FB3", QStringLiteral("BLZ: 6712345"));
    for (auto* b : {FB1.data(), FB2.data(), FB3.data()})
        bankLayout->addWidget(b);
    right->addWidget(bank);

    auto* tax = new QFormLayout;
    Steuernummer = common::makeControl<QLineEdit>(this, "Steuernummer");
    USTIDNR = common::makeControl<QLineEdit>(this, "USTIDNR");
    tax->addRow(QStringLiteral("Steuernummer:"), Steuernummer);
    tax->addRow(QStringLiteral("Umsatzsteuer ID.Nr."), USTIDNR);
    left->addLayout(tax);
    left->addStretch();
    right->addStretch();

    connect(Command1, &QPushButton::clicked, this, &Einstellungen::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Einstellungen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Einstellungen::Command3_Click);
    connect(OKButton, &QPushButton::clicked, this, &Einstellungen::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Einstellungen::CancelButton_Click);
    connect(Label24, &common::ClickLabel::clicked, this, &Einstellungen::Label24_Click);
    connect(Sicherung, &QAction::triggered, this, &Einstellungen::Sicherung_Click);
}

// The order is a contract: position i must match B::ConfigKeys[i], and ConfigPruefen and
// ConfigSchreiben get their texts in this order. The rates stand at 0 and 1, RGPath at 2 and
// USTIDNR at 28. A new box needs its key at the same position and a higher loop bound in
// Form_Load.
QList<QLineEdit*> Einstellungen::textBoxes() const {
    return {MWSTSatz,     MWSTSatz2, RGPath,
            ABPath,       DBPath,    RGZahlungsweise,
            RGText1,      RGText2,   LFZahlungsweise,
            LFText1,      LFText2,   ABZahlungsweise,
            ABText1,      ABText2,   GSZahlungsweise,
            GSText1,      GSText2,   FAB,
            FA1,          FA2,       FA3,
            FA4,          FA5,       FA6,
            FB1,          FB2,       FB3,
            Steuernummer, USTIDNR};
}

// The value is set before the notification, so that code woken by it reads the new result and not
// the one before.
void Einstellungen::setResult(const QString& value) {
    B::EinstellungenOK = value;
    platform::notifyStateChanged();
}

// The result is emptied first, so that an outcome left from an earlier opening is not taken for
// this one. Lines are then applied in file order; where a key stands twice, the later line wins.
// Unknown keys are passed over.
void Einstellungen::Form_Load() {
    setResult(QString());
    const auto lines =
        common::readKeyValueFile(platform::findFile(platform::programFolder(), QStringLiteral("config.txt")));
    const auto boxes = textBoxes();
    for (const auto& kv : lines) {
        if (kv.key == QLatin1String("MWSTSatz")) {
            MWSTSatz->setText(rateForBox(kv.firstWord()));
        } else if (kv.key == QLatin1String("MWSTSatz2")) {
            MWSTSatz2->setText(rateForBox(kv.firstWord()));
        } else if (kv.key == QLatin1String("Sortieren")) {
            // A value that is neither true nor false leaves the program's flag as it is, and the
            // tick then shows that flag rather than the text in the file.
            if (auto v = truthValue(kv.fullValue()))
                B::Sortieren = *v;
            Check1->setChecked(B::Sortieren);
        } else if (kv.key == QLatin1String("Einheitsbelege")) {
            if (auto v = truthValue(kv.fullValue()))
                B::Einheitsbelege = *v;
            Check2->setChecked(B::Einheitsbelege);
        } else {
            // Starts at 2 because the rates at 0 and 1 are handled above with their conversion to
            // percent. The bound 29 is the length of textBoxes(). The full value is taken here,
            // since folders and texts may contain blanks.
            for (int i = 2; i < 29; ++i)
                if (kv.key == QLatin1String(B::ConfigKeys[i])) {
                    boxes[i]->setText(kv.fullValue());
                    break;
                }
        }
    }
    // Covers a file without an Einheitsbelege line: buildControls ticked the box, but the flag in
    // force may be off.
    if (!B::Einheitsbelege)
        Check2->setChecked(false);
    if (DBPath->text().isEmpty()) {
        QString folder = platform::programFolder();
        // The closing slash is cut for display, so "C:/Belegwerk/" shows as "C:/Belegwerk". A bare
        // "/" has size 1 and stays, as cutting it would leave the box empty. On saving, the text
        // goes through mitTrenner like the other folders.
        if (folder.endsWith('/') && folder.size() > 1)
            folder.chop(1);
        DBPath->setText(folder);
        // Without a configured folder the tick is offered set even where the flag is off. Only the
        // box changes; the flag follows when the settings are saved and read again.
        if (!B::Einheitsbelege)
            Check2->setChecked(true);
    }
}

// An empty answer means the dialog was cancelled, and the box keeps its text. The dialog starts in
// the home folder each time, not in the folder the box names.
void Einstellungen::pickFolder(QLineEdit* box, const QString& title) {
    const QString folder = platform::dialogs().folder(title, QDir::homePath());
    if (folder.isEmpty())
        return;
    box->setText(common::mitTrenner(folder));
}

void Einstellungen::Command1_Click() {
    pickFolder(RGPath, QStringLiteral("Verzeichnis für Rechnungen und Lieferscheine auswählen"));
}
void Einstellungen::Command2_Click() {
    pickFolder(ABPath, QStringLiteral("Verzeichnis für Angebote auswählen"));
}
void Einstellungen::Command3_Click() {
    pickFolder(DBPath, QStringLiteral("Verzeichnis für Datenbanken und Vorlagen auswählen"));
}

// Works in a fixed order: check the texts as typed, complete the folders, write, read again,
// report, unload. A refused check or a failed write returns early, with the window open and
// B::EinstellungenOK still not "1", so waiting code does not take the settings for saved.
void Einstellungen::OKButton_Click() {
    // A rate that is no number, or a character config.txt cannot hold, is refused before anything
    // is written or changed; the window keeps every box as typed.
    QStringList texts;
    for (auto* box : textBoxes())
        texts << box->text();
    if (const B::Konfigpruefung p = B::ConfigPruefen(texts); !p.ok()) {
        platform::MsgBox(p.meldung);
        const auto boxen = textBoxes();
        // The check names the refused entry by its key, not by a box; the shared order turns that
        // key back into the box to focus.
        for (int i = 0; i < boxen.size(); ++i)
            if (p.feld == QLatin1String(B::ConfigKeys[size_t(i)])) {
                QLineEdit* box = boxen[i];
                box->setFocus();
                // The character refused is selected, else the whole rate.
                const QString zeichen = platform::nichtIn1252(box->text());
                // With "Büro Łódź" and Ł as the refused character, bei is 5 and one character is
                // selected. The length is taken from the text found, since a character such as an
                // emoji fills two places in a QString. An empty zeichen is set to -1 directly,
                // because indexOf would find an empty text at 0 and select nothing instead of the
                // whole box.
                if (const qsizetype bei = zeichen.isEmpty() ? -1 : box->text().indexOf(zeichen); bei >= 0)
                    box->setSelection(int(bei), int(zeichen.size()));
                else
                    box->selectAll();
            }
        return;
    }
    // Done only after the check has passed, so that a refused attempt leaves the folders exactly
    // as typed.
    for (QLineEdit* box : {RGPath.data(), ABPath.data(), DBPath.data()})
        box->setText(common::mitTrenner(box->text()));
    // Collected a second time because the first list still holds the folders from before they were
    // completed; that list must not be written.
    texts.clear();
    for (auto* box : textBoxes())
        texts << box->text();
    if (!B::ConfigSchreiben(texts, Check1->isChecked(), Check2->isChecked())) {
        // Nothing is lost: the window stays open with what the user typed.
        platform::MsgBox(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden!\n"
                                        "Bitte prüfen Sie, ob der Programmordner beschreibbar ist:\n") +
                         platform::programFolder());
        return;
    }
    // Read again: the control centre passes the rates read on to the open windows.
    common::ConfigLesenUndZeigen();
    // Must come before Unload: Form_Unload turns "1" into "2", and without it the saved settings
    // would be reported as "0", like a cancelled window.
    setResult(QStringLiteral("1"));
    // Copied out first, because Form_Unload clears the member. The guarded pointer also turns null
    // if that window is destroyed in the meantime.
    const QPointer<QWidget> zurueck = wartendesFenster_;
    Unload();
    // Where the person goes on: the window whose save waited for the rate, with what was typed.
    if (zurueck && zurueck->isVisible())
        forms::nachVorn(zurueck);
}

// Stores the top-level window, so a caller may pass a control inside it. Null and anything within
// the settings window itself are ignored and leave the window noted before in place; otherwise
// saving would try to raise the window it has just closed.
void Einstellungen::WartendesFenster(QWidget* fenster) {
    if (fenster && fenster->window() != this)
        wartendesFenster_ = fenster->window();
}

// Showing comes first, since the control pointers are null until buildControls has run. With the
// cancel button hidden, saving is the way offered on the first start; closing by other means still
// reports "0" through Form_Unload.
void Einstellungen::ErsteinrichtungZeigen() {
    Show();
    MWSTSatz->setFocus();
    CancelButton->hide();
}

void Einstellungen::CancelButton_Click() {
    Unload();
}

// Each way of closing passes here, so an outcome is always reported. "1" becomes "2", which tells
// that the settings were saved and the window is gone; an empty result becomes "0". The waiting
// window is forgotten, so a later opening does not raise it.
void Einstellungen::Form_Unload(bool&) {
    wartendesFenster_ = nullptr;
    setResult(B::EinstellungenOK == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("0"));
}

void Einstellungen::Label24_Click() {
    platform::MsgBox(QStringLiteral("Sollten sie bei den Felder 'bleibt erhalten!' einen Text eintragen,\n"
                                    "so kann dieser später im Rechnungs- / Angebotsformular\n"
                                    "nicht mehr geändert werden. Dieser Text wird dann\n"
                                    "auf dem Vorlageformular ausgedruckt, sofern das Textfeld im\n"
                                    "Vorlageormular vorhanden ist!"));
}

// Copies the file as last saved: what is typed in the boxes but not yet saved is not in the copy.
// Cancelling the folder dialog, or an answer other than yes, ends it before anything is written.
void Einstellungen::Sicherung_Click() {
    const QString chosen =
        platform::dialogs().folder(QStringLiteral("Sicherung der Einstellungen"), QDir::homePath());
    if (chosen.isEmpty())
        return;
    const QString target = common::mitTrenner(chosen);
    const QString source = platform::findFile(platform::programFolder(), QStringLiteral("config.txt"));
    // A config.txt in the target is replaced whatever the case of its name.
    const QString targetFile = platform::findFile(target, QStringLiteral("config.txt"));
    const auto answer = platform::MsgBox(
        QStringLiteral("Sollen die Einstellungen (config.txt) nun kopiert werden?\n\n"
                       "Quelle: ") +
            DBPath->text() + QStringLiteral("\n\nZielpfad: ") + target,
        platform::MsgButtons::YesNo, QStringLiteral("Belegwerk - Konfiguration nun kopieren?"));
    if (answer != platform::MsgResult::Yes)
        return;
    QByteArray bytes;
    // The reading stands first and the condition stops at its failure, so an unreadable source
    // never replaces an existing file in the target with empty bytes. The bytes are passed on
    // unchanged, whatever their encoding.
    if (!platform::readBinaryFile(source, bytes) || !platform::writeBinaryFile(targetFile, bytes)) {
        platform::MsgBox(QStringLiteral("Es ist ein Fehler beim Kopieren aufgetreten!\nUrsprungsdatei=") +
                         source + QStringLiteral("\nZieldatei=") + targetFile);
        return;
    }
    // Lets waiting events such as repaints run before the closing message blocks the window.
    QCoreApplication::processEvents();
    platform::MsgBox(QStringLiteral("Kopiervorgang abgeschlossen!"));
}
