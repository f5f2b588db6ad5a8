/*
 * Builds and runs the administration window: template help and editing, the next numbers of three
 * kinds of document, table reorganisation, backups and restore. buildControls creates the widgets
 * and connects them, Form_Load places the window and fills it, and the click handlers check, ask,
 * hand the work to functions in admin and report the result. The index of a row ties the tables
 * supplied by admin to the widgets here, so both must keep the same order. Copies report back
 * through callbacks that may let events run, so widgets and the window itself are looked at again
 * after such a step. A full backup and a restore share one progress window, which is identified by
 * the run it shows.
 */
#include "admin/ui/adminform.h"
#include "admin/ui/sicherungsfortschritt.h"

#include "admin/datenbankpflege.h"
#include "admin/vorlagenhilfe.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/laufschutz.h"
#include "common/ui/fortschritt.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/office.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/wordxchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

namespace {

// The bold font is set on the box itself, and Qt hands it down to the children. That is why the
// widgets put into such a box are passed through normal().
QGroupBox* gruppe(QWidget* parent, const QString& titel) {
    auto* g = new QGroupBox(titel, parent);
    QFont f = g->font();
    f.setBold(true);
    g->setFont(f);
    return g;
}

// Children of a bold group box keep the normal font.
template <class W> W* normal(W* w) {
    // Starts from the inherited font, so family and size stay as they are. Setting the weight
    // explicitly keeps the parent's bold from coming through again.
    QFont f = w->font();
    f.setBold(false);
    w->setFont(f);
    return w;
}

} // namespace

AdminForm::AdminForm() {
    setObjectName(QStringLiteral("AdminForm"));
}

