#pragma once
// The scene of the cascade machines: a spin answer holds one record a board, the reels land on the
// first, and each record but the last is one step of the after-spin step "cascade", right after the
// landing: its win counted up, its winning cells ("choose") lifted off the board, the next badge of
// the ladder over the reels lit, and the next record's symbols dropped into the clipped reels where
// those cells went. The chain then goes on with the collection event, the level-up, the big win and
// the free spins, which end the spin (the template's five-of-a-kind and lines steps are not taken:
// each step shows its own five of a kind, and no line cycles). Free spins are entered and left by a
// still picture of the board whose cell backgrounds cross-fade, not by the card flip. A machine
// derives through
//     class CowboySlotsScene final : public ClassicMachine<CowboySlotsScene, CowboyAPI, CascadeMachineScene>
// and writes its badges, what a lifted symbol does, and the dressing its board pictures carry.
#include <array>
#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/template/ClassicMachineScene.h"

namespace eng {
class Layer;
class Sprite;
}  // namespace eng

class CascadeMachineScene : public ClassicMachineScene {
public:
    using ClassicMachineScene::init;

    // A step's winning cells show this long before the badge move, which takes kBadgeMoveSeconds, and
    // the next record's symbols take kDropSeconds to fall.
    static constexpr float kHighlightSeconds = 2.0f;
    static constexpr float kBadgeMoveSeconds = 1.0f;
    static constexpr float kDropSeconds = 1.0f;

    // The snapshot kinds: the last board on normal or free cell backgrounds, or on one of them with
    // the other fading in over it; any other kind draws the dressing alone.
    enum SnapShotKind { SnapNormal = 0, SnapFree = 1, SnapIntoFree = 3, SnapIntoNormal = 4 };

    // How far, in cells, each row's new symbol falls when the rows `removed` marks (bit r for row r,
    // top row 0) leave a reel of three; 0 for a row left untouched. Every row down to the lowest one
    // removed takes a new picture; with rows 0 and 1 removed both new symbols fall the reel's whole
    // height.
    static std::array<int, 3> dropCells(unsigned removed);

    // A record of this family: every record is dropped in, so an answer is refused unless each
    // record's board fits, and every answer lets the auto-spin and free-spin buttons land the reels.
    static void cascadeRecord(SlotsTheme& record);

    // The step index: the record the cascade shows, 0 from the spin to the first step's drop.
    int respinCount() const { return m_respinCount; }
    // The spin's presentation has ended (its free-spin step has begun); cleared by the next spin.
    bool presentationFinished() const { return m_presentationFinished; }
    // The falling symbols' layer (one clip node a reel) and the board pictures' layer (the flip node).
    eng::Layer* getDropLayer() const { return m_dropLayer.get(); }
    eng::Layer* getSnapshotLayer() const { return m_snapshotLayer.get(); }
    // The badge step `step` lights.
    int badgeFor(int step) const;

    // The buttons during a spin: with the presentation ended they start the next spin; before it,
    // while reels still roll after an answer, they land them at once.
    void onAutoSpin() override;
    void onFreeSpin() override;

    // A new autoreleased layer picturing the last record's board in the cells' places, of `kind`,
    // every sprite tinted `colour`, the machine's dressing over it.
    eng::Layer* createSnapShot(int kind, const eng::Color3B& colour);

    void onExit() override;

protected:
    explicit CascadeMachineScene(const SlotsTheme& theme);

    // --- the machine's hooks
    // A new spin starts: the machine's ladder goes back to its first look.
    virtual void resetLadder() {}
    // A lifted symbol's picture `copy` of symbol `id` at its cell on the effect layer, in step `step`:
    // what it does from now on (it removes itself when done). By default it stays kHighlightSeconds,
    // then goes.
    virtual void liftedSymbol(eng::Sprite* copy, int id, int step);
    // Step `step`'s cells are lifted: the machine's ladder may show it.
    virtual void highlightStarted(int /*step*/) {}
    // The lifted symbols leave for the badge.
    virtual void playMoveBadgeSound() {}
    // Badge `badge` lights (the machine's look of a lit badge).
    virtual void showBadgeLit(int /*badge*/) {}
    // The free-spin button starts the next free spin once the presentation has ended.
    virtual bool freeSpinButtonContinues() const { return spinState().freeSpinsLeft > 1; }
    // What every board picture carries over its cells (the frame, a ladder of dark badges), in a
    // centred 960x640 layer, tinted `colour`.
    virtual void dressSnapShot(eng::Layer* /*dressing*/, const eng::Color3B& /*colour*/) {}
    // The free spins have begun (the reels back), and normal play is back: the machine's ladder may
    // count to the other values.
    virtual void freeSpinsEntered() {}
    virtual void normalPlayEntered() {}
    // The board normal play comes back to: by default the last record's.
    virtual const SpinData& returnRecord() const { return lastRecord(); }

    // --- free spins by the board picture
    void showWinFreeSpin() override;
    void showWinMoreFreeSpin() override;
    void showNormal() override;
    // The touch on the award screen, and the way back after the summary.
    void willEnterFreeSpin();
    void willEnterNormal();
    void enterFreeSpin();
    void enterMoreFreeSpin();
    void enterNormal();

    // The wheels land one after another, each told to stop a fixed time after the one before reports.
    void stopAfterLanding(size_t n, float delay) override;
    // The drop layer goes under the effect layer.
    void addOverlayLayers() override;

    // The step's record and the one after it.
    const SpinData& record(size_t k) const;

private:
    // The steps of the after-spin chain this family adds.
    void cascadeStep(const StepChain::Next& next);
    void freeSpinStep(const StepChain::Next& next);
    void endOfSpin();
    // Step k: its five of a kind, its cells lifted, its badge and its drop.
    void checkStepWinKind(int k);
    void showStepChoose(int k);
    void lightBadge(int k);
    void drop(int k);
    // The cascade ends after step `k`: the fire stopped, the double-up offered, the chain on 1 s later.
    void endCascade();
    void stopFire();
    // The cells shown in their places, every wheel on `grid`, the drop and effect layers emptied.
    void showBoard(const std::vector<std::vector<int> >& grid);
    // Shows the double-up button where the spin won without free spins, outside free spins.
    void offerDouble();
    // The award panels over the grey board.
    eng::Layer* awardPanel();
    void clearForPicture();
    // The picture of createSnapShot, with the dressing or without it.
    eng::Layer* boardPicture(int kind, const eng::Color3B& colour, bool dressed);

    int m_respinCount = 0;
    bool m_presentationFinished = false;
    unsigned int m_fireSoundId = 0;
    StepChain::Next m_cascadeNext;
    eng::RefPtr<eng::Layer> m_dropLayer;
    eng::RefPtr<eng::Layer> m_snapshotLayer;
};
