#pragma once

namespace qx::platform {
class RectTransform;
}

namespace qx::platform::detail {

// Lays out one hierarchy of rectangles, axis by axis: first every width (layout values bottom
// up, then rectangles and groups top down), then every height the same way, so that wrapped text
// knows its width before it reports its height.
class LayoutPass {
public:
    static void Run(RectTransform& root);
    static bool running();

    // For layout groups and fitters: set a child's size or position along one axis without
    // marking anything dirty (the pass is what is running).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static float sizeDelta(const RectTransform& rt, int axis);

private:
    static void CalculateInputs(RectTransform& node, int axis);
    static void Place(RectTransform& node, int axis, float parentMin, float parentSize, bool hasParent);
};

}  // namespace qx::platform::detail
