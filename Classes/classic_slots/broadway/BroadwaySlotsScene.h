#pragma once
// The Broadway machine: the respin family on Broadway's record, five reels of three rows with no
// ticket-collection event. Its reels stop one after the other 0.1 s apart with no suspense, and a
// landed scatter plays its animation before the spin ends; the winning cells show all at once; free
// spins are entered and left by a morph of the board. An answer of several records is a respin
// series: reel 0 never rolls again and plays the big-respin show, four stage lamps swing, every
// symbol but the respin symbol and the wild is dimmed, and on reels 1 to 4 the 9s and 10s are held
// over the rolling reels while a reel of three 9s is held whole under its column animation. In the
// ticket event's place stands the points jackpot: a meter under the reels (points of one
// collection symbol at the bet, the pool, a bar with the score), fed by the collection symbols
// that land; a won jackpot fills the bar and opens the award overlay. The meter comes back from
// the double-up game through the double-up data holder.
#include <vector>

#include "base/Ref.h"
#include "classic_slots/broadway/BroadwayAPI.h"
#include "classic_slots/broadway/BroadwayJackpot.h"
#include "classic_slots/broadway/BroadwayTheme.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/RespinSlotsScene.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class ProgressBar;
class Sprite;
class TextLabel;
}  // namespace eng

class BroadwaySlotsScene final : public ClassicMachine<BroadwaySlotsScene, BroadwayAPI, RespinSlotsScene> {
public:
    using ClassicMachineScene::init;
    // The tag of the respin layer's 3 s sound cycle, and of the reel-0 carrier on it.
    static constexpr int kRespinSoundTag = 20560;
    static constexpr int kCarrierTag = 1;
    // The big-respin show on reel 0 before the first respin.
    static constexpr float kBigRespinSeconds = 4.8f;
    static constexpr int kReels = 5;
    static constexpr int kLamps = 4;
    // Each reel is told to stop this long after the one before it landed.
    static constexpr float kNextStopDelay = 0.1f;

    // A plain scene holding a new machine layer whose meter shows `jackpot`; autoreleased, null on
    // failure.
    [[nodiscard]] static eng::Scene* scene(const SlotsSceneData& data, const GameInfo& info,
                                           const BroadwayJackpot& jackpot);
    using ClassicMachine<BroadwaySlotsScene, BroadwayAPI, RespinSlotsScene>::scene;
    // The way back from the double-up game: the meter the holder kept as the machine left.
    [[nodiscard]] static eng::Scene* sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info);

    void onWheelStoped(eng::Ref* notice) override;
    // The meter's record goes into the double-up data holder, then the template's double-up game.
    void onDouble() override;
    // The template's bet change, then the points label pulses to the new bet's points.
    void onBetSelected(int row) override;
    void showSelectFrame(const eng::Vec2& point) override;

    // --- the meter
    // All four texts and the bar (moving in 0.4 s) from the meter's record.
    void applyJackpotInfo();
    // The points label for the current bet; a bet the record lacks logs a failed check and shows 0.
    void changeBetToCollection();
    void progressReset();
    void progressFillup();
    // The last record landed collection symbols.
    bool containJP() const;
    // The collection step: the cells' colours back, the advert counter, the symbols flown into the
    // meter and the jackpot, then `next`.
    void checkCollection(const StepChain::Next& next);
    void collectionAnimEnd();
    void showJackPotLayer();
    void onShowAwardEnd();

    // --- the respin series
    // The family's shows. The opening: lamps on, reel 0 held, the held reels and symbols of record
    // 0, then the big-respin show.
    void openRespin() override { enterRespin(); }
    void enterRespin();
    // Four respin sounds 0.2 s apart, the symbols dimmed and the respin at 0.8 s.
    void respinAnim() override;
    // The held reels and symbols of the record just landed; after the last, the lamps go out.
    void respinLanded(int index) override;
    // The big-respin show on reel `reel` (always 0); startRespinAnim 4.8 s later.
    void playBigRespinAnimation(int reel);
    // The reel-0 carrier's loop and the 3 s sound cycle, then the first respin's show.
    void startRespinAnim();
    void playRespinSound();
    bool isHeld(size_t reel) const { return reel < m_heldReels.size() && m_heldReels[reel]; }
    eng::Layer* getRespinLayer() const { return m_respinLayer.get(); }

    // --- the respin look
    // Symbols 1 to 8, 11 and 100, the cell backgrounds of 1 to 10 and the 15 cell backgrounds tinted
    // grey; or back to full colour.
    void darkSlots();
    void lightSlots();
    void startLightAnimation();
    void stopLightAnimation();

    // --- what the tests read
    const BroadwayJackpot& getJackpotInfo() const { return m_jackpotInfo; }
    bool isWinJackpot() const { return m_isWinJackpot; }
    eng::TextLabel* getPointsLabel() const { return m_pointsLabel.get(); }
    eng::TextLabel* getRewardLabel() const { return m_rewardLabel.get(); }
    eng::TextLabel* getScoreLabel() const { return m_scoreLabel.get(); }
    eng::ProgressBar* getProgress() const { return m_progress.get(); }
    eng::Layer* getLampLayer() const { return m_lampLayer.get(); }
    eng::Sprite* getMeterIcon() const { return m_meterIcon.get(); }
    const std::vector<eng::Sprite*>& getLamps() const { return m_lamps; }
    const std::vector<eng::Sprite*>& getBeams() const { return m_beams; }

