// Saving and loading a room of 2,000 items whose pictures and drive-sized data make a save of
// about 20 MB, each against plain JSON writing and parsing of the same document in the same run.
// Goals: a save within 2× of the plain write, a load within 3× of the plain parse.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/RoomScene.h"
#include "platform/audio/Audio.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"
#include "save/DataLoader.h"
#include "save/GameData.h"
#include "save/SaveKeys.h"
#include "save/SaveManager.h"
#include "world/CustomPaint.h"
#include "world/Item.h"

using namespace qx;
using namespace qx::platform;
using save_management::DataLoader;
using save_management::SaveManager;

namespace {

constexpr int kPaintings = 700, kPapers = 700, kDrives = 600;  // 2,000 items
constexpr int kPictureSize = 48;        // pixels: a noisy picture makes a PNG of about 7 KB
constexpr std::size_t kDriveBytes = 11000;  // what each drive-like item keeps

// Stands in for a drive until drives exist: a large text key, as a drive's files would be.
struct DriveData : Component, save_management::ISave {
    std::string files;
    void ToData(nlohmann::ordered_json& data) override { save_management::AddKey(data, "files", files); }
    void FromData(const nlohmann::ordered_json& data) override {
        files = save_management::RequireKey(data, "files").get<std::string>();
    }
};

std::vector<std::uint8_t> NoisePicture(Random& random) {
    Texture2D t(kPictureSize, kPictureSize, TextureFormat::RGB24);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) t.SetPixel(x, y, Color(random.Value(), random.Value(), random.Value()));
    return t.EncodeToPNG();
}

std::string DriveText(Random& random) {
    // Text with the characters a file system's listing has: paths, quotes, line breaks.
    std::string s;
    s.reserve(kDriveBytes);
    while (s.size() < kDriveBytes) {
        s += "System/file" + std::to_string(random.RangeInt(0, 100000)) + ".txt\t\"";
        for (int i = 0; i < 40; ++i) s += static_cast<char>('a' + random.RangeInt(0, 26));
        s += "\"\n";
    }
    return s;
}

struct Room {
    std::unique_ptr<Engine> engine;
    std::string folder, path;
    std::string content;                // the saved content document
    nlohmann::ordered_json document;    // the same, parsed
    std::size_t fileBytes = 0;
    std::size_t items = 0;

    bool Build() {
        char pattern[] = "/tmp/vexlor-bench-save-XXXXXX";
        const char* root = mkdtemp(pattern);
        if (!root) return false;
        folder = root;
        Paths::SetDataFolder(folder + "/data");
        Log::SetConsoleLevel(LogLevel::Error);
        content::RegisterContent();
        Resources::Register("Components/BenchDrive", [] {
            auto go = GameObject::Make("BenchDrive");
            go->AddComponent<world::Item>().spawnId = "BenchDrive";
            go->AddComponent<DriveData>();
            return go;
        });
        path = folder + "/Bench Room.qx";
        Open(NewRoom());
        Random random(20);
        auto place = [&](const char* name, int i) {
            const Vector3 at(static_cast<float>(i % 40) * 0.3f - 6, 1 + static_cast<float>(i / 400), static_cast<float>((i / 40) % 10) * 0.3f);
            return engine->Instantiate(std::string("Components/") + name, at, IdentityRotation());
        };
        for (int i = 0; i < kPaintings; ++i) {
            auto bytes = NoisePicture(random);
            place("PaintedBoard", i)->GetComponent<world::CustomPaint>()->SetTexture(std::make_shared<Texture2D>(1, 1), bytes);
        }
        for (int i = 0; i < kPapers; ++i) {
            auto bytes = NoisePicture(random);
            place("PrintedPaper", i)->GetComponent<world::TextureLoader>()->SetTexture(std::make_shared<Texture2D>(1, 1), bytes);
        }
        for (int i = 0; i < kDrives; ++i) place("BenchDrive", i)->GetComponent<DriveData>()->files = DriveText(random);
        engine->Tick(0);
        if (!SaveManager::Instance()->SaveData()) return false;
        content = *SaveManager::Loader()->Content;
        document = Json::Parse(content);
        fileBytes = FileSystem::FileSize(path).value_or(0);
        items = document["itemData"].size();
        return true;
    }

    std::shared_ptr<DataLoader> NewRoom() {
        save_management::GameData header;
        header.version = VEXLOR_VERSION;
        header.roomName = "Bench Room";
        header.coin = 2000;
        header.gravity = true;
        header.temperature = 20;
        return std::make_shared<DataLoader>(path, header);
    }

