/*
 * Looks a clip up by name and, on a miss, synthesises, wraps and stores it; an empty result is not
 * stored, so that name is synthesised again at the next request.
 */
#include "content/sound/ClipCache.h"

#include "content/sound/Synth.h"
#include "platform/audio/AudioClip.h"

namespace qx::content {

std::shared_ptr<platform::AudioClip> ClipCache::Get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::vector<float> samples = synthesize_(name);
    if (samples.empty()) return nullptr;
    auto clip = platform::AudioClip::FromSamples(std::string(name), std::move(samples), 1, synth::kRate);
    clips_.emplace(std::string(name), clip);
    return clip;
}

}  // namespace qx::content
