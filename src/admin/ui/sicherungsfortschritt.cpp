#include "admin/ui/sicherungsfortschritt.h"

#include "common/ui/fortschritt.h"
#include "platform/dialogs.h"
#include "platform/waituntil.h"
#include "platform/widgets/forms.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace admin {

using platform::MsgButtons;
using platform::MsgResult;

std::optional<Fortschrittsmeldung> sicherungsfortschrittZeigen(const QWidget* fuer) {
    auto& f = forms::get<Fortschritt2>();
    if (!f.FuerLaufZeigen(fuer)) {
        platform::MsgBox(
            QStringLiteral("Die Fernwartung überträgt gerade Daten und zeigt den Fortschritt an.\n"
                           "Bitte warten Sie, bis die Übertragung beendet ist, und starten Sie "
                           "den Vorgang dann erneut."));
        return std::nullopt;
    }
    f.ProgressBar2->setRange(0, 3);
    f.ProgressBar2->setValue(0);
    f.ProgressBar->setRange(0, 1);
    f.ProgressBar->setValue(0);
    f.Anzahl->clear();
    // A press that came after the last look of a run before (its window hidden, not closed) is not
    // this run's.
    f.Abbruch = false;
    QCoreApplication::processEvents();

    // Each step writes only into the window while it shows this run.
    const QPointer<const QWidget> lauf(fuer);
    const auto fenster = [lauf]() -> Fortschritt2* {
        auto& f = forms::get<Fortschritt2>();
        return lauf && f.zeigtLauf(lauf) ? &f : nullptr;
    };
    Fortschrittsmeldung m;
    m.stufe = [fenster](int stufe, const QString& aktion) {
        if (Fortschritt2* f = fenster()) {
            f->ProgressBar2->setValue(stufe);
            if (!aktion.isEmpty())
                f->Aktion->setText(aktion);
        }
    };
    m.umfang = [fenster](int n) {
        if (Fortschritt2* f = fenster()) {
            f->ProgressBar->setRange(0, std::max(n, 1));
            f->ProgressBar->setValue(n == 0 ? 1 : 0);
            f->Anzahl->setText(QStringLiteral("%1 Dateien").arg(n));
        }
    };
    // A copy that runs on this thread while it holds the data folder's lock (at the program's end,
    // or inside another write) lets no events in and asks nothing: the bars move, "Abbrechen" is
    // looked at between files of a copy that runs beside the window.
    m.datei = [fenster](int position) {
        if (!platform::sperreGehalten())
            QCoreApplication::processEvents();
        if (Fortschritt2* f = fenster())
            f->ProgressBar->setValue(position);
        if (!platform::sperreGehalten())
            QCoreApplication::processEvents();
    };
    // Between two files: a press of "Abbrechen" is confirmed by a question. Inside a locked step of
    // this thread no question may be asked: the press stays marked for the first look after it.
    m.weiter = [fenster] {
        if (!platform::sperreGehalten())
            QCoreApplication::processEvents();
        Fortschritt2* f = fenster();
        if (platform::programEnding() || !f)
            return false;
        if (!f->Abbruch || platform::sperreGehalten())
            return true;
        if (platform::MsgBox(QStringLiteral("Wollen Sie wirklich abbrechen?"), MsgButtons::YesNo,
                             QStringLiteral("Wirklich abbrechen?")) == MsgResult::Yes)
            return false;
        if ((f = fenster()))
            f->Abbruch = false;
        return true;
    };
    m.abbruchGedrueckt = [fenster] {
        const Fortschritt2* f = fenster();
        return f && f->Abbruch;
    };
    return m;
}

} // namespace admin