// The templates fill the left column over three rows; numbers, reorganisation and backups stand
// one below the other on the right, with the close button under them. The signals are connected at
// the very end, once the widgets the handlers use exist.
void AdminForm::buildControls() {
    setWindowTitle(QStringLiteral("Belegwerk - Administation"));
    auto* haupt = new QGridLayout(this);

    // ---- Vorlagen bearbeiten ----
    auto* vorlagen = gruppe(this, QStringLiteral("Vorlagen bearbeiten"));
    auto* vl = new QVBoxLayout(vorlagen);
    auto* pfadZeile = new QHBoxLayout;
    pfadZeile->addWidget(normal(new QLabel(QStringLiteral("Pfad:"), vorlagen)));
    Label3 = normal(common::makeControl<QLabel>(vorlagen, "Label3"));
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pfadZeile->addWidget(Label3, 1);
    vl->addLayout(pfadZeile);
    auto* wahlZeile = new QHBoxLayout;
    ComboVorlagen = normal(common::makeControl<QComboBox>(vorlagen, "ComboVorlagen"));
    ComboVorlagen->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A first filling with one of the two lists; datenZeigen replaces it with the list that fits
    // the settings. Nothing is connected yet, so the index change this causes calls no handler.
    ComboVorlagen->addItems(admin::vorlagenEintraege(false));
    Command1 = normal(common::makeControl<QPushButton>(vorlagen, "Command1", QStringLiteral("bearbeiten")));
    wahlZeile->addWidget(ComboVorlagen);
    wahlZeile->addWidget(Command1);
    wahlZeile->addStretch(1);
    vl->addLayout(wahlZeile);
    vl->addWidget(normal(new QLabel(QStringLiteral("Beschreibung:"), vorlagen)));
    Beschreibung = normal(common::makeControl<QLabel>(vorlagen, "Beschreibung"));
    Beschreibung->setWordWrap(true);
    Beschreibung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest description (about 200 characters) on three lines.
    Beschreibung->setMinimumHeight(Beschreibung->fontMetrics().lineSpacing() * 3 + 4);
    vl->addWidget(Beschreibung);
    vl->addWidget(normal(
        new QLabel(QStringLiteral("mögliche Textfelder (Textfelder sind in eckigen Klammern!):"), vorlagen)));
    auto* felder = new QGridLayout;
    felder->setHorizontalSpacing(24);
    felder->setVerticalSpacing(1);
    // Index i belongs to the label named TXT(i+1) and to line i of a help entry. The measuring
    // below reads that line without a bounds check, so each help entry must hold at least 28
    // lines.
    for (int i = 0; i < 28; ++i) {
        auto* l = normal(common::makeControl<QLabel>(vorlagen, QStringLiteral("TXT%1").arg(i + 1)));
        // A line without text keeps its height, so the rows do not move when another template with
        // fewer fields is chosen.
        l->setMinimumHeight(l->fontMetrics().height());
        // Room for the longest text the line can show, so that no choice widens the window.
        int breite = 0;
        for (bool einheit : {false, true})
            for (int p = 0; p < admin::vorlagenEintraege(einheit).size(); ++p)
                if (const auto h = admin::vorlagenhilfe(p, einheit))
                    breite = std::max(breite, l->fontMetrics().horizontalAdvance(h->zeilen[size_t(i)]));
        // The last two labels span both columns and get no minimum width from here.
        if (i < 26)
            l->setMinimumWidth(breite);
        TXT.emplace_back(l);
        // Maps the label number to a grid cell. 1 to 10 fill column 0 and 11 to 20 column 1, both
        // in rows 0 to 9; 21 to 23 go on in column 0 and 24 to 26 in column 1, both in rows 10 to
        // 12. Number 24, for example, gives row 24 - 14 = 10, and 27 and 28 give rows 13 and 14
        // across both columns.
        const int n = i + 1;
        if (n <= 10)
            felder->addWidget(l, n - 1, 0);
        else if (n <= 20)
            felder->addWidget(l, n - 11, 1);
        else if (n <= 23)
            felder->addWidget(l, n - 11, 0); // rows 10 .. 12
        else if (n <= 26)
            felder->addWidget(l, n - 14, 1); // rows 10 .. 12
        else
            felder->addWidget(l, n - 14, 0, 1, 2); // rows 13, 14
    }
    felder->setColumnStretch(0, 1);
    felder->setColumnStretch(1, 1);
    vl->addLayout(felder);
    vl->addStretch(1);
    haupt->addWidget(vorlagen, 0, 0, 3, 1);

    // ---- Datenbankänderungen ----
    auto* nummern = gruppe(this, QStringLiteral("Datenbankänderungen"));
    auto* nl = new QGridLayout(nummern);
    // Builds one kind of number on two grid rows, the current number on r and the input on r + 1,
    // and stores the new widgets in the members passed by reference. r must therefore be 0, 2 or
    // 4, and r / 2 is the index into admin::nummernzeilen() that zuLangGetippt needs.
    const auto zeile = [&](int r, const QString& titel, const char* textName, const char* knopfName,
                           const char* nrName, const QString& hinweis, QPointer<QLineEdit>& text,
                           QPointer<QPushButton>& knopf, QPointer<QLabel>& nr) {
        nl->addWidget(normal(new QLabel(QStringLiteral("nächste Nr."), nummern)), r, 0);
        nr = normal(common::makeControl<QLabel>(nummern, nrName));
        QFont fett = nr->font();
        fett.setBold(true);
        nr->setFont(fett);
        // Measured after the font was made bold, since the bold text is the wider one. The sample
        // is long enough for a number marked as invalid, so that such a text does not shift the
        // columns.
        nr->setMinimumWidth(nr->fontMetrics().horizontalAdvance(QStringLiteral("ungültig: 0000/0000 ")));
        nl->addWidget(nr, r, 1);
        nl->addWidget(normal(new QLabel(QStringLiteral("(derzeit aktuell)"), nummern)), r, 2);
        nl->addWidget(normal(new QLabel(titel, nummern)), r + 1, 0);
        text = normal(common::makeControl<QLineEdit>(nummern, textName));
        // Nine characters are exactly four digits, the slash and four digits. What goes beyond
        // that makes the box emit inputRejected, which leads to the message below.
        text->setMaxLength(9);
        common::breiteFuer(text, QStringLiteral("0000/0000"));
        // A key or a paste the nine characters do not take is told, never dropped unseen.
        connect(text, &QLineEdit::inputRejected, this,
                [this, art = r / 2, box = text.data()] { zuLangGetippt(art, box); });
        nl->addWidget(text, r + 1, 1);
        nl->addWidget(normal(new QLabel(hinweis, nummern)), r + 1, 2);
        knopf = normal(common::makeControl<QPushButton>(nummern, knopfName, QStringLiteral("update")));
        nl->addWidget(knopf, r + 1, 3);
    };
    zeile(0, QStringLiteral("Lieferschein Nr."), "Text3", "Command2", "LFdbNr",
          QStringLiteral("(nächste zu vergebende  LieferscheinNr.)"), Text3, Command2, LFdbNr);
    zeile(2, QStringLiteral("RechnungsNr.:"), "Text1", "Command3", "RGdbNr",
          QStringLiteral("(nächste zu vergebende  RechnungsNr.)"), Text1, Command3, RGdbNr);
    zeile(4, QStringLiteral("AngebotsNr."), "Text2", "Command4", "ABdbNr",
          QStringLiteral("(nächste zu vergebende  AngebotsNr.)"), Text2, Command4, ABdbNr);
    nl->setColumnStretch(2, 1);
    haupt->addWidget(nummern, 0, 1);

    // ---- Datenbanken reorganisieren ----
    auto* reorg = gruppe(this, QStringLiteral("Datenbanken reorganisieren"));
    auto* rl = new QGridLayout(reorg);
    // The order must match admin::reorgtabellen() and the array in reorgBalken. The loop stores by
    // index without a check, so a further table needs a further bar here, there and in the reset
    // loop of Command6_Click.
    QPointer<QProgressBar>* balken[] = {&ProgressBar_KD, &ProgressBar_LF,  &ProgressBar_AB, &ProgressBar_LS,
                                        &ProgressBar_RG, &ProgressBar_ART, &ProgressBar_LG};
    const auto& tabellen = admin::reorgtabellen();
    for (int i = 0; i < int(tabellen.size()); ++i) {
        rl->addWidget(normal(new QLabel(tabellen[size_t(i)].beschrift, reorg)), i, 0);
        auto* b = normal(common::makeControl<QProgressBar>(reorg, tabellen[size_t(i)].balken));
        // An empty bar needs a range above zero: with 0 to 0 Qt would show the moving busy
        // indicator instead.
        b->setRange(0, 1);
        b->setValue(0);
        *balken[i] = b;
        rl->addWidget(b, i, 1);
    }
    Command6 = normal(
        common::makeControl<QPushButton>(reorg, "Command6", QStringLiteral("Datenbanken reorganisieren")));
    rl->addWidget(Command6, int(tabellen.size()), 0, 1, 2, Qt::AlignRight);
    rl->setColumnStretch(1, 1);
    haupt->addWidget(reorg, 1, 1);

    // ---- Datensicherung ----
    auto* sicherung = gruppe(this, QStringLiteral("Datensicherung"));
    auto* sl = new QGridLayout(sicherung);
    Command10 = normal(
        common::makeControl<QPushButton>(sicherung, "Command10", QStringLiteral("Datenbanken sichern")));
    Sicherung = normal(common::makeControl<QProgressBar>(sicherung, "Sicherung"));
    Command12 = normal(
        common::makeControl<QPushButton>(sicherung, "Command12", QStringLiteral("Alle Vorlagen sichern")));
    Sicherung2 = normal(common::makeControl<QProgressBar>(sicherung, "Sicherung2"));
    Command11 = normal(
        common::makeControl<QPushButton>(sicherung, "Command11", QStringLiteral("Komplette Datensicherung")));
    Command13 = normal(common::makeControl<QPushButton>(sicherung, "Command13",
                                                        QStringLiteral("Datensicherung zurückspielen")));
    // The bars of the two single backups stay hidden until einzelsicherung learns the number of
    // files, and are hidden again when the copy has ended.
    for (QProgressBar* b : {Sicherung.data(), Sicherung2.data()}) {
        b->setVisible(false);
        common::platzHalten(b);
    }
    sl->addWidget(Command10, 0, 0);
    sl->addWidget(Sicherung, 0, 1);
    sl->addWidget(Command12, 1, 0);
    sl->addWidget(Sicherung2, 1, 1);
    sl->addWidget(Command11, 2, 0);
    sl->addWidget(Command13, 3, 0);
    sl->setColumnStretch(1, 1);
    haupt->addWidget(sicherung, 2, 1);

    Command5 = common::makeControl<QPushButton>(this, "Command5", QStringLiteral("Schließen"));
    haupt->addWidget(Command5, 3, 1, Qt::AlignRight);
    haupt->setColumnStretch(0, 3);
    haupt->setColumnStretch(1, 2);

    // Connected only now because filling the combo box above already changes its index, and
    // ComboVorlagen_Click would have run in the middle of the setup.
    connect(ComboVorlagen, &QComboBox::currentIndexChanged, this, &AdminForm::ComboVorlagen_Click);
    connect(Command1, &QPushButton::clicked, this, &AdminForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &AdminForm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &AdminForm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &AdminForm::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &AdminForm::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &AdminForm::Command6_Click);
    connect(Command10, &QPushButton::clicked, this, &AdminForm::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &AdminForm::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &AdminForm::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &AdminForm::Command13_Click);
}

