// How tests and benchmarks watch and script the simulator. The real SDK has none of this.
#pragma once

#include <cstdint>

extern "C" {

// Sees each SDK call before the simulator does, on the caller's thread and under no lock: the
// function's name and its arguments, pointers as addresses. Returning true answers the call in the
// simulator's place, with *result and with whatever the hook wrote through those pointers. That is
// enough to script the cameras, any code, and a sweep whose callbacks come late or never.
//
// Calls made on the simulator's own sweep thread pass the hook by: a hook written in Python could
// not run there, for its program is inside a capture and holds the interpreter lock.
using SimulatorHook = bool (*)(const char* name, const std::intptr_t* args, int count,
                               std::intptr_t* result);
void simulator_set_hook(SimulatorHook hook);  // null for none

// Hands the last sweep's data callback a laser line without points, on the calling thread.
void simulator_send_block();

// How many blocks were written to a laser file before its open or after its close.
int simulator_stray_writes();

}  // extern "C"
