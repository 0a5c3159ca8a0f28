/*
 * Defines the state shared by the scanner's operations; the settings are zero until set_config
 * fills them.
 */
#include "scanner.h"

VzNLDeviceHandle g_hDevice = nullptr;
YAML::Node g_configNode;
int g_nExposureValue = 0;
SVzNLROIRect g_sRoiLeft = {};
SVzNLROIRect g_sRoiRight = {};
int g_nGainLeft = 0;
int g_nGainRight = 0;
int g_nAngleSpeed = 0;
int g_nMotorAngleStart = 0;
int g_nMotorAngleEnd = 0;
int g_nDetectResult = 0;

std::atomic<VzNLLaserFileHandle> g_hLaserFile{nullptr};
// Starts true; run_capture clears it before each sweep.
std::atomic<bool> g_bStopFlag{true};
std::atomic<bool> g_bDataSeen{false};
