#pragma once
// The Wolf machine: the classic template on Wolf's record, without the ticket-collection event.
// Each answer names the twin reels of the next spin, one run of two to five adjacent reels: they
// roll one shared strip, and before the request goes the run is revealed one reel a second, each
// revealed reel on a background whose colour follows the run's length and the run framed by two
// animated lines. The leading twin run lands together, and a later run as soon as the reel before
// it has landed; every other reel follows the one before 0.1 s after it lands. A twin list that is
// not one flag a reel with one run of two or more reveals nothing and links no reels. In the
// ticket event's place stands the three-pool event (WolfPools). The twin flags and the pools come
// back from the double-up game through the double-up data holder.
#include <vector>

#include "base/Ref.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/records/Collection3MInfo.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/ThemedLoadingScene.h"
#include "classic_slots/wolf/WolfAPI.h"
#include "classic_slots/wolf/WolfPools.h"
#include "classic_slots/wolf/WolfTheme.h"

namespace eng {
class Sprite;
}

class WolfSlotsScene final : public ClassicMachine<WolfSlotsScene, WolfAPI> {
public:
    using ClassicMachineScene::init;
    // The twin strip's length, and the reveal's step.
    static constexpr int kStripLength = 20;
    static constexpr float kRevealStep = 1.0f;
    // Each later reel or twin run is told to stop this long after the reel before it landed.
    static constexpr float kNextStopDelay = 0.1f;
    // The frame lines stand this far left and right of their reels.
    static constexpr float kLineOffset = 90;

    // A plain scene holding a new machine layer with these twin flags for its first spin and these
    // pools; autoreleased, null on failure.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info,
                                           const std::vector<int>& twins, const Collection3MInfo& pools);
    using ClassicMachine<WolfSlotsScene, WolfAPI>::scene;
    // The way back from the double-up game: the twin flags and pools the holder kept.
    [[nodiscard]] static eng::Scene* sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info);

    void onWheelStoped(eng::Ref* notice) override;

    // --- the reveal, between the reels' start and the request
    void delayShowTwins();
    void delayShowMoreTwins(int step);
    void showTwinBG(int reel, int step, int count);
    void showTwinLine(int reel, bool left, int step, int count);
    // The reveal is over: the spin's request goes.
    void twinsShowEnd();

    // --- what the tests read
    const std::vector<int>& twins() const { return m_twins; }
    const std::vector<int>& nextTwins() const { return m_nextTwins; }
    const std::vector<int>& shownTwins() const { return m_shownTwins; }
    const std::vector<int>& twinStrip() const { return m_strip; }
    eng::Layer* getTwinBgLayer() const { return m_twinBgLayer.get(); }
    eng::Layer* getTwinFrameLayer() const { return m_twinFrameLayer.get(); }
    eng::Sprite* leftTwinLine() const { return m_leftTwinLine.get(); }
    eng::Sprite* rightTwinLine() const { return m_rightTwinLine.get(); }
    WolfPools* getPools() const { return m_pools; }

protected:
    // The answer the board stands on: the hand-over's twin flags and pools as the scene is built,
    // then each spin answer's pools and flags for the next spin; the leading twin run told to stop.
    void onAnswerTaken(const WolfAPI& answer) override;
    // A twin reel's landing brings the rest of its run.
    void stopAfterLanding(size_t n, float delay) override;
    // Every rolling reel is told to stop 0.15 s later, all together.
    void hurryWheels(float step) override;
    // A won scatter loops its frames at 1/18 s a frame over its hidden cell.
    void markFreeSpinCell(size_t reel, int row) override;
    // The template's line, but a scatter cell still playing its landing stays as that leaves it.
    void animLine(size_t index) override;

private:
    friend class eng::Creation;
    WolfSlotsScene();
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info, const std::vector<int>& twins,
                            const Collection3MInfo& pools);

    // The spin's reels step: the next spin's flags taken, the strip drawn, the twin reels on it.
    void prepareReels();
    // `twins` flags one run of adjacent reels at least two long over one flag a reel: its first and
    // last reel.
    bool twinRun(int& first, int& last) const;
    bool isTwin(size_t reel) const { return m_twinsLinked && reel < m_twins.size() && m_twins[reel] == 1; }
    int twinCount() const;

    std::vector<int> m_twins;
    std::vector<int> m_nextTwins;
    bool m_hasNextTwins = false;
    std::vector<int> m_shownTwins;
    std::vector<int> m_strip;
    // The running spin's twin flags form a run: they are revealed and stop together.
    bool m_twinsLinked = false;
    eng::RefPtr<eng::Sprite> m_leftTwinLine;
    eng::RefPtr<eng::Sprite> m_rightTwinLine;
    eng::RefPtr<eng::Layer> m_twinBgLayer;
    eng::RefPtr<eng::Layer> m_twinFrameLayer;
    // The spin's continuation while the reveal runs.
    StepChain::Next m_requestNext;
    WolfPools* m_pools = nullptr;  // one of the scene's parts
    // The scene is built: answers from now on are spins'.
    bool m_built = false;
    // The twin flags and pools were handed over with the scene: the hand-over's answer does not
    // replace them.
    bool m_handedOver = false;
};

// The loading scene the lobby opens for game id 14 (the history's twin flags and pools go with its
// answer), and the pay table: the template's.
using WolfLoadingScene = ThemedLoadingScene<WolfSlotsScene>;
using WolfPaytableLayer = ThemedPaytableLayer;
