#pragma once
// Read-outs the HUD writes every frame: formatted on the stack and copied into the text only when
// they changed, so a running race allocates nothing for them.
#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>

/// Puts `value` into `text`, reusing its buffer; nothing happens when it already reads so.
inline void AssignText(std::string& text, std::string_view value) {
    if (text != value) text.assign(value);
}

/// `pattern` formatted with `args` (fmt's {0}, {1} ... places) into `text`.
template <class... Args>
void AssignFormatted(std::string& text, std::string_view pattern, const Args&... args) {
    fmt::memory_buffer out;
    fmt::format_to(std::back_inserter(out), fmt::runtime(pattern), args...);
    AssignText(text, std::string_view(out.data(), out.size()));
}
