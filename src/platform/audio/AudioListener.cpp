/*
 * Keeps one master volume for the whole process, and has each listener registered with the audio
 * module while it is enabled.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/audio/AudioModule.h"

namespace qx::platform {
namespace {
float g_masterVolume = 1.0f;
}

float AudioListener::volume() { return g_masterVolume; }

void AudioListener::SetVolume(float volume) {
    g_masterVolume = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN counts as silence
}

void AudioListener::OnEnable() { AudioModule::Of(engine()).Register(*this); }

void AudioListener::OnDisable() {
    // Only looks the module up, so disabling never creates one.
    if (AudioModule* m = engine().GetModule<AudioModule>()) m->Unregister(*this);
}

}  // namespace qx::platform
