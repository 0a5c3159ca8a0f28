/*
 * Casts a fan of rays from the origin into a fixed scene and returns the nearest hits as coloured
 * points. laser_line turns the swing angle into unit rays, asks each shape for its distance along
 * the ray, and scales the ray by the smallest. A miss is reported as kOutOfRange, which is also
 * the limit that a hit must stay below. No state is kept, so equal angles give equal points.
 */
#include "scene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Vector = std::array<double, 3>;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
constexpr double kStraightDown = 37;  // the middle of the usual sweep, 0 to 74 degrees
constexpr double kFanDegrees = 50;
constexpr int kRaysPerLine = 128;
constexpr double kOutOfRange = 3000;

constexpr double kFloorZ = 1000;
constexpr Vector kBoxLow = {-350, -150, 800};
constexpr Vector kBoxHigh = {-100, 150, kFloorZ};
constexpr double kBallRadius = 120;
constexpr Vector kBallCentre = {250, 0, kFloorZ - kBallRadius};

double dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Each of the next three gives the distance along a unit ray to the nearest hit.

double hit_floor(const Vector& ray) {
    return ray[2] > 0 ? kFloorZ / ray[2] : kOutOfRange;
}

double hit_box(const Vector& ray) {
    double enter = 0;
    double leave = kOutOfRange;
    // The ray is in the box while it is between both planes of every axis. A component of 0, as x
    // has at 37 degrees, divides to infinities that still compare correctly: `leave` becomes minus
    // infinity, a miss.
    for (std::size_t axis = 0; axis < ray.size(); ++axis) {
        const double low = kBoxLow[axis] / ray[axis];
        const double high = kBoxHigh[axis] / ray[axis];
        enter = std::max(enter, std::min(low, high));
        leave = std::min(leave, std::max(low, high));
    }
    return enter <= leave ? enter : kOutOfRange;
}

double hit_ball(const Vector& ray) {
    const double along = dot(ray, kBallCentre);
    // A ray through the centre has `along` 914.8 and `square` 14400, so it hits at 794.8.
    const double square = along * along - dot(kBallCentre, kBallCentre) + kBallRadius * kBallRadius;
    return along > 0 && square >= 0 ? along - std::sqrt(square) : kOutOfRange;
}

}  // namespace

std::vector<Point> laser_line(double degrees) {
    const double swing = (degrees - kStraightDown) * kRadiansPerDegree;
    std::vector<Point> points;
    for (int i = 0; i < kRaysPerLine; ++i) {
        const double fan = (i / (kRaysPerLine - 1.0) - 0.5) * kFanDegrees * kRadiansPerDegree;
        const Vector ray = {std::sin(swing) * std::cos(fan), std::sin(fan),
                            std::cos(swing) * std::cos(fan)};
        // Pairs compare by distance first, so the nearest surface brings its own colour along.
        const std::pair<double, std::uint32_t> hit = std::min({
            std::pair(hit_floor(ray), 0x808080u),
            std::pair(hit_box(ray), 0x2060e0u),
            std::pair(hit_ball(ray), 0xe03020u),
        });
        if (hit.first < kOutOfRange) {
            const auto at = [&](std::size_t axis) {
                return static_cast<float>(ray[axis] * hit.first);
            };
            points.push_back({at(0), at(1), at(2), hit.second});
        }
    }
    return points;
}
