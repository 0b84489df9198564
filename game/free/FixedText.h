// Short texts of numbers (counters, "+3", "12/20") written into a buffer on the caller's stack,
// for labels that change every catch or delivery: no heap string per change. A text longer
// than the buffer is cut.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace game {

template <size_t N = 32>
class FixedText {
public:
    template <typename... Args>
    explicit FixedText(fmt::format_string<Args...> format, Args&&... args)
        : m_Size(fmt::format_to_n(m_Text, N, format, std::forward<Args>(args)...).out - m_Text) {}
    std::string_view View() const { return {m_Text, m_Size}; }
    operator std::string_view() const { return View(); }

private:
    char m_Text[N];
    size_t m_Size;
};

}  // namespace game