void AdminForm::Form_Load() {
    // Whole on the screen of the control centre.
    adjustSize();
    if (const QScreen* s = screen()) {
        const QRect frei = s->availableGeometry();
        // Half the window's size is taken off the centre of the free area, so adjustSize must have
        // run before. With a free area of 1920 x 1040 at the origin the centre is (959, 519), and
        // a window of 800 x 600 moves to (559, 219).
        move(frei.center() - QPoint(width() / 2, height() / 2));
    }
    // The three boxes start with the same suggestion, derived from today's date. It is set here
    // and not in datenZeigen, because that also runs after a restore and must leave typed text
    // alone.
    const QString vorgabe = admin::eingabeVorgabe(platform::clock().today());
    for (QLineEdit* e : {Text1.data(), Text2.data(), Text3.data()})
        e->setText(vorgabe);
    datenZeigen();
}

void AdminForm::Zeigen() {
    // Asked before Show(), because afterwards the form counts as loaded in either case. A form
    // loaded for the first time has its numbers from Form_Load already and need not read them
    // twice.
    const bool offen = isFormLoaded();
    Show();
    if (offen)
        nummernZeigen();
}

void AdminForm::datenZeigen() {
    {
        // The list of the form in force; the help of its first entry is shown below.
        const QSignalBlocker still(ComboVorlagen);
        // Clearing and refilling would each report an index change, hence the blocker. A filled
        // combo box also selects entry 0 by itself; it is set back to -1 so that the choice of 0
        // after the block is a real change. Without that no signal would come, and the help of the
        // former list would stay on show.
        ComboVorlagen->clear();
        ComboVorlagen->addItems(admin::vorlagenEintraege(B::Einheitsbelege));
        ComboVorlagen->setCurrentIndex(-1);
    }
    ComboVorlagen->setCurrentIndex(0);
    Label3->setText(B::DBPath);
    nummernZeigen();
}

