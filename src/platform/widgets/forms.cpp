#include "platform/widgets/forms.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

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
    emit loadedChanged(true);
    Form_Load();
}

void FormBase::Show() {
    ensureLoaded();
    if (!loaded_) // Form_Load may unload the window again
        return;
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
