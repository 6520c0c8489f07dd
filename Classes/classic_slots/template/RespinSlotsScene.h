#pragma once
// The scene of the machines whose spin answer may hold several records: the reels land on the
// first, and every later record is one respin, in which the reels the machine names roll again and
// land on that record's columns while the others stay pinned where they stood. The sequence is the
// after-spin step "respin", right after the landing; the wins, free spins and tickets come from the
// last record as after any spin. A machine derives through
//     class AladdinSlotsScene final : public ClassicMachine<AladdinSlotsScene, AladdinAPI, RespinSlotsScene>
// and writes only its shows: the opening, the show before each respin, its reel step and its step
// on each record landed.
#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/template/ClassicMachineScene.h"

namespace eng {
class Layer;
class Node;
}  // namespace eng

class RespinSlotsScene : public ClassicMachineScene {
public:
    using ClassicMachineScene::init;

    // A respun reel is told to stop this long after the respin starts, and each next one this much later.
    static constexpr float kRespinStopDelay = 1.0f;
    static constexpr float kRespinStopStep = 0.2f;
    // The held-symbol drawing: the picture swells to kHeldScale and back, kHeldPulseSeconds each way.
    static constexpr float kHeldScale = 1.2f;
    static constexpr float kHeldPulseSeconds = 0.3f;

    // The record the reels show: 0 from the spin to its landing, raised by one as each respin starts.
    int respinIndex() const { return m_respinIndex; }

    // One respin: the index raised, and each reel the machine names for it (respunReels) rolling with
    // the respin's notices and told to stop on its column of that record, kRespinStopDelay +
    // kRespinStopStep x its index later. Nothing once the last record is shown.
    void respin();
    // A respun reel's notices, each carrying a WheelNotice. Landed: the machine's reel step
    // (respinReelLanded), then, once every reel the respin started stands, onSlotsMachineReSpinStoped.
    virtual void onWheelReSpinStoped(eng::Ref* notice);
    virtual void onWheelReSpinWillStop(eng::Ref* /*notice*/) {}
    // The respin has landed: the machine's step on its record (respinLanded); then after the last
    // respin the reel layer back in place, the quick stops allowed and the chain going on, else the
    // next respin's show after the machine's pause.
    void onSlotsMachineReSpinStoped();

    // The one held-symbol drawing, at `at` (world coordinates) on `layer`, at the symbol's priority:
    // a picture of symbol `id` that swells and settles and then stays, and a white additive glow of it
    // that swells while it fades in and then fades out and goes. Nothing for an id the symbol map
    // lacks.
    void drawHeldSymbol(eng::Node* layer, const eng::Vec2& at, int id);

    // The reel layer's layer of held symbols (over the reels, under the board frame).
    eng::Layer* getHeldLayer() const { return m_heldLayer.get(); }
    // The reels the last respin started, in order; empty before the first.
    const std::vector<size_t>& respunReels() const { return m_respun; }

    // A record of this family: its spin answers are refused unless every record's board fits.
    static void respinRecord(SlotsTheme& record) { record.everyRecordFits = true; }

protected:
    explicit RespinSlotsScene(const SlotsTheme& theme);

    // --- the machine's shows
    // The opening of a sequence (the answer holds two records or more, every reel stands on the
    // first); it ends in respinAnim. By default respinAnim at once.
    virtual void openRespin() { respinAnim(); }
    // The show before each respin; it ends in respin. By default respin at once.
    virtual void respinAnim() { respin(); }
    // The reels respin `index` starts; the others are pinned (they keep their landed flag, and are
    // neither started nor stopped). By default every reel but the first.
    virtual std::vector<size_t> reelsToRespin(int index) const;
    // A respun reel has landed; by default the reel-stop sound.
    virtual void respinReelLanded(size_t wheel);
    // Every reel of respin `index` stands on that record's columns.
    virtual void respinLanded(int /*index*/) {}
    // From one respin's landing to the next one's show.
    virtual float respinPause() const { return 1.0f; }

    // The spin's reels step: the reels' normal notices given back, the index at 0, then the
    // template's reels. A machine replacing the step "reels" ends its own with this.
    void startRespinReels(const StepChain::Next& next);

    // The held-symbol layer in the reel layer, then the template's overlays.
    void addOverlayLayers() override;

private:
    void respinStep(const StepChain::Next& next);

    int m_respinIndex = 0;
    std::vector<size_t> m_respun;
    // The respin whose landing has been handled (each respin's landing runs its step once).
    int m_respinLandedFor = 0;
    StepChain::Next m_respinNext;
    eng::RefPtr<eng::Layer> m_heldLayer;
};
