#pragma once
// The rich-text box of the windows: a QTextEdit that reads and writes RTF, finds and replaces
// text on the shown document and prints it.
#include <QTextEdit>

namespace platform {

class PrintJob;

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The content as RTF. Text that does not start with "{\rtf" is taken as plain text.
    void setTextRTF(const QString& rtf);
    QString textRTF() const;

    // Plain text; CR LF, LF and CR each end a paragraph (QTextEdit would make two of CR LF, and
    // its setText would take HTML).
    void setPlainText(const QString& text);
    void setText(const QString& text) { setPlainText(text); }
    // The plain text with CR LF between paragraphs.
    QString text() const;

    // Reads a file (Windows-1252) as RTF or plain text; false when it is missing or unreadable,
    // and the content then stays as it was.
    bool loadFile(const QString& path);
    // Writes the content as RTF, atomically.
    bool saveFile(const QString& path) const;

    // Position of the first occurrence of text at or after `from` in the document, or -1.
    // Positions are those of setSelStart (the plain text's indexes when there is no table).
    int find(const QString& text, int from = 0, bool caseSensitive = false) const;
    // Replaces every occurrence (exact case), also in the header and footer, by the value as plain text, in
    // the format of the occurrence's first character; line breaks in the value start new paragraphs. The
    // search goes on behind each inserted value, so a value holding the placeholder is not filled again.
    // Returns the number of replacements.
    int replaceAll(const QString& placeholder, const QString& value);
    // Inserts plain text at the caret, replacing the selection; the caret ends behind it.
    void insertAtCaret(const QString& text);

    int selStart() const;
    void setSelStart(int pos); // clears the selection
    int selLength() const;
    void setSelLength(int length);

    // Prints the content (only the selection when selectionOnly and text is selected) into a job
    // the caller has begun and ends afterwards: A4 with 20 mm margins, page by page, the RTF
    // text's header and footer on each page. A job without a painter gets each line through
    // text() instead (pictures have no text there).
    void print(PrintJob& job, bool selectionOnly = false) const;
};

} // namespace platform
