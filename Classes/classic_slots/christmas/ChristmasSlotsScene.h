#pragma once
// The Christmas machine: the pool family on Christmas's record, seven wheels over five reels of 4, 4,
// 2, 4 and 4 rows paid on 512 ways, with no ticket-collection event. Wheels 0 and 1 stop together
// soon after the answer, each landing tells the next (the two-row middle reel a second later) and
// the last two stop together; landed scatters and specials play their frames once. An answer of two
// records brings Santa: he drives in, throws gifts onto the cells the last record turns wild and the
// board jumps to that record. Then the pool counts to the answer's value and a won pool plays its
// specials and opens the jackpot award. The winning cells are lifted all at once; free spins are
// entered and left through a black wipe with a hole shaped as a Christmas tree.
#include <cstdint>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/christmas/ChristmasAPI.h"
#include "classic_slots/christmas/ChristmasTheme.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/JackpotPoolAPI.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/PoolMachineScene.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class ClipNode;
class ColorLayer;
class Sprite;
}  // namespace eng

class ChristmasSlotsScene final : public ClassicMachine<ChristmasSlotsScene, ChristmasAPI, PoolMachineScene> {
public:
    using ClassicMachineScene::init;
    // The wheel landing after the middle reel's neighbour waits this long.
    static constexpr float kMiddleStopDelay = 1.0f;
    // Wheels 0 and 1 are told to stop this long after the answer.
    static constexpr float kFirstStopDelay = 0.05f;
    // Santa's visit: the board jumps to the last record this long after it starts, and the jackpot
    // step follows this long after that.
    static constexpr float kGiftSeconds = 5.7f;
    static constexpr float kGiftBonusSeconds = 2.0f;
    // The labels count to a spin's pool over this long; a won pool's over kWonPoolSeconds.
    static constexpr float kPoolCountSeconds = 30.0f;
    static constexpr float kWonPoolSeconds = 1.5f;
    // The pool's award overlay is of the grand kind.
    static constexpr int kJackpotKind = 3;
    // The wipes' tree: closing in 1.83 s to the half step, opening in 0.82 s to the end.
    static constexpr float kWipeCloseSeconds = 1.83f;
    static constexpr float kWipeOpenSeconds = 0.82f;

    // A plain scene holding a new machine layer showing `pool`; autoreleased, null on failure.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info, double pool);
    using ClassicMachine<ChristmasSlotsScene, ChristmasAPI, PoolMachineScene>::scene;
    // The way back from the double-up game: the pool the holder kept as the machine left.
    [[nodiscard]] static eng::Scene* sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info);

    // A wheel's landing: the scatters and specials of its reel play once, its sound, the next wheels.
    void onWheelStoped(eng::Ref* notice) override;
    // The pool the last spin answer brought goes into the double-up data holder, whole coins.
    void onDouble() override;
    void showSelectFrame(const eng::Vec2& point) override;
    // Leaving stops the spin's rolling sound too.
    void onExit() override;
    // The record's atlases and Santa's.
    void preLoadingResources() override;
    void unloadResource() override;

    // --- the chain's steps
    // Santa's gifts with two records or more; the jackpot step after them.
    void checkGift(const StepChain::Next& next);
    void showGift(const StepChain::Next& next);
    void giftBonus(const StepChain::Next& next);
    // The pool counts to the spin's; a won pool plays its specials and opens the award overlay.
    void checkJackPot(const StepChain::Next& next);
    void playWinJackPotAnimation(const StepChain::Next& next);
    void showWinJackPot(const StepChain::Next& next);

    // --- free spins: the tree wipe's steps
    void x2FreeSpinHalf();
    void x2FreeSpinEnd();
    void x2NormalHalf();
    void x2NormalEnd();
    void flip2FreeSpinHalf() override { x2FreeSpinHalf(); }
    void flip2FreeSpinEnd() override { x2FreeSpinEnd(); }
    void flip2NormalHalf() override { x2NormalHalf(); }
    void flip2NormalEnd() override { x2NormalEnd(); }

    // --- what the tests read
    double targetPool() const { return nextPools().empty() ? 0.0 : nextPools().front(); }
    std::int64_t jackpotWin() const { return m_jackpotWin; }
    eng::Layer* getSantaLayer() const { return m_santaLayer.get(); }
    eng::ColorLayer* getDimLayer() const { return m_dimLayer.get(); }
    eng::Sprite* getSanta() const { return m_santa.get(); }
    eng::Layer* getWipeLayer() const { return m_wipeLayer.get(); }
    eng::Layer* getSpecialLandingLayer() const { return m_specialLayer.get(); }
    // The gifts' fan points of the last visit, in gift order, and the fan's start angle.
    const std::vector<eng::Vec2>& giftFan() const { return m_giftFan; }
    int giftStartAngle() const { return m_giftStartAngle; }

protected:
    void onAnswerTaken(const ChristmasAPI& answer) override;
    void stopFirstWheels() override;
    void stopAfterLanding(size_t n, float delay) override;
    // Every rolling wheel lands at once, whichever button hurries them.
    void hurryWheels(float step) override;
    // A winning cell is lifted over its shadow, swaying by its reel; the wild and the scatter play
    // their loops on it.
    void showChosenCell(size_t reel, int row, int id) override;
    // The wipe's motion in the flips' place.
    eng::FiniteTimeAction* flipMotion(eng::FiniteTimeAction* half, eng::FiniteTimeAction* end) override;
    void clearLandingForSpin() override;
    void addOverlayLayers() override;

private:
    friend class eng::Creation;
    ChristmasSlotsScene();
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info, double pool);
    [[nodiscard]] bool putSanta();
    // A cell's landing animation of `frames` frames once (its wheel's cell hidden under it), tagged
    // by wheel and row on `layer`, and shown again at its end; none while one of that tag stands.
    eng::Sprite* landOnce(eng::Layer* layer, size_t reel, int row, const char* stem, int frames);
    // A new tree wipe in the wipe layer, the tree at `scale`: the tree.
    eng::Sprite* treeWipe(float scale);
    // The screen black at a wipe's half: the backgrounds fade into the look of the mode it leads to
    // and the hole opens again.
    void openWipe(bool intoFreeSpins);

    std::int64_t m_jackpotWin = 0;
    // The scene is built: answers from now on are spins'.
    bool m_built = false;
    // The pool was handed over with the scene: the history's answer does not replace it.
    bool m_poolHandedOver = false;
    double m_handedPool = 0;
    unsigned int m_spinBgSoundId = 0;
    eng::RefPtr<eng::Layer> m_specialLayer;
    eng::RefPtr<eng::Layer> m_wipeLayer;
    eng::RefPtr<eng::Layer> m_santaLayer;
    eng::RefPtr<eng::ColorLayer> m_dimLayer;
    eng::RefPtr<eng::Sprite> m_santa;
    int m_santaWidth = 0;
    int m_santaHeight = 0;
    std::vector<eng::Vec2> m_giftFan;
    int m_giftStartAngle = 0;
};

// The loading scene the lobby opens for game id 20 (the history's pool goes with its answer), the
// pay table (the template's on the record's three pages), and the pool request.
using ChristmasLoadingScene = ThemedLoadingScene<ChristmasSlotsScene>;
using ChristmasPaytableLayer = ThemedPaytableLayer;
using ChristmasGetJackPotAPI = ThemedPoolAPI<ChristmasTheme>;