void AdminForm::nummernZeigen() {
    // Same order as admin::nummernzeilen(): delivery notes, invoices, offers. The command handlers
    // use the same indexes 0 to 2.
    QLabel* anzeigen[] = {LFdbNr, RGdbNr, ABdbNr};
    const auto& zeilen = admin::nummernzeilen();
    for (size_t i = 0; i < zeilen.size(); ++i)
        anzeigen[i]->setText(admin::naechsteNummerAnzeige(B::DBPath, zeilen[i]));
}

// Gives null for an index outside 0 to 6 and for a bar that no longer exists, so callers test the
// result before they use it.
QProgressBar* AdminForm::reorgBalken(int index) const {
    const QPointer<QProgressBar> b[] = {ProgressBar_KD, ProgressBar_LF,  ProgressBar_AB, ProgressBar_LS,
                                        ProgressBar_RG, ProgressBar_ART, ProgressBar_LG};
    return index >= 0 && index < 7 ? b[index].data() : nullptr;
}

// ---- Template help and editing ----

void AdminForm::ComboVorlagen_Click() {
    // Without a help entry for the index, the labels keep what they show.
    const auto hilfe = admin::vorlagenhilfe(ComboVorlagen->currentIndex(), B::Einheitsbelege);
    if (!hilfe)
        return;
    Beschreibung->setText(hilfe->beschreibung);
    // Runs to the shorter of the two lists. TXT is emptied by clearControlArrays, and then nothing
    // is written.
    for (size_t i = 0; i < TXT.size() && i < hilfe->zeilen.size(); ++i)
        TXT[i]->setText(hilfe->zeilen[i]);
}

