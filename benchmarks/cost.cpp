// What the module itself costs, against the simulator. Linux only. The figures go to standard
// error.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "callbacks.h"
#include "control.h"
#include "native.h"
#include "scanner.h"

namespace {

double seconds(clockid_t clock = CLOCK_MONOTONIC) {
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// Gives the mean wall-clock seconds per call, with the loop's own small cost included. `repeats`
// is the divisor, so it must be above 0.
template <typename Action>
double time_of(int repeats, Action action) {
    const double start = seconds();
    for (int i = 0; i < repeats; ++i) {
        action();
    }
    return (seconds() - start) / repeats;
}

// With 201 samples, an odd count, index 100 after the sort is the exact middle, so a few runs
// stretched by the scheduler don't shift the result.
template <typename Sample>
double median_of(Sample sample) {
    std::vector<double> samples(201);
    std::generate(samples.begin(), samples.end(), sample);
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The process clock adds up the processor time of all threads, so the sweep's thread counts too.
// For example, 0.03 s of it over 3 s elapsed gives 1 %.
double percent_of_a_core(void (*action)()) {
    const double before = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double elapsed = time_of(1, action);
    return (seconds(CLOCK_PROCESS_CPUTIME_ID) - before) / elapsed * 100;
}

void sleep_1_ms() {
    usleep(1000);
}

// The second number in statm counts resident pages: 256 pages of 4096 bytes give 1024 KB.
double resident_kb() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024.0;
}

// The first call comes before the baseline, so memory that is allocated once and kept doesn't
// count as growth. Of 10,000 repeats, 9,999 follow it.
void report_growth(const char* what, int repeats, void (*action)()) {
    action();
    const double first = resident_kb();
    time_of(repeats - 1, action);
    std::fprintf(stderr, "memory after %d %s: %+.0f KB (goal: under 1024)\n", repeats, what,
                 resident_kb() - first);
}

// A sweep that delivers nothing, stops after g_sweepLength, and whose close is timed.
std::chrono::microseconds g_sweepLength;
std::thread g_sweep;
double g_stoppedAt, g_closeTook;

bool timed_sweep(const char* name, const std::intptr_t* args, int, std::intptr_t*) {
    if (std::string_view(name) == "VzNL_StartAutoDetectEx") {
        g_sweep = std::thread([] {
            std::this_thread::sleep_for(g_sweepLength);
            // Taken before the callback, so the time spent in on_device_status counts towards the
            // delay.
            g_stoppedAt = seconds();
            on_device_status(10, nullptr);
        });
        return true;
    }
    if (std::string_view(name) == "VzNL_CloseLaserFile") {
        // With the hook still set, the nested call would come straight back here. Returning true
        // then keeps the outer call from closing the file a second time.
        simulator_set_hook(nullptr);
        g_closeTook = time_of(1, [&] { VzNL_CloseLaserFile(reinterpret_cast<void*>(args[0])); });
        return true;
    }
    return false;
}

double delay_after_sweep_of(int microseconds) {
    g_sweepLength = std::chrono::microseconds(microseconds);
    simulator_set_hook(timed_sweep);
    const std::string path = get_pcd_file(".");
    const double returnedAt = seconds();
    // The join makes g_stoppedAt, written on the sweep's thread, readable here. It also frees
    // g_sweep for the next round: assigning to a thread that is still joinable ends the program.
    g_sweep.join();
    CHECK(std::filesystem::remove(path));
    return returnedAt - g_stoppedAt - g_closeTook;
}

void report_wait() {
    // Random lengths, so that the stop signal falls anywhere between two polls.
    const double delay = median_of([] { return delay_after_sweep_of(3000 + std::rand() % 5000); });
    const double sleep = median_of([] { return time_of(1, sleep_1_ms); });
    std::fprintf(stderr, "stop signal to return: %.2f ms (goal: one sleep, %.2f)\n", delay * 1e3,
                 sleep * 1e3);

    const double waiting = percent_of_a_core([] { delay_after_sweep_of(3'000'000); });
    const double sleeping = percent_of_a_core([] { time_of(3000, sleep_1_ms); });
    std::fprintf(stderr, "processor time while waiting: %.2f %% (goal: bare sleeps, %.2f)\n",
                 waiting, sleeping);
}

void report_callback() {
    // The hook answers every write, so no real file or block is needed.
    simulator_set_hook([](const char*, const std::intptr_t*, int, std::intptr_t*) { return true; });
    int file = 0;
    // on_laser_data passes a block on only if this isn't null. It points at a local, so it is
    // withdrawn again before the function returns.
    g_hLaserFile = &file;
    const double direct = time_of(10'000'000, [&] { VzNL_WriteLaserFile(&file, nullptr); });
    const double through = time_of(10'000'000, [] { on_laser_data(3, nullptr, nullptr); });
    withdraw_laser_file();
    simulator_set_hook(nullptr);
    std::fprintf(stderr, "the data callback adds: %.0f ns (goal: under 100)\n",
                 (through - direct) * 1e9);
}

}  // namespace

int main() {
    write_config(2);
    CHECK(init_device() == 0);
    report_wait();
    report_callback();
    report_growth("set_config calls", 10'000, set_config);
    // Each round below opens the device itself, so the one in use until now is shut down first.
    sdk_destory();
    report_growth("rounds of open, capture and shut-down", 1'000, [] {
        CHECK(init_device() == 0);
        CHECK(std::filesystem::remove(get_pcd_file(".")));  // which frees the name for the next
        sdk_destory();
    });
}
