#pragma once
// The list of stock positions of the stock centre and the minimum-stock window asks for room for
// many rows (common::Zeilenliste), so that its window opens as tall as the screen allows and the
// list takes what the details leave.
#include "common/ui/zeilenliste.h"

namespace lager {

inline constexpr int kPositionszeilen = 24;

} // namespace lager
