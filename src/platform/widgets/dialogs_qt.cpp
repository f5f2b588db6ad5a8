/*
 * Shows the program's questions and choosers as modal Qt dialogs and turns their outcome into
 * plain values. Each QtDialogs method first calls schleifePruefen, since exec() runs an event
 * loop, then takes an owner from dialogBesitzer. forms::ueberObenGehaltenen is applied to the
 * finished dialog just before exec(). The file and folder choosers share dateienWaehlen.
 */
#include "platform/widgets/dialogs_qt.h"

#include "platform/waituntil.h"
#include "platform/widgets/forms.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {

// Any control can be passed: window() climbs to its top-level window. The cast is needed because a
// dialog's parent must be non-const.
QWidget* dialogBesitzer(const QWidget* besitzer) {
    if (besitzer)
        return const_cast<QWidget*>(besitzer->window());
    return const_cast<QWidget*>(forms::oeffnerVon(nullptr));
}

namespace {

class QtDialogs : public Dialogs {
public:
    MsgResult msgBox(const QString& text, MsgButtons buttons, const QString& title, MsgIcon icon,
                     const QWidget* besitzer) override {
        schleifePruefen(QStringLiteral("Meldung: ") + text);
        QMessageBox box(dialogBesitzer(besitzer));
        // Otherwise Qt guesses the format, and a message containing tags would be rendered as rich
        // text instead of shown as written.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Belegwerk") : title);
        switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        // A short text would make the box narrower than its title, which the window frame then
        // cuts off: the box keeps room for the whole title beside the frame's buttons. (After the
        // icon: setting it builds the box's layout anew.)
        if (auto* raster = qobject_cast<QGridLayout*>(box.layout())) {
            QFont titelSchrift = box.font();
            titelSchrift.setBold(true);
            // Measured in bold, with 160 pixels added for the frame: a title 240 pixels wide asks
            // for a row of 400.
            const int breite = QFontMetrics(titelSchrift).horizontalAdvance(box.windowTitle()) + 160;
            // Goes into a new row below the last one and spans all columns, with no height of its
            // own, so it widens the box only. The layout takes ownership of the spacer.
            raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                            raster->rowCount(), 0, 1, raster->columnCount());
        }
        // Buttons the box does not offer stay null, and the code after exec() relies on that to
        // know which answers were possible.
        QPushButton* ok = nullptr;
        QPushButton* yes = nullptr;
        QPushButton* no = nullptr;
        QPushButton* cancel = nullptr;
        switch (buttons) {
        case MsgButtons::OK:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            break;
        case MsgButtons::OKCancel:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
            break;
        case MsgButtons::YesNo:
            yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
            break;
        case MsgButtons::YesNoDefaultNo:
            yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
            // The one difference from YesNo: pressing Enter at once answers No.
            box.setDefaultButton(no);
            break;
        case MsgButtons::YesNoCancel:
            yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
            break;
        }
        // Esc and the close box count as this button. The order Cancel, No, OK means that
        // dismissing a box never answers Yes.
        if (cancel)
            box.setEscapeButton(cancel);
        else if (no)
            box.setEscapeButton(no);
        else if (ok)
            box.setEscapeButton(ok);
        forms::ueberObenGehaltenen(&box);
        box.exec();
        auto* clicked = box.clickedButton();
        // The null test matters when no button was clicked: in a box with only OK, `clicked` and
        // `yes` would both be null and compare equal, giving Yes.
        if (clicked == yes && yes)
            return MsgResult::Yes;
        if (clicked == no && no)
            return MsgResult::No;
        if (clicked == ok && ok)
            return MsgResult::OK;
        // Reached by a click on Cancel, or when no button was clicked. It then falls back in the
        // same order as the escape button: Cancel, else No, else OK.
        if (cancel)
            return MsgResult::Cancel;
        if (no)
            return MsgResult::No;
        return MsgResult::OK;
    }

    // Cancelling gives nullopt, while confirming an empty field gives an empty string, so callers
    // can tell the two apart.
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override {
        schleifePruefen(QStringLiteral("Eingabe: ") + prompt);
        QInputDialog d(dialogBesitzer(nullptr));
        d.setWindowTitle(title.isEmpty() ? QStringLiteral("Belegwerk") : title);
        d.setLabelText(prompt);
        d.setTextValue(defaultText);
        d.setOkButtonText(QStringLiteral("OK"));
        d.setCancelButtonText(QStringLiteral("Abbrechen"));
        forms::ueberObenGehaltenen(&d);
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.textValue();
    }

    QString openFile(const QString& title, const QString& dir, const QString& filter) override {
        schleifePruefen(QStringLiteral("Datei öffnen"));
        // A cancelled dialog yields an empty list, for which value(0) returns an empty string
        // instead of failing as an index would.
        return dateienWaehlen(dialogBesitzer(nullptr), title, dir, filter, QFileDialog::ExistingFile)
            .value(0);
    }
    QString saveFile(const QString& title, const QString& dir, const QString& filter) override {
        schleifePruefen(QStringLiteral("Datei speichern"));
        // AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
        return dateienWaehlen(dialogBesitzer(nullptr), title, dir, filter, QFileDialog::AnyFile, true)
            .value(0);
    }
    QString folder(const QString& title, const QString& dir) override {
        schleifePruefen(QStringLiteral("Ordner"));
        return dateienWaehlen(dialogBesitzer(nullptr), title, dir, QString(), QFileDialog::Directory)
            .value(0);
    }

    // The QPrinter serves only to carry the dialog's settings; nothing is printed here. On cancel
    // the PrintChoice is returned as constructed.
    PrintChoice printDialog(int copies, const QWidget* besitzer) override {
        schleifePruefen(QStringLiteral("Drucken"));
        QPrinter printer;
        printer.setCopyCount(copies);
        QPrintDialog d(&printer, dialogBesitzer(besitzer));
        d.setWindowTitle(QStringLiteral("Drucken"));
        forms::ueberObenGehaltenen(&d);
        PrintChoice c;
        if (d.exec() != QDialog::Accepted)
            return c;
        c.accepted = true;
        // Never below one copy, even if the printer object reports 0.
        c.copies = std::max(1, printer.copyCount());
        // Only one target is filled in: the file name for PDF output, else the printer's name.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            c.pdfFile = printer.outputFileName();
        else
            c.printer = printer.printerName();
        return c;
    }

    std::optional<QColor> colorDialog(const QColor& initial) override {
        schleifePruefen(QStringLiteral("Farbe"));
        QColorDialog d(initial, dialogBesitzer(nullptr));
        forms::ueberObenGehaltenen(&d);
        if (d.exec() != QDialog::Accepted || !d.selectedColor().isValid())
            return std::nullopt;
        return d.selectedColor();
    }
};
} // namespace

// Runs a modal loop without calling schleifePruefen itself, so the methods above do that first; a
// new caller has to do the same.
QStringList dateienWaehlen(QWidget* eltern, const QString& titel, const QString& ordner,
                           const QString& filter, QFileDialog::FileMode art, bool speichern) {
    QFileDialog d(eltern, titel, ordner, filter);
    d.setFileMode(art);
    d.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Limits the view to folders when a folder is wanted.
    if (art == QFileDialog::Directory)
        d.setOption(QFileDialog::ShowDirsOnly);
    forms::ueberObenGehaltenen(&d);
    return d.exec() == QDialog::Accepted ? d.selectedFiles() : QStringList();
}

std::unique_ptr<Dialogs> makeQtDialogs() {
    return std::make_unique<QtDialogs>();
}

} // namespace platform
