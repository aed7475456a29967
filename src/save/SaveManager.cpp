/*
 * Rebuilds a room from the save held in Loader and gathers the room back into that same save.
 * Start runs LoadData, which applies the header first, then the player and scene objects, and last
 * the items in two passes: create them all, then restore their components. SaveData goes the other
 * way and writes the file only once everything has been gathered. Gravity and the air
 * conditioner's temperature are shared by the whole program, so OnDestroy puts them back for the
 * next room.
 */
#include "save/SaveManager.h"

#include <nlohmann/json.hpp>

#include "component/AirConditioner.h"
#include "frame/Main.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "save/ChildItem.h"
#include "save/ContentData.h"
#include "save/DataLoader.h"
#include "ui/Switch.h"
#include "world/Item.h"
#include "world/Player.h"

namespace qx::save_management {

using namespace qx::platform;

namespace {
// Items that fell out of the world are not written.
constexpr float kFloorLimit = -20.0f;
}  // namespace

// Returns a reference so that callers can also replace or clear the pointer. Being static, it is
// not tied to a SaveManager's life.
std::shared_ptr<DataLoader>& SaveManager::Loader() {
    static std::shared_ptr<DataLoader> loader;
    return loader;
}

void SaveManager::Awake() { instance_ = this; }

void SaveManager::OnDestroy() {
    // Another SaveManager may have taken over instance_ in its Awake already; its pointer must not
    // be cleared.
    if (instance_ == this) instance_ = nullptr;
    // The next room starts from normal conditions.
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    component::AirConditioner::temperature = component::AirConditioner::NormalTemperature;
}

void SaveManager::Start() {
    // Without a save the room stays as the scene built it.
    if (!Loader()) return;
    std::string message;
    try {
        int failed = LoadData();
        if (failed > 0) message = Format("{0} items failed to load", failed);
    } catch (const std::exception& e) {
        message = e.what();
        // An empty message means success below, so an exception without text needs one of its own.
        if (message.empty()) message = "unknown error";
    }
    if (message.empty()) return;
    Log::Error(message);
    if (auto* main = frame::Main::Instance())
        main->FadeText("<color=red>Could not read file successfully!\n" + message + "</color>");
}

int SaveManager::LoadData() {
    DataLoader& loader = *Loader();
    if (!loader.GameData) throw DecodeError("the save has no header");
    const GameData& header = *loader.GameData;
    frame::Main* main = frame::Main::Instance();

    // A save with no path has no file to go to, and a signed one is an example room; both lose the
    // save button.
    bool example = loader.Path.empty() || !header.sign.empty();
    if (main) main->example = example;
    if (example && saveButton) saveButton->SetActive(false);
    if (main) {
        main->playTime = header.playtime;
        main->SetMoney(header.coin, true);
    }
    if (lamp) lamp->SetIsOn(header.light);
    // Only the weightless case needs setting: with gravity on, the value already in force is kept.
    if (!header.gravity) Physics::SetGravity(Vector3(0));
    if (header.hardcore) {
        if (main) main->hardcore = true;
        // Hardcore fixes the temperature directly and locks the controls that could change it or
        // earn money. Other rooms go through the air conditioner, which gets its target before its
        // power state.
        component::AirConditioner::temperature = header.temperature;
        if (earnButton) earnButton->SetInteractable(false);
        if (acTrigger) acTrigger->SetActive(false);
        if (acSwitch) acSwitch->SetEnabled(false);
    } else if (airConditioner) {
        airConditioner->SetTargetTemperature(header.temperature);
        airConditioner->SetPower(header.ac);
    }

    // A save with a header but no content is a new room: it gets the preset furnishing, and the
    // player and scene objects keep their scene state.
    if (!loader.Content || loader.Content->empty()) {
        if (preset) preset->SetActive(true);
        return 0;
    }
    ContentData content = ContentData::FromJson(*loader.Content);
    if (world::Player* player = world::Player::Instance()) player->LoadPlayer(content.playerData);

    for (const Ref<SceneObject>& object : sceneObjects) {
        if (!object) continue;
        try {
            object->FromData(content.scene);
        } catch (const std::exception& e) {
            // Logged only: scene object failures are not part of the returned count, and the
            // remaining objects still load.
            Log::Error(Format("An error occurred while loading {0}\n{1}", object->name(), e.what()));
        }
    }

    struct Pending {
        std::vector<Ref<Component>> savers;  // the ISave components, in order
        // Points into content.itemData, which must stay alive and unchanged until the second pass
        // is over.
        const nlohmann::ordered_json* data;
    };
    std::vector<Pending> pending;
    pending.reserve(content.itemData.size());
    for (const ItemData& record : content.itemData) {
        try {
            const Template* t = Resources::Load("Components/" + record.spawnId);
            if (!t) {
                Log::Warning("no template for saved item '" + record.spawnId + "': it is left out");
                continue;
            }
            GameObject* go = engine().Instantiate(*t, record.pos, record.rot);
            if (!go) throw std::runtime_error("the template of '" + record.spawnId + "' built nothing");
            world::Item* item = go->GetComponent<world::Item>();
            if (item) {
                item->SetId(record.id);
                // Id 0 stands for no id, so such an item is not registered for lookup by others.
                if (record.id != 0 && main) main->AddItem(record.id, *item);
            }
            Pending p;
            p.data = &record.data;
            // ISave is not itself a Component, so the cast gives a Ref that can be checked again
            // before use in the second pass.
            for (ISave* saver : go->GetComponents<ISave>()) p.savers.emplace_back(dynamic_cast<Component*>(saver));
            pending.push_back(std::move(p));
        } catch (const std::exception& e) {
            // An item that cannot be created is left out of the room and, like one without a
            // template, is not counted as failed.
            Log::Error("saved item '" + record.spawnId + "' could not be created: " + e.what());
        }
    }

    // Only now: every item exists under its saved id, so states may refer to each other.
    int failed = 0;
    for (const Pending& p : pending) {
        for (const Ref<Component>& ref : p.savers) {
            Component* c = ref.get();
            // Restoring one component may affect others, so each Ref is looked at again just
            // before its use.
            if (!c) continue;
            try {
                dynamic_cast<ISave&>(*c).FromData(*p.data);
            } catch (const std::exception& e) {
                Log::Error("restoring " + c->name() + " failed: " + e.what());
                // Counts components, not items: one item with two failing components adds 2, and
                // its other components are still restored.
                ++failed;
            }
        }
    }
    return failed;
}

std::string SaveManager::CaptureScreenshot() {
    // Without a main camera the icon is a plain texture of the same size, so saving can still go
    // on.
    Camera* camera = Camera::main();
    std::shared_ptr<Texture2D> picture = camera ? CaptureCamera(*camera, width, height)
                                                : Texture2D::Create(width, height, TextureFormat::RGB24);
    return Base64::Encode(picture->EncodeToPNG());
}

bool SaveManager::SaveData() {
    try {
        std::shared_ptr<DataLoader> loaderRef = Loader();
        // Thrown into this function's own catch, so the player gets the same notice as for any
        // other failure.
        if (!loaderRef || !loaderRef->GameData) throw std::runtime_error("this room was not opened from a save");
        DataLoader& loader = *loaderRef;
        GameData& header = *loader.GameData;
        frame::Main* main = frame::Main::Instance();
        header.version = VEXLOR_VERSION;
        if (main) {
            header.coin = main->Money();
            header.playtime = main->playTime;
        }
        if (lamp) header.light = lamp->IsOn();
        // In hardcore the header keeps the temperature it was loaded with, since the player has no
        // control over it.
        if (!(main && main->hardcore) && airConditioner) {
            header.temperature = airConditioner->TargetTemperature();
            header.ac = airConditioner->Power();
        }
        header.icon = CaptureScreenshot();

        ContentData content;
        if (world::Player* player = world::Player::Instance()) content.playerData = player->SavePlayer();
        for (const Ref<SceneObject>& object : sceneObjects) {
            if (!object) continue;
            try {
                object->ToData(content.scene);
            } catch (const std::exception& e) {
                // A failing scene object is logged and the save goes on without the rest of its
                // data.
                Log::Error(Format("An error occurred while saving {0}\n{1}", object->name(), e.what()));
            }
        }
        for (world::Item* item : FindObjectsOfType<world::Item>()) {
            Vector3 pos = item->transform().position();
            // An item at exactly -20 is still written; one at -20.5 is dropped from the save.
            if (pos.y < kFloorLimit) continue;
            ItemData record;
            // Unlike a scene object's failure, an exception here, such as two components writing
            // the same key, ends the whole save before the file is written.
            for (ISave* saver : item->gameObject().GetComponents<ISave>()) saver->ToData(record.data);
            record.spawnId = item->spawnId;
            record.id = item->Id();
            record.pos = pos;
            record.rot = item->transform().rotation();
            content.itemData.push_back(std::move(record));
        }
        // Replaced only after every item has been gathered, so a failure above leaves the earlier
        // content in the loader.
        loader.Content = content.ToJson();
        loader.WriteToFile();
        return true;
    } catch (const std::exception& e) {
        if (auto* main = frame::Main::Instance()) main->FadeText(Format("<color=red>Failed to save file!\n{0}</color>", e.what()));
        Log::Error(std::string("saving failed: ") + e.what());
        return false;
    }
}

}  // namespace qx::save_management
