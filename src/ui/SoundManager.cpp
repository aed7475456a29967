#include "ui/SoundManager.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace qx::ui {

using namespace qx::platform;

void SoundManager::Awake() {
    instance_ = this;
    if (!mainSource) mainSource = GetComponent<AudioSource>();
}

SoundManager::~SoundManager() {
    if (instance_ == this) instance_ = nullptr;
}

void SoundManager::PlayOneShot(std::shared_ptr<AudioClip> clip) {
    if (AudioSource* s = mainSource.get(); s && clip) s->PlayOneShot(std::move(clip));
}

GameObject* SoundManager::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume, float minDistance) {
    if (!clip) return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    auto& source = go->AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetSpatialBlend(1.0f);
    source.SetVolume(volume);
    source.SetMinDistance(minDistance);
    source.Play();
    // The sound plays in real time; game time runs at the time scale, so this much game time is
    // the clip's length. Paused, it waits for the game to run again.
    Destroy(go, clip->length() * std::max(Time::timeScale(), 0.01f));
    return go;
}

}  // namespace qx::ui
