// Reads config.yaml and hands the settings to the camera.
#include <exception>
#include <filesystem>
#include <new>

#include "console.h"
#include "scanner.h"
#include "settings.h"

template <>
struct YAML::convert<SVzNLROIRect> {
    static bool decode(const Node& node, SVzNLROIRect& rhs) {
        if (!node.IsSequence() || node.size() != 4) {
            return false;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            rhs.nValues[i] = node[i].as<int>();
        }
        return true;
    }
};

namespace {

#ifdef _WIN32
constexpr char kConfigPath[] = ".\\config.yaml";
#else
constexpr char kConfigPath[] = "./config.yaml";
#endif

// False whatever is wrong with the file; some settings may have been stored by then.
bool read_settings() try {
    // Opening a named pipe would block, and on a directory yaml-cpp leaks its read buffer.
    if (!std::filesystem::is_regular_file(kConfigPath)) {
        return false;
    }
    // reset(), because assigning a YAML::Node keeps every earlier document alive.
    g_configNode.reset(YAML::LoadFile(kConfigPath));

    const YAML::Node& document = g_configNode;
    g_nExposureValue = document["camera"]["exposureValue"].as<int>();
    g_sRoiLeft = document["camera"]["roi"]["left"].as<SVzNLROIRect>();
    g_sRoiRight = document["camera"]["roi"]["right"].as<SVzNLROIRect>();
    g_nGainLeft = document["camera"]["gainValue"]["left"].as<int>();
    g_nGainRight = document["camera"]["gainValue"]["right"].as<int>();
    g_nAngleSpeed = document["camera"]["angleSpeed"].as<int>();
    g_nMotorAngleStart = document["camera"]["motorAngle"]["start"].as<int>();
    g_nMotorAngleEnd = document["camera"]["motorAngle"]["end"].as<int>();
    return true;
} catch (const std::bad_alloc&) {
    throw;  // not the file's fault
} catch (const std::exception&) {
    return false;  // a YAML::Exception, or the stream's own after a read error
}

void use_default_settings() {
    g_nExposureValue = 500;
    g_sRoiLeft = {{0, 1216, 0, 1920}};
    g_sRoiRight = {{0, 1216, 0, 1920}};
    g_nGainLeft = 1;
    g_nGainRight = 1;
    g_nAngleSpeed = 12;
    g_nMotorAngleStart = 0;
    g_nMotorAngleEnd = 74;
}

}  // namespace

void set_config() {
    if (!read_settings()) {
        print_line("can not find config.yaml\n", stderr);
        use_default_settings();
    }
    apply_roi(g_hDevice, g_sRoiLeft, g_sRoiRight);
    apply_exposure_value(g_hDevice, g_nExposureValue);
    apply_gain_value(g_hDevice, g_nGainLeft, g_nGainRight);
    apply_angle_speed(g_hDevice, g_nAngleSpeed);
    apply_motor_angle(g_hDevice, g_nMotorAngleStart, g_nMotorAngleEnd);
}