protected:
    // Every answer the board stands on brings the meter's record; a spin answer also the won flag.
    void onAnswerTaken(const BroadwayAPI& answer) override;
    void stopAfterLanding(size_t n, float delay) override;
    // Every rolling reel lands at once, whichever button hurries them.
    void hurryWheels(float step) override;
    // A won scatter loops its animation over its hidden cell.
    void showScatterMark(const eng::Vec2& point) override;
    // A held reel's winning cells show under their select frames only.
    void showChosenCell(size_t reel, int row, int id) override;
    // The five-of-a-kind line shows its cells as the winning cells show.
    void animLine(size_t index) override;
    // Free spins over: the respin layers emptied first.
    void showNormal() override;
    // The respin layer goes into the reel layer, over the held symbols.
    void addOverlayLayers() override;


private:
    friend class eng::Creation;
    BroadwaySlotsScene();
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info, const BroadwayJackpot& jackpot);
    // The meter, the lamp layer with the meter icon, the lamps.
    [[nodiscard]] bool putCollectionArea();
    void initLamp();
    void tintSlots(const eng::Color3B& colour);
    // The spin's reels step: no reel held, the respin layers emptied and their sound cycle stopped.
    void clearRespin();
    // On reels 1 to 4 not yet held, in record `index`: a reel of three 9s held whole, else its 9s and
    // 10s drawn held.
    void holdRecord(int index);
    void holdReel(size_t reel);

    BroadwayJackpot m_jackpotInfo;
    bool m_isWinJackpot = false;
    // The scene is built: answers from now on are spins'.
    bool m_built = false;
    // The meter was handed over with the scene: the history's answer does not replace it.
    bool m_jackpotHandedOver = false;
    // The chain's continuation while the collection step runs.
    StepChain::Next m_collectionNext;
    eng::RefPtr<eng::TextLabel> m_pointsLabel;
    eng::RefPtr<eng::TextLabel> m_rewardLabel;
    eng::RefPtr<eng::TextLabel> m_scoreLabel;
    eng::RefPtr<eng::ProgressBar> m_progress;
    eng::RefPtr<eng::Layer> m_lampLayer;
    eng::RefPtr<eng::Sprite> m_meterIcon;
    std::vector<eng::Sprite*> m_lamps;  // children of the lamp layer
    std::vector<eng::Sprite*> m_beams;
    std::vector<bool> m_heldReels = std::vector<bool>(kReels, false);
    // In the reel layer over the held symbols: the big-respin show, the held reels' column
    // animations, the sound cycle.
    eng::RefPtr<eng::Layer> m_respinLayer;
};

// The loading scene the lobby opens for game id 18 (the history's meter goes with its answer), and
// the pay table: the template's.
using BroadwayLoadingScene = ThemedLoadingScene<BroadwaySlotsScene>;
using BroadwayPaytableLayer = ThemedPaytableLayer;
// Carried, not opened: Broadway has no ticket event.
using BroadwayCollectionDialog = MachineCollectionDialog<BroadwayCollectionLook>;
