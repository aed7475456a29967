/*
 * Edits a small texture with pointer strokes and moves it between files, the device's pictures and
 * the printer. A picture starts from the size form or from Base64 content; both ways set the
 * texture and canvasSize before InitWorkspace shows the drawing area. Pointer events are turned
 * into picture pixels by ToPixel and drawn by Draw, which joins each point to lastPoint. The
 * palette lives in allColors, and the swatches refer to it by index.
 */
#include "component/software/Paint.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "component/software/ColorPicker.h"
#include "component/software/PointerHub.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/SaveDialog.h"
#include "platform/codec/Base64.h"
#include "platform/codec/DecodeError.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/MediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "save/FormatConverter.h"

namespace qx::component::software {

using namespace qx::platform;

namespace {

int Truncate(float v) { return static_cast<int>(v); }

// Strokes can leave the picture, so coordinates are held to its edge: in a picture 32 wide, x = 32
// lands in column 31 and x = -5 in column 0.
void SetPixelClamped(Texture2D& tex, Vector2 p, Color col) {
    const int x = std::clamp(Truncate(p.x), 0, tex.width() - 1);
    const int y = std::clamp(Truncate(p.y), 0, tex.height() - 1);
    tex.SetPixel(x, y, col);
}

}  // namespace

// --- A new picture ------------------------------------------------------------------------------

void Paint::ApplyPreset(int i) {
    const char* sizes[][2] = {{"32", "32"}, {"32", "70"}};
    // The limit of 2 is the number of rows in sizes and must change with it.
    if (i < 0 || i >= 2) return;
    if (InputField* w = canvasWidthInput.get()) w->SetText(sizes[i][0]);
    if (InputField* h = canvasHeightInput.get()) h->SetText(sizes[i][1]);
    OnValueChangedSize();
}

// Accepts the text only if all of it is a number that fits an int: "32" passes, while "32px", "
// 32" and an overflowing number fail. A minus sign does parse, so callers check the range. After a
// failure value may still have been changed, as "32px" leaves 32 in it.
bool Paint::ParseSize(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

void Paint::OnValueChangedSize() {
    int w = 0, h = 0;
    // The order matters: the fields are tested before they are read, and the sizes are compared
    // once both have parsed.
    const bool ok = canvasWidthInput && canvasHeightInput && ParseSize(canvasWidthInput->text(), w) &&
                    ParseSize(canvasHeightInput->text(), h) && w >= minCanvasSize.x && h >= minCanvasSize.y &&
                    w <= maxCanvasSize.x && h <= maxCanvasSize.y;
    if (Button* button = createButton.get()) button->SetInteractable(ok);
}

void Paint::Create() {
    int w = 0, h = 0;
    if (!canvasWidthInput || !canvasHeightInput || !ParseSize(canvasWidthInput->text(), w) ||
        !ParseSize(canvasHeightInput->text(), h)) {
        return;
    }
    // The button is the only way here, but a call from elsewhere keeps to the same sizes.
    if (w < minCanvasSize.x || h < minCanvasSize.y || w > maxCanvasSize.x || h > maxCanvasSize.y) return;
    // The size must be set first, because NewCanvas creates its texture from canvasSize.
    SetCanvasSize(w, h);
    NewCanvas();
    InitWorkspace();
}

void Paint::NewCanvas() {
    auto tex = Texture2D::Create(canvasSize.x, canvasSize.y, TextureFormat::RGB24);
    tex->Fill(Color::white());
    tex->Apply();
    SetTexture(std::move(tex));
}

// Empty content leaves the new-picture form in place. Otherwise the canvas takes the size of the
// decoded picture, and the decoder is given a byte limit so that a huge file isn't expanded in
// full.
void Paint::Open(const std::string& content) {
    App::Open(content);
    if (content.empty()) return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Base64::Decode(content, save_management::FormatConverter::kMaxPictureBytes);
    } catch (const DecodeError&) {
        return;  // not a picture file: the new-picture form stays
    }
    // Base64 that is no picture is treated like text that is no Base64.
    if (!LoadTexture(bytes)) return;
    SetCanvasSize(texture->width(), texture->height());
    InitWorkspace();
}

bool Paint::LoadTexture(const std::vector<std::uint8_t>& bytes) {
    bool ok = false;
    auto tex = save_management::FormatConverter::BytesToTexture(bytes, false, &ok);
    if (!ok || !tex) return false;
    SetTexture(std::move(tex));
    return true;
}

// The one place that replaces the texture, so the display follows it. Point filtering keeps
// enlarged pixels as sharp squares. Null is allowed and is how Close lets go of the picture.
void Paint::SetTexture(std::shared_ptr<Texture2D> tex) {
    texture = std::move(tex);
    if (texture) {
        texture->filterMode = FilterMode::Point;
        texture->wrapMode = TextureWrapMode::Clamp;
    }
    if (Image* image = display.get()) image->SetTexture(texture);
}

// Fits the surface inside drawArea without distorting the picture. In a 400 × 400 area, a 70 × 35
// picture has aspect 2 and gets 400 × 200, while 32 × 70 gets about 183 × 400. canvasSize is set
// even if there is no surface to size.
void Paint::SetCanvasSize(int width, int height) {
    canvasSize = {width, height};
    RectTransform* surface = canvasTransform.get();
    if (!surface || width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Vector2 size = drawArea;
    if (aspect >= drawArea.x / drawArea.y) size.y = drawArea.x / aspect;
    else size.x = drawArea.y * aspect;
    surface->SetSizeDelta(size);
}

void Paint::InitWorkspace() {
    if (GameObject* form = newDocument.get()) form->SetActive(false);
    if (GameObject* area = workspace.get()) area->SetActive(true);
    // Runs once per window: a second pass would add the listeners and swatches again, and each
    // touch would be handled twice.
    if (!workspaceReady_) {
        workspaceReady_ = true;
        Ref<Paint> self(this);
        if (PointerHub* hub = canvas.get()) {
            hub->pointerDown.AddListener([self](PointerEventData& data) {
                if (self) self->PointerDown(data);
            });
            hub->drag.AddListener([self](PointerEventData& data) {
                if (self) self->Drag(data);
            });
        }
        Transform* parent = colorParent ? colorParent.get() : &transform();
        for (std::size_t i = 0; i < allColors.size(); ++i) {
            GameObject* swatch = engine().Instantiate(colorTemplate, parent);
            if (!swatch) continue;
            colorImages.emplace_back(swatch->GetComponentInChildren<Image>(true));
            if (Button* button = swatch->GetComponentInChildren<Button>(true)) {
                // The swatch keeps its position rather than its colour, since PickColor shifts the
                // colours under the swatches.
                const int index = static_cast<int>(i);
                button->onClick.AddListener([self, index] {
                    if (self) self->SelectColor(index);
                });
            }
        }
        RefreshColors();
    }
    if (os::OperatingSystem* os = system.get()) os->ShowMenuBar(*this);
}

void Paint::RefreshColors() {
    for (std::size_t i = 0; i < colorImages.size() && i < allColors.size(); ++i) {
        if (Image* image = colorImages[i].get()) image->SetColor(allColors[i]);
    }
}

// --- Drawing ------------------------------------------------------------------------------------

bool Paint::ToPixel(const PointerEventData& eventData, Vector2& pixel) const {
    const RectTransform* surface = canvasTransform.get();
    if (!surface || !texture) return false;
    Vector2 local;
    if (!eventData.LocalPoint(*surface, local)) return false;
    const Rect r = surface->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    // From the rectangle's pivot to its lower-left corner, then into pixels.
    local -= Vector2(r.x, r.y);
    pixel = {local.x / r.width * static_cast<float>(canvasSize.x), local.y / r.height * static_cast<float>(canvasSize.y)};
    return true;
}

void Paint::PointerDown(PointerEventData& eventData) {
    // Set even if the point can't be converted, so that the next drag begins a new stroke instead
    // of joining the previous one.
    first = true;
    Vector2 pixel;
    if (ToPixel(eventData, pixel)) Draw(pixel);
}

void Paint::Drag(PointerEventData& eventData) {
    Vector2 pixel;
    if (ToPixel(eventData, pixel)) Draw(pixel);
}

void Paint::Draw(Vector2 pixel) {
    Texture2D* tex = texture.get();
    // An infinite coordinate would make the step in DrawLine zero, and its loop would not advance.
    if (!tex || !std::isfinite(pixel.x) || !std::isfinite(pixel.y)) return;
    // DrawLine draws nothing when both ends share a pixel, so a single tap needs its pixel set
    // here.
    if (first) {
        lastPoint = pixel;
        SetPixelClamped(*tex, pixel, drawColor);
        first = false;
    }
    DrawLine(*tex, lastPoint, pixel, drawColor);
    lastPoint = pixel;
    tex->Apply();
}

// Walks from p1 in steps one pixel long until it reaches the pixel of p2. From (0.5, 0.5) to (3.5,
// 0.5) the length is 3 and the step 1/3, so x takes 0.5, 1.5, 2.5 and 3.5 and columns 0 to 3 are
// set.
void Paint::DrawLine(Texture2D& tex, Vector2 p1, Vector2 p2, Color col) {
    const auto cell = [](Vector2 p) { return glm::ivec2(Truncate(p.x), Truncate(p.y)); };
    const float length = glm::length(p2 - p1);
    if (cell(p1) == cell(p2) || !(length > 0)) return;
    const float step = 1.0f / length;
    float t = 0;
    Vector2 current = p1;
    while (cell(current) != cell(p2)) {
        // Ends on p2 itself: p1 + (p2 − p1) × 1 can miss it by a rounding and never stop.
        current = t >= 1 ? p2 : p1 + (p2 - p1) * std::clamp(t, 0.0f, 1.0f);
        SetPixelClamped(tex, current, col);
        t += step;
    }
}

// --- Colours ------------------------------------------------------------------------------------

void Paint::SelectColor(int index) {
    if (index < 0 || index >= static_cast<int>(allColors.size())) return;
    drawColor = allColors[static_cast<std::size_t>(index)];
}

void Paint::PickColor() {
    ColorPicker* picker = colorPicker.get();
    if (!picker) return;
    Ref<Paint> self(this);
    picker->PickColor(drawColor, [self](Color c) {
        if (!self) return;
        self->drawColor = c;
        if (!self->allColors.empty()) {
            // Moves the last colour to the front, where the new one overwrites it: A, B, C becomes
            // C, A, B and then D, A, B. The list keeps its length, so it still matches the
            // swatches.
            std::rotate(self->allColors.rbegin(), self->allColors.rbegin() + 1, self->allColors.rend());
            self->allColors.front() = c;
        }
        self->RefreshColors();
    });
}

// --- Files --------------------------------------------------------------------------------------

void Paint::Save() {
    os::OperatingSystem* os = system.get();
    if (!os || !texture) return;
    os::SaveDialog* dialog = os->SaveDialog();
    if (!dialog) return;
    // PNG in Base64 is the form that Open reads back.
    dialog->ShowDialog("Untitled", Base64::Encode(texture->EncodeToPNG()), {fileName});
}

void Paint::PrintPicture() {
    os::OperatingSystem* os = system.get();
    // A copy: the print goes on while the picture is drawn on.
    if (os && texture) os->PrintPicture(save_management::FormatConverter::CloneTexture(*texture));
}

void Paint::OpenLocalFile() {
    Ref<Paint> self(this);
    MediaPicker::Current().PickFile("image/*", [self](const std::string& path) {
        if (!self || path.empty()) return;
        std::optional<Bytes> bytes = FileSystem::ReadBytes(path);
        if (!bytes || bytes->size() > save_management::FormatConverter::kMaxPictureBytes) return;
        if (!self->LoadTexture(*bytes)) return;
        const Size size{self->texture->width(), self->texture->height()};
        // The canvas keeps its size and the picture is stretched to it, so ToPixel, which scales
        // by canvasSize, still matches the texture.
        if (size != self->canvasSize && self->canvasSize.x > 0 && self->canvasSize.y > 0) {
            self->SetTexture(Resize(*self->texture, self->canvasSize.x, self->canvasSize.y));
        }
    });
}

std::shared_ptr<Texture2D> Paint::Resize(const Texture2D& source, int targetX, int targetY) {
    auto out = Texture2D::Create(targetX, targetY, TextureFormat::RGB24);
    for (int y = 0; y < targetY; ++y) {
        for (int x = 0; x < targetX; ++x) {
            // Samples at pixel centres: a target 2 wide reads u = 0.25 and 0.75. Without the half
            // pixel it would read 0 and 0.5 and shift the picture.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(targetX);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(targetY);
            out->SetPixel(x, y, source.GetPixelBilinear(u, v));
        }
    }
    out->Apply();
    return out;
}

// Drops the picture without saving it; strokes since the last Save are lost.
void Paint::Close() {
    SetTexture(nullptr);
    App::Close();
}

}  // namespace qx::component::software
