#include "fernwartung/ui/logbox.h"

#include "fernwartung/supportprotokoll.h"

#include <QScrollBar>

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
    setzen(kuerzen ? logAnfuegen(text_, eintrag) : logAnfuegenOhneKuerzen(text_, eintrag));
}

void Logbox::caretAnsEnde() {
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace fernwartung
