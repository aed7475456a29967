#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace qx::platform {

// A strip through points, turned to face the camera, its width and colour blended from start to
// end. Points are in world space unless useWorldSpace is false (then in the object's space).
class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(RendererKind::Line) {}

    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with zeros or drops points from the end.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // Out of range: ignored.
    void SetPosition(int index, Vector3 position);
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }
    // The i-th point in world space.
    Vector3 WorldPosition(int index) const;

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace qx::platform
