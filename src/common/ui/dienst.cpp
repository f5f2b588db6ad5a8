/*
 * Records which window is served together with its task value, compares that value later, and runs
 * a callback once when the task ends. Both dienen overloads name the window first and then connect
 * through beobachten. loesen() cuts only the connections, so the window and task stay readable for
 * dientNoch and verfallenMelden.
 */
#include "common/ui/dienst.h"

#include "platform/dialogs.h"
#include "platform/widgets/forms.h"

#include <memory>

namespace common {

// The connections are not copied, and the old ones are cut. Self-assignment is left out, or the
// object would lose its own call.
Dienst& Dienst::operator=(const Dienst& d) {
    if (this != &d) {
        loesen();
        fenster_ = d.fenster_;
        aufgabe_ = d.aufgabe_;
    }
    return *this;
}

Dienst& Dienst::operator=(const QWidget* fenster) {
    loesen();
    fenster_ = fenster;
    const auto* form = qobject_cast<const forms::FormBase*>(fenster);
    aufgabe_ = form ? form->aufgabe() : QVariant();
    return *this;
}

// A destroyed window turns the QPointer null and gives false. A widget that is no FormBase has no
// task to compare and counts as served while it exists.
bool Dienst::dientNoch() const {
    if (!fenster_)
        return false;
    const auto* form = qobject_cast<const forms::FormBase*>(fenster_.data());
    return !form || form->aufgabe() == aufgabe_;
}

void Dienst::verfallenMelden(const QString& was) const {
    const QString fenster = fenster_ ? fenster_->windowTitle() : QString();
    platform::MsgBox(QStringLiteral("%1 wurde nicht übernommen: Das Fenster „%2“, für das die Suche geöffnet "
                                    "wurde, zeigt inzwischen einen anderen Vorgang oder ist geschlossen.\n"
                                    "Bitte die Suche dort erneut öffnen.")
                         .arg(was, fenster),
                     platform::MsgButtons::OK, QStringLiteral("Nicht übernommen"),
                     platform::MsgIcon::Exclamation);
}

void Dienst::dienen(const QWidget* fenster, QObject* empfaenger, std::function<void()> endet) {
    *this = fenster;
    beobachten(empfaenger, std::move(endet));
}

void Dienst::dienen(const Dienst& d, QObject* empfaenger, std::function<void()> endet) {
    const Dienst kopie = d; // `d` may be this one: its call at the task's end is let go as well
    *this = kopie;
    if (fenster_ && !dientNoch()) {
        // The task ended before a connection was made, so no signal will report it; the step runs
        // here instead.
        endet();
        return;
    }
    beobachten(empfaenger, std::move(endet));
}

void Dienst::beobachten(QObject* empfaenger, std::function<void()> endet) {
    const auto* form = qobject_cast<const forms::FormBase*>(fenster_.data());
    if (!form)
        return;
    // Both connections share one step through this pointer, and s keeps it alive when loesen()
    // drops them.
    auto schritt = std::make_shared<std::function<void()>>(std::move(endet));
    const auto ende = [this, schritt] {
        // Let go first: the step may serve anew.
        const auto s = schritt;
        loesen();
        (*s)();
    };
    aufgabeEndet_ = QObject::connect(form, &forms::FormBase::aufgabeEndet, empfaenger, ende);
    entladen_ = QObject::connect(form, &forms::FormBase::loadedChanged, empfaenger, [ende](bool geladen) {
        if (!geladen)
            ende();
    });
}

void Dienst::loesen() {
    QObject::disconnect(aufgabeEndet_);
    QObject::disconnect(entladen_);
}

// Row 0 is a valid row, so having none is told by RGÜbernahme and -1, not by 0.
void Belegzeilendienst::zeileDienen(std::optional<int> zeile, const QWidget* editor, QObject* fenster,
                                    std::function<void()> vergessen) {
    RGÜbernahme = zeile.has_value();
    Zeile = zeile.value_or(-1);
    if (zeile)
        belegWache_.dienen(editor, fenster, std::move(vergessen));
    else
        belegWache_ = nullptr;
}

} // namespace common
