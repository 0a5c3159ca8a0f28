// A scanner in software: the SDK's functions over one camera that looks at a fixed scene.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "control.h"
#include "pcd.h"
#include "scene.h"
#include "vznl_detect.h"

// Completes the type that the SDK's header only declares. A block carries the points of one laser
// line.
struct SVzNLAutoDetectData {
    std::vector<Point> points;
};

namespace {

constexpr int kErrorNotOpen = 1;
constexpr int kErrorNoCamera = 2;
constexpr int kBlockLaserLine = 3;
// This and kBlockLaserLine must equal the values that callbacks.cpp compares with, or the stop
// signal and the blocks would be ignored there.
constexpr int kStatusSweepEnded = 10;
constexpr int kLinesPerDegree = 2;
// The default sweep of 74 degrees has 74 * 2 + 1 = 149 lines, so it takes about 149 ms.
constexpr std::chrono::milliseconds kLinePeriod{1};

// Handles are numbers, not addresses, so that a stale one does no harm.
const VzNLDeviceHandle kDevice = reinterpret_cast<VzNLDeviceHandle>(std::intptr_t{0xCA3E7A});

// Closing assigns a fresh Camera, so a reopened one starts from these defaults and without
// callbacks. A sweep works on its own copy, so changes made while it runs wait for the next start.
struct Camera {
    bool open = false;
    int speed = 12;
    int startAngle = 0;
    int endAngle = 74;
    VzNLDeviceStatusCallback onStatus = nullptr;
    void* statusUser = nullptr;
    VzNLAutoDetectCallback onData = nullptr;
    void* dataUser = nullptr;
};

// Blocks collect in memory until the close. As long as `path` is empty, writes are refused and
// counted as stray.
struct LaserFile {
    std::optional<std::string> path;  // set by the open
    std::vector<Point> points;
};

struct State {
    std::atomic<SimulatorHook> hook{nullptr};
    std::atomic<unsigned> currentSweep{0};  // any other sweep stops at its next line

    std::mutex mutex;  // for all below; never held across a callback or the hook
    std::condition_variable sweepOver;
    // Includes sweeps that were told to stop but whose threads haven't finished yet.
    int runningSweeps = 0;
    // Not reset by VzNL_Destroy, so the notice about simulation appears once per process.
    bool announced = false;
    bool started = false;
    Camera camera;
    std::map<VzNLLaserFileHandle, LaserFile> files;
    // Numbers the handles from 1 and isn't reset, so the handle of a closed file can't come to
    // mean a later one.
    std::intptr_t filesCreated = 0;
    int strayWrites = 0;
};

// Never destroyed, so that a sweep may run on while the process exits.
State& g_state = *new State;
// Set on a sweep's thread, where callbacks may call back into the SDK. Such calls skip the hook
// and must not wait for the sweep to end.
thread_local bool t_onSweepThread = false;

using Lock = std::unique_lock<std::mutex>;

// Pointers, function pointers among them, need a cast, while numbers and bools convert by
// themselves. Neither branch would compile for the other kind, hence `if constexpr`.
template <typename T>
std::intptr_t as_word(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<std::intptr_t>(value);
    } else {
        return value;
    }
}

// The hook's answer to a call, if it gives one.
template <typename... Args>
std::optional<std::intptr_t> scripted(const char* name, Args... args) {
    // Loaded once, so that another thread clearing the hook can't turn it null between the test
    // and the call.
    const SimulatorHook hook = g_state.hook;
    // The extra 0 keeps the array from being empty for a call without arguments, such as
    // VzNL_Destroy. The count passed to the hook leaves it out.
    const std::intptr_t words[] = {as_word(args)..., 0};
    std::intptr_t result = 0;
    if (hook && !t_onSweepThread && hook(name, words, static_cast<int>(sizeof...(args)), &result)) {
        return result;
    }
    return std::nullopt;
}

// A call that needs the open camera: unless the hook answers, `action` runs under the lock.
template <typename Action, typename... Args>
int camera_call(Action action, const char* name, VzNLDeviceHandle device, Args... args) {
    if (const auto answer = scripted(name, device, args...)) {
        return static_cast<int>(*answer);
    }
    // Taken only after the hook has declined: a hook may call SDK functions itself, and this mutex
    // can't be locked twice by one thread.
    Lock lock(g_state.mutex);
    // The handle is the same number each time, so one kept from before a close is refused while
    // the camera is closed and valid again after the next open.
    if (device != kDevice || !g_state.camera.open) {
        return kErrorNotOpen;
    }
    // The action gets the lock itself, because ending a sweep has to release it while waiting.
    action(lock);
    return 0;
}

