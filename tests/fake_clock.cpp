// Preloaded under the tests, so that they can play ten minutes of waiting in a moment against the
// module as it ships. It changes nothing until a thread asks for it, and then for that thread only.
#include <dlfcn.h>
#include <time.h>

#include <cstdint>

extern "C" {

// Owned by the test. Time stands still, except that on_sleep may move it on.
struct FakeClock {
    std::int64_t monotonicNs;
    std::int64_t calendarSeconds;
    void (*on_sleep)(std::int64_t ns);
};

static thread_local FakeClock* t_clock = nullptr;
static constexpr std::int64_t kNsPerSecond = 1'000'000'000;

#define REAL(function) reinterpret_cast<decltype(&function)>(dlsym(RTLD_NEXT, #function))

void use_fake_clock(FakeClock* clock) {
    t_clock = clock;
}

time_t time(time_t* out) noexcept {
    if (!t_clock || out) {
        static const auto real = REAL(time);
        return real(out);
    }
    return t_clock->calendarSeconds;
}

int clock_gettime(clockid_t id, timespec* out) noexcept {
    if (!t_clock || id != CLOCK_MONOTONIC) {
        static const auto real = REAL(clock_gettime);
        return real(id, out);
    }
    *out = {t_clock->monotonicNs / kNsPerSecond, t_clock->monotonicNs % kNsPerSecond};
    return 0;
}

int nanosleep(const timespec* duration, timespec* left) {
    if (!t_clock) {
        static const auto real = REAL(nanosleep);
        return real(duration, left);
    }
    t_clock->on_sleep(duration->tv_sec * kNsPerSecond + duration->tv_nsec);
    return 0;
}

}  // extern "C"
