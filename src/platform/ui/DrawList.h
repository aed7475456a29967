#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace qx::platform {

class Canvas;
class Graphic;

// One graphic to draw, in the order to draw it. Canvas space is the canvas root's local space
// (for screen canvases, canvas units from the pivot; Canvas::rectTransform() maps it to pixels or
// to the world). A renderer draws images by their sprite or texture and texts by their layout().
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    Matrix4 localToCanvas{1.0f};   // the graphic's own space (its rect()) to canvas space
    Vector2 corners[4];            // bottom-left, top-left, top-right, bottom-right, canvas space
    Color color;                   // colour × tint × canvas groups
    bool clipped = false;          // inside the masks' rectangle `clip` only
    Rect clip;                     // canvas space
    int depth = 0;
};

// Every graphic of a sorting canvas that shows: active and enabled, not fully transparent, not
// wholly masked away or off the canvas. Nested canvases that sort on their own are left out
// (they have draw lists of their own). `out` is cleared first and keeps its memory.
void BuildDrawList(Canvas& canvas, std::vector<UiDrawItem>& out);

}  // namespace qx::platform
