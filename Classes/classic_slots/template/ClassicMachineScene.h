#pragma once
// The scene of every machine on the classic template: the board built from the machine's record,
// the history restored, each spin from the button to the last reel landing, and the chain shown
// after it (level-up, five of a kind and the win, the big-win celebration, the free spins won, the
// winning lines that unlock the buttons or start the next spin). A machine derives through
// ClassicMachine with its request class and overrides only the hooks where its own rules depart;
// the events only some machines have (the ticket-collection event) are parts it adds (ScenePart).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "classic_slots/template/ScenePart.h"
#include "classic_slots/reels/SlotsColumn.h"
#include "classic_slots/records/SlotsSceneData.h"
#include "classic_slots/template/StepChain.h"
#include "classic_slots/dialogs/ThemedPaytableLayer.h"
#include "classic_slots/template/ThemedSlotsScene.h"
#include "classic_slots/template/WheelNotice.h"

namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng
class TicketEvent;

class ClassicMachineScene : public ThemedSlotsScene {
public:
    using ThemedSlotsScene::init;

    // The action tag of the winning-line cycle.
    static constexpr int kLineCycleTag = 39392;
    // Each reel after the stop button, and after the auto-spin button, this much after the one before.
    static constexpr float kStopStep = 0.15f;
    static constexpr float kAutoStopStep = 0.1f;
    // Reel 0 stops this long after the answer; with two scatters shown each next reel waits this long.
    static constexpr float kFirstStopDelay = 0.5f;
    static constexpr float kSuspenseSeconds = 2.0f;

    ~ClassicMachineScene() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onSpin() override;
    void onStop() override;
    void onStartAutoSpin() override;
    void onStopAutoSpin() override;
    void onAutoSpin() override;
    void onFreeSpin() override;
    // The pay-table pages over the board.
    void onHelp() override;
    // The double-up game on the current records, the machine's record beside them.
    void onDouble() override;

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // The start of every spin: the player's, auto-spin's and the free spins'. It runs the spin's
    // steps: "reels" (the request made, the charge taken, the reels rolling), then "request" (the
    // request sent); a machine may put a step between them.
    void spin();

    // A wheel's notices; the object is the WheelNotice naming the wheel and its reel. By default a
    // landed wheel plays the record's landing animation, then `endLanding` by the scatters marked
    // (held back for suspense only where the record has it).
    virtual void onWheelStoped(eng::Ref* notice);
    virtual void onWheelWillStop(eng::Ref*) {}
    // The cell on `row` of `reel` shows its symbol again.
    void showScatterOver(int reel, int row);

    // --- the after-spin chain: named steps walked once every reel stands, each handed the call
    // that runs the next. By default "landing", "collection", "level-up", "five of a kind",
    // "big win", "free spins", "lines"; a machine edits the list in its constructor.
    void onSlotsMachineStoped();
    // The chain's order, and the step now running or waiting for its continuation (empty: none).
    std::vector<std::string> chainNames() const { return m_afterSpin.names(); }
    const std::string& chainStep() const { return m_afterSpin.current(); }
    std::vector<std::string> spinStepNames() const { return m_spinSteps.names(); }
    // Told each step of the spin and of the after-spin chain as it starts, with its list's name
    // ("spin" or "chain").
    void watchSteps(const std::function<void(const std::string& list, const std::string& step)>& watcher);
    // The default steps' bodies.
    // The collection step: the advert counter, then the parts' collection steps in turn (the ticket
    // event's display and dialogs), or at once the next step for a machine without such a part.
    void checkCollection(const StepChain::Next& next);
    void checkLevelUp(const StepChain::Next& next);
    // The five-of-a-kind line (when `showLine`), the win and its sound; the next step 3 s after a
    // five of a kind, 1 s before a big win, else at once.
    void checkWinKind(const StepChain::Next& next, bool showLine = true);
    void checkBigWin(const StepChain::Next& next);
    void checkFreeSpin(const StepChain::Next& next);
    void startAnimLine();
    // With the record's chosen cells: every cell the last record's "choose" marks shows its symbol's
    // picture (showChosenCell) under the select frame; the presentation ends `chosenCellsSeconds`
    // later (at once without a win), and in normal play starts again while the spin won. A machine
    // that draws its winning cells its own way replaces it whole.
    virtual void showChoose();
    void animLineWithIndex(eng::Ref* index);
    virtual void animLine(size_t index);
    // A winning line's cell as it is lifted: `holder` moves with the cell's picture. In free spins it
    // carries the record's line mark.
    virtual void decorateLineCell(eng::Node* holder);
    void showLineFinished();
    void stopAnimLine();
    void setLineAnimating() { m_isLineAnimating = true; }
    virtual void showSelectFrame(const eng::Vec2& point);

