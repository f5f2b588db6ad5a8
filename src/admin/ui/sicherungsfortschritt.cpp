#include "admin/ui/sicherungsfortschritt.h"

#include "common/ui/fortschritt.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"
#include "platform/widgets/forms.h"

#include <QCoreApplication>
#include <algorithm>

namespace admin {

using platform::MsgButtons;
using platform::MsgResult;

Fortschrittsmeldung sicherungsfortschrittZeigen(const QWidget* fuer) {
    auto& f = forms::get<Fortschritt2>();
    f.ShowFuer(fuer);
    f.ProgressBar2->setRange(0, 3);
    f.ProgressBar2->setValue(0);
    f.ProgressBar->setRange(0, 1);
    f.ProgressBar->setValue(0);
    f.Anzahl->clear();
    QCoreApplication::processEvents();

    Fortschrittsmeldung m;
    m.stufe = [](int stufe, const QString& aktion) {
        if (!forms::isLoaded<Fortschritt2>())
            return;
        auto& f = forms::get<Fortschritt2>();
        f.ProgressBar2->setValue(stufe);
        if (!aktion.isEmpty())
            f.Aktion->setText(aktion);
    };
    m.umfang = [](int n) {
        if (!forms::isLoaded<Fortschritt2>())
            return;
        auto& f = forms::get<Fortschritt2>();
        f.ProgressBar->setRange(0, std::max(n, 1));
        f.ProgressBar->setValue(n == 0 ? 1 : 0);
        f.Anzahl->setText(QStringLiteral("%1 Dateien").arg(n));
    };
    m.datei = [](int position) {
        QCoreApplication::processEvents();
        if (forms::isLoaded<Fortschritt2>())
            forms::get<Fortschritt2>().ProgressBar->setValue(position);
        QCoreApplication::processEvents();
    };
    // Between two files: a press of "Abbrechen" is confirmed by a question.
    m.weiter = [] {
        QCoreApplication::processEvents();
        if (platform::programEnding() || !forms::isLoaded<Fortschritt2>())
            return false;
        auto& f = forms::get<Fortschritt2>();
        if (!f.Abbruch)
            return true;
        if (platform::MsgBox(QStringLiteral("Wollen Sie wirklich abbrechen?"), MsgButtons::YesNo,
                             QStringLiteral("Wirklich abbrechen?")) == MsgResult::Yes)
            return false;
        f.Abbruch = false;
        return true;
    };
    return m;
}

} // namespace admin
