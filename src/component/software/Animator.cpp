/*
 * Edits a list of pictures, previews them as a loop and saves them or sends them to an LED
 * display. Open decodes saved content into frames, and AddPicture accepts more if their size
 * matches frameResolution, which the first frame sets. Edits to the list go through both
 * SelectFrame, which refreshes the highlight and buttons, and RestartPreview, which returns the
 * preview to the first frame. Update then steps the preview by time. Save and UploadSequence both
 * take their data from Pictures and Interval.
 */
#include "component/software/Animator.h"

#include <algorithm>
#include <cmath>

#include "component/LedDisplay.h"
#include "component/software/File.h"
#include "component/software/os/DevicePicker.h"
#include "component/software/os/OperatingSystem.h"
#include "component/software/os/ProgressBar.h"
#include "component/software/os/SaveDialog.h"
#include "frame/Localization.h"
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "save/FormatConverter.h"

namespace qx::component::software {

using platform::Button;
using platform::GameObject;
using platform::Image;
using platform::Ref;
using platform::Texture2D;
using save_management::FormatConverter;

namespace {

// Falls back to the frame's own image only when there is no child "Picture"; a child without an
// image gives null.
Image* PictureOf(GameObject& frame) {
    if (GameObject* picture = frame.Find("Picture")) return picture->GetComponent<Image>();
    return frame.GetComponent<Image>();
}

// An image without a picture would draw as a white box: it shows nothing instead.
void Show(Image* image, const std::shared_ptr<Texture2D>& tex) {
    if (!image) return;
    image->SetTexture(tex);
    image->SetEnabled(tex != nullptr);
}

}  // namespace

void Animator::Awake() {
    // The outline's authored colour is the normal one.
    if (std::unique_ptr<GameObject> sample = frameTemplate.Build()) {
        if (sample->transform().childCount() > 0) {
            if (Image* outline = sample->transform().GetChild(0)->gameObject().GetComponent<Image>()) frameColor = outline->color();
        }
    }
}

void Animator::Open(const std::string& content) {
    App::Open(content);
    if (!content.empty()) {
        try {
            FormatConverter::Mov mov = FormatConverter::StringToMov(content, false);
            for (auto& tex : mov.texs) {
                if (tex) AddToList(tex);
            }
            if (platform::Slider* slider = fpsSlider.get(); slider && std::isfinite(mov.interval) && mov.interval > 0) {
                // The file holds seconds per frame and the slider frames per second, so 0.25
                // becomes 4. Setting it without notifying leaves the update of fps to the
                // OnValueChangedFps call below.
                slider->SetValueWithoutNotify(1.0f / mov.interval);
            }
        } catch (const platform::DecodeError&) {
            // Not an animation: an empty one to start from.
        }
    }
    // Runs for empty or undecodable content too, so that fps and its label agree with the slider
    // from the start.
    OnValueChangedFps(fpsSlider ? fpsSlider->value() : fps);
    RestartPreview();
    SelectFrame(-1);
}

std::vector<std::shared_ptr<Texture2D>> Animator::Pictures() const {
    std::vector<std::shared_ptr<Texture2D>> out;
    out.reserve(frames.size());
    for (const Frame& f : frames) out.push_back(f.tex);
    return out;
}

void Animator::AddToList(std::shared_ptr<Texture2D> tex) {
    if (!tex) return;
    tex->filterMode = platform::FilterMode::Point;
    platform::Transform* parent = frameParent ? frameParent.get() : &transform();
    GameObject* obj = engine().Instantiate(frameTemplate, parent);
    Frame frame;
    frame.tex = tex;
    // If no object could be made, the frame still joins the list with its picture, but has nothing
    // to click or highlight.
    if (obj) {
        frame.obj = obj;
        if (obj->transform().childCount() > 0) frame.outline = obj->transform().GetChild(0)->gameObject().GetComponent<Image>();
        if (Image* picture = PictureOf(*obj)) {
            picture->SetTexture(tex);
            picture->SetColor(platform::Color::white());
        }
        if (Button* button = obj->GetComponent<Button>()) {
            Ref<Animator> self(this);
            Ref<GameObject> me(obj);
            button->onClick.AddListener([self, me] {
                if (!self) return;
                // By the frame's place now: moves and removals change it.
                for (std::size_t i = 0; i < self->frames.size(); ++i) {
                    if (self->frames[i].obj.get() == me.get()) self->SelectFrame(static_cast<int>(i));
                }
            });
        }
    }
    if (frames.empty()) {
        frameResolution = {tex->width(), tex->height()};
        if (Image* p = preview.get()) p->SetPreserveAspect(true);
        if (Image* c = canvas.get()) c->SetPreserveAspect(true);
    }
    frames.push_back(std::move(frame));
}

void Animator::AddPicture(std::shared_ptr<Texture2D> tex) {
    if (!tex) return;
    // An empty list takes a picture of any size, because AddToList then sets frameResolution anew.
    if (frames.empty() || Size{tex->width(), tex->height()} == frameResolution) {
        AddToList(std::move(tex));
        RestartPreview();
        // Selecting the same index again refreshes the move buttons: with frame 0 selected, the
        // arrival of a second frame makes moving down possible.
        SelectFrame(selectedIndex);
    } else {
        ShowSizeError(frameResolution);
    }
}

void Animator::AddFrame() {
    os::OperatingSystem* os = system.get();
    if (!os) return;
    Ref<Animator> self(this);
    // The file arrives through a callback, so the app is held by a Ref and checked before use.
    os->SelectFile(kPictureExtension, [self](std::shared_ptr<File> file) {
        if (!self || !file) return;
        try {
            bool ok = false;
            auto bytes = platform::Base64::Decode(file->content, FormatConverter::kMaxPictureBytes);
            auto tex = FormatConverter::BytesToTexture(bytes, false, &ok);
            if (ok) self->AddPicture(std::move(tex));
        } catch (const platform::DecodeError&) {
            // A damaged picture file adds nothing.
        }
    });
}

void Animator::ShowSizeError(Size size) {
    if (os::OperatingSystem* os = system.get()) {
        os->ShowMessageBox(frame::Localization::GetText("Error"),
                           platform::Format(frame::Localization::GetText("Only supports {0}x{1} resolution"), size.x, size.y));
    }
}

void Animator::SelectFrame(int i) {
    const int count = static_cast<int>(frames.size());
    // An index out of range, such as 5 among 3 frames, clears the selection just as -1 does.
    if (i < -1 || i >= count) i = -1;
    selectedIndex = i;
    for (const Frame& f : frames) {
        if (Image* outline = f.outline.get()) outline->SetColor(frameColor);
    }
    if (i >= 0) {
        const Frame& f = frames[static_cast<std::size_t>(i)];
        if (Image* outline = f.outline.get()) outline->SetColor(selectedColor);
        Show(canvas.get(), f.tex);
    } else {
        Show(canvas.get(), nullptr);
    }
    const bool selected = i >= 0;
    if (Button* b = removeButton.get()) b->SetInteractable(selected);
    // Of 3 frames, the first can only move down, the last only up, and the middle one both ways.
    if (Button* b = moveUpButton.get()) b->SetInteractable(selected && count > 1 && i > 0);
    if (Button* b = moveDownButton.get()) b->SetInteractable(selected && count > 1 && i < count - 1);
}

// Both indices must be valid, which MoveUp and MoveDown check first. The selection is left to them
// as well.
void Animator::Swap(int a, int b) {
    std::swap(frames[static_cast<std::size_t>(a)], frames[static_cast<std::size_t>(b)]);
    for (int i : {a, b}) {
        // Each object takes the sibling place of its new index, so the list on screen keeps the
        // order of frames.
        if (GameObject* obj = frames[static_cast<std::size_t>(i)].obj.get()) obj->transform().SetSiblingIndex(static_cast<std::size_t>(i));
    }
}

void Animator::MoveUp() {
    if (selectedIndex <= 0 || selectedIndex >= static_cast<int>(frames.size())) return;
    Swap(selectedIndex, selectedIndex - 1);
    SelectFrame(selectedIndex - 1);
    RestartPreview();
}

void Animator::MoveDown() {
    if (selectedIndex < 0 || selectedIndex + 1 >= static_cast<int>(frames.size())) return;
    Swap(selectedIndex, selectedIndex + 1);
    SelectFrame(selectedIndex + 1);
    RestartPreview();
}

void Animator::RemoveFrame() {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(frames.size())) return;
    const int old = selectedIndex;
    Frame& f = frames[static_cast<std::size_t>(old)];
    if (GameObject* obj = f.obj.get()) {
        // Hidden at once, since Destroy frees the object only later.
        obj->SetActive(false);
        platform::Destroy(obj);
    }
    frames.erase(frames.begin() + old);
    // Selects the frame that slid into the gap, or else the new last one. Removing index 2 of 3
    // selects 1; removing the only frame gives min(0, -1) = -1, no selection.
    SelectFrame(std::min(old, static_cast<int>(frames.size()) - 1));
    RestartPreview();
}

