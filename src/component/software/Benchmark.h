#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "component/software/App.h"
#include "platform/scene/Sequence.h"

namespace qx::platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace qx::platform
namespace qx::component {
class Motherboard;
class Storage;
}  // namespace qx::component

namespace qx::component::software {

// Scores the computer it runs on in four categories (processor, graphics, memory, drives), shows
// each as a growing bar and then the total, keeps the best total in the settings and enters it in
// the high-score list. It runs once, as soon as it opens; the window cannot close meanwhile.
class Benchmark : public App {
public:
    static constexpr int kCategories = 4;
    static constexpr float kStartRange = 5000;
    static constexpr std::int32_t kGraphicsBase = 500;
    static constexpr std::int32_t kMaxDeduction = 400;  // exclusive
    static constexpr float kFirstWait = 2, kBarSeconds = 1, kBarWait = 1, kTotalSeconds = 2;
    static constexpr const char* kScoreKey = "Score";
    static constexpr const char* kLeaderboard = "leaderboard_high_scores";
    static constexpr const char* kHardcoreLeaderboard = "leaderboard_hardcore_high_scores";

    std::vector<platform::Ref<platform::Slider>> marks;  // processor, graphics, memory, drives
    std::vector<platform::Ref<platform::Text>> text_marks;
    platform::Ref<platform::Image> mark;  // the total's radial fill
    platform::Ref<platform::Text> text_mark;
    platform::Ref<platform::Button> button_close;

    // The four category scores before the random deduction.
    static std::array<std::int32_t, kCategories> CategoryScores(const component::Motherboard* board,
                                                                const std::vector<platform::Ref<component::Storage>>& drives);
    // Enters a total: the leaderboard (not from an example room), and the best score when beaten.
    static void Submit(std::int32_t total);

    void Start() override;

private:
    platform::Sequence Run();
};

}  // namespace qx::component::software