void no_effect(Lock&) {}

void run_sweep(unsigned sweep, Camera camera) {
    t_onSweepThread = true;
    // Both end angles get a line. From 0 to 74, `line` runs from 0 to 148 in steps of 0.5 degrees;
    // from 74 to 0 the step is -0.5. Equal angles give a single line.
    const int lastLine = std::abs(camera.endAngle - camera.startAngle) * kLinesPerDegree;
    const double step = (camera.endAngle < camera.startAngle ? -1.0 : 1.0) / kLinesPerDegree;
    const auto start = std::chrono::steady_clock::now();
    for (int line = 0; line <= lastLine && sweep == g_state.currentSweep; ++line) {
        // Each deadline counts from the start, so a slow callback doesn't shift the later lines:
        // those already due follow without a pause.
        std::this_thread::sleep_until(start + (line + 1) * kLinePeriod);
        SVzNLAutoDetectData block{laser_line(camera.startAngle + line * step)};
        if (camera.onData) {
            camera.onData(kBlockLaserLine, &block, camera.dataUser);
        }
    }
    // A sweep that has been replaced or ended stays silent, so that its stop signal isn't taken
    // for that of the next one.
    if (camera.onStatus && sweep == g_state.currentSweep) {
        camera.onStatus(kStatusSweepEnded, camera.statusUser);
    }
    // Comes after the last callback, so a count of 0 means that no sweep can still call out. The
    // change is made under the lock so that a waiter can't miss it.
    const Lock lock(g_state.mutex);
    --g_state.runningSweeps;
    g_state.sweepOver.notify_all();
}

// Makes the running sweep's number out of date, then waits for its thread. The wait releases the
// mutex, which the sweep needs in order to sign off and its callbacks need for their own SDK
// calls.
void end_sweep(Lock& lock) {
    ++g_state.currentSweep;
    // Here the count includes the calling sweep itself, so waiting would last forever. That sweep
    // stops once its callback returns.
    if (!t_onSweepThread) {  // a callback can't wait for itself
        g_state.sweepOver.wait(lock, [] { return g_state.runningSweeps == 0; });
    }
}

// Ending the old sweep also raises currentSweep, and the raised number becomes that of the new
// sweep.
void start_sweep(Lock& lock, VzNLAutoDetectCallback callback, void* user) {
    end_sweep(lock);
    g_state.camera.onData = callback;
    g_state.camera.dataUser = user;
    // The thread gets a copy of the camera and so reads no settings without the lock. Counting it
    // afterwards is early enough: to sign off it needs the mutex, which is held here.
    std::thread(run_sweep, g_state.currentSweep.load(), g_state.camera).detach();
    ++g_state.runningSweeps;
}

void close_camera(Lock& lock) {
    end_sweep(lock);
    g_state.camera = {};
}

}  // namespace

// The interface for tests

void simulator_set_hook(SimulatorHook hook) {
    g_state.hook = hook;
}

// The callback stays set after a sweep has ended, until the camera is closed, so a block can be
// sent between captures. Without a callback nothing happens.
void simulator_send_block() {
    Lock lock(g_state.mutex);
    const Camera camera = g_state.camera;
    // The callback may write to a laser file, which takes the same mutex.
    lock.unlock();
    if (camera.onData) {
        SVzNLAutoDetectData block;
        camera.onData(kBlockLaserLine, &block, camera.dataUser);
    }
}

int simulator_stray_writes() {
    const Lock lock(g_state.mutex);
    return g_state.strayWrites;
}

// The SDK's life

int VzNL_Init(SVzNLInitParam* param) {
    // __func__ is the name that the hook sees, so hooks that compare names depend on the spelling
    // of these functions.
    if (const auto answer = scripted(__func__, param)) {
        return static_cast<int>(*answer);
    }
    const Lock lock(g_state.mutex);
    if (!g_state.announced) {
        std::fputs("VzNLDetect: this scanner is SIMULATED; its scans are not real\n", stderr);
        std::fflush(stderr);
    }
    g_state.announced = g_state.started = true;
    return 0;
}

void VzNL_SetLogLevel(int level, int mode) {
    scripted(__func__, level, mode);
}

