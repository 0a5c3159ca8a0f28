// The scanner's state, and the four operations behind the Python functions.
#pragma once

#include <yaml-cpp/yaml.h>

#include <atomic>
#include <string>

#include "vznl_detect.h"

// The operations keep the interpreter lock, so no two overlap and these need no lock of their own.
extern VzNLDeviceHandle g_hDevice;  // null while no camera is open
extern YAML::Node g_configNode;
extern int g_nExposureValue;
extern SVzNLROIRect g_sRoiLeft;
extern SVzNLROIRect g_sRoiRight;
extern int g_nGainLeft;
extern int g_nGainRight;
extern int g_nAngleSpeed;
extern int g_nMotorAngleStart;
extern int g_nMotorAngleEnd;
extern int g_nDetectResult;

// Shared with the SDK's threads, which may outlive any call and even the module's destructors.
extern std::atomic<VzNLLaserFileHandle> g_hLaserFile;  // null while no file takes blocks
extern std::atomic<bool> g_bStopFlag;
extern std::atomic<bool> g_bDataSeen;  // the data callback ran since the wait last looked

// Opens the first camera found, unless one is open, and applies the settings. 0, or -1 on failure.
int init_device();

// Reads config.yaml anew and sends the settings to the camera.
void set_config();

// Records one sweep into a new file in `directory` (UTF-8). Its path, or empty on failure.
std::string get_pcd_file(std::string directory);

// Closes the camera and shuts the SDK down. Users' scripts rely on this spelling.
void sdk_destory();