    void onPayShow();
    void onPayDismiss();

    // --- free spins: the award banners and the flips of the whole board in and out
    virtual void flip2FreeSpin();
    virtual void flip2FreeSpinHalf();
    virtual void flip2FreeSpinEnd();
    virtual void flip2Normal();
    virtual void flip2NormalHalf();
    virtual void flip2NormalEnd();
    // The pictures the flips turn over, each a new autoreleased node tinted `colour`.
    virtual eng::Node* createEnterFreeSpinSnapShot(const eng::Color3B& colour);
    virtual eng::Node* createEnterNormalSnapShot(const eng::Color3B& colour);
    virtual eng::Node* createShowNormalSnapShot(const eng::Color3B& colour);
    virtual eng::Node* createShowFreeSpinSnapShot(const eng::Color3B& colour);

    // --- the parts the machine added, in the order it added them
    // The first part of type `Part`; null when the machine has none.
    template <class Part>
    Part* findPart() const {
        for (const std::unique_ptr<ScenePart>& part : m_parts) {
            if (auto* found = dynamic_cast<Part*>(part.get())) return found;
        }
        return nullptr;
    }
    // The ticket-collection event; null for a machine without it.
    TicketEvent* ticketEvent() const;

    // --- the board on show: a machine with a free-spin board has two reel sets, and one of them is
    // the board the walks, resets and shape checks use
    const Board& board() const { return theme().boardOf(m_freeBoard); }
    // The free-spin board's reel set is on show (with its cell backgrounds), or the normal one; the
    // other is hidden. Nothing for a machine with one board.
    void modChange(bool freeBoard);
    bool isFreeBoard() const { return m_freeBoard; }
    // Both reel sets, the normal one first; the free one is empty for a machine with one board.
    const std::vector<SlotsColumn*>& getNormalColumns() const { return m_normalColumns; }
    const std::vector<SlotsColumn*>& getFreeColumns() const { return m_freeColumns; }

    // --- what a machine's hooks and the tests read
    // The landing layer's tag of the landing animation on reel `reel`, row `row`.
    static int landingTag(size_t reel, int row) { return static_cast<int>(reel) * 100 + row; }
    // The wheels on screen, in the board's wheel order: one a reel on a board without wheels.
    const std::vector<SlotsColumn*>& getColumns() const { return m_columns; }
    // Where the cell on `row` of `reel` stands, in world coordinates, on the wheel that shows it; the
    // origin for a cell the board does not have.
    eng::Vec2 cellPosition(size_t reel, int row) const;
    eng::Layer* getWheelLayer() const { return m_wheelLayer.get(); }
    eng::Layer* getAnimLayer() const { return m_animLayer.get(); }
    eng::Layer* getStopAnimLayer() const { return m_stopAnimLayer.get(); }
    ThemedPaytableLayer* getPaytableLayer() const { return m_paytableLayer.get(); }
    eng::Sprite* getBg() const { return m_bg.get(); }
    eng::Sprite* getBgFree() const { return m_bgFree.get(); }
    eng::Sprite* getFrame() const { return m_frame.get(); }
    eng::Sprite* getFrameFree() const { return m_frameFree.get(); }
    // The node of the current banner or flip on the board layer; null before the first.
    eng::Layer* getFlipLayer() const { return m_flipLayer.get(); }
    const std::vector<eng::Sprite*>& getItemBgs() const { return m_itemBgs; }
    ClassicSlotsBasicAPI* getSpinAPI() const { return m_spinAPI.get(); }
    bool isLineAnimating() const { return m_isLineAnimating; }
    // Symbol id to the picture the reels draw it with now.
    const std::map<int, WheelImageData>& getItemMap() const { return m_itemMap; }
    // The random board of the last turned free-spin snapshot, one column per reel.
    const std::vector<std::vector<int> >& getRandomColumns() const { return m_randomColumns; }

protected:
    explicit ClassicMachineScene(const SlotsTheme& theme);

