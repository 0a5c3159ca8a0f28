// All that runs on the SDK's threads. Nothing stops the SDK's detection between captures, so both
// callbacks may come at any time. Neither touches the interpreter.
#pragma once

#include "vznl_detect.h"

void on_device_status(int status, void* user);
void on_laser_data(int type, SVzNLAutoDetectData* block, void* user);

// Clears g_hLaserFile and returns once no write through it is under way, or can still begin.
void withdraw_laser_file();
