#include "callbacks.h"

#include <chrono>
#include <thread>

#include "console.h"
#include "scanner.h"

namespace {

constexpr int kStatusSweepEnded = 10;
constexpr int kBlockForLaserFile = 3;

// A count, not a mutex: an SDK that delivers without pause could keep a mutex from the capture.
std::atomic<int> g_nWritesUnderWay{0};

}  // namespace

void on_device_status(int status, void*) {
    if (status == kStatusSweepEnded) {
        print_line("Received stop signal\r\n");
        g_bStopFlag = true;
    }
}

void on_laser_data(int type, SVzNLAutoDetectData* block, void*) {
    g_bDataSeen = true;
    // Blocks that find no file stay out of the count, so that it does reach 0.
    if (type != kBlockForLaserFile || !g_hLaserFile) {
        return;
    }
    // Count first, then load; the withdrawal clears first, then reads the count. So either it
    // waits for this write, or this load finds null.
    ++g_nWritesUnderWay;
    if (const VzNLLaserFileHandle hFile = g_hLaserFile) {
        VzNL_WriteLaserFile(hFile, block);
    }
    --g_nWritesUnderWay;
}

void withdraw_laser_file() {
    g_hLaserFile = nullptr;
    while (g_nWritesUnderWay != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
