#pragma once

// A room scene as the game opens it: the layout's scene built from the registry with a save
// loader set, started, on a headless world whose clock only the test moves.

#include <memory>
#include <string>

#include "content/Content.h"
#include "content/RoomScene.h"
#include "frame/Main.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "save/DataLoader.h"
#include "save/GameData.h"
#include "save/SaveManager.h"
#include "support/World.h"
#include "world/Player.h"

namespace qx::test {

class RoomWorld {
public:
    // The loader of a new room of that layout (0: the first room scene), to be written at `path`.
    static std::shared_ptr<save_management::DataLoader> NewRoom(int layout, std::string path = "") {
        if (path.empty()) path = TempFolder("room") + "/Room.qx";
        save_management::GameData header;
        header.version = VEXLOR_VERSION;
        header.roomName = "Test Room";
        header.coin = 2000;
        header.room = layout;
        header.gravity = true;
        header.temperature = 20;
        header.light = true;
        return std::make_shared<save_management::DataLoader>(path, header);
    }

    explicit RoomWorld(std::shared_ptr<save_management::DataLoader> loader, int layout = -1) {
        content::RegisterContent();
        platform::InstallAudio(world.engine(), platform::AudioBackendKind::Null);
        if (layout < 0) layout = loader && loader->GameData ? loader->GameData->room : 0;
        save_management::SaveManager::Loader() = std::move(loader);
        world.engine().scenes().LoadSceneNow(content::kStartRoomSceneIndex + layout);
        // A frame of no time: everything starts and the saver rebuilds the room.
        world.Frame(0);
    }
    ~RoomWorld() { save_management::SaveManager::Loader().reset(); }

    frame::Main& main() const { return *frame::Main::Instance(); }
    save_management::SaveManager& saver() const { return *save_management::SaveManager::Instance(); }
    world::Player& player() const { return *world::Player::Instance(); }
    save_management::DataLoader& loader() const { return *save_management::SaveManager::Loader(); }

    World world;
};

}  // namespace qx::test
