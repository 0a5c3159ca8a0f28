// Records one sweep into one new file.
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>

#include "callbacks.h"
#include "console.h"
#include "detection.h"
#include "scanner.h"

namespace {

using std::filesystem::file_type;

// All three opaque to us; the SDK defines them.
constexpr int kFileKind = 3;
constexpr int kOpenMode = 2;
constexpr int kOpenOption = 3;

constexpr int kMaxStamps = 5;
constexpr std::size_t kStampLength = 15;

// The UTC time, as in "20240131_235959"; empty if the clock can't be read or converted.
std::string make_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
#ifdef _WIN32
    const bool bConverted = gmtime_s(&utc, &now) == 0;
#else
    const bool bConverted = gmtime_r(&now, &utc) != nullptr;
#endif
    char szStamp[kStampLength + 1];
    if (now == -1 || !bConverted ||
        std::strftime(szStamp, sizeof szStamp, "%Y%m%d_%H%M%S", &utc) != kStampLength) {
        return {};
    }
    return szStamp;
}

void wait_for_next_second(const std::string& stamp) {
    // The deadline is for a calendar clock that stands still.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (make_timestamp() == stamp && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What is at a UTF-8 path, a link counting as itself; not_found also where we can't look.
file_type type_at(const std::string& path) noexcept try {
    return std::filesystem::symlink_status(std::filesystem::u8path(path)).type();
} catch (const std::exception&) {
    return file_type::not_found;
}

// True for a regular file of at least one byte. A full disk can leave an empty one.
bool holds_data(const std::string& path) noexcept try {
    return type_at(path) == file_type::regular &&
           std::filesystem::file_size(std::filesystem::u8path(path)) > 0;
} catch (const std::exception&) {
    return false;
}

// Finds a path that nothing is at. On failure `fileName` holds the last one tried.
bool choose_file_name(const std::string& directory, std::string& fileName) {
    for (int nStamps = 1;; ++nStamps) {
        const std::string stamp = make_timestamp();
        fileName = directory + "/pcd_" + stamp + ".pcd";
        if (stamp.empty()) {
            return false;
        }
        if (type_at(fileName) == file_type::not_found) {
            return true;
        }
        if (nStamps == kMaxStamps) {
            return false;
        }
        wait_for_next_second(stamp);
    }
}

void close_laser_file(VzNLLaserFileHandle hFile) {
    withdraw_laser_file();
    VzNL_CloseLaserFile(hFile);
}

// True if a whole sweep went into a laser file. The file is closed on every way out.
bool record_sweep(const std::string& fileName) {
    const std::unique_ptr<void, decltype(&close_laser_file)> file(VzNL_CreateLaserFile(kFileKind),
                                                                  close_laser_file);
    if (file) {
        VzNL_OpenLaserFile(file.get(), fileName.c_str(), kOpenMode, kOpenOption);
        g_hLaserFile = file.get();  // only now: an earlier sweep may still be delivering
    }
    return run_capture() && file;
}

}  // namespace

std::string get_pcd_file(std::string directory) {
    // The SDK would end the path at the NUL and write over whatever the rest names.
    if (directory.find('\0') != std::string::npos) {
        print_line("Invalid output directory\r\n");
        return {};
    }
    VzNL_CoverCamera(g_hDevice, false);
    begin_laser_detection();
    std::string fileName;
    // The SDK doesn't say whether it could write the file, so we ask the file system.
    const bool bRecorded =
        choose_file_name(directory, fileName) && record_sweep(fileName) && holds_data(fileName);
    VzNL_CoverCamera(g_hDevice, true);
    if (!bRecorded) {
        print_line(format_text("Failed to record point cloud %s\r\n", fileName.c_str()));
        return {};
    }
    return fileName;
}
