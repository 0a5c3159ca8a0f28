// What the programs that run without Python have in common.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>

// Unlike assert, this stays in an optimised build.
#define CHECK(condition) check(static_cast<bool>(condition), #condition, __FILE__, __LINE__)

inline void check(bool holds, const char* condition, const char* file, int line) {
    if (!holds) {
        std::fprintf(stderr, "%s:%d: failed: %s\n", file, line, condition);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

// Settings for a sweep of that many degrees, around straight down.
inline void write_config(int degrees) {
    const int start = 37 - degrees / 2;
    std::ofstream("config.yaml") << "camera:\n  exposureValue: 500\n  angleSpeed: 12\n"
                                 << "  roi: {left: [0, 9, 0, 9], right: [0, 9, 0, 9]}\n"
                                 << "  gainValue: {left: 1, right: 1}\n"
                                 << "  motorAngle: {start: " << start
                                 << ", end: " << start + degrees << "}\n";
}
