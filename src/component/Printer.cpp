/*
 * Turns a picture into printed sheets over many frames. A request copies the pixels and job
 * settings into members, then a sequence makes one copy at a time: it takes a sheet, computes the
 * print from the ink left, and moves the pivot that carries the new sheet in step with marks in
 * the printing sound. Until the sequence ends, the busy flag turns new requests away, because the
 * job members are shared. Collisions refill ink and paper, even in the middle of a job, and both
 * levels are saved.
 */
#include "component/Printer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "component/PrinterInk.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/codec/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/services/GameServices.h"
#include "save/SaveKeys.h"
#include "world/CustomPaint.h"

namespace qx::component {

using namespace qx::platform;

namespace {

// While a sheet rides on the pivot it must neither fall nor push the printer about.
void HoldSheet(GameObject& sheet, bool held) {
    if (auto* body = sheet.GetComponent<Rigidbody>()) body->SetIsKinematic(held);
    // The true argument takes in colliders on inactive children too, so none is left out when the
    // sheet is held or let go.
    for (Collider* collider : sheet.GetComponentsInChildren<Collider>(true)) collider->SetEnabled(!held);
}

// The object carrying the tag: the touching collider's own, or the item it is a part of.
GameObject* Tagged(GameObject& touched, const std::string& tag) {
    for (GameObject* go = &touched; go; go = go->parent()) {
        if (go->CompareTag(tag)) return go;
    }
    return nullptr;
}

}  // namespace

void Printer::Awake() {
    Device::Awake();
    if (!source) source = GetComponent<AudioSource>();
    // Setting the count to itself brings the tray's paper into line with it.
    SetRemainingPaper(remainingPaper_);
    if (indicator) indicator->SetActive(false);
}

void Printer::SetRemainingPaper(int sheets) {
    remainingPaper_ = sheets;
    if (paperInput) paperInput->SetActive(sheets > 0);
}

void Printer::PrintPicture(const Texture2D& picture, bool gray, int count) {
    if (busy_) return;
    busy_ = true;
    if (indicator) indicator->SetActive(true);
    width = picture.width();
    height = picture.height();
    // The pixels are copied because printing goes on long after this call returns. They lie row by
    // row: with width 4, the pixel at x 1, y 2 has index 9.
    sourceColors.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) sourceColors[static_cast<std::size_t>(y * width + x)] = picture.GetPixel(x, y);
    }
    grayscale = gray;
    copies = count;
    if (source) {
        source->Stop();
        source->SetTime(0);
        source->Play();
    }
    StartSequence(Printing());
}

float Printer::SoundLength() const {
    if (source && source->clip()) return source->clip()->length();
    // Without a clip, the last feed step gets one second: marks 1 and 3 give a length of 4.
    return printStepIntervals.empty() ? 0.0f : printStepIntervals.back() + 1.0f;
}

Sequence Printer::Printing() {
    const std::size_t steps = printStepIntervals.size();
    const float leadIn = steps > 0 ? printStepIntervals[0] : 0.0f;
    // The lead-in of the sound plays once per job; later copies start from the first mark.
    co_await Wait(leadIn);
    std::vector<Color> buffer;
    // Paper is read afresh for each copy: 3 copies with 2 sheets in the tray print 2, unless a
    // sheet is added meanwhile.
    while (copies > 0 && remainingPaper_ > 0) {
        --copies;
        SetRemainingPaper(remainingPaper_ - 1);
        if (source) {
            source->SetTime(leadIn);
            if (!source->isPlaying()) source->Play();
        }
        Ref<GameObject> sheet;
        // The pivot must be back at its origin before the sheet is created at its position, or the
        // next copy would start where the last one ended.
        if (pivot) pivot->SetLocalPosition(Vector3(0));
        std::vector<std::uint8_t> png;
        auto printed = PrintAvailableArea(sourceColors, buffer, width, height, png);
        if (paperTemplate && pivot) {
            sheet = engine().Instantiate(*paperTemplate, pivot->position(), pivot->rotation());
            if (auto* loader = sheet->GetComponent<world::TextureLoader>()) loader->SetTexture(printed, std::move(png));
            HoldSheet(*sheet, true);
            sheet->transform().SetParent(pivot.get(), true);
        }

        // Step i runs from one mark to the next, and the last one to the end of the sound. Marks
        // 1, 3 and 6 with an 8 second clip give steps of 2, 3 and 2 seconds, ending at one third,
        // two thirds and all of endPoint.
        for (std::size_t i = 1; i <= steps; ++i) {
            const float from = printStepIntervals[i - 1];
            const float to = i < steps ? printStepIntervals[i] : SoundLength();
            const float length = to - from;
            const Vector3 start = pivot ? pivot->localPosition() : Vector3(0);
            const Vector3 mark = endPoint * (static_cast<float>(i) / static_cast<float>(steps));
            float progress = 0;
            while (progress < 1) {
                // A step of no length finishes in one frame instead of dividing by zero.
                progress = length > 0 ? progress + Time::deltaTime() / length : 1;
                // The factor 5 makes the move take the first fifth of the step and rest for the
                // remainder: a 2 second step moves for 0.4 seconds.
                if (pivot) pivot->SetLocalPosition(Lerp(start, mark, Mathf::Clamp01(progress * 5)));
                co_await NextFrame();
            }
        }

        // The sheet may have been destroyed during the frames waited above, so the reference is
        // checked again before letting go.
        if (GameObject* s = sheet.get()) {
            s->transform().SetParent(nullptr, true);
            HoldSheet(*s, false);
        }
    }
    if (source) source->Stop();
    busy_ = false;
    if (indicator) indicator->SetActive(false);
    // Counted once per job, however many copies came out.
    GameServices::Increment(kPrintAchievement, 1, kPrintAchievementSteps);
}

