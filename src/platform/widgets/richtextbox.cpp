#include "platform/widgets/richtextbox.h"

namespace platform {

namespace {

// The box's document with the QTextEdit's caret, laid out for printing as the box shows it.
class BoxText final : public RichText {
public:
    explicit BoxText(RichTextBox& box) : RichText(*box.document()), box_(box) {}

protected:
    QTextCursor caret() const override { return box_.textCursor(); }
    void setCaret(const QTextCursor& caret) override { box_.setTextCursor(caret); }
    QPointF layoutDpi() const override { return {double(box_.logicalDpiX()), double(box_.logicalDpiY())}; }

private:
    RichTextBox& box_;
};

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent), text_(std::make_unique<BoxText>(*this)) {}

RichTextBox::~RichTextBox() = default;

} // namespace platform
