// What text costs: shaping and breaking a paragraph, rasterising a fresh atlas, and the interface's
// per-character measure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/render/text/FontTextMeasurer.h"
#include "platform/render/text/GlyphAtlas.h"
#include "platform/render/text/GlyphLayout.h"
#include "platform/render/text/GlyphQuads.h"
#include "platform/ui/RichText.h"

using namespace qx::platform;

namespace {

// Times the text path in stages over one shared paragraph: rich text is parsed into runs, runs are
// laid out in a box, and the layout becomes quads through a glyph atlas. The atlas is either new
// on each iteration or filled beforehand, which separates rasterising from quad building. A last
// benchmark skips layout and sums single-character advances.
const char* kParagraph =
    "The computer starts: <b>BIOS v1.2</b> checks the memory, finds <color=lime>two drives</color> and "
    "boots QXOS from the first. Привет! Загрузка системы… 系统正在启动，请稍候。 The desktop shows "
    "an icon for every file of the boot drive.";

GlyphLayoutSettings Box() {
    GlyphLayoutSettings s;
    s.fontSize = 16;
    s.width = 320;
    return s;
}

void LayoutParagraph(benchmark::State& state) {
    if (!FontCollection::Default().available()) state.SkipWithError("no fonts installed");
    std::vector<TextRun> runs = ParseRichText(kParagraph);
    for (auto _ : state) benchmark::DoNotOptimize(LayoutGlyphs(runs, Box()));
    // Items are bytes of UTF-8 text with the tags stripped, so a Cyrillic letter counts as two and
    // a Chinese character as three.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(StripRichText(kParagraph).size()));
}
BENCHMARK(LayoutParagraph);

void RasteriseIntoFreshAtlas(benchmark::State& state) {
    if (!FontCollection::Default().available()) state.SkipWithError("no fonts installed");
    GlyphLayout layout = LayoutGlyphs(ParseRichText(kParagraph), Box());
    std::vector<GlyphQuad> quads;
    for (auto _ : state) {
        // Built inside the loop so that no glyph survives from the previous iteration; the layout
        // above is reused and stays out of the timing.
        GlyphAtlas atlas(512);
        BuildGlyphQuads(layout, atlas, Rect(0, 0, 320, 200), 1, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(RasteriseIntoFreshAtlas);

void QuadsFromWarmAtlas(benchmark::State& state) {
    if (!FontCollection::Default().available()) state.SkipWithError("no fonts installed");
    GlyphLayout layout = LayoutGlyphs(ParseRichText(kParagraph), Box());
    GlyphAtlas atlas(512);
    std::vector<GlyphQuad> quads;
    // This untimed call puts the glyphs into the atlas, so the loop measures quad building without
    // the first rasterising.
    BuildGlyphQuads(layout, atlas, Rect(0, 0, 320, 200), 1, quads);
    for (auto _ : state) {
        BuildGlyphQuads(layout, atlas, Rect(0, 0, 320, 200), 1, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(QuadsFromWarmAtlas);

void MeasureCharacterByCharacter(benchmark::State& state) {
    FontTextMeasurer measurer;
    const std::string text = StripRichText(kParagraph);
    for (auto _ : state) {
        float width = 0;
        // The cast keeps bytes from 0x80 up positive where char is signed.
        for (char c : text) width += measurer.Advance(static_cast<unsigned char>(c), 16, false, false);
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(MeasureCharacterByCharacter);

}  // namespace

BENCHMARK_MAIN();
