// What the simulated scanner looks at: a box and a ball on a floor.
#pragma once

#include <cstdint>
#include <vector>

// In millimetres. The scanner is at the origin, sweeps along x and looks down along z.
struct Point {
    float x, y, z;
    std::uint32_t rgb;
};

// The points that the laser line lights at this swing angle.
std::vector<Point> laser_line(double degrees);
