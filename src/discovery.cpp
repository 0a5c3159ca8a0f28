#include "discovery.h"

#include <cstring>

#include "console.h"

namespace {

constexpr int kSearchMode = 16;  // opaque to us; the SDK defines it
constexpr int kMaxPasses = 5;    // a camera that never binds would keep us here for ever

void search_devices(std::vector<SVzNLEyeCBDeviceInfo>& vetDevice) {
    VzNL_ResearchDevice(kSearchMode);
    int nDevCount = 0;
    VzNL_GetEyeCBDeviceInfo(nullptr, &nDevCount);
    if (nDevCount <= 0) {
        return;
    }
    vetDevice.resize(static_cast<std::size_t>(nDevCount));
    VzNL_GetEyeCBDeviceInfo(vetDevice.data(), &nDevCount);
    // The second call may have changed the count, either way.
    for (auto itDevice = vetDevice.begin(); itDevice != vetDevice.end() && nDevCount > 0;
         ++itDevice, --nDevCount) {
        print_line(format_text("DevIP: %s\n", sdk_text(itDevice->szAddress).c_str()));
    }
}

// True if a bind was tried. Takes a copy, so that nothing the SDK writes reaches the list.
bool bind_if_needed(SVzNLEyeCBDeviceInfo sCurDevInfo) {
    SVzNLEthernetEyeConfigInfo sOutputEthConfigInfo = {};
    if (const int code = VzNL_GetEthernetEyeConfigInfo(&sCurDevInfo, &sOutputEthConfigInfo)) {
        print_sdk_message("Failed to obtain network information", code);
        return false;
    }
    if (std::memcmp(sOutputEthConfigInfo.firstField, sOutputEthConfigInfo.secondField,
                    sizeof sOutputEthConfigInfo.firstField) == 0) {
        print_sdk_message("Please check if you have network and administrator permissions\r\n", 0);
        return false;
    }
    if (const int code = VzNL_BindEthernetEye(&sCurDevInfo)) {
        print_sdk_message("Failed to bind camera", code);
    }
    return true;
}

}  // namespace

void bind_cameras(std::vector<SVzNLEyeCBDeviceInfo>& vetDevice) {
    for (int nPass = 0; nPass < kMaxPasses; ++nPass) {
        search_devices(vetDevice);
        bool bBindTried = false;
        for (const SVzNLEyeCBDeviceInfo& sDevice : vetDevice) {
            if (sDevice.nFlag == 0 && bind_if_needed(sDevice)) {
                bBindTried = true;
            }
        }
        if (!bBindTried) {
            return;
        }
    }
}
