#pragma once
// A rich-text document with a caret: reads and writes RTF, finds and replaces text on it and prints
// it. It needs no widgets, so rules fill and print their templates through it; the rich-text box
// of the windows (richtextbox.h) works on its own document through one.
#include <QPointF>
#include <QString>
#include <QTextCursor>
#include <memory>

class QTextDocument;

namespace platform {

class PrintJob;

class RichText {
public:
    // An empty document of its own.
    RichText();
    virtual ~RichText();
    RichText(const RichText&) = delete;
    RichText& operator=(const RichText&) = delete;

    QTextDocument* document() const { return doc_; }

    // The content as RTF. Text that does not start with "{\rtf" is taken as plain text.
    void setTextRTF(const QString& rtf);
    QString textRTF() const;

    // Plain text; CR LF, LF and CR each end a paragraph. It takes the format at the caret; the
    // header, footer and pictures of an earlier RTF text go.
    void setPlainText(const QString& text);
    // The plain text with CR LF between paragraphs.
    QString text() const;
    // Empties the document.
    void clear();

    // Reads a file (Windows-1252) as RTF or plain text; false when it is missing or unreadable,
    // and the content then stays as it was.
    bool loadFile(const QString& path);
    // Writes the content as RTF, atomically.
    bool saveFile(const QString& path) const;

    // Position of the first occurrence of text at or after `from` in the document, or -1.
    // Positions are those of setSelStart (the plain text's indexes when there is no table).
    int find(const QString& text, int from = 0, bool caseSensitive = false) const;
    // Replaces every occurrence (exact case), also in the header and footer, by the value as plain
    // text, in the format of the occurrence's first character; line breaks in the value start new
    // paragraphs. The search goes on behind each inserted value, so a value holding the placeholder
    // is not filled again.
    // Returns the number of replacements.
    int replaceAll(const QString& placeholder, const QString& value);
    // Inserts plain text at the caret, replacing the selection; the caret ends behind it.
    void insertAtCaret(const QString& text);

    int selStart() const;
    void setSelStart(int pos); // clears the selection
    int selLength() const;
    void setSelLength(int length);
    bool hasSelection() const;

    // Prints the content (only the selection when selectionOnly and text is selected) into a job
    // the caller has begun and ends afterwards: A4 with 20 mm margins, page by page, the RTF
    // text's header and footer on each page (also with only the selection). A job without a
    // painter gets each line through text() instead (pictures have no text there).
    void print(PrintJob& job, bool selectionOnly = false) const;

protected:
    // Works on a document the caller owns and keeps alive (the box's).
    explicit RichText(QTextDocument& document);

    // The caret with its selection; a subclass may keep it elsewhere (the box in its QTextEdit).
    virtual QTextCursor caret() const;
    virtual void setCaret(const QTextCursor& caret);
    // Resolution the document is laid out at before a painter scales it onto the page: that of
    // the screen.
    virtual QPointF layoutDpi() const;

private:
    std::unique_ptr<QTextDocument> own_;
    QTextDocument* doc_;
    QTextCursor caret_;
};

} // namespace platform
