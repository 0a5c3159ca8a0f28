// Drives the module's operations against the simulator where Python can't come along: under Wine
// and under the sanitizers. Run it in an empty directory, with the name of one scenario.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "callbacks.h"
#include "control.h"
#include "native.h"
#include "scanner.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    CHECK(file);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Opens the camera and gives the file of an undisturbed sweep, of 5 lines with 128 points each.
std::string open_and_scan() {
    write_config(2);
    CHECK(init_device() == 0);
    const std::string path = get_pcd_file(".");
    CHECK(contents(path).find("\nPOINTS 640\n") != std::string::npos);
    return contents(path);
}

// Has blocks delivered without pause from now on. They have no points, so they change no file.
void start_flood() {
    for (int i = 0; i < 2; ++i) {
        std::thread([] {
            for (;;) {
                simulator_send_block();
            }
        }).detach();
    }
}

void everyday_use() {
    const std::string expected = open_and_scan();

    fs::create_directory("row");
    const std::string first = get_pcd_file("row");
    const std::string second = get_pcd_file("row");
    CHECK(first != second);
    CHECK(contents(first) == expected && contents(second) == expected);

    fs::create_directory(fs::path(U"größe 点云"));
    CHECK(contents(get_pcd_file("größe 点云")) == expected);

    CHECK(get_pcd_file("missing").empty());
    CHECK(get_pcd_file("not UTF-8 \xff").empty());
    CHECK(!fs::exists("missing"));

    sdk_destory();
    CHECK(get_pcd_file("row").empty());
}

void captures_in_a_flood() {
    const std::string expected = open_and_scan();
    start_flood();
    fs::create_directory("flood");
    for (int i = 0; i < 600; ++i) {
        const std::string path = get_pcd_file("flood");
        CHECK(contents(path) == expected);  // no block lost, none out of order
        CHECK(simulator_stray_writes() == 0);
        fs::remove(path);  // or the next capture would wait for a new name
        if (i >= 300) {
            sdk_destory();
            CHECK(init_device() == 0);
        }
    }
    sdk_destory();
}

bool stop_too_early(const char* name, const std::intptr_t*, int, std::intptr_t*) {
    if (std::string_view(name) == "VzNL_StartAutoDetectEx") {
        on_device_status(10, nullptr);
    }
    return false;
}

void exit_in_mid_sweep() {
    write_config(74);
    CHECK(init_device() == 0);
    start_flood();
    simulator_set_hook(stop_too_early);
    CHECK(!get_pcd_file(".").empty());
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, void (*)()> scenarios = {
        {"everyday", everyday_use},
        {"flood", captures_in_a_flood},
        {"exit", exit_in_mid_sweep},
    };
    CHECK(argc == 2 && scenarios.count(argv[1]));
    scenarios.at(argv[1])();
}
