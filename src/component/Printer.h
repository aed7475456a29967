#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "component/ColorYmck.h"
#include "component/Device.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace qx::platform {
class AudioClip;
class AudioSource;
class GameObject;
class Template;
class Texture2D;
class Transform;
}  // namespace qx::platform

namespace qx::component {

// A wireless printer (device kind 1). It prints pictures onto sheets that feed out of it, one
// job at a time, using up four inks and paper. Missing inks are left out of the print; running
// out of paper ends the job. Cartridges (tagged "Ink") and blank sheets (tagged "Paper") dropped
// onto it refill it.
class Printer : public Device {
public:
    const platform::Template* paperTemplate = nullptr;  // a printed sheet (a TextureLoader item)
    platform::Ref<platform::GameObject> paperInput;     // the paper in the tray, shown while any is left
    platform::Ref<platform::GameObject> indicator;      // the busy light
    ColorYmck totalInk{1, 1, 1, 1};
    ColorYmck remainingInk{1, 1, 1, 1};
    platform::Ref<platform::Transform> pivot;  // carries a sheet while it is printed
    // Seconds within the printing sound: where a copy's sound starts, then the end of each feed step.
    std::vector<float> printStepIntervals;
    platform::Vector3 endPoint{0, 0, 0};  // pivot's local position at the end of a copy
    std::shared_ptr<platform::AudioClip> refillSound;
    platform::Ref<platform::AudioSource> source;  // holds the printing sound

    // The current job.
    std::vector<platform::Color> sourceColors;
    int width = 0;
    int height = 0;
    bool grayscale = false;
    int copies = 0;

    int RemainingPaper() const { return remainingPaper_; }
    // Also shows the tray's paper exactly while some is left.
    void SetRemainingPaper(int sheets);
    bool Busy() const { return busy_; }

    // Starts a job, unless one is running (then the request is dropped).
    void PrintPicture(const platform::Texture2D& picture, bool grayscale, int copies);
    // One copy, pixel by pixel, taking the inks it uses from remainingInk. buffer is scratch of
    // width × height pixels.
    std::shared_ptr<platform::Texture2D> PrintAvailableArea(const std::vector<platform::Color>& sourceColors,
                                                            std::vector<platform::Color>& buffer, int width, int height,
                                                            std::vector<std::uint8_t>& pngData);

    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void ToData(nlohmann::ordered_json& data) override;
    void FromData(const nlohmann::ordered_json& data) override;

    static constexpr const char* kPrintAchievement = "achievement_printer";
    static constexpr int kPrintAchievementSteps = 10;

private:
    platform::Sequence Printing();
    float SoundLength() const;
    bool Consume(platform::GameObject& refill);

    int remainingPaper_ = 0;
    bool busy_ = false;
    std::vector<platform::Ref<platform::GameObject>> consumed_;
};

}  // namespace qx::component