void VzNL_GetErrorInfo(int code, char text[256]) {
    // This tests whether the hook answered, not what: an answer of 0 counts too, and the text is
    // then the hook's to write.
    if (!scripted(__func__, code, text)) {
        std::snprintf(text, 256, "%s",
                      code == kErrorNotOpen    ? "no camera is open under this handle"
                      : code == kErrorNoCamera ? "no such camera"
                                               : "unknown error");
    }
}

void VzNL_Destroy() {
    if (!scripted(__func__)) {
        Lock lock(g_state.mutex);
        // Called directly, not through camera_call, so it needs no handle and works with no camera
        // open. Laser files are left alone.
        close_camera(lock);
        g_state.started = false;
    }
}

// Discovery and binding

void VzNL_ResearchDevice(int mode) {
    scripted(__func__, mode);
}

void VzNL_GetEyeCBDeviceInfo(SVzNLEyeCBDeviceInfo* cameras, int* count) {
    if (scripted(__func__, cameras, count)) {
        return;
    }
    // On entry *count is the room in the array, so it is read here before the 1 overwrites it.
    // With no room, no record is written.
    if (cameras && *count > 0) {
        // The 1 lands in nFlag, so this camera isn't one that is still to be examined for binding.
        cameras[0] = {{}, "192.0.2.10", 1, 0};
    }
    *count = 1;
}

// Without a hook the record is all zeros. Its two fields are then equal, which means that the
// camera needs no binding.
int VzNL_GetEthernetEyeConfigInfo(SVzNLEyeCBDeviceInfo* camera, SVzNLEthernetEyeConfigInfo* info) {
    if (const auto answer = scripted(__func__, camera, info)) {
        return static_cast<int>(*answer);
    }
    *info = {};
    return 0;
}

int VzNL_BindEthernetEye(SVzNLEyeCBDeviceInfo* camera) {
    return static_cast<int>(scripted(__func__, camera).value_or(0));
}

// The device

VzNLDeviceHandle VzNL_OpenDevice(SVzNLEyeCBDeviceInfo* camera, SVzNLOpenDeviceParam* param,
                                 int* code) {
    // The result carries the handle alone, so a hook that answers has to set *code as well.
    if (const auto answer = scripted(__func__, camera, param, code)) {
        return reinterpret_cast<VzNLDeviceHandle>(*answer);
    }
    const Lock lock(g_state.mutex);
    // Opening needs VzNL_Init first, and fails again after VzNL_Destroy. Opening a camera that is
    // already open returns the same handle and keeps its settings.
    if (!g_state.started || !camera) {
        *code = kErrorNoCamera;
        return nullptr;
    }
    g_state.camera.open = true;
    *code = 0;
    return kDevice;
}

void VzNL_CloseDevice(VzNLDeviceHandle device) {
    // The code for a camera that isn't open is dropped, so a second close does nothing.
    camera_call(close_camera, __func__, device);
}

void VzNL_SetOutputImageFormat(int format) {
    // Has no effect of its own. The call is only shown to the hook, whose answer is ignored.
    scripted(__func__, format);
}

void VzNL_EnableRGB(VzNLDeviceHandle device, bool enable) {
    scripted(__func__, device, enable);
}

void VzNL_SetDeviceStatusNotify(VzNLDeviceHandle device, VzNLDeviceStatusCallback callback,
                                void* user) {
    // Has to be set before the sweep starts, since a running sweep uses the callback it was
    // started with.
    const auto keep = [&](Lock&) {
        g_state.camera.onStatus = callback;
        g_state.camera.statusUser = user;
    };
    camera_call(keep, __func__, device, callback, user);
}

void VzNL_QueryParamRange(VzNLDeviceHandle device, int param, int* min, int* max) {
    // The range is the same for every parameter. If the camera isn't open, *min and *max stay as
    // the caller left them.
    const auto report = [&](Lock&) {
        *min = 10;
        *max = 1000;
    };
    camera_call(report, __func__, device, param, min, max);
}

void VzNL_SetFrameRate(VzNLDeviceHandle device, int rate) {
    scripted(__func__, device, rate);
}

void VzNL_GetDeviceInfo(VzNLDeviceHandle device, SVzNLDeviceInfoEx* info) {
    scripted(__func__, device, info);
}

void VzNL_CoverCamera(VzNLDeviceHandle device, bool cover) {
    scripted(__func__, device, cover);
}

// Settings: only the two angles change the scan

int VzNL_FormatDetectROI(VzNLDeviceHandle device, SVzNLROIRect* left, SVzNLROIRect* right,
                         bool flag) {
    return camera_call(no_effect, __func__, device, left, right, flag);
}

