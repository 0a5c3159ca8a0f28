#pragma once

// Prepares the camera for a sweep. A failure is printed and does not end the capture.
void begin_laser_detection();

// Starts a sweep and waits for its end. True only if it started and its stop signal came.
bool run_capture();