    // A fresh world with the room scene built; the loader is read and the room rebuilt when it
    // next ticks.
    void Open(std::shared_ptr<DataLoader> loader) {
        engine.reset();
        engine = std::make_unique<Engine>();
        InstallAudio(*engine, AudioBackendKind::Null);
        SaveManager::Loader() = std::move(loader);
        engine->scenes().LoadSceneNow(content::kStartRoomSceneIndex);
        if (SaveManager::Loader()->GameData) engine->Tick(0);
    }

    ~Room() {
        engine.reset();
        SaveManager::Loader().reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

Room* g_room = nullptr;

// Saves the reopened room again and again to `path`.
void Save(benchmark::State& state, const std::string& path) {
    Room& room = *g_room;
    room.Open(std::make_shared<DataLoader>(room.path));
    SaveManager::Loader()->LoadFromPath();
    room.engine->Tick(0);
    SaveManager::Loader()->Path = path;
    for (auto _ : state) {
        if (!SaveManager::Instance()->SaveData()) state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * room.fileBytes));
    std::error_code ec;
    if (path != room.path) std::filesystem::remove(path, ec);
}

// Into the data folder: the save waits until the disk holds the file (the crash-safe replace).
void SaveRoom(benchmark::State& state) { Save(state, g_room->path); }

// Into a folder in memory, where that wait costs nothing: what the save's own work costs.
void SaveRoomToMemory(benchmark::State& state) {
    if (!std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no folder in memory (/dev/shm) on this machine");
        return;
    }
    Save(state, "/dev/shm/vexlor-bench-save-" + std::to_string(::getpid()) + ".qx");
}

void PlainJsonWrite(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = Json::Dump(g_room->document);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_room->content.size()));
}

void LoadRoom(benchmark::State& state) {
    Room& room = *g_room;
    for (auto _ : state) {
        state.PauseTiming();
        room.Open(std::make_shared<DataLoader>(room.path));
        state.ResumeTiming();
        // Read, unscramble and split the file, then let the room start: the saver rebuilds it.
        SaveManager::Loader()->LoadFromPath();
        room.engine->Tick(0);
        state.PauseTiming();
        if (FindObjectsOfType<world::Item>().size() != room.items) state.SkipWithError("items went missing");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * room.fileBytes));
}

void PlainJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        auto value = Json::Parse(g_room->content);
        benchmark::DoNotOptimize(value.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_room->content.size()));
}

struct Ratio : benchmark::ConsoleReporter {
    std::map<std::string, double> ms, cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            ms[r.run_name.function_name] = r.GetAdjustedRealTime();
            cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(SaveRoom)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(SaveRoomToMemory)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(PlainJsonWrite)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(LoadRoom)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(PlainJsonParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Room room;
    if (!room.Build()) {
        std::fprintf(stderr, "the benchmark room could not be built and saved\n");
        return 1;
    }
    g_room = &room;
    std::printf("a room of %zu items, a save file of %.1f MB (content %.1f MB)\n", room.items,
                static_cast<double>(room.fileBytes) / 1e6, static_cast<double>(room.content.size()) / 1e6);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double save = reporter.ms["SaveRoom"], write = reporter.ms["PlainJsonWrite"];
    const double load = reporter.ms["LoadRoom"], parse = reporter.ms["PlainJsonParse"];
    const double mb = static_cast<double>(room.fileBytes) / 1e6;
    if (save > 0 && write > 0) {
        // The plain write never touches a disk; the save waits until the disk holds the file.
        std::printf("save to disk: %.1f ms (%.0f MB/s) against a plain JSON write of %.1f ms (%.0f MB/s): %.2fx\n", save,
                    mb / save * 1e3, write, mb / write * 1e3, save / write);
        const double memory = reporter.ms["SaveRoomToMemory"];
        if (memory > 0)
            std::printf("save to memory: %.1f ms (%.0f MB/s): %.2fx (goal 2x)\n", memory, mb / memory * 1e3, memory / write);
        const double saveCpu = reporter.cpu["SaveRoom"], writeCpu = reporter.cpu["PlainJsonWrite"];
        if (saveCpu > 0 && writeCpu > 0)
            std::printf("processor time of the save to disk: %.1f ms against %.1f ms: %.2fx\n", saveCpu, writeCpu, saveCpu / writeCpu);
    }
    if (load > 0 && parse > 0)
        std::printf("load: %.1f ms (%.0f MB/s) against a plain JSON parse of %.1f ms (%.0f MB/s): %.2fx (goal 3x)\n", load,
                    mb / load * 1e3, parse, mb / parse * 1e3, load / parse);
    return 0;
}
