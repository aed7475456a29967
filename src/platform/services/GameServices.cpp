/*
 * Tracks achievement progress and leaderboards in one process-wide state and mirrors them to
 * services.json. The public methods go through Load, which reads the file on the first call and
 * then does nothing until Reload resets the state. Changes are made in memory and then Store
 * writes the whole document again, so Load has to come first or the file would lose what it held.
 * The state has no lock, so calls must not overlap.
 */
#include "platform/services/GameServices.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Paths.h"

namespace qx::platform {
namespace {

// SubmitScore keeps the scores best first, in the direction of the latest submission.
struct Board {
    bool ascending = false;
    std::vector<GameServices::Score> scores;
};

struct State {
    bool loaded = false;
    std::map<std::string, GameServices::Achievement> achievements;
    std::map<std::string, Board> boards;
};

State& S() {
    static State state;
    return state;
}

// Applied on submission only, after sorting, so the worst scores are the ones that drop out.
constexpr std::size_t kKeptScores = 20;

// Resolved again on each use, so it follows a change of the data folder.
std::string FilePath() { return FileSystem::Join(Paths::DataFolder(), "services.json"); }

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Load() {
    State& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or damaged file is tried once and not on every call.
    s.loaded = true;
    auto text = FileSystem::ReadText(FilePath());
    if (!text) return;
    try {
        Json::Value doc = Json::Parse(*text);
        // Both sections are held in named values because items() only refers to its object and
        // would outlive a temporary.
        const Json::Value achievements = doc.value("achievements", Json::Value::object());
        const Json::Value boards = doc.value("boards", Json::Value::object());
        for (auto& [id, a] : achievements.items()) {
            GameServices::Achievement entry;
            entry.id = id;
            entry.unlocked = Json::GetBool(a, "unlocked");
            entry.progress = Json::GetInt(a, "progress");
            entry.unlockedAt = Json::GetInt64(a, "at");
            s.achievements[id] = entry;
        }
        for (auto& [id, b] : boards.items()) {
            Board board;
            board.ascending = Json::GetBool(b, "ascending");
            const Json::Value scores = b.value("scores", Json::Value::array());
            // Scores are taken in file order, without sorting or trimming; the next submission to
            // the board does both.
            for (const auto& sc : scores)
                board.scores.push_back({Json::GetInt64(sc, "value"), Json::GetInt64(sc, "at")});
            s.boards[id] = std::move(board);
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("achievements file damaged, starting afresh: ") + e.what());
        // The failure can come halfway through, with some entries already added. Clearing both
        // maps avoids keeping a partial mix.
        s.achievements.clear();
        s.boards.clear();
    }
}

void Store() {
    State& s = S();
    Json::Value doc = Json::Value::object();
    Json::Value achievements = Json::Value::object();
    // The id is written only as the key; Load puts it back into the entry.
    for (const auto& [id, a] : s.achievements)
        achievements[id] = {{"unlocked", a.unlocked}, {"progress", a.progress}, {"at", a.unlockedAt}};
    Json::Value boards = Json::Value::object();
    for (const auto& [id, b] : s.boards) {
        Json::Value scores = Json::Value::array();
        for (const auto& sc : b.scores) scores.push_back({{"value", sc.value}, {"at", sc.at}});
        boards[id] = {{"ascending", b.ascending}, {"scores", std::move(scores)}};
    }
    doc["achievements"] = std::move(achievements);
    doc["boards"] = std::move(boards);
    FileSystem::WriteAtomic(FilePath(), Json::Dump(doc, 1));
}

}  // namespace

void GameServices::Unlock(const std::string& achievement) {
    Load();
    Achievement& a = S().achievements[achievement];
    a.id = achievement;
    // A repeated unlock keeps the first time and skips the disk write.
    if (a.unlocked) return;
    a.unlocked = true;
    a.unlockedAt = Now();
    Log::Info("achievement unlocked: " + achievement);
    Store();
}

// Progress goes on counting after the unlock and is not capped: at 8 of 10, adding 3 stores 11 and
// unlocks. The total is not stored, so each call has to bring it. With the default total, a single
// step unlocks.
void GameServices::Increment(const std::string& achievement, int steps, int total) {
    Load();
    Achievement& a = S().achievements[achievement];
    a.id = achievement;
    a.progress += steps;
    if (!a.unlocked && a.progress >= total) {
        a.unlocked = true;
        a.unlockedAt = Now();
    }
    Store();
}

bool GameServices::IsUnlocked(const std::string& achievement) {
    Load();
    // Looks up with find, since operator[] would create an entry that Achievements then lists and
    // Store writes.
    auto it = S().achievements.find(achievement);
    return it != S().achievements.end() && it->second.unlocked;
}

int GameServices::Progress(const std::string& achievement) {
    Load();
    auto it = S().achievements.find(achievement);
    return it == S().achievements.end() ? 0 : it->second.progress;
}

// The direction comes with each call and replaces the board's earlier one; the whole board is then
// sorted again by it.
void GameServices::SubmitScore(const std::string& board, std::int64_t value, bool ascending) {
    Load();
    Board& b = S().boards[board];
    b.ascending = ascending;
    b.scores.push_back({value, Now()});
    // The new score is at the end and the sort is stable, so ties keep the older one ahead: 50, 30
    // plus a new 50 gives old 50, new 50, 30.
    std::stable_sort(b.scores.begin(), b.scores.end(), [&](const Score& x, const Score& y) {
        return b.ascending ? x.value < y.value : x.value > y.value;
    });
    // With 20 scores held, the 21st is cut, which may be the one just submitted.
    if (b.scores.size() > kKeptScores) b.scores.resize(kKeptScores);
    Store();
}

std::vector<GameServices::Score> GameServices::Scores(const std::string& board) {
    Load();
    auto it = S().boards.find(board);
    return it == S().boards.end() ? std::vector<Score>{} : it->second.scores;
}

// Returns copies in order of id, the order of the map.
std::vector<GameServices::Achievement> GameServices::Achievements() {
    Load();
    std::vector<Achievement> out;
    for (const auto& [id, a] : S().achievements) out.push_back(a);
    return out;
}

std::vector<std::string> GameServices::Boards() {
    Load();
    std::vector<std::string> out;
    for (const auto& [id, b] : S().boards) out.push_back(id);
    return out;
}

void GameServices::Reload() {
    // A fresh State also has loaded false, which is what makes Load read again. After a change of
    // data folder this must run before any change, or Store would write the old folder's state
    // into the new one.
    S() = State{};
    Load();
}

}  // namespace qx::platform
