/*
 * Keeps the figures in one file-wide record that the recorders write and the getters read,
 * averaging the frame rate over windows of at least half a second.
 */
#include "platform/render/FrameStats.h"

namespace qx::platform {

namespace {
struct Stats {
    float fps = 0;
    float lastSeconds = 0;
    float windowSeconds = 0;
    int windowFrames = 0;
    int drawCalls = 0;
    int triangles = 0;
};
Stats g_stats;
}  // namespace

float FrameStats::fps() { return g_stats.fps; }
float FrameStats::frameMilliseconds() { return g_stats.lastSeconds * 1000.0f; }
int FrameStats::drawCalls() { return g_stats.drawCalls; }
int FrameStats::triangles() { return g_stats.triangles; }

void FrameStats::RecordFrame(float seconds) {
    Stats& s = g_stats;
    s.lastSeconds = seconds;
    s.windowSeconds += seconds;
    ++s.windowFrames;
    // Until a window fills, fps keeps the previous value, 0 at first. Thirty frames of 0.017 s
    // make 0.51 s and give about 58.8.
    if (s.windowSeconds >= 0.5f) {
        s.fps = static_cast<float>(s.windowFrames) / s.windowSeconds;
        s.windowSeconds = 0;
        s.windowFrames = 0;
    }
}

void FrameStats::RecordDraws(int drawCalls, int triangles) {
    g_stats.drawCalls = drawCalls;
    g_stats.triangles = triangles;
}

}  // namespace qx::platform
