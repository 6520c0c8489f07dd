#pragma once
// The double-up game over Africa on the machine fixture: the game opened on a win, its turns
// answered by the machine's loopback server, and readers of what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "africa/AfricaFixture.h"
#include "art/ArtManifest.h"
#include "classic_slots/double_up/ContinueDoubleDialog.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "scene/Transition.h"

namespace double_test {

using testing_support::MachineServer;

inline const std::string kDoublePath = MachineServer::doublePath("africa");

// A turn's answer: `result` is the members of "result".
inline std::string turn(const std::string& result) {
    return R"({"status":"ok","result":{)" + result + "}}";
}

class DoubleTest : public africa_test::AfricaTest {
protected:
    DoubleTest() {
        eng::ArtManifest& art = eng::ArtManifest::getInstance();
        for (const char* button :
             {"double_red_button.png", "double_black_button.png", "double_spades_button.png",
              "double_hearts_button.png", "double_clubs_button.png", "double_diamonds_button.png",
              "double_take_win.png"})
            art.set(button, eng::Size(120, 80));
        for (const char* button :
             {"ui/double/double_next_button.png", "ui/double/double_try_again_button.png",
              "ui/title_buy_button.png", "ui/dialog/error/ok_btn.png"})
            art.set(button, eng::Size(160, 60));
        art.set("double_poker_back.png", eng::Size(140, 200));
        art.set("ui/double/double_button.png", eng::Size(120, 50));
        server.serve(kDoublePath, testnet::Response::json(R"({"status":"error"})"));
    }

    // The game on records whose last one won `win`, as the first scene, past its first frame.
    DoubleScene* openGame(std::int64_t win, const GameInfo& info) {
        SlotsSceneData data;
        if (win >= 0) {
            SpinData record;
            record.win = win;
            record.matrix = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}};
            data.spinDatas = {SpinData(), record};
        }
        eng::Scene* scene = DoubleScene::scene(data, info);
        EXPECT_NE(scene, nullptr);
        show(scene);
        h.frames(1);
        m_game = h.find<DoubleScene>();
        eng::Audio::getInstance()->clearCalls();
        return m_game.get();
    }
    DoubleScene* openGame(std::int64_t win = 1000) { return openGame(win, africa); }

    void answerTurn(const std::string& result) {
        server.queue(kDoublePath, testnet::Response::json(turn(result)));
    }

    // Taps a button of the game and waits for the turn's answer to be handled.
    void guess(ZQButton* button) {
        tap(button, 2);
        ASSERT_TRUE(h.settle(10.0));
    }
    ZQButton* red() { return m_game->getButtons()[1]; }
    ZQButton* black() { return m_game->getButtons()[0]; }
    ZQButton* spades() { return m_game->getButtons()[2]; }
    ZQButton* hearts() { return m_game->getButtons()[3]; }
    ZQButton* takeWin() { return m_game->getButtons()[6]; }
    bool buttonsEnabled() {
        bool all = true, any = false;
        for (ZQButton* b : m_game->getButtons()) {
            all = all && b->isEnabled();
            any = any || b->isEnabled();
        }
        EXPECT_EQ(all, any) << "the seven buttons go together";
        return all;
    }
    std::vector<testnet::Request> turns() const { return server.requestsTo(kDoublePath); }

    // The game is still the running scene (no transition has started).
    bool inGame() {
        return h.runningScene() && !dynamic_cast<eng::Transition*>(h.runningScene()) && h.find<DoubleScene>();
    }
    // Frames until the game asks for another scene (it shows from the next frame); -1 when it stays.
    int untilLeft(int limit = 600) {
        for (int n = 0; n < limit; ++n) {
            if (!inGame() || h.director().getNextScene()) return n;
            h.frames(1);
        }
        return -1;
    }
    // The machine the game went back to, once its cross-fade is over (the fixture's machine from now).
    AfricaSlotsScene* machineBack() {
        h.frames(40);
        m_scene = h.find<AfricaSlotsScene>();
        return m_scene.get();
    }

    eng::RefPtr<DoubleScene> m_game;
};

}  // namespace double_test