    // The after-spin chain and the spin's steps, for a machine's constructor to edit.
    StepChain& afterSpinChain() { return m_afterSpin; }
    StepChain& spinSteps() { return m_spinSteps; }
    // The spin's default steps: the request made (nothing more when it cannot be), the charge taken
    // and the reels rolling; then the request sent, when the scene still holds it.
    void startReels(const StepChain::Next& next);
    void sendSpinRequest(const StepChain::Next& next);

    // The set-up on the loading scene's (or the double-up game's) hand-over.
    [[nodiscard]] bool initWithData(const SlotsSceneData& data, const GameInfo& info);

    // A new part of type `Part` (constructed from the scene's ScenePart::Host), kept for the scene's
    // life; a machine adds its parts in its constructor, before the board is built.
    template <class Part>
    Part* addPart() {
        auto part = std::make_unique<Part>(partHost());
        Part* added = part.get();
        m_parts.push_back(std::move(part));
        return added;
    }

    // --- hooks
    // The machine's spin request for this bet per line, not started.
    virtual ClassicSlotsBasicAPI* createSpinAPI(int bet) = 0;
    // The machine's pay-table layer, kept over the board, empty until the pay table is asked for.
    virtual ThemedPaytableLayer* createPaytableLayer() { return ThemedPaytableLayer::create(theme()); }
    // The strip reel `reel` rolls on; empty: random symbols of the map.
    virtual std::vector<int> reelStrip(int reel) {
        const auto& strips = theme().reelStrips;
        return reel >= 0 && static_cast<size_t>(reel) < strips.size() ? strips[static_cast<size_t>(reel)]
                                                                      : std::vector<int>();
    }
    // The entrance's last step, also when the opening's use-gems dialog is answered: the pending free
    // spins start, else the spin buttons unlock.
    void startPlay();
    // Free spins won; by default the lines follow (the machine enters its free spins itself).
    virtual void showWinFreeSpin();
    virtual void showWinMoreFreeSpin();
    // The last free spin's lines have played; by default back to normal play at once.
    virtual void showNormal();

    // Auto-spin's next spin: checked against the coins, then started after the record's wait with the
    // bet held.
    void chainNextSpin();
    // The big-win kinds of the last answer taken (empty: no big win).
    const std::vector<int>& bigWinTypes() const { return m_bigWinTypes; }
    // The records the reels land on (the first) and the result is read from (the last); empty
    // records when there are none.
    const SpinData& firstRecord() const;
    const SpinData& lastRecord() const;
    // One reel's column of a grid, as many ids as the reel has rows (0 where the grid has none).
    std::vector<int> columnOf(const std::vector<std::vector<int> >& grid, size_t reel) const;
    // The part of a grid wheel `wheel` shows, its top row first.
    std::vector<int> wheelColumn(const std::vector<std::vector<int> >& grid, size_t wheel) const;
    // Every wheel shows its part of `grid` at once (and all its cells).
    void showGrid(const std::vector<std::vector<int> >& grid);
    // The cell on `row` of `reel` hidden under an animation, or shown again; nothing for a cell the
    // board does not have.
    void hideCell(size_t reel, int row);
    void showCell(size_t reel, int row);

