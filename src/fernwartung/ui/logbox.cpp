#include "fernwartung/ui/logbox.h"

#include "fernwartung/supportprotokoll.h"

#include <QScrollBar>
#include <QTextCursor>

namespace fernwartung {

Logbox::Logbox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void Logbox::setzen(const QString& text) {
    text_ = text;
    setPlainText(text_);
    caretAnsEnde();
}

void Logbox::anfuegen(const QString& eintrag, bool kuerzen) {
    const QString neu = kuerzen ? logAnfuegen(text_, eintrag) : logAnfuegenOhneKuerzen(text_, eintrag);
    if (!neu.startsWith(text_) || text_.isEmpty()) {
        setzen(neu);
        return;
    }
    // Only the new entry is added to the shown text: a transfer logs a line per chunk.
    const QString dazu = neu.mid(text_.size());
    text_ = neu;
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertText(dazu);
    caretAnsEnde();
}

void Logbox::caretAnsEnde() {
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace fernwartung