std::shared_ptr<Texture2D> Printer::PrintAvailableArea(const std::vector<Color>& colors, std::vector<Color>& buffer,
                                                       int w, int h, std::vector<std::uint8_t>& pngData) {
    // The smaller of the two sizes bounds the loops, so a short colour list or a negative
    // dimension can't cause a read past the end.
    const std::size_t n = std::min(colors.size(), static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)));
    buffer.resize(n);
    // Each pixel costs its share of the page, so a page fully covered in one ink uses 1.0 of it,
    // whatever the resolution. At 100 by 100 a full pixel takes 0.0001.
    const float perPixel = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    ColorYmck& ink = remainingInk;
    for (std::size_t i = 0; i < n; ++i) {
        const Color& c = colors[i];
        if (grayscale) {
            if (ink.k > 0) {
                // Brightness is weighted by channel. Black gives 0 and costs a full share of k;
                // white gives 1 and costs nothing.
                const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                ink.k -= (1 - l) * perPixel;
                buffer[i] = Color(l, l, l, 1);
            } else {
                buffer[i] = Color::white();
            }
            continue;
        }
        ColorYmck want = ColorYmck::FromRgb(c.r, c.g, c.b);
        // The level is tested before the subtraction, so it can end slightly below zero; from then
        // on the channel is dropped from the print. Ink can therefore run out partway through a
        // page.
        auto take = [perPixel](float& level, float& channel) {
            if (level > 0) level -= channel * perPixel;
            else channel = 0;
        };
        take(ink.y, want.y);
        take(ink.m, want.m);
        take(ink.c, want.c);
        take(ink.k, want.k);
        buffer[i] = want.ToRgb();
    }
    // A texture of at least 1 by 1 is made even for an empty picture, when no pixel is set.
    auto texture = Texture2D::Create(std::max(w, 1), std::max(h, 1), TextureFormat::RGB24);
    texture->filterMode = FilterMode::Point;
    texture->name = "Printed";
    for (std::size_t i = 0; i < n; ++i) {
        // Undoes the row by row index used when the picture was copied. The division is sound
        // because a width of 0 gives n = 0 and skips the loop.
        const int x = static_cast<int>(i % static_cast<std::size_t>(w));
        const int y = static_cast<int>(i / static_cast<std::size_t>(w));
        texture->SetPixel(x, y, buffer[i]);
    }
    texture->Apply();
    pngData = texture->EncodeToPNG();
    return texture;
}

// Returns true just once per refill object, and callers add ink or paper only then. Otherwise one
// sheet touching with two colliders would count as two.
bool Printer::Consume(GameObject& refill) {
    // One refill object may touch with several colliders before it is gone at the frame's end.
    std::erase_if(consumed_, [](const Ref<GameObject>& r) { return !r; });
    for (const Ref<GameObject>& r : consumed_) {
        if (r.get() == &refill) return false;
    }
    consumed_.emplace_back(&refill);
    Destroy(&refill);
    return true;
}

void Printer::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider) return;
    GameObject& touched = collision.gameObject();
    if (GameObject* cartridge = Tagged(touched, "Ink")) {
        auto* ink = cartridge->GetComponent<PrinterInk>();
        if (ink && Consume(*cartridge)) {
            // The ink is set to its full level, not added to: with a total of 1, a level of 0.3
            // becomes 1, and the rest of the cartridge is lost.
            if (ink->y) remainingInk.y = totalInk.y;
            if (ink->m) remainingInk.m = totalInk.m;
            if (ink->c) remainingInk.c = totalInk.c;
            if (ink->k) remainingInk.k = totalInk.k;
            if (source && refillSound) source->PlayOneShot(refillSound);
        }
    } else if (GameObject* sheet = Tagged(touched, "Paper")) {
        auto* loader = sheet->GetComponent<world::TextureLoader>();
        // The sheet must be empty, so a finished print touching the printer isn't taken back as
        // blank paper.
        if (loader && loader->IsEmpty() && Consume(*sheet)) SetRemainingPaper(remainingPaper_ + 1);
    }
}

void Printer::ToData(nlohmann::ordered_json& data) {
    Device::ToData(data);
    save_management::AddKey(data, "y", Json::Float(remainingInk.y));
    save_management::AddKey(data, "m", Json::Float(remainingInk.m));
    save_management::AddKey(data, "c", Json::Float(remainingInk.c));
    save_management::AddKey(data, "k", Json::Float(remainingInk.k));
    save_management::AddKey(data, "paper", remainingPaper_);
}

void Printer::FromData(const nlohmann::ordered_json& data) {
    Device::FromData(data);
    remainingInk.y = Json::GetFloat(data, "y");
    remainingInk.m = Json::GetFloat(data, "m");
    remainingInk.c = Json::GetFloat(data, "c");
    remainingInk.k = Json::GetFloat(data, "k");
    // A negative count is raised to 0, and the setter also updates the tray's paper. Ink needs no
    // such limit, as any level of zero or less counts as empty.
    SetRemainingPaper(std::max(0, Json::GetInt(data, "paper")));
}

}  // namespace qx::component
