#pragma once
// The leaderboard scene over a fresh data folder: the key-value store and the save system's
// slot files both live there. Helpers read what the board shows, row by row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/meta/LeaderboardContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/SaveSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/JsonText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"
#include "ui/leaderboard/Leaderboard.h"

class LeaderboardFixture : public engine::testing::WorldFixture {
protected:
    LeaderboardFixture() {
        vellmark::content::RegisterLeaderboardScene();
        UseFolder();
    }
    void UseFolder() { world().Service<engine::SaveSystem>().SetFolder(prefs_.folder().string()); }
    void NextRun() {
        ResetWorld();
        UseFolder();
        log().Clear();
    }
    // Loads the scene and runs the board's first frame; `initialNo` is set before it.
    Leaderboard* Open(int initialNo = vellmark::content::kLeaderboardInitialNo,
                      const std::function<void(Leaderboard&)>& beforeFirstFrame = {}) {
        engine::SceneManager::LoadScene(vellmark::content::kLeaderboardSceneName);
        StepFrames(1);  // built at the end of this frame
        Leaderboard* board = world().FindObjectOfType<Leaderboard>(true);
        if (board != nullptr) board->initialNo = initialNo;
        if (board != nullptr && beforeFirstFrame) beforeFirstFrame(*board);
        StepFrames(1);  // the board's first frame
        return board;
    }
    std::string SlotFile() const { return (prefs_.folder() / "SaveGame0.json").string(); }
    // Writes the board's stored record as the save system keeps it.
    void StoreRecord(const std::string& record) {
        engine::Json document = engine::Json::object();
        document["version"] = 1;
        document["objects"]["Leaderboard"]["Leaderboard"] = record;
        ASSERT_TRUE(engine::Files::WriteAllTextAtomic(SlotFile(), engine::JsonText::Write(document)));
    }
    std::string FileText(const std::string& path) const {
        auto text = engine::Files::ReadAllText(path);
        return text ? text.value() : std::string("(none)");
    }
    // A record of cards numbered from `top` + count - 1 down to `top`, bottom up.
    static std::string Record(int count, int top, int region = 0, int flag = 0) {
        std::string out = R"({"cardsJSON":[)";
        for (int i = 0; i < count; ++i) {
            if (i > 0) out += ",";
            out += R"({"id":)" + std::to_string(i) + R"(,"region":)" + std::to_string(region) + R"(,"number":)" +
                   std::to_string(top + count - 1 - i) + R"(,"name":"N)" + std::to_string(i) +
                   R"(","position":{"x":0,"y":)" + std::to_string(55 * (i + 1)) +
                   R"(,"z":0},"sprite":{"instanceID":0},"spriteIndex":)" + std::to_string(flag) +
                   R"(,"cardObject":{"instanceID":0}})";
        }
        return out + "]}";
    }

    static std::string RankOf(engine::GameObject* go) {
        if (go == nullptr) return "(none)";
        auto* text = go->GetComponentInChildren<engine::Text>(true);
        return text != nullptr ? text->text() : "(no text)";
    }
    // The ranks shown bottom up, with the player's card in its row ("P#96").
    static std::vector<std::string> Column(const Leaderboard& board) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < board.cards.size(); ++i) {
            if (i == 4) out.push_back("P" + RankOf(board.playerCard.get()));
            out.push_back(RankOf(board.cards[i].cardObject.get()));
        }
        return out;
    }
    // Each card's object's height above the holder's bottom edge.
    static std::vector<float> Rows(const Leaderboard& board) {
        const engine::GameObject* holder = board.cardHolder.get();
        const auto* rect = static_cast<const engine::RectTransform*>(&holder->transform());
        const float bottom = holder->transform().position().y - 0.5f * rect->sizeDelta().y;
        std::vector<float> out;
        for (const Card& card : board.cards) out.push_back(card.cardObject->transform().position().y - bottom);
        return out;
    }
    float PlayerRow(const Leaderboard& board) const {
        const engine::GameObject* holder = board.cardHolder.get();
        const auto* rect = static_cast<const engine::RectTransform*>(&holder->transform());
        return board.playerCard->transform().position().y - (holder->transform().position().y - 0.5f * rect->sizeDelta().y);
    }

    engine::testing::FreshPrefs prefs_;
};
