// Each checks one setting and sends it. A refusal or a failure is printed and goes no further.
#pragma once

#include "vznl_detect.h"

void apply_roi(VzNLDeviceHandle hDevice, SVzNLROIRect sLeft, SVzNLROIRect sRight);
void apply_exposure_value(VzNLDeviceHandle hDevice, int nExposure);
void apply_gain_value(VzNLDeviceHandle hDevice, int nLeft, int nRight);
void apply_angle_speed(VzNLDeviceHandle hDevice, int nSpeed);
void apply_motor_angle(VzNLDeviceHandle hDevice, int nStart, int nEnd);
