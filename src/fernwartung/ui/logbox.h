#pragma once
// A read-only log box of the support windows. It keeps its text as the log rule counts it
// (entries joined by CR LF) and shows it as plain text, whatever the peer sent.
#include <QPlainTextEdit>

namespace fernwartung {

class Logbox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Logbox(QWidget* parent = nullptr);
    const QString& text() const { return text_; }
    // Replaces the whole text; the caret goes to the end.
    void setzen(const QString& text);
    // The log rule (cut over 50000 characters to the last 19000, CR LF, entry), or without the cut.
    void anfuegen(const QString& eintrag, bool kuerzen = true);
    void caretAnsEnde();

private:
    QString text_;
};

} // namespace fernwartung
