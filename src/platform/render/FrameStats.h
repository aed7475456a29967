#pragma once

namespace qx::platform {

// What the last frames cost, for the frame-rate overlay ("Analysis") and benchmarks. The frame
// loop records frame times; the drawing back end records its draw calls.
class FrameStats {
public:
    // Frames per second over roughly the last half second.
    static float fps();
    // The last frame's length, milliseconds.
    static float frameMilliseconds();
    static int drawCalls();
    static int triangles();

    static void RecordFrame(float seconds);
    static void RecordDraws(int drawCalls, int triangles);
};

}  // namespace qx::platform
