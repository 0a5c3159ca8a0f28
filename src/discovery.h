#pragma once

#include <vector>

#include "vznl_detect.h"

// Searches the network and binds the cameras that need it. The list ends up with the records of
// the last search that found a camera.
void bind_cameras(std::vector<SVzNLEyeCBDeviceInfo>& vetDevice);