void Animator::OnValueChangedFps(float value) {
    fps = value;
    if (platform::Text* t = fpsText.get()) t->SetText(platform::Format("{0:0.#}", value) + " FPS");
}

void Animator::RestartPreview() {
    lastTime = platform::Time::time();
    index = 0;
    Show(preview.get(), frames.empty() ? nullptr : frames.front().tex);
}

void Animator::StepPreview() {
    const float now = platform::Time::time();
    // The test on fps comes before the division and also stops on NaN. At 4 FPS a step waits until
    // more than 0.25 s have passed.
    if (frames.empty() || !(fps > 0) || now - lastTime <= 1.0f / fps) return;
    index = (index + 1) % static_cast<int>(frames.size());
    Show(preview.get(), frames[static_cast<std::size_t>(index)].tex);
    // Counting restarts from now, so a long stall moves the preview on by one frame instead of a
    // burst to catch up.
    lastTime = now;
}

void Animator::Update() { StepPreview(); }

void Animator::Save() {
    os::OperatingSystem* os = system.get();
    if (!os || !os->SaveDialog()) return;
    FormatConverter::Mov mov;
    mov.texs = Pictures();
    mov.interval = Interval();
    os->SaveDialog()->ShowDialog("Untitled", FormatConverter::MovToString(mov), {fileName});
}

