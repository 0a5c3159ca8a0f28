#pragma once

#include <vector>

#include "scene.h"

// Writes a PCD 0.7 file at a UTF-8 path. Where that fails, no file is left.
void write_pcd(const char* path, const std::vector<Point>& points);
