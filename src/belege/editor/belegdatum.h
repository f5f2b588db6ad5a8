#pragma once
// The date a document is stored and numbered with.
#include <QString>
#include <optional>

namespace belege {

// Why `datum` cannot date a document, as the notice that tells it: a text that is no calendar date
// ("31.02.2026", an article number typed into the box), or a date not written as "dd.mm.yyyy" in
// ten characters, a blank at either end among them (the document number takes its year from the
// last four). None for a date a document can carry.
std::optional<QString> belegdatumFehler(const QString& datum);

} // namespace belege
