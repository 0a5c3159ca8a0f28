// Console lines. They go to the process's own streams, not through Python's.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// What printf would print, however long.
#ifdef __GNUC__
[[gnu::format(printf, 1, 2)]]
#endif
std::string format_text(const char* format, ...);

// One write, flushed, so that a log through a pipe keeps its order and survives a kill.
// Adds no line end. Safe on any thread.
void print_line(std::string_view line, std::FILE* stream = stdout) noexcept;

// Prints `text`, then, unless `code` is 0, the code and the SDK's words for it, then "\r\n".
void print_sdk_message(const std::string& text, int code);

// The text in a buffer that the SDK filled, whether or not it left a NUL there.
template <std::size_t Size>
std::string sdk_text(const char (&buffer)[Size]) {
    const std::string_view whole(buffer, Size);
    return std::string(whole.substr(0, whole.find('\0')));
}