int VzNL_ConfigDetectROI(VzNLDeviceHandle device, SVzNLROIRect* left, SVzNLROIRect* right) {
    return camera_call(no_effect, __func__, device, left, right);
}

int VzNL_ConfigEyeExpose(VzNLDeviceHandle device, int mode, int exposure) {
    return camera_call(no_effect, __func__, device, mode, exposure);
}

int VzNL_SetCameraGain(VzNLDeviceHandle device, int side, std::uint16_t gain) {
    return camera_call(no_effect, __func__, device, side, gain);
}

int VzNL_GetSwingAngleSpeed(VzNLDeviceHandle device, int* speed) {
    // The speed is stored and read back, but the pace of a sweep doesn't depend on it.
    return camera_call([&](Lock&) { *speed = g_state.camera.speed; }, __func__, device, speed);
}

int VzNL_SetSwingAngleSpeed(VzNLDeviceHandle device, int speed) {
    return camera_call([&](Lock&) { g_state.camera.speed = speed; }, __func__, device, speed);
}

int VzNL_SetSwingMotorAngle(VzNLDeviceHandle device, int start, int end) {
    // The angles are taken as they come, without a range check, and `start` may be the larger one.
    // They apply from the next sweep.
    const auto keep = [&](Lock&) {
        g_state.camera.startAngle = start;
        g_state.camera.endAngle = end;
    };
    return camera_call(keep, __func__, device, start, end);
}

// Detection

void VzNL_EnableCalibROI(VzNLDeviceHandle device, bool enable) {
    scripted(__func__, device, enable);
}

void VzNL_EnableSwingMotor(VzNLDeviceHandle device, bool enable) {
    scripted(__func__, device, enable);
}

int VzNL_BeginDetectLaser(VzNLDeviceHandle device) {
    return camera_call(no_effect, __func__, device);
}

int VzNL_StartAutoDetectEx(VzNLDeviceHandle device, int mode, int option,
                           VzNLAutoDetectCallback callback, void* user) {
    // Returns while the new sweep runs on its own thread. A sweep still under way is ended first.
    const auto start = [&](Lock& lock) { start_sweep(lock, callback, user); };
    return camera_call(start, __func__, device, mode, option, callback, user);
}

void VzNL_EndDetectLaser(VzNLDeviceHandle device) {
    // Called from outside a sweep's callback, this returns only when the sweep's last callback is
    // over.
    camera_call(end_sweep, __func__, device);
}

// Laser files: the header needs the number of points, so the file is written at the close

VzNLLaserFileHandle VzNL_CreateLaserFile(int kind) {
    if (const auto answer = scripted(__func__, kind)) {
        return reinterpret_cast<VzNLLaserFileHandle>(*answer);
    }
    const Lock lock(g_state.mutex);
    const auto file = reinterpret_cast<VzNLLaserFileHandle>(++g_state.filesCreated);
    g_state.files[file] = {};
    return file;
}

void VzNL_OpenLaserFile(VzNLLaserFileHandle file, const char* path, int mode, int option) {
    if (scripted(__func__, file, path, mode, option)) {
        return;
    }
    const Lock lock(g_state.mutex);
    // An unknown handle is ignored. The path is copied, so the caller's string needn't outlive the
    // call.
    if (const auto it = g_state.files.find(file); it != g_state.files.end()) {
        it->second.path = path;
    }
}

void VzNL_WriteLaserFile(VzNLLaserFileHandle file, SVzNLAutoDetectData* block) {
    if (scripted(__func__, file, block)) {
        return;
    }
    const Lock lock(g_state.mutex);
    const auto it = g_state.files.find(file);
    // A closed file has left the map, so a late write ends here as well as one that comes before
    // the open.
    if (it == g_state.files.end() || !it->second.path) {
        ++g_state.strayWrites;
        return;
    }
    std::vector<Point>& points = it->second.points;
    // The points are copied because a sweep's block lives only as long as its callback.
    points.insert(points.end(), block->points.begin(), block->points.end());
}

void VzNL_CloseLaserFile(VzNLLaserFileHandle file) {
    if (scripted(__func__, file)) {
        return;
    }
    Lock lock(g_state.mutex);
    // Taking the entry out under the lock makes this call its sole owner, so the slow writing can
    // go on without holding up a sweep. A second close finds no entry and writes nothing.
    const auto entry = g_state.files.extract(file);
    lock.unlock();
    if (entry && entry.mapped().path) {
        write_pcd(entry.mapped().path->c_str(), entry.mapped().points);
    }
}
