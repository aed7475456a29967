/*
 * Reads and changes an open room: its save, money and notice, the player's pose, and the items in
 * it. Handlers check their argument count first, then reach the room through singletons or scene
 * searches. Fail must not return, as the checked pointers are used right after it. Spawn and
 * NameItem bind names in the console, and Info and Delete resolve them again through ResolveItem.
 */
#include "app/commands/RoomCommands.h"

#include <cmath>
#include <cstdio>

#include "app/commands/Refs.h"
#include "app/console/Console.h"
#include "frame/Main.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "save/SaveManager.h"
#include "world/Item.h"
#include "world/Player.h"

namespace qx::app {

using namespace qx::platform;

namespace {

frame::Main& RoomMain(CommandContext& c) {
    frame::Main* main = frame::Main::Instance();
    if (!main) c.Fail("no room is open");
    return *main;
}

void NoArguments(CommandContext& c, const char* usage) {
    if (c.count() != 0) c.Fail(std::string("usage: ") + usage);
}

// Two decimals, without a sign on a value that rounds to zero.
std::string Fixed(float v, const char* format = "%.2f") {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(v));
    std::string s = buf;
    // With two decimals, -0.001 is formatted as -0.00, which holds nothing but minus, zeros and
    // point, and so loses its sign; -0.01 keeps it because of the 1.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string NoticeText(frame::Main& main) { return main.infoText ? main.infoText->text() : std::string(); }

void Save(CommandContext& c) {
    NoArguments(c, "room save");
    auto* saver = save_management::SaveManager::Instance();
    if (!saver) c.Fail("no room is open");
    if (saver->SaveData()) {
        c.Print("saved");
        return;
    }
    // SaveData reports only success or failure here, so the reason is taken from the room's
    // notice, with markup stripped and line breaks turned into spaces to keep the error on one
    // line.
    std::string notice = StripRichText(frame::Main::Instance() ? NoticeText(*frame::Main::Instance()) : "");
    for (char& ch : notice) {
        if (ch == '\n') ch = ' ';
    }
    c.Fail(notice.empty() ? "the room could not be saved" : notice);
}

void Player(CommandContext& c) {
    if (c.count() != 3 && c.count() != 5) c.Fail("usage: player X Y Z [HEADING PITCH]");
    world::Player* player = world::Player::Instance();
    if (!player) c.Fail("the room has no player");
    // Starts from the current pose, so that with three arguments the heading and pitch, and
    // whatever else PlayerData holds, go back unchanged.
    save_management::PlayerData pose = player->SavePlayer();
    pose.x = static_cast<float>(c.Number(0));
    pose.y = static_cast<float>(c.Number(1));
    pose.z = static_cast<float>(c.Number(2));
    // Put as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(pose.y > -100 && pose.y < 100)) c.Fail("the height must be between -100 and 100");
    if (c.count() == 5) {
        pose.ry = static_cast<float>(c.Number(3));
        pose.rx = static_cast<float>(c.Number(4));
    }
    player->LoadPlayer(pose);
}

void Spawn(CommandContext& c) {
    if (c.count() != 4 && !(c.count() == 6 && c.Arg(4) == "as")) c.Fail("usage: spawn TEMPLATE X Y Z [as NAME]");
    // Called for its check alone: without a room nothing is spawned.
    RoomMain(c);
    const std::string name = "Components/" + c.Arg(0);
    const Template* t = Resources::Load(name);
    if (!t) c.Fail("no template " + name);
    const Vector3 at(static_cast<float>(c.Number(1)), static_cast<float>(c.Number(2)), static_cast<float>(c.Number(3)));
    Engine& engine = Engine::Current();
    GameObject* go = engine.Instantiate(*t, at, IdentityRotation());
    if (!go) c.Fail(c.Arg(0) + " built nothing");
    Ref<GameObject> spawned(go);
    // A frame of no time: the object starts (an item draws its id) and the clock stands still.
    engine.Tick(0);
    // The frame may have destroyed the object, so the handle is tested again. A template without
    // an Item gives id 0: it prints as 00000000, and a name bound to it is later refused by
    // ResolveItem.
    world::Item* item = spawned ? spawned->GetComponent<world::Item>() : nullptr;
    const std::int32_t id = item ? item->Id() : 0;
    if (c.count() == 6) c.console().SetName(c.Arg(5), id);
    c.Print(ItemIdText(id));
}

void Items(CommandContext& c) {
    NoArguments(c, "items");
    RoomMain(c);
    for (world::Item* item : FindObjectsOfType<world::Item>()) {
        const Vector3 p = item->transform().position();
        c.Print(ItemIdText(item->Id()) + " " + item->spawnId + " " + Fixed(p.x) + " " + Fixed(p.y) + " " + Fixed(p.z));
    }
}

// Gives a script a name for an item it did not spawn (a delivery, say): the N-th of that model in
// the order `items` lists them.
void NameItem(CommandContext& c) {
    const bool numbered = c.count() == 4 && c.Arg(2) == "as";
    if (!numbered && !(c.count() == 3 && c.Arg(1) == "as")) c.Fail("usage: name SPAWNID [N] as NAME");
    const long long wanted = numbered ? c.Integer(1) : 1;
    if (wanted < 1) c.Fail("N counts from 1");
    RoomMain(c);
    long long seen = 0;
    for (world::Item* item : FindObjectsOfType<world::Item>()) {
        // The count goes up only on a matching model, since || stops at the first true test. With
        // N = 2 the first match makes seen 1 and is skipped; the second makes it 2 and gets the
        // name.
        if (item->spawnId != c.Arg(0) || ++seen < wanted) continue;
        c.console().SetName(c.Arg(c.count() - 1), item->Id());
        return;
    }
    // Reached when fewer than N items matched, so seen is the full number of that model in the
    // room.
    c.Fail("the room has " + std::to_string(seen) + " " + c.Arg(0));
}

void Info(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: info REF");
    world::Item& item = ResolveItem(c, c.Arg(0));
    c.PrintLines(StripRichText(item.GetInfo()));
}

void Delete(CommandContext& c) {
    if (c.count() != 1) c.Fail("usage: delete REF");
    world::Item& item = ResolveItem(c, c.Arg(0));
    // The player's transform can hang below an item's, and destroying that item would take the
    // player with it.
    if (world::Player* player = world::Player::Instance(); player && player->transform().IsChildOf(item.transform()))
        c.Fail(c.Arg(0) + " has the player on it");
    // Immediate, so that the item is already gone when the next command looks for it.
    DestroyImmediate(&item.gameObject());
}

}  // namespace

void RegisterRoomCommands(Console& console) {
    console.Register("room save", Save, "room save");
    console.Register(
        "money", [](CommandContext& c) {
            NoArguments(c, "money");
            c.Print(std::to_string(RoomMain(c).Money()));
        },
        "money");
    console.Register(
        "notice", [](CommandContext& c) {
            NoArguments(c, "notice");
            c.PrintLines(NoticeText(RoomMain(c)));
        },
        "notice");
    console.Register(
        "playtime", [](CommandContext& c) {
            NoArguments(c, "playtime");
            c.Print(Fixed(RoomMain(c).playTime, "%.1f"));
        },
        "playtime");
    console.Register("player", Player, "player X Y Z [HEADING PITCH]");
    console.Register("spawn", Spawn, "spawn TEMPLATE X Y Z [as NAME]");
    console.Register("items", Items, "items");
    console.Register("name", NameItem, "name SPAWNID [N] as NAME");
    console.Register("info", Info, "info REF");
    console.Register("delete", Delete, "delete REF");
}

}  // namespace qx::app
