/*
 * Forms live on as objects while their controls come and go: ensureLoaded() builds the controls
 * and runs Form_Load, Unload() asks the two unload handlers and then discards them. Show() loads
 * first, and closing a loaded window goes through Unload(), so a handler can refuse it. The list
 * in detail owns the added forms until destroyAll() empties it.
 */
#include "platform/forms.h"

#include <QCloseEvent>
#include <QLayout>

namespace forms {

FormBase::FormBase(QWidget* parent) : QWidget(parent, Qt::Window) {}

FormBase::~FormBase() = default;

void FormBase::ensureLoaded() {
    if (loaded_)
        return;
    buildControls();
    // Set before Form_Load, so a call of ensureLoaded() from inside it returns at once instead of
    // building twice.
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

void FormBase::Hide() { hide(); }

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
    // Direct children only: each takes its own subtree along, so a deeper list would hold pointers
    // already deleted.
    const auto children = findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    for (QObject* c : children) {
        if (c->isWidgetType() || qobject_cast<QLayout*>(c))
            delete c;
    }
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
    for (auto& e : list)
        if (e.form->isFormLoaded())
            e.form->Unload();
    // Unload handlers may have created further objects; take them all.
    std::vector<detail::Entry> gone;
    // The list is empty before the first form dies, so a destructor that calls find() gets
    // nullptr.
    gone.swap(list);
    gone.clear();
}

} // namespace forms
