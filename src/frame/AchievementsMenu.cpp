/*
 * Turns the achievements and score lists of GameServices into two rich-text strings, rebuilt each
 * time the page is enabled.
 */
#include "frame/AchievementsMenu.h"

#include "frame/Localization.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"

namespace qx::frame {

using platform::GameServices;

std::string AchievementsMenu::AchievementsList() {
    std::string unlocked, open;
    for (const GameServices::Achievement& a : GameServices::Achievements()) {
        if (a.unlocked) {
            unlocked += "<color=lime>\u2714</color> " + Localization::GetText(a.id) + "\n";
        } else {
            open += "<color=#888888>\u25CB " + Localization::GetText(a.id);
            // Progress is shown for locked entries that have some; at 0 the line is just the name.
            if (a.progress > 0) open += " (" + std::to_string(a.progress) + ")";
            open += "</color>\n";
        }
    }
    std::string text = unlocked + open;
    if (text.empty()) return Localization::GetText("No achievements yet.");
    // Every line ended with a newline, so the last one is cut; the empty case has to return first,
    // as pop_back needs a character.
    text.pop_back();
    return text;
}

std::string AchievementsMenu::ScoresList() {
    std::string text;
    for (const std::string& board : GameServices::Boards()) {
        auto scores = GameServices::Scores(board);
        // Empty boards leave no heading, so when all are empty the text stays empty and the
        // fallback is shown.
        if (scores.empty()) continue;
        if (!text.empty()) text += "\n\n";
        text += "<color=orange>" + Localization::GetText(board) + "</color>";
        // Nothing is sorted here: the ranks follow the order the services return.
        for (std::size_t i = 0; i < scores.size() && i < static_cast<std::size_t>(kScoresShown); ++i)
            text += "\n" + std::to_string(i + 1) + ". " + std::to_string(scores[i].value);
    }
    return text.empty() ? Localization::GetText("No scores yet.") : text;
}

void AchievementsMenu::Refresh() {
    if (achievementsText) achievementsText->SetText(AchievementsList());
    if (scoresText) scoresText->SetText(ScoresList());
}

}  // namespace qx::frame
