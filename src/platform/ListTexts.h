// A choice list as the dialogs fill it: the entries' texts in list order.
// The settings own the lists; the dialog plumbing only shows them.
#pragma once

#include <span>
#include <string_view>

namespace z31 {

using ListTexts = std::span<const std::string_view>;

} // namespace z31
