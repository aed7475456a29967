#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qx::platform {

// Achievements and leaderboards, kept on this machine (one JSON file in the data folder) and
// listed by a page of the main menu. Identifiers are free text chosen by the game.
class GameServices {
public:
    struct Achievement {
        std::string id;
        bool unlocked = false;
        int progress = 0;     // incremental ones
        std::int64_t unlockedAt = 0;  // seconds since the epoch
    };
    struct Score {
        std::int64_t value = 0;
        std::int64_t at = 0;
    };

    static void Unlock(const std::string& achievement);
    // Adds steps; an incremental achievement unlocks when its progress reaches `total`.
    static void Increment(const std::string& achievement, int steps, int total = 1);
    static bool IsUnlocked(const std::string& achievement);
    static int Progress(const std::string& achievement);
    // Records a score; a board keeps every player's best first (lower is better when ascending).
    static void SubmitScore(const std::string& board, std::int64_t value, bool ascending = false);
    static std::vector<Score> Scores(const std::string& board);
    static std::vector<Achievement> Achievements();
    static std::vector<std::string> Boards();
    // Reads the file of the current data folder again.
    static void Reload();
};

}  // namespace qx::platform
