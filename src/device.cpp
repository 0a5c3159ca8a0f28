// Opens the camera and shuts it down.
#include <vector>

#include "console.h"
#include "discovery.h"
#include "scanner.h"

namespace {

// Both opaque to us; the SDK defines them.
constexpr int kLogLevel = 4;
constexpr int kLogMode = 2;

bool start_sdk() {
    SVzNLInitParam sConfigParam = {};
    if (const int code = VzNL_Init(&sConfigParam)) {
        print_sdk_message("Check if there are any other programs using the SDK?", code);
        return false;
    }
    VzNL_SetLogLevel(kLogLevel, kLogMode);
    return true;
}

void list_cameras(const std::vector<SVzNLEyeCBDeviceInfo>& vetDevice) {
    print_sdk_message("Display currently available cameras\r\n", 0);
    for (const SVzNLEyeCBDeviceInfo& sDevice : vetDevice) {
        // bind_cameras tries to bind the cameras whose nFlag is 0; those are left out here.
        if (sDevice.nFlag != 0) {
            const std::string line = format_text(
                "----------------------Get ready to open it %s-----------------------\r\n",
                sdk_text(sDevice.szAddress).c_str());
            print_sdk_message(line, 0);
        }
    }
}

bool open_first_camera() {
    std::vector<SVzNLEyeCBDeviceInfo> vetDevice;
    bind_cameras(vetDevice);
    // The search may have found nothing, and front() below needs at least one record.
    if (vetDevice.empty()) {
        return false;
    }
    list_cameras(vetDevice);

    SVzNLOpenDeviceParam sOpenDevParam;
    int nErrorCode = 0;
    const VzNLDeviceHandle hDevice =
        VzNL_OpenDevice(&vetDevice.front(), &sOpenDevParam, &nErrorCode);
    // Either sign alone counts as failure. A null handle with code 0 prints the message without a
    // number.
    if (nErrorCode != 0 || !hDevice) {
        print_sdk_message("Failed to open device", nErrorCode);
        return false;
    }
    // Stored only after success, so after a failure the handle stays null and the next init_device
    // starts from start_sdk again.
    g_hDevice = hDevice;
    const std::string address = sdk_text(vetDevice.front().szAddress);
    print_sdk_message(format_text("Successfully opened camera%s\r\n", address.c_str()), 0);
    return true;
}

}  // namespace

// With a camera already open this only reads and sends the settings again. A setting that is
// refused doesn't change the result, which is still 0.
int init_device() {
    if (!g_hDevice) {
        g_bStopFlag = true;
        // A failure leaves the SDK started: only sdk_destory shuts it down.
        if (!start_sdk() || !open_first_camera()) {
            return -1;
        }
    }
    set_config();
    return 0;
}

void sdk_destory() {
    if (g_hDevice) {
        VzNL_EndDetectLaser(g_hDevice);
        VzNL_CloseDevice(g_hDevice);
        // Null makes run_capture refuse to start and lets init_device open a camera anew.
        g_hDevice = nullptr;
    }
    // Outside the check, so that it also ends an SDK that was started without a camera being
    // opened. It comes last because the calls above still use the SDK.
    VzNL_Destroy();
}
