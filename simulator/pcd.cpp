#include "pcd.h"

#include <filesystem>
#include <fstream>
#include <system_error>

void write_pcd(const char* path, const std::vector<Point>& points) try {
    const std::filesystem::path target = std::filesystem::u8path(path);
    std::ofstream file(target, std::ios::binary);
    if (!file) {
        return;
    }
    // By the format's custom, the colour's four bytes are declared a float.
    file << "# SIMULATED scan: no scanner measured these points\n"
         << "VERSION 0.7\nFIELDS x y z rgb\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\n"
         << "WIDTH " << points.size() << "\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\n"
         << "POINTS " << points.size() << "\nDATA binary\n";
    static_assert(sizeof(Point) == 16);
    file.write(reinterpret_cast<const char*>(points.data()),
               static_cast<std::streamsize>(points.size() * sizeof(Point)));
    file.close();
    if (!file) {
        std::filesystem::remove(target);
    }
} catch (const std::system_error&) {
    // On Windows, bytes that are not UTF-8 name no file. No exception may leave a C interface.
}
