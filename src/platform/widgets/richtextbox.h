#pragma once
// The rich-text box of the windows: a QTextEdit that reads and writes RTF, finds and replaces
// text on the shown document and prints it. All of that is RichText's work on the box's document
// and caret; richText() hands it to rules that fill and print the shown text.
#include "platform/richtext.h"

#include <QTextEdit>
#include <memory>

namespace platform {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // The shown document with the box's caret and selection.
    RichText& richText() { return *text_; }
    const RichText& richText() const { return *text_; }

    // See RichText for each of these.
    void setTextRTF(const QString& rtf) { text_->setTextRTF(rtf); }
    QString textRTF() const { return text_->textRTF(); }
    void setPlainText(const QString& text) { text_->setPlainText(text); }
    void setText(const QString& text) { text_->setPlainText(text); }
    QString text() const { return text_->text(); }
    bool loadFile(const QString& path) { return text_->loadFile(path); }
    bool saveFile(const QString& path) const { return text_->saveFile(path); }
    int find(const QString& text, int from = 0, bool caseSensitive = false) const {
        return text_->find(text, from, caseSensitive);
    }
    int replaceAll(const QString& placeholder, const QString& value) {
        return text_->replaceAll(placeholder, value);
    }
    void insertAtCaret(const QString& text) { text_->insertAtCaret(text); }
    int selStart() const { return text_->selStart(); }
    void setSelStart(int pos) { text_->setSelStart(pos); }
    int selLength() const { return text_->selLength(); }
    void setSelLength(int length) { text_->setSelLength(length); }
    void print(PrintJob& job, bool selectionOnly = false) const { text_->print(job, selectionOnly); }

private:
    std::unique_ptr<RichText> text_;
};

} // namespace platform