void AdminForm::Command1_Click() {
    // The same index means another file depending on the form in force, so the setting goes into
    // the lookup together with the index, as it does for the help text. An empty name ends the
    // command without a message.
    const QString datei = admin::vorlagendatei(ComboVorlagen->currentIndex(), B::Einheitsbelege);
    if (datei.isEmpty())
        return;
    const QString pfad = QFileInfo(platform::findFile(B::DBPath, datei)).absoluteFilePath();
    // The template a mail merge prints its letters from stays as it is until the merge ends.
    if (const QString h = common::vorlageBearbeitenHindernis(pfad); !h.isEmpty()) {
        platform::MsgBox(h, MsgButtons::OK, QStringLiteral("Seriendruck läuft"),
                         platform::MsgIcon::Exclamation);
        return;
    }
    // The template itself opens in the office program and is left to the user there (opened
    // through the desktop, the word processor makes a new, untitled document from a template).
    if (!QFileInfo(pfad).isFile()) {
        // Reached as well when the path names a folder, since isFile() holds for files alone.
        platform::MsgBox(QStringLiteral("Konnte gewünschte Datei nicht aufrufen!"));
        return;
    }
    if (!platform::imOfficeBearbeiten(pfad))
        platform::MsgBox(platform::nichtBearbeitetMeldung(pfad));
}

// ---- Number changes ----

void AdminForm::Command2_Click() {
    // The numbers in the widget names do not follow the row order: row 0 uses Text3, row 1 Text1
    // and row 2 Text2.
    nummerAendern(0, Text3, LFdbNr);
}

void AdminForm::Command3_Click() {
    nummerAendern(1, Text1, RGdbNr);
}

void AdminForm::Command4_Click() {
    nummerAendern(2, Text2, ABdbNr);
}

// Checks the format, then whether the number is already taken, then asks, and only then writes.
// Each earlier way out leaves the data and the typed text as they were; the two failed checks also
// put the focus back into the box.
void AdminForm::nummerAendern(int zeile, QLineEdit* eingabe, QLabel* anzeige) {
    const admin::Nummernzeile& z = admin::nummernzeilen()[size_t(zeile)];
    // Read once, so that the number checked, the one confirmed and the one written are the same.
    const QString text = eingabe->text();
    if (!admin::nummerGueltig(text)) {
        platform::MsgBox(z.formatMeldung + QStringLiteral("\nBsp: 0150/2007"));
        eingabe->setFocus();
        return;
    }
    // The returned text is verdict and message in one: empty means the number may be used.
    if (const QString vergeben = admin::nummerVergebenPruefen(B::DBPath, z, text); !vergeben.isEmpty()) {
        platform::MsgBox(vergeben);
        eingabe->setFocus();
        return;
    }
    if (platform::MsgBox(admin::nummerFrage(z, text), MsgButtons::YesNo, z.frageTitel) != MsgResult::Yes)
        return;
    // Taken after the question, so a dialog left open past midnight counts for the new day.
    // Writing and the new suggestion below use this same date.
    const QDate heute = platform::clock().today();
    const QString fehler = admin::nummerAendern(B::DBPath, z, text, heute);
    // After a failure the label still shows the old number and the box keeps the typed one, so the
    // change can be tried again.
    if (!fehler.isEmpty()) {
        platform::MsgBox(fehler);
        return;
    }
    platform::MsgBox(z.fertig);
    if (anzeige)
        anzeige->setText(text);
    if (eingabe)
        eingabe->setText(admin::eingabeVorgabe(heute));
}

void AdminForm::zuLangGetippt(int zeile, QLineEdit* eingabe) {
    // The message box runs its own event loop, in which further rejected input can arrive. The
    // flag keeps a second message from opening on top of the first.
    if (zuLangOffen_ || !eingabe)
        return;
    zuLangOffen_ = true;
    platform::MsgBox(admin::zuLangMeldung(admin::nummernzeilen()[size_t(zeile)], eingabe->text()));
    zuLangOffen_ = false;
}

void AdminForm::Command5_Click() {
    Unload();
}

// ---- Reorganisation ----

