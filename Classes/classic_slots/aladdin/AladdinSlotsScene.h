#pragma once
// The Aladdin machine: five reels of four rows on 50 lines with the ticket-collection event, on the
// respin family. A landing lamp swells over its hidden cell and the spin's end waits for it; one lamp
// on the first reel, or two by the second, holds the next reel back under its light. An answer of
// several records brings the genie over the first reel: it hovers while light beams fall on the
// other four, which respin on each later record with their lords and wilds held over them, and
// lightning flashes until the next spin. Free spins won are picked from the lamps that won them
// before the award shows.
#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/aladdin/AladdinAPI.h"
#include "classic_slots/aladdin/AladdinTheme.h"
#include "classic_slots/dialogs/ClassicCollectionDialog.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/template/ClassicMachine.h"
#include "classic_slots/template/RespinSlotsScene.h"
#include "classic_slots/template/ThemedLoadingScene.h"

namespace eng {
class ColorLayer;
class Sprite;
}  // namespace eng
class ZQButton;

class AladdinSlotsScene final : public ClassicMachine<AladdinSlotsScene, AladdinAPI, RespinSlotsScene> {
public:
    using ClassicMachineScene::init;

    // The pick's title on the dim layer.
    static constexpr int kTitleTag = 35040;
    static constexpr float kLightingSeconds = 1.0f;
    // The lamps of a pick stand this far apart, or closer so that the row spans at most kLampRow.
    static constexpr float kLampStep = 300;
    static constexpr float kLampRow = 800;

    void onExit() override;

    // A landed reel: its lamps swell over their cells; one lamp by the first reel, or two by the
    // second, holds the next reel back under its light.
    void onWheelStoped(eng::Ref* notice) override;
    // A winning line's cells pulse on the effect layer under select frames, the genie's reel
    // without its pictures when the answer respun.
    void animLine(size_t index) override;
    void flip2FreeSpin() override;
    void flip2Normal() override;

    // --- the genie
    void enterRespin();
    void lordAppear();
    void lordHoverAnim();
    void playLightSound();
    // A flash of lightning and a new tint of the background, once a second from the genie's
    // entrance until the next spin.
    void lighting(float);

    // --- the lamp pick
    void showChooseScatter();
    void setCanChooseScatter() { m_canChooseScatter = true; }
    // A lamp tapped (a ZQButton of the pick): it reveals the count won, the others the other counts.
    void onScatterChoosed(eng::Ref* lamp);
    // Where the pick's lamps stand, in pick order: from their reels, or in one row about the
    // window's middle when a lamp would stand off it.
    static std::vector<float> lampPlaces(const std::vector<size_t>& reels, float width);

    // --- what the tests read
    eng::Layer* getLordLayer() const { return m_lordLayer.get(); }
    eng::Layer* getClipLayer() const { return m_clipLayer.get(); }
    eng::ColorLayer* getDimLayer() const { return m_dimLayer.get(); }
    eng::Sprite* getLightningLeft() const { return m_lightningLeft.get(); }
    eng::Sprite* getLightningRight() const { return m_lightningRight.get(); }
    const std::vector<eng::RefPtr<ZQButton> >& getLampButtons() const { return m_lamps; }
    const std::vector<int>& getFreeSpinAmounts() const { return m_freeSpinAmounts; }
    const std::vector<unsigned int>& getLightningSounds() const { return m_lightningSounds; }
    bool canChooseScatter() const { return m_canChooseScatter; }

protected:
    void onAnswerTaken(const AladdinAPI& answer) override;
    void addOverlayLayers() override;
    void showNormal() override;
    std::vector<BackdropCell> snapShotBackdrop() const override;

    // --- the respins' shows
    void openRespin() override;
    void respinAnim() override;
    void respinReelLanded(size_t wheel) override;
    void respinLanded(int index) override;

private:
    friend class eng::Creation;
    AladdinSlotsScene();
    // The template's set-up, then the lightning and the genie's clip layer.
    [[nodiscard]] bool init(const SlotsSceneData& data, const GameInfo& info);

    // What a spin clears of the last one's respins before the reels roll.
    void clearRespin();
    // The landing step: every cell but the first record's lamps shown, then the template's.
    void showLanded(const StepChain::Next& next);
    // The step in place of the free spins: the lamps that won marked, then the pick.
    void lampPick(const StepChain::Next& next);
    // The lords and wilds of record `index` on reels 1 on, held over the reels.
    void drawHeldSymbols(int index);
    // The centre of reel `reel` in world coordinates.
    eng::Vec2 reelCentre(size_t reel) const;

    eng::RefPtr<eng::Layer> m_lordLayer;
    eng::RefPtr<eng::Layer> m_clipLayer;
    eng::RefPtr<eng::ColorLayer> m_dimLayer;
    eng::RefPtr<eng::Sprite> m_lightningLeft;
    eng::RefPtr<eng::Sprite> m_lightningRight;
    std::vector<unsigned int> m_lightningSounds;
    std::vector<int> m_freeSpinAmounts;
    std::vector<eng::RefPtr<ZQButton> > m_lamps;
    bool m_canChooseScatter = false;
    // The pick's continuation: the lines after more free spins' award.
    StepChain::Next m_pickNext;
};

// The loading scene the lobby opens for game id 1, the pay table and the collection dialogs: the
// template's on Aladdin's record.
using AladdinLoadingScene = ThemedLoadingScene<AladdinSlotsScene>;
using AladdinPaytableLayer = ThemedPaytableLayer;
using AladdinCollectionDialog = MachineCollectionDialog<AladdinTheme>;
