/*
 * Creates the back end for the requested kind and hands its ownership to the audio module, using
 * the null one when creation yields nothing.
 */
#include "platform/audio/Audio.h"

#include <memory>

#include "platform/audio/AudioModule.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/openal/OpenALBackend.h"
#include "platform/core/Log.h"

namespace qx::platform {

void InstallAudio(Engine& engine, AudioBackendKind kind) {
    std::unique_ptr<AudioBackend> backend;
    if (kind == AudioBackendKind::Device) backend = CreateOpenALBackend(OpenALDevice::Default);
    if (kind == AudioBackendKind::Loopback) backend = CreateOpenALBackend(OpenALDevice::Loopback);
    // The Null kind also arrives here without a back end, by choice, hence no warning for it.
    if (!backend) {
        if (kind != AudioBackendKind::Null) Log::Warning("audio: playing through the null back end");
        backend = std::make_unique<NullAudioBackend>();
    }
    Log::Info(std::string("audio: ") + backend->name());
    AudioModule::Install(engine, std::move(backend));
}

}  // namespace qx::platform