    // --- pieces of a wheel's landing a machine's own landing reuses
    // The wheel a landing notice names, once every wheel shows all its cells and the effect layer is
    // empty again; -1 for a notice that names no wheel of the board, or a reel other than its own.
    int landedWheel(eng::Ref* notice);
    // The scatters the first record marks on the cells of wheels 0 to `wheel`, and whether wheel
    // `wheel` holds one.
    struct ScatterTally {
        int count = 0;
        bool here = false;
    };
    ScatterTally scattersUpTo(size_t wheel) const;
    // The record's landing animation on each cell of wheel `wheel`'s rows the first record marks.
    void playLandingAnimation(size_t wheel);
    // The end of wheel `n`'s landing: suspense sound `special` (below 0: the plain stop); with `hold`
    // the next wheel lit and held back the suspense's length; then `finishLanding`.
    void endLanding(size_t n, int special, bool hold);
    // The suspense light over `wheel` for the suspense's length (nothing past the last wheel).
    void highlightWheel(size_t wheel);
    // After wheel `n` landed: the spin's end when every wheel stands, else `stopAfterLanding`.
    void finishLanding(size_t n, float delay);

    // --- the spin's end: the chain runs once a spin, when every wheel stands and nothing holds the
    // end back. Whatever plays past its wheel's landing (a landing animation of the record's that
    // holds the end, a machine's own) holds it, and releases it as it ends; the last release after
    // the last landing runs the chain. A hold is of the spin it was taken in: one released after the
    // next spin began changes nothing.
    unsigned holdSpinEnd();
    void releaseSpinEnd(unsigned hold);
    // The chain, when every wheel stands, no hold is left and this spin's chain has not run yet.
    void passSpinEnd();
    // Every wheel's landed and will-stop notices go to onWheelStoped and onWheelWillStop again.
    void setWheelCallbacks();

    // --- the stop order: which wheels are told to stop when. The first wheel is told as the answer
    // is taken; the hooks below tell the others.
    // The answer is taken: by default wheel 0 is told to stop kFirstStopDelay later. A machine
    // whose first wheels stop together tells its own.
    virtual void stopFirstWheels() { stopWheel(0, kFirstStopDelay); }
    // Wheel `n` has landed and some wheel still rolls: by default wheel n + 1, when it still rolls,
    // is told to stop `delay` later. A machine whose wheels stop in groups tells its own.
    virtual void stopAfterLanding(size_t n, float delay);
    // The stop button (`step` kStopStep), auto-spin's (kAutoStopStep) and the free spins' (0) quick
    // stops: by default every rolling wheel i is told to stop i x `step` later.
    virtual void hurryWheels(float step);
    // Wheel `wheel` told to stop on its part of the first record, `delay` later; nothing for a wheel
    // the board does not have.
    void stopWheel(size_t wheel, float delay);
    // The answer of the spin request, released after this call. The template's acceptance rule:
    // an answer it takes is handed to takeAnswer before the first reel is told where to stop.
    void onSpinAnswer(ClassicSlotsBasicAPI* answer);
    // The records the reels land on and show fit the board on show.
    bool fitsShownBoard(const std::vector<SpinData>& records) const;
    // An answer the board now stands on: the one handed over as the scene is built (before its
    // board), and each spin answer the template takes. The machine's base hands it on as the
    // machine's own request class.
    virtual void takeAnswer(const ClassicSlotsBasicAPI& answer) = 0;
    // Leaving lets a spin already sent run on without the scene: its answer still reaches the shared
    // balance (and gives a refused spin's charge back) after the scene has gone.
    void startLeaving() override;