void AdminForm::Command6_Click() {
    if (platform::MsgBox(QStringLiteral("Sind Sie sicher, dass Sie die Datenbank reorganisieren wollen?\n"
                                        "Es muss sichergestellt sein, dass während der Reorganisation\n"
                                        "kein Zugriff auf die Datenbanken erfolgt!"),
                         MsgButtons::YesNo,
                         QStringLiteral("Datenbank wirklich reorganisieren?")) != MsgResult::Yes)
        return;
    // Bars left full by an earlier run are emptied first, so that a full bar stands for a table
    // done in this run.
    for (int i = 0; i < 7; ++i)
        if (QProgressBar* b = reorgBalken(i))
            b->setValue(0);
    QStringList uebersprungen;
    const auto& tabellen = admin::reorgtabellen();
    for (int i = 0; i < int(tabellen.size()); ++i) {
        // The tables are worked through one after the other, and a failure does not stop the rest;
        // its message is kept for the summary at the end.
        const admin::Reorgergebnis r = admin::tabelleReorganisieren(B::DBPath, tabellen[size_t(i)].tabelle);
        if (QProgressBar* b = reorgBalken(i)) {
            // A table of one line or none still shows as done.
            const int max = int(std::max<qsizetype>(r.zeilen - 1, 1));
            // The bar goes from empty to full in one move after its table is done. 250 lines give
            // a range of 0 to 249 with the value 249; one line or none gives 0 to 1 with the value
            // 1, which also avoids the busy range 0 to 0. A failed table stays at 0.
            b->setRange(0, max);
            b->setValue(r.ok ? max : 0);
        }
        if (!r.ok)
            uebersprungen << r.meldung;
    }
    if (uebersprungen.isEmpty())
        platform::MsgBox(QStringLiteral("Reorganisation der Datenbanken abgeschlossen"));
    else
        platform::MsgBox(QStringLiteral("Diese Datenbanken wurden nicht reorganisiert:\n") +
                         uebersprungen.join(QLatin1Char('\n')));
}

// ---- Backups and restore ----

