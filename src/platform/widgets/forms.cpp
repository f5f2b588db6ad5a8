#include "platform/widgets/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace forms {

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {}

FormBase::~FormBase() = default;

void FormBase::ensureLoaded() {
    if (loaded_)
        return;
    keptChildren_.clear();
    for (QObject* c : children())
        keptChildren_.append(c);
    buildControls();
    loaded_ = true;
    platziert_ = false;
    emit loadedChanged(true);
    Form_Load();
}

void FormBase::Show(const QWidget* ueber) {
    const bool verborgen = !isVisible();
    // Taken before the load, whose handler may show boxes or other windows.
    const QPointer<const QWidget> oeffner = ueber ? ueber : QApplication::activeWindow();
    ensureLoaded();
    if (!loaded_) // Form_Load may unload the window again
        return;
    if (verborgen) {
        const bool darueber = ueber || (!platziert_ && !eigenerPlatz_);
        platzieren(this, darueber && oeffner && oeffner->window() != this ? oeffner.data() : this);
        platziert_ = true;
    }
    show();
    raise();
    activateWindow();
}

void FormBase::Hide() {
    hide();
}

bool FormBase::Unload() {
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (!cancel)
        Form_Unload(cancel);
    if (cancel) {
        unloading_ = false;
        return false;
    }
    hide();
    discardControls();
    loaded_ = false;
    unloading_ = false;
    emit loadedChanged(false);
    return true;
}

void FormBase::discardControls() {
    clearControlArrays();
    delete layout();
    // Everything made while loaded goes: widgets, layouts, and also timers and other objects
    // that would otherwise keep running and be made twice on the next load.
    const QObjectList current = children();
    QList<QPointer<QObject>> doomed;
    for (QObject* c : current)
        if (!keptChildren_.contains(c))
            doomed.append(c);
    // Nothing that outlives a control, nor another control, watches it any longer: a filter
    // would otherwise see the events of a control half destroyed (a child it loses, say) and
    // compare or cast it as the control it no longer is.
    QList<QObject*> filters{this};
    for (const auto& k : keptChildren_)
        if (k)
            filters.append(k.data());
    for (const auto& c : doomed)
        filters.append(c.data());
    for (const auto& c : doomed) {
        if (!c)
            continue;
        QList<QObject*> watched = c->findChildren<QObject*>();
        watched.prepend(c.data());
        for (QObject* w : watched)
            for (QObject* f : filters)
                w->removeEventFilter(f);
    }
    for (const auto& c : doomed) {
        if (!c)
            continue; // a deleted parent has already taken it
        if (auto* bar = qobject_cast<QMenuBar*>(c.data())) {
            // A menu entry may unload its own window while the menu bar still handles the
            // click: the bar goes once that click is over.
            bar->hide();
            bar->setParent(nullptr);
            bar->deleteLater();
            continue;
        }
        delete c.data();
    }
}

void FormBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const auto buttons = findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            if (b->isDefault() && b->isVisible() && b->isEnabled() && b->window() == this) {
                b->click();
                return;
            }
    }
    QWidget::keyPressEvent(e);
}

void FormBase::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (loaded_)
        Unload();
    else
        hide();
}

void platzieren(QWidget* fenster, const QWidget* ueber) {
    if (!fenster)
        return;
    const QWidget* bezug = ueber ? ueber->window() : nullptr;
    if (bezug != fenster && bezug && !bezug->isVisible())
        bezug = nullptr;
    const QScreen* schirm = bezug ? bezug->screen() : fenster->screen();
    if (!schirm)
        schirm = QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QRect frei = schirm->availableGeometry();
    // The frame is known once the window has been shown; before, room for a title bar and borders.
    QMargins rand(4, 30, 4, 4);
    const QRect aussen = fenster->frameGeometry(), innen = fenster->geometry();
    if (aussen != innen)
        rand = QMargins(innen.left() - aussen.left(), innen.top() - aussen.top(),
                        aussen.right() - innen.right(), aussen.bottom() - innen.bottom());
    // A window that never had a size gets the one show() would give it.
    if (!fenster->testAttribute(Qt::WA_Resized))
        fenster->adjustSize();
    const QSize platz = frei.size().shrunkBy(rand);
    const QSize groesse = fenster->size().boundedTo(platz).expandedTo(fenster->minimumSize());
    if (groesse != fenster->size())
        fenster->resize(groesse);

    QRect ziel(QPoint(0, 0), groesse.grownBy(rand));
    if (bezug == fenster)
        ziel.moveTopLeft(fenster->pos());
    else
        ziel.moveCenter(bezug ? bezug->frameGeometry().center() : frei.center());
    ziel.moveLeft(
        std::clamp(ziel.left(), frei.left(), std::max(frei.left(), frei.right() + 1 - ziel.width())));
    ziel.moveTop(std::clamp(ziel.top(), frei.top(), std::max(frei.top(), frei.bottom() + 1 - ziel.height())));
    fenster->move(ziel.topLeft());
}

namespace detail {
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
FormBase* find(std::type_index t) {
    for (auto& e : entries())
        if (e.type == t)
            return e.form.get();
    return nullptr;
}
FormBase* add(std::type_index t, std::unique_ptr<FormBase> f) {
    entries().push_back({t, std::move(f)});
    return entries().back().form.get();
}
} // namespace detail

std::vector<FormBase*> loadedForms() {
    std::vector<FormBase*> out;
    for (auto& e : detail::entries())
        if (e.form->isFormLoaded())
            out.push_back(e.form.get());
    return out;
}

void destroyAll() {
    auto& list = detail::entries();
    // Handlers may create or load further windows (and grow the list), so go by index and
    // repeat; the bound stops two windows that keep loading each other.
    for (int round = 0; round < 10 && !list.empty(); ++round) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].form->isFormLoaded())
                list[i].form->Unload();
        std::vector<detail::Entry> gone;
        gone.swap(list);
        gone.clear();
    }
}

} // namespace forms
