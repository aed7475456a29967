// What the interface costs per frame: laying out a long list after one row changed, hit-testing a
// busy screen, and building a canvas's draw list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace qx::platform;

namespace {

// Builds a list screen in an engine of its own and times three kinds of work on it: layout,
// pointer hit tests and draw list building. Each benchmark constructs its screen before the timed
// loop, and the constructor ends with a finished layout, so the loops start from a settled state.
// Only the relabelling benchmark then changes the screen; the others read it repeatedly. The cast
// used throughout relies on the objects having been created with a RectTransform.
RectTransform& RT(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }

// A scrolling list of `rows` rows (an image, a button and two labels each) in a canvas.
struct ListScreen {
    Engine engine;
    Canvas* canvas = nullptr;
    // Two entries per row in creation order: row i has its name at 2i and its size at 2i + 1. The
    // pointers are borrowed from the scene's objects, so they must not outlive the engine.
    std::vector<Text*> labels;

    explicit ListScreen(int rows) {
        EventSystem::Install(engine);
        engine.scenes().CreateScene("Bench");
        GameObject* root = GameObject::Create<RectTransform>("Canvas");
        canvas = &root->AddComponent<Canvas>();
        GameObject* content = root->CreateChild<RectTransform>("Content");
        // The height starts at 0 because the size fitter below sets it from the rows: 200 rows of
        // 32 ask for 6400 before any spacing. The pivot on the top edge makes that growth go
        // downwards.
        RT(content).Place({0.5f, 1}, {600, 0});
        RT(content).SetPivot({0.5f, 1});
        content->AddComponent<VerticalLayoutGroup>().SetChildForceExpand(true, false);
        content->AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < rows; ++i) {
            GameObject* row = content->CreateChild<RectTransform>("Row");
            row->AddComponent<LayoutElement>().SetPreferredHeight(32);
            row->AddComponent<Image>();
            row->AddComponent<Button>();
            auto& group = row->AddComponent<HorizontalLayoutGroup>();
            group.SetChildForceExpand(true, true);
            for (int k = 0; k < 2; ++k) {
                GameObject* label = row->CreateChild<RectTransform>("Label");
                auto& text = label->AddComponent<Text>();
                text.SetText("File " + std::to_string(i) + (k ? " | 500GB" : ".txt"));
                labels.push_back(&text);
            }
        }
        canvas->rectTransform().EnsureLayout();
    }
};

void RelayoutAfterOneLabelChanged(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        // The text has to differ from the current one on every pass, or there would be no change
        // to lay out. The counter is 1 on the first pass, giving "renamed.txt" in place of the
        // constructor's "File 0.txt", and the two alternate from there.
        screen.labels[0]->SetText((++i & 1) ? "renamed.txt" : "File 0.txt");
        screen.canvas->rectTransform().EnsureLayout();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RelayoutAfterOneLabelChanged)->Arg(50)->Arg(200);

void ReadingACleanLayoutIsFree(benchmark::State& state) {
    ListScreen screen(200);
    for (auto _ : state) benchmark::DoNotOptimize(screen.labels.back()->rectTransform().rect());
}
BENCHMARK(ReadingACleanLayoutIsFree);

void HitTestBusyScreen(benchmark::State& state) {
    ListScreen screen(static_cast<int>(state.range(0)));
    EventSystem& events = *screen.engine.GetModule<EventSystem>();
    PointerEventData pointer;
    pointer.position = Vector2(640, 700);
    std::vector<RaycastResult> results;
    for (auto _ : state) {
        events.RaycastAll(pointer, results);
        benchmark::DoNotOptimize(results.data());
    }
    // Three graphics per row, the image and two labels, so 200 rows count as 600 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(HitTestBusyScreen)->Arg(50)->Arg(200);

void BuildDrawListOfBusyScreen(benchmark::State& state) {
    ListScreen screen(200);
    // Kept outside the loop so that its storage can be reused from one build to the next.
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        BuildDrawList(*screen.canvas, items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BuildDrawListOfBusyScreen);

}  // namespace

BENCHMARK_MAIN();
