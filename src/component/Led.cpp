/*
 * Loops a list of colour points into a material's emission colour while the power is on. Start
 * takes the material and follows the part's power; a power change or a new list stops the running
 * sequence and, when on, begins again at the first point. Only the list is saved, and decoding
 * checks its shape before it replaces the current one.
 */
#include "component/Led.h"

#include <nlohmann/json.hpp>

#include "component/Hardware.h"
#include "platform/codec/Json.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "save/SaveKeys.h"

namespace qx::component {

using namespace qx::platform;

namespace {
const char* const kEmission = "_EMISSION";
}

Led::LedAnimation Led::LedAnimation::DefaultAnimation() {
    return {{{FadeType::Fade, Color::red(), 1}, {FadeType::Fade, Color::green(), 1}, {FadeType::Fade, Color::blue(), 1}}};
}

nlohmann::ordered_json Led::LedAnimation::ToJson() const {
    auto list = nlohmann::ordered_json::array();
    for (const AnimationPoint& p : points) {
        nlohmann::ordered_json point = nlohmann::ordered_json::object();
        // Stored as a number, so the enumerator values are part of the save format.
        point["type"] = static_cast<int>(p.type);
        point["color"] = Json::FromColor(p.color);
        point["time"] = Json::Float(p.time);
        list.push_back(std::move(point));
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["points"] = std::move(list);
    return json;
}

Led::LedAnimation Led::LedAnimation::FromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) throw DecodeError("an LED animation must be an object");
    LedAnimation animation;
    auto it = json.find("points");
    // Missing or null points give an empty animation, not an error.
    if (it == json.end() || it->is_null()) return animation;
    if (!it->is_array()) throw DecodeError("the LED animation's points must be a list");
    for (const auto& p : *it) {
        if (!p.is_object()) throw DecodeError("an LED animation point must be an object");
        AnimationPoint point;
        const int type = Json::GetInt(p, "type", 0);
        // Checked before the cast, because ColorSequence would treat an unknown value as a hold
        // and hide the mistake.
        if (type != 0 && type != 1) throw DecodeError("unknown LED fade type " + std::to_string(type));
        point.type = static_cast<FadeType>(type);
        if (auto c = p.find("color"); c != p.end()) point.color = Json::ToColor(*c);
        // A missing time reads as 0, an immediate change, and not as the member's default of 1.
        point.time = Json::GetFloat(p, "time", 0);
        animation.points.push_back(point);
    }
    return animation;
}

void Led::Start() {
    started_ = true;
    if (lightRenderer) mat = lightRenderer->material();
    if (auto* hardware = GetComponent<Hardware>()) {
        power_ = hardware->PowerChanged.Subscribe([this](bool on) { UpdatePower(on); });
        // A part already powered when its light starts (built into a running machine) lights up.
        UpdatePower(hardware->Power());
    } else {
        UpdatePower(false);
    }
}

void Led::UpdatePower(bool on) {
    on_ = on;
    // Stopped for on as well: a repeated on must not leave two sequences writing the colour.
    sequence_.Stop();
    if (on) {
        if (mat) mat->EnableKeyword(kEmission);
        StartAnimation();
    } else {
        if (mat) mat->DisableKeyword(kEmission);
    }
}

void Led::ChangedAnimation(std::vector<AnimationPoint> points) {
    sequence_.Stop();
    animations = std::move(points);
    if (on_) StartAnimation();
}

void Led::StartAnimation() {
    // Before Start the list is only stored; Start then plays it through UpdatePower if the part is
    // on.
    if (!started_ || !isActiveAndEnabled()) return;
    sequence_ = StartSequence(ColorSequence());
}

void Led::SetColor(const Color& color) {
    if (mat) mat->SetColor(ShaderProperty::EmissionColor(), color);
}

Sequence Led::ColorSequence() {
    // An empty list has no first colour, and the index step below would divide by zero.
    if (animations.empty()) co_return;
    if (animations.size() == 1) {
        SetColor(animations.front().color);
        co_return;
    }
    SetColor(animations.front().color);
    oldColor = animations.front().color;
    // The first colour is already showing, so the loop begins with the second point. The default
    // list shows red at once, then fades to green, blue and back to red (indices 1, 2, 0); the
    // first point's type and time count only from that return.
    std::size_t i = 1;
    Color current = oldColor;
    for (;;) {
        // Copied: the list may be replaced while this point runs (the sequence is then stopped).
        const AnimationPoint point = animations[i];
        if (point.type == FadeType::Fade) {
            float progress = 0;
            while (progress < 1) {
                // With a time of 2 s and frames of 0.5 s, progress runs 0.25, 0.5, 0.75, 1. A time
                // of 0 or less jumps to 1, which avoids the division.
                progress = point.time > 0 ? progress + Time::deltaTime() / point.time : 1;
                current = Color::Lerp(oldColor, point.color, progress);
                SetColor(current);
                co_await NextFrame();
            }
        } else {
            co_await Wait(point.time);
            current = point.color;
            SetColor(current);
        }
        oldColor = current;
        i = (i + 1) % animations.size();
    }
}

void Led::ToData(nlohmann::ordered_json& data) {
    save_management::AddKey(data, "animations", LedAnimation{animations}.ToJson());
}

void Led::FromData(const nlohmann::ordered_json& data) {
    // Decoding comes first, so data that throws leaves the running animation as it was.
    ChangedAnimation(LedAnimation::FromJson(save_management::RequireKey(data, "animations")).points);
}

}  // namespace qx::component
