/*
 * Keeps one process-wide list of windows, each with a function that reads its mode, and merges
 * what these functions return at the moment of asking.
 */
#include "lager/lagermodus.h"

#include <utility>
#include <vector>

namespace lager {

namespace {
struct Quelle {
    const void* fenster;
    std::function<Lagermodus()> lesen;
};
std::vector<Quelle>& quellen() {
    // Created on first use, so it exists whenever the first window registers.
    static std::vector<Quelle> q;
    return q;
}
} // namespace

void modusquelleSetzen(const void* fenster, std::function<Lagermodus()> quelle) {
    for (auto& q : quellen())
        if (q.fenster == fenster) {
            q.lesen = std::move(quelle);
            return;
        }
    quellen().push_back({fenster, std::move(quelle)});
}

void modusquelleEntfernen(const void* fenster) {
    auto& q = quellen();
    std::erase_if(q, [fenster](const Quelle& x) { return x.fenster == fenster; });
}

Lagermodus aktuellerModus() {
    Lagermodus m;
    for (const auto& q : quellen()) {
        // An entry with an empty function adds no mode; calling it would throw.
        if (!q.lesen)
            continue;
        const Lagermodus einer = q.lesen();
        m.wareneingang = m.wareneingang || einer.wareneingang;
        m.bearbeiten = m.bearbeiten || einer.bearbeiten;
    }
    return m;
}

} // namespace lager
