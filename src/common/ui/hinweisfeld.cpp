#include "common/ui/hinweisfeld.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringList>

namespace common {

namespace {

// The hints of one box and what a click or the focus does while it shows one.
class Hinweisfeld : public QObject {
public:
    explicit Hinweisfeld(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }

    static Hinweisfeld* von(QLineEdit* box) {
        for (QObject* c : box->children())
            if (auto* h = dynamic_cast<Hinweisfeld*>(c))
                return h;
        return new Hinweisfeld(box);
    }
    void dazu(const QString& hinweis) {
        if (!hinweise_.contains(hinweis))
            hinweise_ << hinweis;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A box half destroyed is no QLineEdit any longer.
        auto* box = qobject_cast<QLineEdit*>(o);
        if (!box)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            // However the focus came (by the program, Tab, the window becoming active): a box
            // loses its selection while another one takes the desktop's, so it is made anew.
            if (zeigtHinweis(box))
                box->selectAll();
            return false;
        case QEvent::KeyPress:
            // A key that changes the text replaces the hint whole, wherever the cursor stands.
            if (zeigtHinweis(box) && aendertText(static_cast<QKeyEvent*>(e)))
                box->selectAll();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton || !zeigtHinweis(box))
                return false;
            // The box would put the cursor where the click lands, inside the hint (or, on the
            // selected hint, start dragging it): the click selects the whole hint instead.
            if (!box->hasFocus())
                box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            gedrueckt_ = true;
            return true;
        case QEvent::MouseMove:
            // Moving on with the button down would narrow the selection to the part dragged over.
            return gedrueckt_ && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton);
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                gedrueckt_ = false;
            return false;
        default:
            return false;
        }
    }

private:
    static bool aendertText(const QKeyEvent* k) {
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->matches(QKeySequence::Paste))
            return true;
        const Qt::KeyboardModifiers befehl = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        return !(k->modifiers() & befehl) && !k->text().isEmpty() && k->text().front().isPrint();
    }
    // The box shows one of its hints as the program put it there.
    bool zeigtHinweis(const QLineEdit* box) const {
        return box->isEnabled() && !box->isReadOnly() && !box->isModified() &&
               hinweise_.contains(box->text());
    }

    QStringList hinweise_;
    bool gedrueckt_ = false;
};

} // namespace

void hinweisfeld(QLineEdit* box, const QString& hinweis) {
    Hinweisfeld::von(box)->dazu(hinweis);
}

void hinweisZeigen(QLineEdit* box, const QString& hinweis) {
    hinweisfeld(box, hinweis);
    box->setText(hinweis);
    box->selectAll();
}

void eigenerHinweis(QLineEdit* box, hinweise::Feld feld, const QString& hinweis) {
    if (!hinweise::istHinweis(feld, box->text()))
        return;
    if (hinweis.isEmpty())
        box->clear(); // a box without a hint of its own stays empty
    else
        hinweisZeigen(box, hinweis);
}

} // namespace common
