#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {
class AudioClip;
}

namespace qx::content {

// Synthesised clips by name, each made the first time it is asked for and shared after that.
class ClipCache {
public:
    using Synthesize = std::vector<float> (*)(std::string_view name);
    explicit ClipCache(Synthesize synthesize) : synthesize_(synthesize) {}

    // Null when the name makes no sound; the caller says so in its own words.
    std::shared_ptr<platform::AudioClip> Get(std::string_view name);

private:
    Synthesize synthesize_;
    std::map<std::string, std::shared_ptr<platform::AudioClip>, std::less<>> clips_;
};

}  // namespace qx::content
