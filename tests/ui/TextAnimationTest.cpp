/*
 * Measures how a label's text is typed out character by character, and checks that a changed text
 * is picked up by a reset. A helper runs one seeded reveal in 1 ms frames and returns the
 * appearance times, from which the first test works out the gaps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/World.h"
#include "ui/TextAnimation.h"

using namespace qx::platform;
using qx::ui::TextAnimation;

namespace {

// Reveals `text` in frames of 1 ms and returns the times at which each character appeared.
std::vector<double> RevealTimes(const std::string& text, std::uint64_t seed) {
    Random::InitState(seed);
    qx::test::World world;
    GameObject* go = GameObject::Create<RectTransform>("Label");
    // The label is put together while inactive, so the reveal begins only at the activation below,
    // with the full text already in place.
    go->SetActive(false);
    Text& label = go->AddComponent<Text>();
    label.SetText(text);
    go->AddComponent<TextAnimation>();
    go->SetActive(true);  // each showing reveals afresh
    EXPECT_EQ(label.text(), "");
    std::vector<double> times;
    std::size_t shown = 0;
    // The cap of 2000 frames is 2 s, far above the 0.3 s that five characters at 0.06 s need; it
    // only ends a reveal that is stuck.
    for (int frame = 0; frame < 2000 && shown < text.size(); ++frame) {
        world.Frame(0.001);
        if (label.text().size() != shown) {
            EXPECT_EQ(label.text(), text.substr(0, label.text().size()));
            shown = label.text().size();
            times.push_back(world.engine().time().time);
        }
    }
    EXPECT_EQ(label.text(), text);
    return times;
}

}  // namespace

TEST(TextAnimation, ShortTextsAreTypedSlowerThanLongOnesWithOneDelayPerReveal) {
    struct Case {
        const char* text;
        double min, max;
    };
    // The step lies between five and six characters: "Hello" still gets the slow range, "Hello!"
    // the faster one.
    const Case cases[] = {{"Hello", 0.03, 0.06}, {"Hello!", 0.02, 0.04}, {"A", 0.03, 0.06}};
    for (const Case& c : cases) {
        for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
            std::vector<double> times = RevealTimes(c.text, seed);
            ASSERT_EQ(times.size(), std::string(c.text).size());
            double previous = 0;
            double first = -1;
            for (double t : times) {
                const double gap = t - previous;
                // Frames are 1 ms: a wait ends in the first frame at or after it is due.
                EXPECT_GE(gap, c.min - 1e-9) << c.text;
                EXPECT_LE(gap, c.max + 0.0011) << c.text;
                if (first < 0) first = gap;
                // Each appearance is rounded up to a frame, so equal delays can still differ by 1
                // ms when measured.
                EXPECT_NEAR(gap, first, 0.0011) << "one delay for the whole reveal";
                previous = t;
            }
        }
    }
}

TEST(TextAnimation, ResetTakesTheLabelsNewText) {
    qx::test::World world;
    GameObject* go = GameObject::Create<RectTransform>("Label");
    Text& label = go->AddComponent<Text>();
    label.SetText("Play");
    auto& animation = go->AddComponent<TextAnimation>();
    world.Advance(1);
    label.SetText("Spielen");
    animation.ResetText();
    EXPECT_EQ(animation.oldText, "Spielen");
    // Switching the object off and on starts another reveal, which must now type the new text.
    go->SetActive(false);
    go->SetActive(true);
    world.Advance(1);
    EXPECT_EQ(label.text(), "Spielen");
}
