/*
 * Turns four typed first numbers into the number records that start the document tables. Loading
 * fills the boxes with a default and the year labels; OK checks every entry, then that every table
 * can be read, and only then writes. The outcome travels through the shared NeueDBOK, which the
 * start waits on: setResult stores it and wakes the wait. Unloading fills in the cancelled value
 * if no outcome was set, so each way out of the dialog ends that wait.
 */
#include "app/ui/abrgnewdialog.h"
#include "common/tabellen.h"

#include "app/startup.h"
#include "app/ui/startform.h"
#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/records.h"
#include "common/ui/widgets.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <optional>

namespace B = Belegwerk_Ctrl;

ABRGNewDialog::ABRGNewDialog() {
    setObjectName(QStringLiteral("ABRGNewDialog"));
}

void ABRGNewDialog::buildControls() {
    setWindowTitle(QStringLiteral("Angebote- und RechnungenNr. generieren"));
    // With CustomizeWindowHint the window gets just the decorations named here: a title and a
    // close button, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    Label1 = common::makeControl<QLabel>(
        this, "Label1",
        QStringLiteral("Belegwerk hat keine Angbeots-, Lieferschein- und Rechnungsdatenbank "
                       "gefunden. Vermutlich ist dies der erste Start von Belegwerk. "));
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = common::makeControl<QLabel>(
        this, "Label2",
        QStringLiteral("Tragen Sie in den unteren Feldern die entsprechenden Lieferschein-, "
                       "Rechnungs- und Angebotsnummer ein, damit die Datenbank weitergeführt "
                       "werden kann!"));
    Label2->setWordWrap(true);
    left->addWidget(Label1);
    left->addWidget(Label2);

    auto* grid = new QGridLayout;
    // Builds one grid line and stores the new box and year label in the members passed by
    // reference. A maxLen of 0 sets no limit on the box.
    auto row = [&](int r, const QString& caption, QPointer<QLineEdit>& box, const char* boxName, int maxLen,
                   QPointer<QLabel>& year, const char* yearName, const QString& hint) {
        box = common::makeControl<QLineEdit>(this, boxName);
        if (maxLen > 0)
            box->setMaxLength(maxLen);
        box->setFixedWidth(70);
        year = common::makeControl<QLabel>(this, yearName);
        grid->addWidget(new QLabel(caption, this), r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(year, r, 2);
        auto* h = new QLabel(hint, this);
        h->setStyleSheet(QStringLiteral("color: #555;"));
        grid->addWidget(h, r, 3);
    };
    // The delivery note and credit note boxes take entries of any length, so for them too long an
    // entry is first noticed by the length check in OKButton_Click.
    row(0, QStringLiteral("Lieferschein Nr."), Text3, "Text3", 0, Label10, "Label10",
        QStringLiteral("(erste zu vergebende  LieferscheinNr.)"));
    row(1, QStringLiteral("RechnungsNr.:"), Text1, "Text1", 4, Label7, "Label7",
        QStringLiteral("(erste zu vergebende  RechnungsNr.)"));
    row(2, QStringLiteral("AngebotsNr."), Text2, "Text2", 4, Label8, "Label8",
        QStringLiteral("(erste zu vergebende  AngebotsNr.)"));
    row(3, QStringLiteral("Gutschriften Nr."), Text4, "Text4", 0, Label13, "Label13",
        QStringLiteral("(erste zu vergebende  GutschriftenNr.)"));
    grid->setColumnStretch(3, 1);
    left->addLayout(grid);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    OKButton = common::makeControl<QPushButton>(this, "OKButton", QStringLiteral("OK"));
    CancelButton = common::makeControl<QPushButton>(this, "CancelButton", QStringLiteral("Abbrechen"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    root->addLayout(buttons);

    // The tab order differs from the order on screen: the credit note box, last in the grid, comes
    // after both buttons.
    setTabOrder(Text3, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, Text4);

    connect(OKButton, &QPushButton::clicked, this, &ABRGNewDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ABRGNewDialog::CancelButton_Click);
    // Taken last, when all controls are in the layout, so the size hint covers them; 640 x 230 is
    // the smallest size.
    setFixedSize(sizeHint().expandedTo(QSize(640, 230)));
}

// The value must be stored before the notification, because the waiting start looks at NeueDBOK
// when it is woken.
void ABRGNewDialog::setResult(const QString& value) {
    B::NeueDBOK = value;
    platform::notifyStateChanged();
}

void ABRGNewDialog::Form_Load() {
    // Clears the outcome of an earlier opening. A left-over "1" or "0" would end the start's wait
    // at once and keep Form_Unload from recording a cancellation.
    setResult(QString());
    // The labels hold the slash as well as the year, so letzteNummer can append their text as it
    // stands.
    const QString year = QLatin1Char('/') + startup::jahrText(platform::clock().today());
    for (QLineEdit* box : {Text3.data(), Text1.data(), Text2.data(), Text4.data()}) {
        // 0101 as the first number stores 0100 as the last one given. The text is selected so that
        // typing replaces it.
        box->setText(QStringLiteral("0101"));
        box->selectAll();
    }
    for (QLabel* l : {Label10.data(), Label7.data(), Label8.data(), Label13.data()})
        l->setText(year);
    Text3->setFocus();
}

// The tables keep the last number given, not the next one, hence the step back by one. The
// smallest entry accepted is 0001, which gives 0000 and the year.
std::optional<QString> ABRGNewDialog::letzteNummer(const QString& eingabe, const QString& jahrLabel) {
    // Only four digits make a counter; 0000 has no predecessor of four digits.
    static const QRegularExpression fourDigits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    if (!fourDigits.match(eingabe).hasMatch())
        return std::nullopt;
    // Cannot fail after the pattern match, and reads leading zeros as decimal: 0101 is 101.
    const int n = eingabe.toInt();
    if (n < 1)
        return std::nullopt;
    // Pads back to four digits: 101 - 1 = 100 becomes 0100, and a label of /2007 makes it
    // 0100/2007.
    return QStringLiteral("%1").arg(n - 1, 4, 10, QLatin1Char('0')) + jahrLabel;
}

// Works in three stages: check the entries, check the tables, write. A refusal in the first two
// leaves the tables untouched and the dialog open for another try.
void ABRGNewDialog::OKButton_Click() {
    struct Row {
        QLineEdit* box;
        QLabel* year;
        const char* message;
    };
    // Checked in this order: credit note, delivery note, invoice, offer.
    const Row rows[] = {
        {Text4, Label13, "Gutschriftnummer weist falsches Format auf!!"},
        {Text3, Label10, "Lieferscheinnummer weist falsches Format auf!!"},
        {Text1, Label7, "Rechnungsnummer weist falsches Format auf!!"},
        {Text2, Label8, "Angebotsnummer weist falsches Format auf!!"},
    };
    // Shows the row's message and puts the cursor in its box. It returns nothing, so "return
    // refuse(r)" both reports and leaves the handler at the first wrong entry.
    auto refuse = [](const Row& r) {
        platform::MsgBox(QString::fromUtf8(r.message) + QStringLiteral("\nBsp: 0150/2007"));
        r.box->setFocus();
    };
    // Length errors in any box come before number errors in any box.
    for (const Row& r : rows)
        if (r.box->text().size() != 4)
            return refuse(r);
    for (const Row& r : rows)
        if (!common::isNumeric(r.box->text()))
            return refuse(r);
    // Catches what passes the two checks above, such as 0000, which has four characters and is
    // numeric. The write loop relies on this pass when it dereferences letzteNummer without asking
    // again.
    for (const Row& r : rows)
        if (!letzteNummer(r.box->text(), r.year->text()))
            return refuse(r);

    // Read once, so that all four records carry the same date even around midnight.
    const QDate today = platform::clock().today();
    // The order in which the tables are read and written; it is independent of the order of the
    // checks above.
    const struct {
        const QString& file;
        QLineEdit* box;
        QLabel* year;
    } tables[] = {{tabellen::Rechnungen, Text1, Label7},
                  {tabellen::Angebote, Text2, Label8},
                  {tabellen::Lieferscheine, Text3, Label10},
                  {tabellen::Gutschriften, Text4, Label13}};
    // A table that exists but cannot be read stops everything before anything is written.
    for (const auto& t : tables) {
        // Only the status matters here and the content is dropped. Any status other than
        // Unreadable lets the run go on.
        const auto read = common::Table::read(B::DBPath, t.file);
        if (read.status() == common::Table::Status::Unreadable) {
            platform::MsgBox(read.errorMessage() + QStringLiteral("\nEs wurden keine Datenbanken angelegt."));
            return;
        }
    }
    for (const auto& t : tables) {
        const QString line = startup::Nummernsatz(*letzteNummer(t.box->text(), t.year->text()), today);
        const QString error = startup::nummernsatzVoranstellen(B::DBPath, t.file, line);
        // Stops at the first table that fails; those before it already have their record. The
        // outcome stays empty and the dialog open, so the start keeps waiting.
        if (!error.isEmpty()) {
            platform::MsgBox(error +
                             QStringLiteral("\nDie Datenbanken wurden nicht vollständig angelegt. "
                                            "Bitte prüfen Sie den Datenbanken-Pfad:\n") +
                             B::DBPath);
            return;
        }
    }
    platform::MsgBox(QStringLiteral("Lieferscheindatenbank, Rechnungsdatenbank, Gutschriftendatenbank und "
                                    "Angebotsdatenbank wurde generiert!"));
    // Must come before Unload: Form_Unload turns an empty outcome into "0", and the start would
    // take the generated tables for a cancellation.
    setResult(QStringLiteral("1"));
    // The start hid its window when it opened this dialog; it is brought back only if it is still
    // loaded.
    if (forms::isLoaded<StartForm>())
        forms::get<StartForm>().Show();
    Unload();
}

// Sets no outcome itself; Form_Unload records the cancellation, as it does for the close button of
// the frame.
void ABRGNewDialog::CancelButton_Click() {
    Unload();
}

void ABRGNewDialog::Form_Unload(bool&) {
    // Leaving without generating (Abbrechen, the frame, the program end) counts as cancelled.
    if (B::NeueDBOK.isEmpty())
        setResult(QStringLiteral("0"));
}