    // --- pieces of the after-spin chain a machine's own steps reuse
    // The landing step once every reel stands: the buttons set for the status, then `next`;
    // `showEveryCell` first shows every reel's cells again.
    void startChain(bool showEveryCell, const StepChain::Next& next);
    // The main button of the spin's status, as the landing step sets it: spin, free spin (open at
    // once) or auto-spin.
    void showStatusButton();
    // The landing step leaves the cells a reel's landing hid as they are (its landing animations
    // still play over them).
    void keepLandedCellsHidden();
    // After the cells that won free spins are marked: the award, or else `next`.
    void announceFreeSpins(const StepChain::Next& next);
    // The award at once: the banner of free spins won, or that of more free spins, which goes on with
    // `next` once it has shown; else `next`.
    void awardFreeSpins(const StepChain::Next& next);

    // --- pieces of the free-spin steps a machine's own steps reuse
    // A new banner or flip node, at the board's centre, in place of the last one; `addFlipLayer` puts
    // it in the scene, by default on the board layer at `z`.
    eng::Layer* newFlipLayer(int z);
    virtual void addFlipLayer(eng::Layer* flip, int z);
    // The picture of the number of free spins the last record won, on the award banners; empty: none.
    std::string freeSpinNumberFrame() const;
    // The board frame at its place in the board layer.
    // The board frame of the look the board is in: the record's free-spin frame in the free-spin
    // look, when it has one.
    eng::Sprite* boardFrame();
    // The board frame into the flip node, over the snapshot (under it for a frame under the board),
    // where the board shows it.
    void addFlipFrame();
    // The flip node's motion (flipMotion), `half` at its middle, `end` when it is done.
    void runFlip(void (ClassicMachineScene::*half)(), void (ClassicMachineScene::*end)());
    // The motion the flips run on the flip node, `half` and `end` in their places: by default the
    // record's (the 2 s card turn, or the 3.25 s morph).
    virtual eng::FiniteTimeAction* flipMotion(eng::FiniteTimeAction* half, eng::FiniteTimeAction* end);
    // The board frame blinks through the record's free-spin frames, or stands on its own file again.
    void blinkFrame(bool on);
    // Every cell background of the board and the reels shows `frame`.
    void setCellBackgrounds(const std::string& frame);
    // The symbol map (and every reel's copy) takes the free-spin pictures, or the normal ones back.
    void setFreeSpinPictures(bool freeSpin);
    // The symbol map (and every reel's copy) takes the record's pictures of the line presentation, or
    // the rolling ones back; nothing for a machine without line pictures. Cells on the screen keep
    // their pictures until they are drawn again.
    void setLinePictures(bool lines);
    // The free-spin background fades in over the normal one, or out; nothing without one.
    void fadeFreeBackground(bool in);
    // The half step of a flip: the pictures of the mode it turns into, the other side of the flip
    // node, the backgrounds' fades.
    void turnOver(bool intoFreeSpins);
    // The summary of the free spins' total added to the 960x640 layer `summary`, `total` its amount;
    // the layer.
    eng::Layer* summaryBoard(eng::Layer* summary, eng::Node* total);
    // The board dimmed behind a banner: a new flip node at `z` holding `snapshot`, and in it a centred
    // 960x640 layer with the board frame under its other parts, greying over 1 s (or `greyAtOnce`);
    // that layer, for the banner's parts. A frame under the board lies in a layer of its own under the
    // snapshot.
    eng::Layer* dimmedBoard(int z, eng::Node* snapshot, bool greyAtOnce);
    // The record the flip back shows: the last history record, else the last record.
    const SpinData& lastHistoryRecord() const;
    // With a free-spin board: the free spins end on no history record the normal board can show, and
    // the normal board comes back as it stood before the flip in.
    bool keepsBoardBeforeFreeSpins() const;
    // The board the flip back shows: the last history record's, or the one kept before the flip in.
    const std::vector<std::vector<int> >& returnGrid() const;
    // A won scatter's looping animation and select frame at a cell; a machine whose free spins are
    // not won by marked cells' symbols shows nothing here.
    virtual void showScatterMark(const eng::Vec2& point);

