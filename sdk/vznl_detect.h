// The scanner's closed SDK, the shared library VzNLDetect, as we call it.
//
// An int result is a code, 0 for success. A function whose result we never read is declared void:
// we don't know what the library returns there, so nothing may come to depend on it.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

using VzNLDeviceHandle = void*;
using VzNLLaserFileHandle = void*;

struct SVzNLInitParam {
    std::int32_t reserved0;
};
static_assert(sizeof(SVzNLInitParam) == 4);

// One camera that a search found.
struct SVzNLEyeCBDeviceInfo {
    char reserved0[72];
    char szAddress[418];
    unsigned char nFlag;  // 0: still to be examined for binding
    char reserved1;
};
static_assert(sizeof(SVzNLEyeCBDeviceInfo) == 492);
static_assert(offsetof(SVzNLEyeCBDeviceInfo, szAddress) == 72);
static_assert(offsetof(SVzNLEyeCBDeviceInfo, nFlag) == 490);

// A camera's network configuration. The camera is to be bound when the two fields differ.
struct SVzNLEthernetEyeConfigInfo {
    char reserved0[14];
    unsigned char firstField[4];
    char reserved1[294];
    unsigned char secondField[4];
    char reserved2[20];
};
static_assert(sizeof(SVzNLEthernetEyeConfigInfo) == 336);
static_assert(offsetof(SVzNLEthernetEyeConfigInfo, firstField) == 14);
static_assert(offsetof(SVzNLEthernetEyeConfigInfo, secondField) == 312);

struct SVzNLOpenDeviceParam {
    std::int32_t nFirst = 0;
    std::int32_t nSecond = 0;
    bool bThird = true;
    char reserved0[3] = {};
};
static_assert(sizeof(SVzNLOpenDeviceParam) == 12);
static_assert(offsetof(SVzNLOpenDeviceParam, nSecond) == 4);
static_assert(offsetof(SVzNLOpenDeviceParam, bThird) == 8);

struct SVzNLDeviceInfoEx {
    std::int32_t nSize;  // of this record; the caller sets it
    char reserved0[1080];
};
static_assert(sizeof(SVzNLDeviceInfoEx) == 1084);
static_assert(offsetof(SVzNLDeviceInfoEx, nSize) == 0);

// A region of interest. What each of the four values means is the SDK's business.
struct SVzNLROIRect {
    std::int32_t nValues[4];
};
static_assert(sizeof(SVzNLROIRect) == 16);

// A block of laser data. We only pass its address on.
struct SVzNLAutoDetectData;

// Both are called on the SDK's own threads.
using VzNLDeviceStatusCallback = void (*)(int status, void* user);
using VzNLAutoDetectCallback = void (*)(int type, SVzNLAutoDetectData* block, void* user);

// The SDK's life
int VzNL_Init(SVzNLInitParam* param);
void VzNL_SetLogLevel(int level, int mode);
void VzNL_GetErrorInfo(int code, char text[256]);
void VzNL_Destroy();

// Discovery and binding
void VzNL_ResearchDevice(int mode);
void VzNL_GetEyeCBDeviceInfo(SVzNLEyeCBDeviceInfo* cameras, int* count);  // null: the count alone
int VzNL_GetEthernetEyeConfigInfo(SVzNLEyeCBDeviceInfo* camera, SVzNLEthernetEyeConfigInfo* info);
int VzNL_BindEthernetEye(SVzNLEyeCBDeviceInfo* camera);

// The device
VzNLDeviceHandle VzNL_OpenDevice(SVzNLEyeCBDeviceInfo* camera, SVzNLOpenDeviceParam* param,
                                 int* code);
void VzNL_CloseDevice(VzNLDeviceHandle device);
void VzNL_SetOutputImageFormat(int format);
void VzNL_EnableRGB(VzNLDeviceHandle device, bool enable);
void VzNL_SetDeviceStatusNotify(VzNLDeviceHandle device, VzNLDeviceStatusCallback callback,
                                void* user);
void VzNL_QueryParamRange(VzNLDeviceHandle device, int param, int* min, int* max);
void VzNL_SetFrameRate(VzNLDeviceHandle device, int rate);
void VzNL_GetDeviceInfo(VzNLDeviceHandle device, SVzNLDeviceInfoEx* info);
void VzNL_CoverCamera(VzNLDeviceHandle device, bool cover);

// Settings
int VzNL_FormatDetectROI(VzNLDeviceHandle device, SVzNLROIRect* left, SVzNLROIRect* right,
                         bool flag);
int VzNL_ConfigDetectROI(VzNLDeviceHandle device, SVzNLROIRect* left, SVzNLROIRect* right);
int VzNL_ConfigEyeExpose(VzNLDeviceHandle device, int mode, int exposure);
int VzNL_SetCameraGain(VzNLDeviceHandle device, int side, std::uint16_t gain);
int VzNL_GetSwingAngleSpeed(VzNLDeviceHandle device, int* speed);
int VzNL_SetSwingAngleSpeed(VzNLDeviceHandle device, int speed);
int VzNL_SetSwingMotorAngle(VzNLDeviceHandle device, int start, int end);

// Detection
void VzNL_EnableCalibROI(VzNLDeviceHandle device, bool enable);
void VzNL_EnableSwingMotor(VzNLDeviceHandle device, bool enable);
int VzNL_BeginDetectLaser(VzNLDeviceHandle device);
int VzNL_StartAutoDetectEx(VzNLDeviceHandle device, int mode, int option,
                           VzNLAutoDetectCallback callback, void* user);
void VzNL_EndDetectLaser(VzNLDeviceHandle device);

// Laser files
VzNLLaserFileHandle VzNL_CreateLaserFile(int kind);  // null on failure
void VzNL_OpenLaserFile(VzNLLaserFileHandle file, const char* path, int mode, int option);
void VzNL_WriteLaserFile(VzNLLaserFileHandle file, SVzNLAutoDetectData* block);
void VzNL_CloseLaserFile(VzNLLaserFileHandle file);

}  // extern "C"