QString AdminForm::ordnerWaehlen(const QString& titel) {
    // The dialog starts in the user's home folder, and an empty answer is passed on as it is, so
    // callers can test it for a cancel.
    QString ordner = platform::dialogs().folder(titel, QDir::homePath());
    if (ordner.isEmpty())
        return QString();
    // The callers get the folder with one closing slash: "D:/Sicherung" becomes "D:/Sicherung/",
    // while a drive root such as "D:/" already has it and stays unchanged.
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

void AdminForm::einzelsicherung(const QString& frageTitel, const QString& frage, const QString& dialogTitel,
                                const QStringList& endungen, QProgressBar* balken) {
    // The folder is chosen before the question, because the question names both source and target.
    const QString ziel = ordnerWaehlen(dialogTitel);
    if (ziel.isEmpty())
        return;
    if (platform::MsgBox(frage + QStringLiteral("\n\nQuelle: ") + B::DBPath +
                             QStringLiteral("\n\nZielpfad: ") + ziel,
                         MsgButtons::YesNo, frageTitel) != MsgResult::Yes)
        return;
    // The copy lets events run, and the window may be closed in one of them. The guarded pointer
    // then turns null and the callbacks skip the bar instead of writing to a deleted widget.
    const QPointer<QProgressBar> bar(balken);
    admin::Fortschrittsmeldung m;
    m.umfang = [bar](int n) {
        if (!bar)
            return;
        // Twelve files give a range of 0 to 12 starting at 0. With no files the range becomes 0 to
        // 1 and the value 1, so the bar stands full rather than busy.
        bar->setRange(0, std::max(n, 1));
        bar->setValue(n == 0 ? 1 : 0);
        bar->setVisible(true);
    };
    // No events while this thread holds the data folder's lock (a copy run inside another write).
    m.datei = [bar](int pos) {
        if (!platform::sperreGehalten())
            QCoreApplication::processEvents();
        // Tested after the events above, since these may have removed the bar. The second round of
        // events lets the new value be painted before the next file.
        if (bar)
            bar->setValue(pos);
        if (!platform::sperreGehalten())
            QCoreApplication::processEvents();
    };
    // The qualified name is needed: inside the class the plain one finds this member function
    // first.
    const admin::Kopierergebnis e = admin::einzelsicherung(B::DBPath, ziel, endungen, m);
    // Success and refusal each have their own text. Another outcome is reported only when it names
    // a source or a target that the message can show.
    if (e.art == admin::Kopierergebnis::Art::Erfolg)
        platform::MsgBox(QStringLiteral("Kopiervorgang abgeschlossen!"));
    else if (e.art == admin::Kopierergebnis::Art::Verweigert)
        platform::MsgBox(e.meldung);
    else if (!e.quelle.isEmpty() || !e.ziel.isEmpty())
        platform::MsgBox(admin::kopierfehlerText(e));
    // A data folder that cannot be listed ends the command without a message.
    if (bar)
        bar->setVisible(false);
}

void AdminForm::Command10_Click() {
    // This backup and the one of the templates run through the same code; the list of file endings
    // decides what is copied, and each has its own bar.
    einzelsicherung(QStringLiteral("Datenbanken nun kopieren?"),
                    QStringLiteral("Sollen die Datenbanken nun kopiert werden?"),
                    QStringLiteral("Sicherung der Datenbanken"), admin::datenbankEndungen(), Sicherung);
}

void AdminForm::Command12_Click() {
    einzelsicherung(QStringLiteral("Vorlagen nun kopieren?"),
                    QStringLiteral("Sollen die Vorlagen nun kopiert werden?"),
                    QStringLiteral("Sicherung der Vorlagen"), admin::wordvorlagenEndungen(), Sicherung2);
}

std::optional<admin::Fortschrittsmeldung> AdminForm::fortschrittZeigen() {
    // The window passed here is the mark of the run. The later calls of zeigtLauf(this) and
    // LaufBeenden(this) must use the same pointer to find it again.
    return admin::sicherungsfortschrittZeigen(this);
}

void AdminForm::laufBeenden(const admin::Kopierergebnis& e, const QString& erfolg) {
    using Art = admin::Kopierergebnis::Art;
    // A cancelled run is ended through LaufBeenden. Otherwise the progress window is hidden only
    // while it still shows this window's run, so that the display of another run is left alone.
    if (e.art == Art::Abgebrochen)
        forms::get<Fortschritt2>().LaufBeenden(this);
    else if (forms::get<Fortschritt2>().zeigtLauf(this))
        forms::get<Fortschritt2>().Hide();
    // A backup that did not finish says so, and what became of its folder; a cancelled restore
    // ends without a word, as does a run the program's end cancelled.
    const QString meldung = e.ok() ? erfolg : admin::nichtBeendetMeldung(e);
    // On success the caller's text is shown, otherwise the one built from the result; an empty
    // text from either means that nothing is said.
    if (!meldung.isEmpty() && !(e.art == Art::Abgebrochen && platform::programEnding()))
        platform::MsgBox(meldung);
}

void AdminForm::Command11_Click() {
    platform::MsgBox(QStringLiteral("Wählen Sie nun ein Backup-Verzeichnis. In diesem Verzeichnis werden "
                                    "zusätzliche Ordner angelegt!"));
    const QString ziel = ordnerWaehlen(QStringLiteral("Wählen Sie ein Backup-Verzeichnis"));
    if (ziel.isEmpty())
        return;
    // One point in time for the whole backup, taken before the question, so it does not depend on
    // how long the question stays open.
    const QDateTime jetzt = platform::clock().now();
    if (platform::MsgBox(QStringLiteral("Sollen die Backup-Daten nun kopiert werden?\n\nZielpfad: ") + ziel,
                         MsgButtons::YesNo, QStringLiteral("Backupdaten nun kopieren?")) != MsgResult::Yes)
        return;
    // Without a value the progress window is busy with another run. The user has been told by
    // then, so the command just ends.
    const auto fortschritt = fortschrittZeigen();
    if (!fortschritt)
        return;
    const admin::Sicherungsorte orte{platform::programFolder(), B::DBPath};
    const admin::Kopierergebnis e = admin::vollsicherung(orte, ziel, jetzt, *fortschritt);
    laufBeenden(e, QStringLiteral("Backup erfolgreich!"));
}

// The order of the steps matters: the checks and the confirmation come first, then the data
// windows close, then the copy runs, then the new data is shown. Each return before the copy
// leaves the data folder as it was.
void AdminForm::Command13_Click() {
    // A mail merge reads the templates and the customer table a restore puts back; none starts
    // while this one is under way.
    if (const QString h = common::ruecksicherungHindernis(); !h.isEmpty()) {
        platform::MsgBox(h, MsgButtons::OK, QStringLiteral("Seriendruck läuft"),
                         platform::MsgIcon::Exclamation);
        return;
    }
    // Held under a name until the function returns by whichever way; a nameless object would be
    // gone at the end of its own statement. It is created before the first dialog, because a
    // dialog lets events run and a mail merge could be started from there.
    const common::Ruecksicherungslauf lauf;
    platform::MsgBox(
        QStringLiteral("Wählen Sie nun ein Backup-Verzeichnis um eine Datensicherung zurückzuspielen.\n"
                       "In diesem Verzeichnis muss sich eine Datei mit dem Namen 'Backupdata.txt' "
                       "befinden!"));
    const QString ordner = ordnerWaehlen(QStringLiteral("Wählen Sie ein Backup-Verzeichnis"));
    if (ordner.isEmpty())
        return;
    // Checked separately and first, so a wrongly chosen folder gets a message that names the
    // expected file.
    if (!admin::backupdatenLesen(ordner)) {
        platform::MsgBox(
            QStringLiteral("Backupdata.txt nicht gefunden oder fehlerhaft. Rückspielen der Daten wurde "
                           "abgebrochen!"));
        return;
    }
    // Everything that would stop the restore halfway is found before anything is copied.
    const admin::Ruecksicherungsplan plan =
        admin::ruecksicherungPruefen(ordner, platform::programFolder(), B::DBPath);
    // The plan serves as a check only; ruecksicherung is given the same folders and not the plan.
    if (!plan.ok()) {
        platform::MsgBox(plan.fehler);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Soll nun die Datensicherung zurückgespielt werden?\n\n"
                                        "ACHTUNG: Bisherige Daten werden komplett überschrieben!!!"),
                         MsgButtons::YesNo, QStringLiteral("Backupdaten nun kopieren?")) != MsgResult::Yes)
        return;
    // The windows that show the data folder close first, each asking where typed work would go:
    // nothing typed is stored over the data played back, and none shows what it replaced.
    QString behalten;
    // Comes after the confirmation, so no window is closed for a restore the user then declines,
    // and before the progress window appears. On a refusal, behalten carries the text for the
    // message.
    if (!common::DatenfensterSchliessen(this, &behalten)) {
        platform::MsgBox(admin::nichtZurueckgespieltMeldung(behalten), MsgButtons::OK,
                         QStringLiteral("Rückspielen abgebrochen"), platform::MsgIcon::Exclamation);
        return;
    }
    const auto fortschritt = fortschrittZeigen();
    if (!fortschritt)
        return;
    // The data folder passed in is the one in force before the restore. The callback reads the
    // settings again and only then returns the folder, as the settings played back may name a
    // different one; returning it before the reading would give the old path.
    const admin::Kopierergebnis e = admin::ruecksicherung(
        ordner, platform::programFolder(), B::DBPath,
        [] {
            common::ConfigLesenUndZeigen();
            return B::DBPath;
        },
        *fortschritt);
    // A cancel or refusal changed nothing; after the last step (also one that failed and is
    // completed by the next lock) this window and the control centre show the data on disk.
    if (e.art != admin::Kopierergebnis::Art::Abgebrochen && e.art != admin::Kopierergebnis::Art::Verweigert) {
        // Events ran during the copy, so this window may have been closed meanwhile and its
        // widgets may be gone. The other windows are refreshed in either case.
        if (isFormLoaded())
            datenZeigen();
        common::DatenNeuZeigen();
    }
    // A press of "Abbrechen" once the last step had begun is asked about no more: the person is
    // told that the restore was complete by then.
    QCoreApplication::processEvents();
    // Evaluated after the waiting clicks were delivered and before laufBeenden, which hides the
    // progress window. The flag counts only while that window still shows this run.
    const bool zuSpaet =
        e.ok() && forms::get<Fortschritt2>().zeigtLauf(this) && forms::get<Fortschritt2>().Abbruch;
    // The text passed here is used only if the restore succeeded; for a failure or a cancel
    // laufBeenden builds its own.
    laufBeenden(e, admin::ruecksicherungFertigText(e, zuSpaet));
}