    // What a snapshot draws: a board's cells in the places of the board's cells, every sprite tinted.
    struct SnapShot {
        const std::vector<std::vector<int> >* board;
        std::string cellStem;  // after the theme word
        eng::Color3B colour;
        bool mirrored;      // every cell sprite flipped left to right
        bool reversed;      // column c drawn at reel n - 1 - c (rows that reel lacks left out)
        int zBoost;         // added to each symbol's priority
        bool priorityLast;  // cells of priority 0 first, then the others
    };
    eng::Node* snapShot(const SnapShot& shot);
    // Where a snapshot's backdrop lays its cell backgrounds, under the board's cells, and their size:
    // by default the record's backdrop grid in cells of the board's first, or the board's own cell
    // backgrounds when it has none.
    struct BackdropCell {
        eng::Vec2 at;
        eng::Size size;
    };
    virtual std::vector<BackdropCell> snapShotBackdrop() const;

    // The effect, landing and pay-table layers go over the board; by default in that order.
    virtual void addOverlayLayers();
    // What a new spin clears of the landing layer; by default all of it.
    virtual void clearLandingForSpin();
    // A winning line's cell on `reel` at `row` showing symbol `id`, lifted over the board and
    // swaying by `dx`.
    virtual void animLineCell(size_t reel, int row, int id, float dx);
    // The lifted picture at `at`, `cell` in size: a dark cover of `coverFrame` and a swaying shadow of
    // `shadowFrame` (empty: `coverFrame`) on the effect layer, and a holder swaying the other way with
    // the shadow's picture and `pictureFrame`; the picture.
    eng::Sprite* liftCell(const eng::Vec2& at, const eng::Size& cell, const std::string& coverFrame,
                          const std::string& pictureFrame, bool raised, float dx,
                          const std::string& shadowFrame = std::string());
    // With the record's chosen cells, what the lines presentation draws before the cells show: the
    // seconds it takes (the cells follow half a second after it); by default nothing, and the cells
    // show at once.
    virtual float drawWinLines() { return 0; }
    // The chosen cells' presentation ends: at once without a win, else `chosenCellsSeconds` later.
    void endChosenCells();
    // What the chosen cells left is taken away as the presentation ends: by default the effect layer.
    virtual void clearChosenCells();
    // A chosen cell's picture, on `reel` at `row` showing symbol `id` (hidden under it): by default its
    // symbol on the effect layer playing the record's frames for the symbol over and over, or fading
    // out and in each second without any.
    virtual void showChosenCell(size_t reel, int row, int id);
    // A cell the free spins won marks, on `reel` at `row`.
    virtual void markFreeSpinCell(size_t reel, int row);
    // The symbol the free-spin entry board keeps on `reel` at `row` (above 0), where the rest of that
    // board is drawn at random; by default none.
    virtual int heldOnFreeSpinEntry(size_t /*reel*/, int /*row*/) const { return 0; }

    // --- wilds growing over their reels after the landing
    // One wild: frame 0 of `pattern` at `from`, moving to `to` (world coordinates) in `moveSeconds`
    // while its first `moveFrames` frames play (and, `fromFlat`, while it grows from no height to its
    // own), then `grown`, then frames `moveFrames` to `frames` - 1, `frameTime` each, `passes` times.
    struct GrowingWild {
        eng::Vec2 from;
        eng::Vec2 to;
        std::string pattern;
        int moveFrames = 0;
        int frames = 0;
        float frameTime = 0.1f;
        int passes = 1;
        float moveSeconds = 0.5f;
        bool fromFlat = false;
        std::function<void()> grown;
    };
    // What grows once every wheel stands: the wilds, the sound (once as the first starts, or with
    // `soundEach` as each starts; none without wilds), and the wait before `then` and the chain's
    // next step (none: at once).
    struct WildGrowth {
        std::vector<GrowingWild> wilds;
        std::string sound;
        bool soundEach = false;
        float wait = 0;
        std::function<void()> then;
    };
    // The chain's step "wild growth" after the landing, growing what `plan` names as the step starts.
    void addWildGrowthStep(const std::function<WildGrowth()>& plan);

private:
    void touchDownStartAction(eng::Ref* sender);
    [[nodiscard]] bool buildBoard(bool freeSpinPending);
    // One reel set of `shown` with cell backgrounds of `cellBg`, into `reels` and `cellBgs`.
    [[nodiscard]] bool buildReels(const Board& shown, const std::string& cellBg, std::vector<SlotsColumn*>& reels,
                                  std::vector<eng::Sprite*>& cellBgs);
    // The wheel showing `row` of `reel`, `wheelRow` set to the row on it; null when none does.
    SlotsColumn* wheelShowing(size_t reel, int row, int& wheelRow) const;
    // What the parts may ask of the scene.
    class PartHost;
    ScenePart::Host& partHost();
    // The parts' collection steps from part `from` on, then `next`.
    void partsCheckCollection(size_t from, const StepChain::Next& next);
    // The end of that wait: paused while the rating prompt is open, the coins checked again.
    void nextAutoSpin();

