#include "termine/ui/auftragsfenster.h"

#include "auftraege/ui/auftragserfassung.h"
#include "platform/widgets/forms.h"

#include <array>

namespace termine::auftragsfenster {

namespace {

// The marker the slot buttons write into both name boxes of an order nobody named.
const QString kTemporaer = QStringLiteral("temporäre Bearbeitung");

struct Slot {
    bool& flag;
    QLineEdit* box;
};

std::array<Slot, 3> slotsVon(Auftragserfassung& a) {
    return {Slot{a.Termin1set, a.Termin1}, Slot{a.Termin2set, a.Termin2}, Slot{a.Termin3set, a.Termin3}};
}

// The loaded order window showing the order `auftragNr`.
Auftragserfassung* fensterMit(const QString& auftragNr) {
    if (!forms::isLoaded<Auftragserfassung>())
        return nullptr;
    auto& a = forms::get<Auftragserfassung>();
    return a.Auftragsnummer && a.Auftragsnummer->text() == auftragNr ? &a : nullptr;
}

} // namespace

bool slotmodus() {
    if (!forms::isLoaded<Auftragserfassung>())
        return false;
    const auto& a = forms::get<Auftragserfassung>();
    return a.Termin1set || a.Termin2set || a.Termin3set;
}

void slotflagsLoeschen() {
    auto& a = forms::get<Auftragserfassung>();
    a.Termin1set = a.Termin2set = a.Termin3set = false;
}

bool wartendenSlotFuellen(const QString& auftragNr, const QString& alterSlot, const QString& neuerSlot) {
    Auftragserfassung* a = fensterMit(auftragNr);
    if (!a)
        return false;
    for (Slot& s : slotsVon(*a)) {
        if (!s.flag || !s.box)
            continue;
        const QString jetzt = s.box->text();
        if (!jetzt.isEmpty() && (alterSlot.isEmpty() || jetzt != alterSlot))
            continue;
        s.box->setText(neuerSlot);
        s.flag = false;
        a->Command1_Click();
        if (a->ErfasstVon->text() == kTemporaer || a->Zuletztvon->text() == kTemporaer) {
            a->ErfasstVon->clear();
            a->Zuletztvon->clear();
        }
        return true;
    }
    return false;
}

void offeneSlotsErsetzen(const QString& auftragNr, const QString& alt, const QString& neu) {
    Auftragserfassung* a = fensterMit(auftragNr);
    if (!a || alt.isEmpty())
        return;
    for (Slot& s : slotsVon(*a))
        if (s.box && s.box->text() == alt)
            s.box->setText(neu);
}

void auftragOeffnen(const QString& auftragNr) {
    Auftragserfassung::AuftragOeffnen(auftragNr);
}

} // namespace termine::auftragsfenster
