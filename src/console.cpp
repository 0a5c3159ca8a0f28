/*
 * Formats text in two passes, one to measure and one to write, and sends each finished line to a
 * stream in a single flushed write.
 */
#include "console.h"

#include <algorithm>
#include <cstdarg>

#include "vznl_detect.h"

std::string format_text(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int nLength = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);

    // A negative length, which vsnprintf returns on an encoding error, becomes 0 and gives an
    // empty string.
    std::string text(static_cast<std::size_t>(std::max(nLength, 0)), '\0');
    // The measuring pass used up args, so it must be started again.
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

void print_line(std::string_view line, std::FILE* stream) noexcept {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void print_sdk_message(const std::string& text, int code) {
    if (code == 0) {
        print_line(text + "\r\n");
        return;
    }
    char szErrorInfo[256] = {};
    VzNL_GetErrorInfo(code, szErrorInfo);
    print_line(format_text("%s [%d] %s\r\n", text.c_str(), code, sdk_text(szErrorInfo).c_str()));
}
