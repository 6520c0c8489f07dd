#pragma once
// The Japan machine: the pool family on Japan's record, five reels of 3, 4, 5, 4 and 3 rows paid on
// 720 ways, with no ticket-collection event. Four pools, mini, minor, max and grand, stand in the
// corners, hidden while there are none; after each spin the jackpot step counts them to the spin's
// values and, for a won pool, flashes its sign and opens the award overlay before the level-up.
// Each reel is told to stop a tenth of a second after the one before it reported its landing, with
// no suspense; a landing scatter plays its animation once and only the plain stop sounds. Every
// winning cell is lifted at once, its house, geisha, ninja, wild or scatter animating over a plain
// copy of itself; cherry-blossom petals fall over the whole screen.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/double_up/JackpotPool.h"
#include "classic_slots/japan/JapanAPI.h"
#include "classic_slots/japan/JapanTheme.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/PoolMachineScene.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class Particles;
}

class JapanSlotsScene final : public ClassicMachine<JapanSlotsScene, JapanAPI, PoolMachineScene> {
public:
    using ClassicMachineScene::init;
    // Each reel is told to stop this long after the one before it reported its landing.
    static constexpr float kNextStopDelay = 0.1f;
    // The petals fall over everything the scene holds (the bottom bar too), under the loading cover
    // until the entrance takes it away.
    static constexpr int kPetalsZOrder = 99;
    // After a spin every label counts to its new pool this long, a won pool's this long.
    static constexpr float kPoolCountSeconds = 30.0f;
    static constexpr float kWonPoolCountSeconds = 1.5f;
    // The award overlay opens this long after the jackpot step starts.
    static constexpr float kAwardDelay = 2.5f;
    // The tag of a scatter's animation played once.
    static constexpr int kScatterOnceTag = 1;

    // A plain scene holding a new machine layer whose panel shows `pool`; autoreleased, null on
    // failure.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info, const JackpotPool& pool);
    using ClassicMachine<JapanSlotsScene, JapanAPI, PoolMachineScene>::scene;
    // The way back from the double-up game: the pools the holder kept as the machine left.
    [[nodiscard]] static eng::Scene* sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info);

    void onWheelStoped(eng::Ref* notice) override;
    // The stop button: every rolling reel lands at once, and no landing tells another to stop.
    void onStop() override;
    // The pools shown go into the double-up data holder, then the template's double-up game.
    void onDouble() override;

    // The scatter's 30 frames at `reel`'s cell on `row` on the effect layer, once (then removed) or
    // over and over.
    void playScatterAnimation(int row, int reel, bool once);

    // The jackpot step after the collection step: the spin's pools shown (counting over 30 s); a pool
    // the spin's last record names won flashes its sign, its label counting in 1.5 s, plays the
    // jackpot sound and 2.5 s later opens the award overlay, whose collect button goes on with
    // `next`; otherwise `next` at once.
    void checkJackPot(const StepChain::Next& next);

    // --- what the tests read
    JackpotPool getJackPotPool() const { return JackpotPool(shownPools()); }
    eng::Particles* getPetals() const { return m_petals.get(); }
    bool isStopPressed() const { return m_stopPressed; }

protected:
    // The history's pools, unless pools were handed over with the scene.
    void onAnswerTaken(const JapanAPI& answer) override;
    void stopAfterLanding(size_t n, float delay) override;
    // Every rolling reel lands at once, whichever button hurries them.
    void hurryWheels(float step) override;
    // A scatter that won free spins plays once over its hidden cell.
    void markFreeSpinCell(size_t reel, int row) override;
    // A winning cell lifted whole; an animated symbol plays in the holder over a plain copy of itself.
    void showChosenCell(size_t reel, int row, int id) override;

private:
    friend class eng::Creation;
    JapanSlotsScene();
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info, const JackpotPool& pool);
    // The petals over the whole screen, the scene's last child.
    void playSakuraAnimation();

    // The pools the scene opens on: handed over with it, else the history's.
    JackpotPool m_arrivalPool;
    bool m_poolHandedOver = false;
    // Each record's jackpot of the last spin answer.
    std::vector<std::string> m_vecJackPotType;
    std::vector<std::int64_t> m_vecJackPotAward;
    bool m_built = false;
    // Set by the stop button until the next spin: meanwhile a landing tells no reel to stop.
    bool m_stopPressed = false;
    eng::RefPtr<eng::Particles> m_petals;
};

// The loading scene the lobby opens for game id 16 (the history's pools go with its answer), and
// the pay table: the template's.
using JapanLoadingScene = ThemedLoadingScene<JapanSlotsScene>;
using JapanPaytableLayer = ThemedPaytableLayer;