    eng::RefPtr<ClassicSlotsBasicAPI> m_spinAPI;
    // The last answer handed to takeAnswer, finished; the double-up game carries it back.
    eng::RefPtr<ClassicSlotsBasicAPI> m_takenAnswer;
    // The request has been sent; until then leaving gives its charge back.
    bool m_spinSent = false;
    // The spin the holds are counted for (raised as each spin starts), the holds left, and whether
    // that spin's chain has run.
    unsigned m_spinSerial = 0;
    int m_spinEndHolds = 0;
    bool m_spinEnded = false;
    StepChain m_spinSteps;
    StepChain m_afterSpin;
    // The continuation the more-free-spins banner goes on with.
    StepChain::Next m_freeSpinsNext;
    eng::RefPtr<eng::Layer> m_wheelLayer;
    eng::RefPtr<eng::Layer> m_flipLayer;
    // The board frame the flip node shows now; a child of the flip node.
    eng::Sprite* m_flipFrame = nullptr;
    // The random board of the turned free-spin snapshot, one column per reel.
    std::vector<std::vector<int> > m_randomColumns;
    // The last record the normal board showed as the flip into free spins began.
    std::vector<std::vector<int> > m_boardBeforeFreeSpins;
    eng::RefPtr<eng::Layer> m_animLayer;
    eng::RefPtr<eng::Layer> m_stopAnimLayer;
    eng::RefPtr<ThemedPaytableLayer> m_paytableLayer;
    std::vector<eng::Sprite*> m_itemBgs;  // children of the wheel layer
    std::vector<int> m_winTypes;
    std::vector<int> m_bigWinTypes;
    std::vector<int> m_totalWinTypes;
    bool m_isLineAnimating = false;
    // The record's line pictures are in the symbol map, from the line presentation to the next spin.
    bool m_linePictures = false;
    eng::RefPtr<eng::Sprite> m_bg;
    eng::RefPtr<eng::Sprite> m_bgFree;
    // The record's free-spin frame over the board frame; none for a machine without one.
    eng::RefPtr<eng::Sprite> m_frame;
    eng::RefPtr<eng::Sprite> m_frameFree;
    // The board is in the free-spin look: from the arrival in it or the flip's half into free spins
    // to the flip's half back.
    bool m_freeLook = false;
    std::vector<SlotsColumn*> m_columns;  // the wheels on show, children of the wheel layer
    // Each board's wheels and cell backgrounds; the free ones empty with one board.
    std::vector<SlotsColumn*> m_normalColumns;
    std::vector<SlotsColumn*> m_freeColumns;
    std::vector<eng::Sprite*> m_normalItemBgs;
    std::vector<eng::Sprite*> m_freeItemBgs;
    // The free-spin board's set is on show.
    bool m_freeBoard = false;
    unsigned int m_winSoundId = 0;
    // Before the parts: they keep a reference to it until they go.
    std::unique_ptr<PartHost> m_partHost;
    std::vector<std::unique_ptr<ScenePart> > m_parts;
};
