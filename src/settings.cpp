/*
 * Sends settings to the camera through the SDK, after a range check for all but the ROI. The
 * functions return nothing and report trouble only as a printed line, so a caller that applies
 * several settings in a row carries on after one fails.
 */
#include "settings.h"

#include "console.h"

namespace {

constexpr int kMaxExposure = 65535;
constexpr int kMaxGain = 255;
constexpr int kMaxAngleSpeed = 65535;
constexpr int kMaxAngle = 360;

constexpr int kExposureMode = 0;  // opaque to us; the SDK defines it
constexpr int kLeftCamera = 1;
constexpr int kRightCamera = 2;

constexpr char kInvalidInput[] = "invalid input.\n";

// Both ends are included: with a maximum of 255, 0 and 255 pass, while -1 and 256 don't.
bool in_range(int value, int max) {
    return 0 <= value && value <= max;
}

// Unless the code is 0, prints the failure line with it.
bool succeeded(int code, const char* failureFormat) {
    if (code != 0) {
        // The format must take exactly one int, the code.
        print_line(format_text(failureFormat, code));
    }
    return code == 0;
}

}  // namespace

// The rectangles are copies, so what the SDK rewrites in them never reaches the caller's own.
void apply_roi(VzNLDeviceHandle hDevice, SVzNLROIRect sLeft, SVzNLROIRect sRight) {
    // The first call may rewrite the rectangles; the second takes them as rewritten.
    if (succeeded(VzNL_FormatDetectROI(hDevice, &sLeft, &sRight, true),
                  "Failed to format ROI, error code: %d\n")) {
        succeeded(VzNL_ConfigDetectROI(hDevice, &sLeft, &sRight),
                  "Failed to configure ROI, error code: %d\n");
    }
}

void apply_exposure_value(VzNLDeviceHandle hDevice, int nExposure) {
    if (!in_range(nExposure, kMaxExposure)) {
        print_line(kInvalidInput);
        return;
    }
    succeeded(VzNL_ConfigEyeExpose(hDevice, kExposureMode, nExposure),
              "Failed to configure exposure, error code: %d\n");
}

void apply_gain_value(VzNLDeviceHandle hDevice, int nLeft, int nRight) {
    // Both gains are checked before either is sent: 10 and 256 leave both cameras as they were.
    if (!in_range(nLeft, kMaxGain) || !in_range(nRight, kMaxGain)) {
        print_line("Invalid gain value. Gain value should be between 0 and 255.\n");
        return;
    }
    // After the check the values are at most 255, so the casts lose nothing. If the left camera
    // fails, the right one isn't tried.
    if (succeeded(VzNL_SetCameraGain(hDevice, kLeftCamera, static_cast<std::uint16_t>(nLeft)),
                  "Failed to set left camera gain, error code: %d\n")) {
        succeeded(VzNL_SetCameraGain(hDevice, kRightCamera, static_cast<std::uint16_t>(nRight)),
                  "Failed to set right camera gain, error code: %d\n");
    }
}

void apply_angle_speed(VzNLDeviceHandle hDevice, int nSpeed) {
    int currentAngleSpeed = 0;
    // The current speed is only printed, yet if it can't be read the new one isn't sent.
    if (!succeeded(VzNL_GetSwingAngleSpeed(hDevice, &currentAngleSpeed),
                   "Failed to get swing angle speed, error code: %d\n")) {
        return;
    }
    print_line(format_text("Current swing angle speed is: %d\n", currentAngleSpeed));
    if (!in_range(nSpeed, kMaxAngleSpeed)) {
        print_line(kInvalidInput);
        return;
    }
    succeeded(VzNL_SetSwingAngleSpeed(hDevice, nSpeed),
              "Failed to set swing angle speed, error code: %d\n");
}

void apply_motor_angle(VzNLDeviceHandle hDevice, int nStart, int nEnd) {
    // Each angle is checked on its own, and one bad value stops both: 0 and 361 send nothing.
    if (!in_range(nStart, kMaxAngle) || !in_range(nEnd, kMaxAngle)) {
        print_line(kInvalidInput);
        return;
    }
    succeeded(VzNL_SetSwingMotorAngle(hDevice, nStart, nEnd),
              "Failed to set swing motor angle, error code: %d\n");
}
