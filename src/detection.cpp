#include "detection.h"

#include <chrono>
#include <thread>

#include "callbacks.h"
#include "console.h"
#include "scanner.h"

namespace {

constexpr int kParamFrameRate = 1;

// All three opaque to us; the SDK defines them.
constexpr int kImageFormat = 1;
constexpr int kDetectMode = 3;
constexpr int kDetectOption = 0;

constexpr std::chrono::milliseconds kPollPeriod{1};
constexpr std::chrono::seconds kMaxSilence{60};  // then the camera is lost
constexpr std::chrono::minutes kMaxSweep{10};    // then the sweep will never end

void set_highest_frame_rate() {
    int nMinFrameRate = 0;
    int nMaxFrameRate = 0;
    VzNL_QueryParamRange(g_hDevice, kParamFrameRate, &nMinFrameRate, &nMaxFrameRate);
    if (nMaxFrameRate > 0) {
        VzNL_SetFrameRate(g_hDevice, nMaxFrameRate);
    }
}

bool wait_for_stop_signal() {
    const auto start = std::chrono::steady_clock::now();
    auto lastData = start;
    while (!g_bStopFlag) {
        const auto now = std::chrono::steady_clock::now();
        if (g_bDataSeen.exchange(false)) {
            lastData = now;
        }
        if (now - lastData >= kMaxSilence || now - start >= kMaxSweep) {
            print_line("Capture timed out waiting for the stop signal\r\n");
            return false;
        }
        std::this_thread::sleep_for(kPollPeriod);
    }
    return true;
}

}  // namespace

void begin_laser_detection() {
    VzNL_SetOutputImageFormat(kImageFormat);
    VzNL_EnableRGB(g_hDevice, true);
    VzNL_SetDeviceStatusNotify(g_hDevice, on_device_status, nullptr);
    g_nDetectResult = VzNL_BeginDetectLaser(g_hDevice);
    if (g_nDetectResult != 0) {
        print_sdk_message("Create a tool for detecting laser lines", g_nDetectResult);
        return;
    }
    print_sdk_message("Successfully created laser line detection tool\r\n", 0);

    set_highest_frame_rate();
    VzNL_EnableCalibROI(g_hDevice, false);
    VzNL_EnableSwingMotor(g_hDevice, true);

    // We need nothing of the answer, but the closed SDK may count on being asked.
    SVzNLDeviceInfoEx sDeviceInfoEx = {};
    sDeviceInfoEx.nSize = sizeof sDeviceInfoEx;
    VzNL_GetDeviceInfo(g_hDevice, &sDeviceInfoEx);
}

bool run_capture() {
    // Before the start, for this sweep's stop signal may come while the start is still running.
    g_bStopFlag = false;
    if (!g_hDevice) {
        return false;
    }
    g_nDetectResult =
        VzNL_StartAutoDetectEx(g_hDevice, kDetectMode, kDetectOption, on_laser_data, nullptr);
    if (g_nDetectResult != 0) {
        print_sdk_message("Open flow failed", g_nDetectResult);
        return false;
    }
    print_sdk_message("Open flow successfully\r\n", 0);
    return wait_for_stop_signal();
}
