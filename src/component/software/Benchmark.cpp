/*
 * Runs the benchmark as one coroutine from opening to final total. Start launches Run, which
 * blanks the display, takes the four scores from CategoryScores in one go, then grows the bars one
 * after another while adding up the results. The finished total goes to Submit before its own fill
 * animation plays. The close button is disabled at the first step and enabled again at the last,
 * so control has to reach the end of Run for the window to become closable.
 */
#include "component/software/Benchmark.h"

#include <algorithm>

#include "component/CPU.h"
#include "component/Motherboard.h"
#include "component/Storage.h"
#include "component/software/os/OperatingSystem.h"
#include "frame/Main.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/scene/Time.h"
#include "platform/services/GameServices.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qx::component::software {

using namespace qx::platform;

namespace {

void SetLabel(const Ref<Text>& text, double value) {
    if (Text* t = text.get()) t->SetText(Format("{0:0}", value));
}

std::int32_t SumScores(const Motherboard& board, HardwareType type) {
    // The sum is kept in 64 bits so that adding many parts cannot overflow; only the finished sum
    // is clamped to the 32-bit range.
    std::int64_t sum = 0;
    for (const Hardware* part : board.GetHardwares(type)) sum += part->score;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

std::array<std::int32_t, Benchmark::kCategories> Benchmark::CategoryScores(const Motherboard* board,
                                                                           const std::vector<Ref<Storage>>& drives) {
    // Without a board the result is these starting values plus the drives, so graphics still
    // scores its base of 500.
    std::array<std::int32_t, kCategories> scores{0, kGraphicsBase, 0, 0};
    std::int64_t drive = 0;
    for (const Ref<Storage>& d : drives) {
        if (const Storage* s = d.get()) drive += s->score;
    }
    scores[3] = static_cast<std::int32_t>(std::clamp<std::int64_t>(drive, INT32_MIN, INT32_MAX));
    if (!board) return scores;
    double cpu = 0;
    for (const Hardware* part : board->GetHardwares(HardwareType::CPU)) {
        // Each processor's product is cut to a whole number before it is added: frequency 3.5 with
        // score 101 gives 353.5 and counts as 353. Parts that are not a CPU object are passed
        // over.
        if (const auto* processor = dynamic_cast<const CPU*>(part)) cpu += static_cast<std::int64_t>(static_cast<double>(processor->frequency) * processor->score);
    }
    scores[0] = static_cast<std::int32_t>(std::clamp<double>(cpu, INT32_MIN, INT32_MAX));
    // SumScores may already return INT32_MAX, so the base is added in 64 bits and the sum clamped
    // again.
    scores[1] = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{kGraphicsBase} + SumScores(*board, HardwareType::GPU), INT32_MIN, INT32_MAX));
    scores[2] = SumScores(*board, HardwareType::RAM);
    return scores;
}

void Benchmark::Submit(std::int32_t total) {
    const frame::Main* main = frame::Main::Instance();
    // With no Main instance the total still goes to the ordinary leaderboard; only a Main marked
    // as example holds it back.
    if (!main || !main->example) GameServices::SubmitScore(main && main->hardcore ? kHardcoreLeaderboard : kLeaderboard, total);
    // The stored best is updated in an example room too. The comparison is strict and starts from
    // 0, so a total of zero or less is not stored over that default.
    if (total > SettingsStore::GetInt(kScoreKey, 0)) SettingsStore::SetInt(kScoreKey, total);
}

void Benchmark::Start() {
    App::Start();
    StartSequence(Run());
}

Sequence Benchmark::Run() {
    if (Button* close = button_close.get()) close->SetInteractable(false);
    SetLabel(text_mark, 0);
    if (Image* fill = mark.get()) fill->SetFillAmount(0);
    for (const Ref<Slider>& bar : marks) {
        if (Slider* s = bar.get()) {
            s->SetMaxValue(kStartRange);
            s->SetValueWithoutNotify(0);
        }
    }
    for (const Ref<Text>& label : text_marks) {
        if (Text* t = label.get()) t->SetText("");
    }
    co_await Wait(kFirstWait);

    const os::OperatingSystem* os = system.get();
    // The scores are read once, after the first wait, so a hardware change during the animation no
    // longer affects the result.
    const std::array<std::int32_t, kCategories> scores =
        CategoryScores(os ? os->Board() : nullptr, os ? os->AllStorage() : std::vector<Ref<Storage>>());
    float range = kStartRange;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // The deduction is 0 to 399, so a score of 500 ends between 101 and 500, and a score of 0
        // can end below zero and lower the total.
        const std::int64_t result = std::int64_t{scores[i]} - Random::Range(0, kMaxDeduction);
        total += result;
        // A category without a bar or label still takes its time and counts in the total.
        Slider* bar = i < marks.size() ? marks[i].get() : nullptr;
        const Ref<Text> label = i < text_marks.size() ? text_marks[i] : Ref<Text>();
        // The animation runs its second whatever the bar can show: a result below the bar's
        // minimum sits at the minimum for that time.
        float elapsed = 0;
        for (;;) {
            // Capping the time makes the last step land exactly on the full second, so the bar
            // ends on the result itself and not beyond it.
            elapsed = std::min(elapsed + Time::deltaTime(), kBarSeconds);
            const float value = static_cast<float>(result) * elapsed / kBarSeconds;
            // The bars share one scale. For a result of 8000 the value reaches 6000 after 0.75 s;
            // every bar's maximum then rises to 6000 and later to 8000, so the bars already
            // finished shrink in proportion.
            if (value > range) {
                range = value;
                for (const Ref<Slider>& other : marks) {
                    if (Slider* s = other.get()) s->SetMaxValue(range);
                }
            }
            if (bar) bar->SetValueWithoutNotify(value);
            SetLabel(label, value);
            if (elapsed >= kBarSeconds) break;
            co_await NextFrame();
        }
        co_await Wait(kBarWait);
    }

    const auto entered = static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
    // The total is entered before its animation, so it counts even if the sequence ends early.
    Submit(entered);

    float elapsed = 0;
    for (;;) {
        elapsed = std::min(elapsed + Time::deltaTime(), kTotalSeconds);
        const float fill = elapsed / kTotalSeconds;
        if (Image* image = mark.get()) image->SetFillAmount(fill);
        SetLabel(text_mark, static_cast<double>(fill) * entered);
        if (elapsed >= kTotalSeconds) break;
        co_await NextFrame();
    }
    if (Button* close = button_close.get()) close->SetInteractable(true);
}

}  // namespace qx::component::software
