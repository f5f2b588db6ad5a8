/*
 * Ties one callback to two signals of a form, its task ending and its unloading, and drops both
 * connections at the first of them, so it runs once.
 */
#include "common/ui/aufgabenwache.h"

#include "platform/widgets/forms.h"

#include <memory>

namespace common {

void Aufgabenwache::bewachen(QObject* empfaenger, const QWidget* fenster, std::function<void()> endet) {
    loesen();
    const auto* form = qobject_cast<const forms::FormBase*>(fenster);
    if (!form)
        return;
    // Both connections copy the closure, so the step is shared; the local copy outlives loesen(),
    // which drops its holders.
    auto schritt = std::make_shared<std::function<void()>>(std::move(endet));
    const auto ende = [this, schritt] {
        // Let go first: the step may set a new watch.
        const auto s = schritt;
        loesen();
        (*s)();
    };
    aufgabe_ = QObject::connect(form, &forms::FormBase::aufgabeEndet, empfaenger, ende);
    laden_ = QObject::connect(form, &forms::FormBase::loadedChanged, empfaenger, [ende](bool geladen) {
        if (!geladen)
            ende();
    });
}

void Aufgabenwache::loesen() {
    QObject::disconnect(aufgabe_);
    QObject::disconnect(laden_);
}

} // namespace common