void Animator::Upload() {
    os::OperatingSystem* os = system.get();
    if (!os || !os->DevicePicker()) return;
    Ref<Animator> self(this);
    os->DevicePicker()->PickDevice(*os, [self](component::Device& device) {
        if (!self) return;
        // A picked device of another class is ignored without a message.
        if (auto* display = dynamic_cast<component::LedDisplay*>(&device)) self->UploadToDisplay(*display);
    }, kDisplayType);
}

void Animator::UploadToDisplay(component::LedDisplay& display) {
    // The sizes must match exactly, as nothing here scales the pictures; the message names the
    // size the display needs.
    if (Size{display.targetResolution.x, display.targetResolution.y} != frameResolution || frames.empty()) {
        ShowSizeError({display.targetResolution.x, display.targetResolution.y});
        return;
    }
    StartSequence(UploadSequence(Ref<component::LedDisplay>(&display)));
}

platform::Sequence Animator::UploadSequence(Ref<component::LedDisplay> display) {
    os::ProgressBar* bar = system ? system->ProgressBar() : nullptr;
    if (bar) bar->CallProgressBar(frame::Localization::GetText("Uploading"), os::ProgressBar::kCopyColor);
    float progress = 0;
    while (progress < 1) {
        // Progress grows by elapsed time, so the bar takes about one second however many frames
        // there are. The last step may overshoot, say to 1.01, which the min below hides.
        progress += platform::Time::deltaTime();
        if (bar) bar->SetProgress(std::min(progress, 1.0f));
        co_await platform::NextFrame();
    }
    if (bar) bar->CloseProgressBar();
    // Pictures and rate are taken only now, so edits made while the bar was filling are included.
    // The display is looked up again because it may have gone during the wait.
    if (component::LedDisplay* led = display.get()) led->UploadPattern(Pictures(), Interval());
}

void Animator::Close() {
    for (Frame& f : frames) f.tex.reset();
    frames.clear();
    // The base comes last, as it takes the window down and raises AppClosed. A second Close finds
    // an empty list and the base returns early.
    App::Close();
}

}  // namespace qx::component::software
