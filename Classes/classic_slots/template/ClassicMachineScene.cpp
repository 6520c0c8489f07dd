/*
 * Runs a slot machine scene from opening to leaving. A spin passes through two step chains:
 * m_spinSteps starts the reels and sends the request, m_afterSpin runs from the landing to the win
 * lines. Between them the server's answer fills m_spinState, the first wheels are stopped, and
 * each landing stops the next wheel. A step passes control on by calling next, at once or after a
 * wait; one that does not call it ends the chain. m_columns and m_itemBgs name the board on show,
 * so modChange must come before code that uses them. Leaving stops both chains.
 */
#include "classic_slots/template/ClassicMachineScene.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "art/Animate.h"
#include "art/Animation.h"
#include "art/Sprite.h"
#include "base/Log.h"
#include "base/Value.h"
#include "classic_slots/celebrations/BigWinLayer.h"
#include "classic_slots/double_up/DoubleScene.h"
#include "classic_slots/celebrations/KindWinLayer.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/TicketEvent.h"
#include "dialog/LevelUpDialog.h"
#include "scene/Director.h"
#include "scene/actions/Actions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"
#include "widgets/MusicFade.h"
#include "widgets/SoundManager.h"

namespace {

using namespace machine_scene;

// One shared empty record, static so that a reference to it stays valid. It lets firstRecord and
// lastRecord answer before the first spin without each caller testing for an empty list.
const SpinData& emptyRecord() {
    static const SpinData none;
    return none;
}

}  // namespace

// The scene as its parts see it.
class ClassicMachineScene::PartHost final : public ScenePart::Host {
public:
    // The host keeps a plain reference: the scene owns it through m_partHost, so it does not
    // outlive what it points to.
    explicit PartHost(ClassicMachineScene& scene) : m_scene(scene) {}

    const SlotsTheme& theme() const override { return m_scene.theme(); }
    const GameInfo& gameInfo() const override { return m_scene.getGameInfo(); }
    eng::Node* machineLayer() const override { return m_scene.getSlotsLayer(); }
    eng::Node* effectLayer() const override { return m_scene.getAnimLayer(); }
    eng::Vec2 cellPosition(size_t reel, int row) const override { return m_scene.cellPosition(reel, row); }
    void hideCell(size_t reel, int row) override { m_scene.hideCell(reel, row); }
    void showCell(size_t reel, int row) override { m_scene.showCell(reel, row); }
    void showSelectFrame(const eng::Vec2& point) override { m_scene.showSelectFrame(point); }
    const SpinData& lastRecord() const override { return m_scene.lastRecord(); }
    void after(float seconds, std::function<void()> call) override {
        // A part's wait is an action of the scene, so stopAllActions in startReels drops it when a
        // new spin starts first. A part must not count on the call coming.
        m_scene.runAction(machine_scene::after(seconds, std::move(call)));
    }
    // Unlike after, this timer sits in the scheduler and keeps ticking through spins until
    // stopTimer is called with the same key or the scene exits. It starts paused if the scene is
    // not yet running.
    void every(const std::string& key, float seconds, std::function<void(float)> tick) override {
        eng::Director::getInstance()->getScheduler()->schedule(
            &m_scene, key, std::move(tick), seconds, eng::Scheduler::kRepeatForever, 0, !m_scene.isRunning());
    }
    void stopTimer(const std::string& key) override {
        eng::Director::getInstance()->getScheduler()->unschedule(&m_scene, key);
    }
    bool isLeaving() const override { return m_scene.isLeaving(); }
    void startPlay() override { m_scene.startPlay(); }
    void showConnectionErrorDialog() override { m_scene.showConnectionErrorDialog(); }
    void showGemStore(const std::function<void()>& closed) override { m_scene.showBuyTimeNoGems(closed); }

private:
    ClassicMachineScene& m_scene;
};

// The order of the add calls is the order the steps run in. Their names are also handles:
// addWildGrowthStep inserts after "landing" and keepLandedCellsHidden replaces it, so a renamed
// step has to be renamed there too.
ClassicMachineScene::ClassicMachineScene(const SlotsTheme& theme)
    : ThemedSlotsScene(theme), m_partHost(std::make_unique<PartHost>(*this)) {
    using Next = StepChain::Next;
    m_spinSteps.setHalt([this] { return isLeaving(); });
    m_spinSteps.add("reels", [this](const Next& next) { startReels(next); });
    m_spinSteps.add("request", [this](const Next& next) { sendSpinRequest(next); });
    m_afterSpin.setHalt([this] { return isLeaving(); });
    m_afterSpin.add("landing", [this](const Next& next) { startChain(true, next); });
    m_afterSpin.add("collection", [this](const Next& next) { checkCollection(next); });
    m_afterSpin.add("level-up", [this](const Next& next) { checkLevelUp(next); });
    m_afterSpin.add("five of a kind", [this](const Next& next) { checkWinKind(next); });
    m_afterSpin.add("big win", [this](const Next& next) { checkBigWin(next); });
    m_afterSpin.add("free spins", [this](const Next& next) { checkFreeSpin(next); });
    // The last step only starts the line animation and reports itself done; the lines then cycle
    // by their own waits, and showLineFinished decides what follows.
    m_afterSpin.add("lines", [this](const Next& next) {
        startAnimLine();
        next();
    });
}

// Reports the steps of both chains to one watcher, with "spin" or "chain" telling which list a
// step belongs to. An empty watcher is caught first, because the lambdas wrapped round it would
// not be empty themselves and would call it.
void ClassicMachineScene::watchSteps(
    const std::function<void(const std::string& list, const std::string& step)>& watcher) {
    if (!watcher) {
        m_spinSteps.setWatcher(nullptr);
        m_afterSpin.setWatcher(nullptr);
        return;
    }
    m_spinSteps.setWatcher([watcher](const std::string& step) { watcher("spin", step); });
    m_afterSpin.setWatcher([watcher](const std::string& step) { watcher("chain", step); });
}

ClassicMachineScene::~ClassicMachineScene() {
    // A scene that never reached the stage may still hold a request.
    if (m_spinAPI) m_spinAPI->cancel();
}

ScenePart::Host& ClassicMachineScene::partHost() {
    return *m_partHost;
}

TicketEvent* ClassicMachineScene::ticketEvent() const {
    return findPart<TicketEvent>();
}

// The wheels land on the first record, while wins, lines and totals are read from the last. With
// one record in the answer the two are the same; with several, showGrid later moves the board on
// to the last.
const SpinData& ClassicMachineScene::firstRecord() const {
    return m_spinState.records.empty() ? emptyRecord() : m_spinState.records.front();
}

const SpinData& ClassicMachineScene::lastRecord() const {
    return m_spinState.records.empty() ? emptyRecord() : m_spinState.records.back();
}

// The length comes from the board, not from the grid, so the column has an entry for each row of
// the reel whatever the record holds.
std::vector<int> ClassicMachineScene::columnOf(const std::vector<std::vector<int> >& grid,
                                               size_t reel) const {
    std::vector<int> column(static_cast<size_t>(board().rows(static_cast<int>(reel))), 0);
    for (size_t row = 0; row < column.size(); ++row) column[row] = cellOf(grid, reel, row);
    return column;
}

// A reel may be split over several wheels, each showing some of its rows. A wheel on reel 2 with
// firstRow 1 and one row gets a single entry, the grid's cell at reel 2, row 1.
std::vector<int> ClassicMachineScene::wheelColumn(const std::vector<std::vector<int> >& grid,
                                                  size_t wheel) const {
    const Board::Wheel shown = board().wheel(static_cast<int>(wheel));
    std::vector<int> column(static_cast<size_t>(shown.rows), 0);
    for (size_t row = 0; row < column.size(); ++row)
        column[row] =
            cellOf(grid, static_cast<size_t>(shown.reel), static_cast<size_t>(shown.firstRow) + row);
    return column;
}

// Sets the wheels still, without rolling, to the given grid. It goes by wheel, so it works for the
// board on show and leaves a hidden second board untouched.
void ClassicMachineScene::showGrid(const std::vector<std::vector<int> >& grid) {
    for (size_t i = 0; i < m_columns.size(); ++i) m_columns[i]->reset(wheelColumn(grid, i), true);
}

// Translates a cell of the board into a wheel and a row within it: row 3 on a wheel whose firstRow
// is 2 becomes wheelRow 1. A cell no wheel shows gives null and leaves wheelRow as it was.
SlotsColumn* ClassicMachineScene::wheelShowing(size_t reel, int row, int& wheelRow) const {
    const Board& shown = board();
    const int wheel = shown.wheelOf(static_cast<int>(reel), row);
    if (wheel < 0 || static_cast<size_t>(wheel) >= m_columns.size()) return nullptr;
    wheelRow = row - shown.wheel(wheel).firstRow;
    return m_columns[static_cast<size_t>(wheel)];
}

// A cell without a wheel gives the zero point, which looks like a real place, so code that walks
// the whole board asks shows() first.
eng::Vec2 ClassicMachineScene::cellPosition(size_t reel, int row) const {
    int wheelRow = 0;
    const SlotsColumn* wheel = wheelShowing(reel, row, wheelRow);
    return wheel ? wheel->getItemPosition(wheelRow) : eng::Vec2();
}

// Cells without a wheel are passed over silently; the same holds for showCell.
void ClassicMachineScene::hideCell(size_t reel, int row) {
    int wheelRow = 0;
    if (SlotsColumn* wheel = wheelShowing(reel, row, wheelRow)) wheel->hideItem(wheelRow);
}

void ClassicMachineScene::showCell(size_t reel, int row) {
    int wheelRow = 0;
    if (SlotsColumn* wheel = wheelShowing(reel, row, wheelRow)) wheel->showItem(wheelRow);
}

// --- set-up

bool ClassicMachineScene::initWithData(const SlotsSceneData& data, const GameInfo& info) {
    // Checked before anything is set up: a scene refused here has nothing to take down.
    if (!theme().board.valid() || (theme().hasFreeBoard() && !theme().freeBoard.valid())) {
        eng::log("%s: the board's wheels do not show each of its cells once", theme().word.c_str());
        return false;
    }
    // A copy, since it may be emptied below. Comparing its size with data.spinDatas afterwards
    // tells whether the saved state was dropped.
    std::vector<SpinData> history = data.spinDatas;
    // A saved state that does not fit the board opens as no state at all: a bad record on the server
    // must not keep the player out of the machine.
    // The saved state fits the board it opens on: the free-spin board while free spins are pending.
    const Board& opening = theme().boardOf(!history.empty() && history.back().freeCount >= 1);
    if (!history.empty() && !opening.fits(history.back().matrix)) {
        eng::log("%s: the saved board does not fit %s; opening without it", theme().word.c_str(),
                 opening.describe().c_str());
        history.clear();
    }
    // The machine reads its own keys of the answer the records came from, unless they were dropped.
    if (data.answer && history.size() == data.spinDatas.size()) {
        // Kept beyond the set-up, because onDouble hands it on with the records.
        m_takenAnswer = data.answer;
        takeAnswer(*data.answer);
    }
    if (!initForMachine(info, history)) return false;
    m_winSoundId = 0;

    const eng::Vec2 centre(480, 320);
    m_bg = eng::Sprite::create(getResPath(theme().background));
    // Only a machine with a background of its own for free spins has one to fade in.
    if (theme().freeSpin.fadeBackground) {
        m_bgFree = eng::Sprite::create(getResPath("bg_free.png"));
        if (!m_bgFree) return false;
        m_bgFree->setPosition(centre);
        // It lies over the normal background from the start, fully transparent, and
        // fadeFreeBackground brings it up.
        m_bgFree->setOpacity(0);
    }
    m_wheelLayer = boardLayer();
    m_animLayer = boardLayer();
    m_stopAnimLayer = boardLayer();
    m_paytableLayer = createPaytableLayer();
    if (!m_bg || !m_wheelLayer || !m_animLayer || !m_stopAnimLayer || !m_paytableLayer) return false;
    m_bg->setPosition(centre);
    m_bgLayer->addChild(m_bg.get());
    if (m_bgFree) m_bgLayer->addChild(m_bgFree.get());

    m_wheelLayer->ignoreAnchorPointForPosition(false);
    m_wheelLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    m_wheelLayer->setPosition(centre);
    m_slotsLayer->addChild(m_wheelLayer.get());
    // Under the board, the frames go in before the cell backgrounds of the same z-order.
    const int frameZ = theme().frameUnderBoard ? 1 : 3;
    m_frame = eng::Sprite::create(getResPath(theme().frameFile));
    m_frame->setPosition(theme().framePosition);
    m_wheelLayer->addChild(m_frame.get(), frameZ);
    if (!theme().freeSpin.frame.empty()) {
        m_frameFree = eng::Sprite::create(getResPath(theme().freeSpin.frame));
        if (!m_frameFree) return false;
        m_frameFree->setPosition(theme().framePosition);
        // Both frames share one place and one z-order; the free-spin one waits transparent above
        // the normal one.
        m_frameFree->setOpacity(0);
        m_wheelLayer->addChild(m_frameFree.get(), frameZ);
    }

    const bool freeSpinPending = !m_spinState.records.empty() && m_spinState.records.back().freeCount >= 1;
    // No answer has come yet, so the number of spins left is taken from the saved record.
    if (freeSpinPending) m_spinState.freeSpinsLeft = m_spinState.records.back().freeCount;
    // The reels have to exist before the parts are told so and before showGrid below sets symbols
    // on them.
    if (!buildBoard(freeSpinPending)) return false;

    for (const std::unique_ptr<ScenePart>& part : m_parts) {
        if (!part->boardBuilt(data)) return false;
    }
    addOverlayLayers();
    // No spin can start while the scene is still covered; startPlay unlocks the button, or begins
    // the pending free spins.
    lockSpin();

    // Opening in the middle of free spins skips the flip, so what turnOver and the flip's end
    // would have brought about is set here directly: music, opaque free-spin pictures, m_freeLook
    // and the blinking frame. The win display resumes with the running total.
    if (freeSpinPending) {
        sound()->playMusic(getResPath(theme().freeSpinMusic).c_str(), true);
        if (m_bgFree) m_bgFree->setOpacity(255);
        if (m_frameFree) m_frameFree->setOpacity(255);
        m_freeLook = true;
        blinkFrame(true);
        setWin(m_spinState.records.back().totalWin, false, 2.0f);
    } else {
        setWin(data.refreshWin, false, 2.0f);
    }
    if (!m_spinState.records.empty())
        showGrid(theme().opensOnFirstRecord ? firstRecord().matrix : lastRecord().matrix);
    // The cover stays up until onEnterTransitionDidFinish dismisses it.
    showCover(info);
    return true;
}

// These layers belong to the scene, not to m_wheelLayer, so they stay in view when the flips hide
// the reels. Added later means drawn later: landings lie over the win animations, and the paytable
// over both.
void ClassicMachineScene::addOverlayLayers() {
    addChild(m_animLayer.get());
    addChild(m_stopAnimLayer.get());
    addChild(m_paytableLayer.get());
}

bool ClassicMachineScene::buildBoard(bool freeSpinPending) {
    const SlotsTheme& t = theme();
    m_itemMap = t.symbolMap(freeSpinPending);
    // With a board of its own, free spins keep their cell backgrounds on it and the normal board
    // keeps its own; else the one board takes the look it opens in.
    const bool twoBoards = t.hasFreeBoard();
    const std::string normalBg = t.frame(freeSpinPending && !twoBoards ? t.freeSpin.cellBackground : "item_bg");
    if (!buildReels(t.board, normalBg, m_normalColumns, m_normalItemBgs)) return false;
    if (twoBoards && !buildReels(t.freeBoard, t.frame(t.freeSpin.cellBackground), m_freeColumns, m_freeItemBgs))
        return false;
    // Set here as well as in modChange, which returns at once for a machine with one board and
    // would leave these lists empty.
    m_columns = m_normalColumns;
    m_itemBgs = m_normalItemBgs;
    modChange(freeSpinPending);
    // Comes after both sets of wheels are built, since it registers with each wheel of either
    // board.
    setWheelCallbacks();
    return true;
}

// Lays the cell backgrounds at z 1 and the wheels at z 2 into m_wheelLayer, and lists them in the
// two vectors for the caller. The layer owns them; the lists hold plain pointers.
bool ClassicMachineScene::buildReels(const Board& shown, const std::string& cellBg, std::vector<SlotsColumn*>& reels,
                                     std::vector<eng::Sprite*>& cellBgs) {
    const SlotsTheme& t = theme();
    for (const eng::Vec2& at : t.cellBackgrounds) {
        eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(cellBg, t.cellBackgroundSize);
        bg->setPosition(at);
        m_wheelLayer->addChild(bg, 1);
        cellBgs.push_back(bg);
    }
    // Used only when the theme gives no places of its own for the backgrounds: they are then
    // worked out from the wheels.
    for (int w = 0; w < shown.wheelCount() && t.cellBackgrounds.empty(); ++w) {
        const Board::Wheel wheel = shown.wheel(w);
        const float cell = wheel.size.height / static_cast<float>(wheel.rows);
        // The middle of the lowest cell. A wheel at y 320, 300 high with 3 rows, has cells of 100
        // and a bottom of 320 - 150 + 50 = 220; j = 2 then lies at 420.
        const float bottom = wheel.position.y - wheel.size.height / 2 + cell / 2;
        for (int j = 0; j < wheel.rows; ++j) {
            // Rows count from the top while j counts from the bottom, so j = 0 is the wheel's last
            // row. The row matters for the cell's size, which can differ within a reel.
            const int row = wheel.firstRow + wheel.rows - 1 - j;
            eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(cellBg, shown.cellSize(wheel.reel, row));
            bg->setPosition(eng::Vec2(wheel.position.x, bottom + cell * static_cast<float>(j)) +
                            t.cellBackgroundOffset);
            m_wheelLayer->addChild(bg, 1);
            cellBgs.push_back(bg);
        }
    }
    for (int w = 0; w < shown.wheelCount(); ++w) {
        const Board::Wheel wheel = shown.wheel(w);
        // The strip is chosen by reel, so wheels that split one reel roll with the same symbols.
        SlotsColumn* reel = SlotsColumn::create(wheel.size, wheel.rows, m_itemMap, reelStrip(wheel.reel),
                                                cellBg.c_str(), shown.cellSize(wheel.reel, wheel.firstRow));
        if (!reel) return false;
        reel->ignoreAnchorPointForPosition(false);
        reel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        reel->setPosition(wheel.position);
        // This is the wheel's number on its board, not the reel's; the two differ once a reel has
        // more than one wheel.
        reel->setColumnIndex(w);
        m_wheelLayer->addChild(reel, 2);
        reels.push_back(reel);
    }
    return true;
}

// Swaps which board is live: visibility, and the lists the rest of the scene works through. The
// hidden set keeps its symbols, which is how the normal board can come back as it was. With one
// board there is nothing to swap.
void ClassicMachineScene::modChange(bool freeBoard) {
    if (!theme().hasFreeBoard()) return;
    m_freeBoard = freeBoard;
    for (SlotsColumn* reel : m_normalColumns) reel->setVisible(!freeBoard);
    for (eng::Sprite* bg : m_normalItemBgs) bg->setVisible(!freeBoard);
    for (SlotsColumn* reel : m_freeColumns) reel->setVisible(freeBoard);
    for (eng::Sprite* bg : m_freeItemBgs) bg->setVisible(freeBoard);
    m_columns = freeBoard ? m_freeColumns : m_normalColumns;
    m_itemBgs = freeBoard ? m_freeItemBgs : m_normalItemBgs;
}

// Registers both boards at once, so modChange need not touch callbacks. Each notice carries the
// reel and the wheel it was made for, and landedWheel checks them against the board on show. A
// machine with one board has an empty second set, so its loop does nothing.
void ClassicMachineScene::setWheelCallbacks() {
    for (const std::vector<SlotsColumn*>* set : {&m_normalColumns, &m_freeColumns}) {
        const Board& shown = theme().boardOf(set == &m_freeColumns);
        const std::vector<SlotsColumn*>& wheels = *set;
        for (size_t w = 0; w < wheels.size(); ++w) {
            const int reel = shown.wheel(static_cast<int>(w)).reel;
            const int wheel = static_cast<int>(w);
            wheels[w]->setStopedCallBack(eng::CallFuncWithObject::create(
                this, &ClassicMachineScene::onWheelStoped, WheelNotice::create(reel, wheel)));
            wheels[w]->setWillStopCallBack(eng::CallFuncWithObject::create(
                this, &ClassicMachineScene::onWheelWillStop, WheelNotice::create(reel, wheel)));
        }
    }
}

void ClassicMachineScene::onEnterTransitionDidFinish() {
    dismissCover();
    ThemedSlotsScene::onEnterTransitionDidFinish();
    bool held = false;
    // The call stands before the test of held, so each part gets its turn even after an earlier
    // one has asked to hold the start.
    for (const std::unique_ptr<ScenePart>& part : m_parts) held = part->restoreOnEntering() || held;
    // A part that holds has to call startPlay through its host when it is done; until then the
    // button stays locked.
    if (held) return;
    startPlay();
}

// With free spins pending, play goes on by itself after a second, through the same calls as at the
// end of the flip into free spins. Otherwise the player gets the spin button.
void ClassicMachineScene::startPlay() {
    if (!m_spinState.records.empty() && m_spinState.records.back().freeCount >= 1) {
        m_spinState.status = StatusFreeSpin;
        setFreeSpinNumber(m_spinState.freeSpinsLeft);
        showFreeSpin();
        unlockFreeSpin(0);
        runAction(after(1.0f, [this] { spin(); }));
    } else {
        unlockSpin(0);
    }
}

void ClassicMachineScene::startLeaving() {
    // Leaving can be asked for more than once, by onDouble and again by the base on exit; the
    // second call finds the work done.
    if (isLeaving()) return;
    ThemedSlotsScene::startLeaving();
    m_spinSteps.stop();
    m_afterSpin.stop();
    for (const std::unique_ptr<ScenePart>& part : m_parts) part->startLeaving();
    // Only a request still in flight is kept here; an answered one has been released already. One
    // not sent yet never goes, and gives back what it took.
    if (m_spinAPI && !m_spinSent) {
        m_spinAPI->withdraw();
    } else if (m_spinAPI) {
        m_spinAPI->carryOnWithoutCaller();
    }
    // With the pointer gone, requestFinished and requestFailed no longer take an answer as this
    // scene's spin.
    m_spinAPI.reset();
}

void ClassicMachineScene::onExit() {
    // The base's leaving has let the spin request go on by itself.
    ThemedSlotsScene::onExit();
    for (const std::unique_ptr<ScenePart>& part : m_parts) part->onExit();
    sound()->stopSound(m_winSoundId);
    sound()->stopMusic();
    unscheduleAllSelectors();
}

// --- one spin

void ClassicMachineScene::spin() {
    // Nothing is charged or sent once the scene is on its way out.
    if (isLeaving()) return;
    // The player may spin while the last result is still being shown, so whatever is left of that
    // chain is dropped before the new one begins.
    m_afterSpin.stop();
    m_spinSteps.run();
}

// Clears away the last result, charges the bet or counts down a free spin, and sets the wheels
// rolling. The order matters: waits are stopped first, the request is made next, and money moves
// after that.
void ClassicMachineScene::startReels(const StepChain::Next& next) {
    m_paytableLayer->dismiss();
    dismissBetRange();
    dismissDouble();
    sound()->stopSound(m_winSoundId);
    // The landing of a normal spin fades the music out, so the volume is put back before the music
    // goes on.
    sound()->setMusicVolume(1.0f);
    if (m_spinState.status != StatusFreeSpin) {
        const std::string music = getResPath(theme().spinMusic);
        if (sound()->isMusicPlaying(music.c_str())) {
            // The same tune is resumed where it stopped instead of starting over at each spin.
            sound()->resumeMusic();
        } else {
            sound()->playMusic(music.c_str(), true);
        }
    }
    m_bg->setColor(eng::Color3B(255, 255, 255));
    // Drops the waits of the last result: line cycles, delayed spins, the music fade. Without this
    // an old wait could start a second spin in the middle of this one.
    stopAllActions();
    releaseBet();
    // The request first, so that a spin that cannot be sent takes nothing.
    m_spinAPI = createSpinAPI(m_spinState.bet);
    m_spinSent = false;
    if (!m_spinAPI) {
        // Returning without next ends the chain before anything is charged or any wheel moves.
        showConnectionErrorDialog();
        return;
    }
    if (m_spinState.status == StatusFreeSpin) {
        // Just the number on show goes down; m_spinState.freeSpinsLeft stays until the answer
        // brings the server's count.
        setFreeSpinNumber(m_spinState.freeSpinsLeft - 1);
    } else {
        setWin(0, true, 2.0f);
        // The request is passed along because it must know what was taken, to give it back if the
        // spin fails.
        chargeSpin(m_spinAPI.get());
    }
    setTipGoodLuck();
    // A new serial makes holds from earlier spins worthless: their sprites are removed below, and
    // a release that still arrives is ignored by releaseSpinEnd. The counter can therefore start
    // again at 0.
    ++m_spinSerial;
    m_spinEndHolds = 0;
    m_spinEnded = false;
    // Stays off until an answer is in: before that there is no board for hurried wheels to land
    // on.
    m_spinState.quickStop = false;
    m_animLayer->removeAllChildren();
    clearLandingForSpin();
    stopAnimLine();
    lockSpin();
    // The reels roll with the rolling pictures again, so those used for the lines go before the
    // wheels start.
    setLinePictures(false);
    for (SlotsColumn* reel : m_columns) {
        reel->showAllItem();
        reel->start();
    }
    next();
}

void ClassicMachineScene::sendSpinRequest(const StepChain::Next& next) {
    // A step before may have dropped the request (the scene left meanwhile).
    if (!m_spinAPI || m_spinSent) return;
    // Set before the request starts: startLeaving reads it to choose between withdrawing a request
    // and letting it run on.
    m_spinSent = true;
    m_spinAPI->start();
    next();
}

void ClassicMachineScene::clearLandingForSpin() {
    m_stopAnimLayer->removeAllChildren();
}

void ClassicMachineScene::onSpin() {
    showLevelAnim();
    spin();
}

// The status comes before spin, since the landing, the buttons and the end of the lines all branch
// on it.
void ClassicMachineScene::onStartAutoSpin() {
    m_spinState.status = StatusAutoSpin;
    showLevelAnim();
    spin();
}

// A spin under way runs to its end, where showLineFinished takes the normal case instead of
// chaining another.
void ClassicMachineScene::onStopAutoSpin() {
    m_spinState.status = StatusNormal;
}

void ClassicMachineScene::requestFinished(ZQHTTPRequest* request) {
    eng::log("requestFinished");
    // An answer counts only for the request now held. One from an earlier spin, or one arriving
    // after the scene let its request go, is dropped here.
    if (!m_spinAPI || request != m_spinAPI.get()) return;
    // Released once this call returns, whatever the answer: leaving later has nothing to cancel.
    eng::RefPtr<ClassicSlotsBasicAPI> answer(m_spinAPI);
    m_spinAPI.reset();
    onSpinAnswer(answer.get());
}

// Refuses answers that cannot be shown, then copies the rest into the scene's state and stops the
// first wheels. The refusals come before any state changes, so m_spinState still holds the last
// good spin after them.
void ClassicMachineScene::onSpinAnswer(ClassicSlotsBasicAPI* answer) {
    // A spin the server did not take has had its charge given back by the request; an answer the
    // machine cannot show leaves the balance the server gave, if any.
    if (!answer->isDecoded) {
        showAccount();
        showConnectionErrorDialog();
        return;
    }
    if (checkMaintenance()) {
        showAccount();
        return;
    }
    if (answer->m_spinDatas.empty()) {
        showAccount();
        showConnectionErrorDialog();
        return;
    }
    // With two boards the request took either shape; the reels on show take only their own.
    if (theme().hasFreeBoard() && !fitsShownBoard(answer->m_spinDatas)) {
        eng::log("%s.spin: the answer holds no board of %s", theme().requestWord.c_str(), board().describe().c_str());
        showAccount();
        showConnectionErrorDialog();
        return;
    }
    // The stop button appears only now, when there is a board to stop on.
    if (m_spinState.status == StatusNormal) showStop();
    m_spinState.records = answer->m_spinDatas;
    // A single record lets the player hurry the wheels; an answer with several does so only if the
    // theme says so.
    m_spinState.quickStop = theme().quickStopOnEveryAnswer || m_spinState.records.size() == 1;
    // The parts are told when the new records are in place but before the win flags and counts of
    // the same answer are, so those must be read from the answer they are given.
    for (const std::unique_ptr<ScenePart>& part : m_parts) part->answerTaken(*answer);
    m_spinState.winFree = answer->m_isWinFree;
    m_spinState.winMoreFree = answer->m_isWinMoreFree;
    // The list was checked for being empty above, so back() is valid here.
    m_spinState.freeSpinsLeft = m_spinState.records.back().freeCount;
    m_spinState.history = answer->m_historyDatas;
    m_bigWinTypes = answer->m_bigWinTypes;
    m_winTypes = answer->m_winTypes;
    m_totalWinTypes = answer->m_totalWinTypes;
    m_takenAnswer = answer;
    takeAnswer(*answer);
    // Last, because the landings it sets off read the records and flags filled in above.
    stopFirstWheels();
}

// The first record is what the wheels land on and the last is what the lines show, so both must
// fit. With everyRecordFits the ones between are tested too: for four records, those at 1 and 2.
bool ClassicMachineScene::fitsShownBoard(const std::vector<SpinData>& records) const {
    const Board& shown = board();
    if (records.empty() || !shown.fits(records.front().matrix) || !shown.fits(records.back().matrix)) return false;
    for (size_t i = 1; theme().everyRecordFits && i + 1 < records.size(); ++i) {
        if (!shown.fits(records[i].matrix)) return false;
    }
    return true;
}

// The dialog shows for any failed request, while the spin is let go and the account redrawn only
// if the failure was the current spin's.
void ClassicMachineScene::requestFailed(ZQHTTPRequest* request) {
    showConnectionErrorDialog();
    if (m_spinAPI && request == m_spinAPI.get()) {
        m_spinAPI.reset();
        showAccount();
    }
}

// --- the reels land

int ClassicMachineScene::landedWheel(eng::Ref* notice) {
    // A wheel that lands while the scene leaves starts no chain.
    if (isLeaving()) return -1;
    // Gives the index of the wheel that landed, or -1 if the notice is not for the board on show:
    // a wrong kind of object, an index past its wheels, or a wheel that stands for another reel
    // there.
    const auto* named = dynamic_cast<WheelNotice*>(notice);
    if (!named || named->wheel() < 0 || static_cast<size_t>(named->wheel()) >= m_columns.size() ||
        board().wheel(named->wheel()).reel != named->reel())
        return -1;
    for (SlotsColumn* wheel : m_columns) wheel->showAllItem();
    // This takes away the highlight of the wheel that was waited for. Landing animations are in
    // m_stopAnimLayer and play on.
    m_animLayer->removeAllChildren();
    return named->wheel();
}

// Counts the marked scatters on the wheels from the first to this one, and notes whether this
// wheel added any. With one scatter each on wheels 0 and 2, wheel 1 gives a count of 1 with here
// false, and wheel 2 a count of 2 with here true.
ClassicMachineScene::ScatterTally ClassicMachineScene::scattersUpTo(size_t wheel) const {
    const std::vector<std::vector<int> >& scatters = firstRecord().scatterMatrix;
    ScatterTally tally;
    for (size_t w = 0; w <= wheel && w < m_columns.size(); ++w) {
        const Board::Wheel shown = board().wheel(static_cast<int>(w));
        for (int row = shown.firstRow; row < shown.firstRow + shown.rows; ++row) {
            if (cellOf(scatters, static_cast<size_t>(shown.reel), static_cast<size_t>(row)) != 1) continue;
            ++tally.count;
            tally.here = tally.here || w == wheel;
        }
    }
    return tally;
}

// A special of 0 or more picks the scatter sound by that number, and -1 means the plain stop. With
// hold, the next wheel is lit up and its stop put off by kSuspenseSeconds.
void ClassicMachineScene::endLanding(size_t n, int special, bool hold) {
    if (special >= 0) {
        sound()->playRollSpecial(special);
    } else {
        sound()->playRollStop();
    }
    if (hold) highlightWheel(n + 1);
    finishLanding(n, hold ? kSuspenseSeconds : 0);
}

// Plays one animation over each marked cell of the wheel. Depending on the theme, a mark is the
// scatter's id on the board or a 1 in the scatter matrix; a theme without a scatter id has no
// marks of the first kind.
void ClassicMachineScene::playLandingAnimation(size_t wheel) {
    const SlotsTheme& t = theme();
    const SlotsTheme::LandingAnimation& anim = t.landing;
    if (anim.frames <= 0 || wheel >= m_columns.size()) return;
    const SpinData& first = firstRecord();
    const Board::Wheel shown = board().wheel(static_cast<int>(wheel));
    const size_t reel = static_cast<size_t>(shown.reel);
    const std::string pattern = t.framePattern(anim.stem);
    for (int row = shown.firstRow; row < shown.firstRow + shown.rows; ++row) {
        const bool marked =
            anim.mark == SlotsTheme::LandingAnimation::Mark::ScatterId
                ? t.scatter != 0 && cellOf(first.matrix, reel, static_cast<size_t>(row)) == t.scatter
                : cellOf(first.scatterMatrix, reel, static_cast<size_t>(row)) == 1;
        if (!marked) continue;
        // A cell still playing its last landing stays hidden and keeps that one.
        if (anim.hidesCell) hideCell(reel, row);
        // The tag names the cell, so a second call for a cell still playing finds the sprite and
        // does not stack another on it.
        const int tag = landingTag(reel, row);
        if (m_stopAnimLayer->getChildByTag(tag)) continue;
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(
            anim.firstFrame.empty() ? eng::Animation::frameName(pattern, 0) : t.frame(anim.firstFrame));
        sprite->setPosition(cellPosition(reel, row) + anim.offset);
        m_stopAnimLayer->addChild(sprite, 0, tag);
        eng::Animation* once =
            eng::Animation::createWithFrameNamePattern(pattern, 0, anim.frames - 1, anim.frameTime);
        // Ending on the first frame again brings the sprite back to its resting picture before the
        // reel's own cell takes over.
        if (anim.closesOnFirstFrame) once->addSpriteFrame(once->getFrame(0));
        std::vector<eng::FiniteTimeAction*> steps;
        // The pulse runs beside the frames in a spawn, which lasts as long as the longer of the
        // two, so the steps that follow wait for both.
        if (anim.pulseScale > 0) {
            steps.push_back(eng::Spawn::create(
                {eng::Animate::create(once),
                 eng::Sequence::create(eng::ScaleTo::create(anim.pulseSeconds, anim.pulseScale),
                                       eng::ScaleTo::create(anim.pulseSeconds, 1.0f))}));
        } else {
            steps.push_back(eng::Animate::create(once));
        }
        if (anim.hidesCell) {
            const int column = shown.reel;
            steps.push_back(eng::CallFunc::create([this, column, row] { showScatterOver(column, row); }));
        }
        if (anim.holdsSpinEnd) {
            // Taken now and not as a step of the sequence: finishLanding follows in this same call
            // and would otherwise end the spin before the animation has begun.
            const unsigned hold = holdSpinEnd();
            steps.push_back(eng::CallFunc::create([this, hold] { releaseSpinEnd(hold); }));
        }
        // Last, after the cell is shown again, so there is no moment without a symbol; a node that
        // is removed runs no further steps.
        steps.push_back(eng::RemoveSelf::create());
        sprite->runAction(eng::Sequence::create(steps));
    }
}

void ClassicMachineScene::onWheelStoped(eng::Ref* notice) {
    const int landed = landedWheel(notice);
    if (landed < 0) return;
    const size_t n = static_cast<size_t>(landed);
    playLandingAnimation(n);
    const ScatterTally tally = scattersUpTo(n);
    // The sound goes up with the count: the second scatter on the board plays number 1. The
    // suspense goes by the count alone, so once two scatters are down, later wheels are held back
    // even if this one brought none.
    endLanding(n, tally.here ? tally.count - 1 : -1, theme().scatterSuspense && tally.count >= 2);
}

// Past the last wheel there is nothing to light up, which is the case when endLanding asks for n +
// 1 there.
void ClassicMachineScene::highlightWheel(size_t wheel) {
    const SlotsTheme& t = theme();
    if (wheel >= m_columns.size() || t.columnHighlightFrames <= 0) return;
    eng::Sprite* light =
        looping(m_animLayer.get(), t.framePattern("select_column_anim"), t.columnHighlightFrames, 0.05f,
                m_wheelLayer->convertToWorldSpace(m_columns[wheel]->getPosition()));
    light->runAction(
        eng::Sequence::create(eng::DelayTime::create(kSuspenseSeconds), eng::RemoveSelf::create()));
}

// Either the last wheel is down and the spin tries to end, or the next wheel gets its order to
// stop. Wheels hurried by the player may land in another order, hence the test over all of them.
void ClassicMachineScene::finishLanding(size_t n, float delay) {
    bool all = true;
    for (SlotsColumn* reel : m_columns) all = all && reel->isStoped();
    if (all) {
        passSpinEnd();
        return;
    }
    stopAfterLanding(n, delay);
}

// Keeps the after-spin chain waiting, for instance until a landing animation is over. The number
// returned has to be given to releaseSpinEnd, once for each hold.
unsigned ClassicMachineScene::holdSpinEnd() {
    ++m_spinEndHolds;
    return m_spinSerial;
}

// A hold taken in spin 7 and released during spin 8 does not match the serial and changes nothing,
// so it cannot use up a hold of the new spin.
void ClassicMachineScene::releaseSpinEnd(unsigned hold) {
    if (hold != m_spinSerial || m_spinEndHolds <= 0) return;
    --m_spinEndHolds;
    passSpinEnd();
}

// Called by the last landing and by each release; whichever comes last finds every wheel still and
// no holds left, and starts the chain. m_spinEnded keeps that to once a spin.
void ClassicMachineScene::passSpinEnd() {
    if (m_spinEnded || m_spinEndHolds > 0 || isLeaving()) return;
    for (SlotsColumn* reel : m_columns) {
        if (!reel->isStoped()) return;
    }
    m_spinEnded = true;
    onSlotsMachineStoped();
}

void ClassicMachineScene::stopAfterLanding(size_t n, float delay) {
    const size_t next = n + 1;
    // A wheel that has been hurried already is no longer rolling and must not get a second order
    // to stop.
    if (next < m_columns.size() && m_columns[next]->isRolling()) stopWheel(next, delay);
}

// Landings take their symbols from the first record, whichever way the stop was brought about.
void ClassicMachineScene::stopWheel(size_t wheel, float delay) {
    if (wheel < m_columns.size()) m_columns[wheel]->stop(wheelColumn(firstRecord().matrix, wheel), delay);
}

void ClassicMachineScene::showScatterOver(int reel, int row) {
    if (reel >= 0) showCell(static_cast<size_t>(reel), row);
}

// Stops the wheels that still roll, each a step later than the one before: with a step of 0.1 the
// waits are 0, 0.1 and 0.2 s, and with 0 they stop together. The index counts from the board's
// first wheel, including those already down.
void ClassicMachineScene::hurryWheels(float step) {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i]->isRolling()) stopWheel(i, step * static_cast<float>(i));
    }
}

void ClassicMachineScene::onStop() {
    hurryWheels(kStopStep);
    showSpin();
}

// A press during auto-spin has two meanings. While the lines play it starts the next spin at once,
// falling back to normal play if the coins do not suffice; while the wheels roll it hurries them,
// if the answer allows.
void ClassicMachineScene::onAutoSpin() {
    if (m_isLineAnimating) {
        if (checkCoinsEnoughAndShowBuy()) {
            showLevelAnim();
            spin();
        } else {
            m_spinState.status = StatusNormal;
            showSpin();
            unlockSpin(0);
        }
    } else if (m_spinState.quickStop) {
        hurryWheels(kAutoStopStep);
    }
}

void ClassicMachineScene::onFreeSpin() {
    eng::log("onFreeSpin");
    if (m_isLineAnimating) {
        // With spins left, the press skips the rest of the lines. With none left there is nothing
        // to spin, so it goes straight to the end of the lines, which leads out of the free spins.
        if (m_spinState.freeSpinsLeft >= 1) {
            spin();
        } else {
            showLineFinished();
        }
    } else if (m_spinState.quickStop) {
        hurryWheels(0);
    }
}

// --- the after-spin chain

void ClassicMachineScene::onSlotsMachineStoped() {
    // Everything after the landing runs as steps of this chain, and passSpinEnd starts it when the
    // wheels are down and no hold is left.
    m_afterSpin.run();
}

// Replaces the first step by one that does not bring back hidden cells; the step keeps its name
// and place, so steps inserted after "landing" are unaffected.
void ClassicMachineScene::keepLandedCellsHidden() {
    m_afterSpin.replace("landing", [this](const StepChain::Next& next) { startChain(false, next); });
}

void ClassicMachineScene::startChain(bool showEveryCell, const StepChain::Next& next) {
    eng::log("onSlotsMachineStoped");
    // Music fades just for single spins. In auto-spin and free spins the next spin follows by
    // itself and the music plays through.
    if (m_spinState.status == StatusNormal) runAction(MusicFade::create(1.0f, 0, true));
    if (showEveryCell) {
        for (SlotsColumn* reel : m_columns) reel->showAllItem();
    }
    m_animLayer->removeAllChildren();
    showStatusButton();
    next();
}

// The button follows the status. A free spin's button is also unlocked here, so the player can
// skip its lines; a status not listed leaves the button as it is.
void ClassicMachineScene::showStatusButton() {
    switch (m_spinState.status) {
        case StatusNormal:
            showSpin();
            break;
        case StatusFreeSpin:
            showFreeSpin();
            unlockFreeSpin(0);
            break;
        case StatusAutoSpin:
            showAutoSpin();
            break;
        default:
            break;
    }
}

void ClassicMachineScene::checkCollection(const StepChain::Next& next) {
    showAppLovin();
    partsCheckCollection(0, next);
}

// Asks the parts one after another: each gets a callback that moves on to the next, so a part may
// take its time before calling it. With two parts the calls go 0, 1, and at 2 the chain's own next
// is called. A part that does not call back stops the chain there.
void ClassicMachineScene::partsCheckCollection(size_t from, const StepChain::Next& next) {
    if (from >= m_parts.size()) {
        next();
        return;
    }
    m_parts[from]->checkCollection([this, from, next] { partsCheckCollection(from + 1, next); });
}

void ClassicMachineScene::checkLevelUp(const StepChain::Next& next) {
    // The level is brought up to date first, so that the flag read below belongs to this spin.
    updateLevel();
    if (dc()->level_up) {
        // The dialog carries the chain on when it closes. If it cannot be made, the chain goes on
        // at once instead of stopping.
        if (LevelUpDialog* dialog = LevelUpDialog::create(eng::CallFunc::create(next))) {
            dialog->show();
            return;
        }
    }
    next();
}

// Books and shows the win of an ordinary spin, plays its sound and announces a line that runs over
// all the reels. A big win outside free spins is not booked here: its account and win number are
// left to checkBigWin.
void ClassicMachineScene::checkWinKind(const StepChain::Next& next, bool showLine) {
    const SpinData& last = lastRecord();
    bool fiveOfAKind = false;
    for (size_t i = 0; i < last.combinations.size(); ++i) {
        bool all = true;
        for (int v : last.combinations[i].lineChoose) all = all && v == 1;
        if (all) {
            if (showLine) animLine(i);
            fiveOfAKind = true;
            // The first full line is enough for the banner, so at most one line is shown.
            break;
        }
    }
    const bool free = m_spinState.status == StatusFreeSpin;
    if (free) {
        // During free spins the display carries the total of the whole round, not this spin's win,
        // and the account is left alone.
        setWin(last.totalWin, true, 2.0f);
    } else if (m_bigWinTypes.empty()) {
        syncAccount();
        setWin(last.win, true, 2.0f);
    }
    sound()->stopSound(m_winSoundId);
    if (free || m_bigWinTypes.empty()) {
        // The sound grows with the number of win types, four and more sharing the highest; none
        // means silence.
        const size_t n = m_winTypes.size();
        if (n >= 4) {
            m_winSoundId = sound()->playHighWin();
        } else if (n == 3) {
            m_winSoundId = sound()->playMiddleWin();
        } else if (n == 2) {
            m_winSoundId = sound()->playSmallWin();
        } else if (n == 1) {
            m_winSoundId = sound()->playTinyWin();
        }
    }
    if (fiveOfAKind) {
        // A line over six reels is six of a kind.
        if (KindWinLayer* banner = KindWinLayer::create()) {
            if (board().reelCount() >= 6) {
                banner->show6KindWin();
            } else {
                banner->show5KindWin();
            }
        }
        // Three seconds for the banner, whether or not it could be made. A big win without a
        // banner gets one second before its celebration, and the rest go on at once.
        runAction(after(3.0f, next));
    } else if (!free && !m_bigWinTypes.empty()) {
        runAction(after(1.0f, next));
    } else {
        next();
    }
}

void ClassicMachineScene::checkBigWin(const StepChain::Next& next) {
    // In free spins big wins are left to the celebration of the whole round in flip2NormalEnd.
    if (m_spinState.status == StatusFreeSpin || m_bigWinTypes.empty()) {
        next();
        return;
    }
    const float n = static_cast<float>(m_bigWinTypes.size());
    syncAccount();
    // The number counts for a second less than the celebration lasts: with two types 7 s against 8
    // s, so it is complete before the layer goes.
    setWin(lastRecord().win, true, 3 * n + 1);
    sound()->stopSound(m_winSoundId);
    BigWinLayer* celebration = BigWinLayer::create();
    if (celebration) {
        celebration->showBigWin(m_bigWinTypes, 3 * n + 2, eng::CallFunc::create(next));
    }
    showRate();
    // The celebration calls next when it is over; if there is none, the step has to do so itself.
    if (!celebration) next();
}

// Marks the scatters that won the spins, then hands over to the banner. Cells that no wheel shows
// are skipped, as they have no position.
void ClassicMachineScene::checkFreeSpin(const StepChain::Next& next) {
    if (m_spinState.winFree || m_spinState.winMoreFree) {
        const std::vector<std::vector<int> >& chosen = lastRecord().scatterChoose;
        const Board& shown = board();
        for (size_t i = 0; i < static_cast<size_t>(shown.reelCount()); ++i) {
            for (int row = 0; row < shown.rows(static_cast<int>(i)); ++row) {
                if (cellOf(chosen, i, static_cast<size_t>(row)) == 1 && shown.shows(static_cast<int>(i), row))
                    markFreeSpinCell(i, row);
            }
        }
    }
    announceFreeSpins(next);
}

void ClassicMachineScene::announceFreeSpins(const StepChain::Next& next) {
    if (m_spinState.winFree) {
        // next is not called here: a first award ends the chain before its "lines" step, and the
        // flip into free spins starts the following spin.
        sound()->playSound("sound/free_spin_dang", false);
        runAction(after(theme().freeSpin.bannerDelay, [this] { showWinFreeSpin(); }));
    } else if (m_spinState.winMoreFree) {
        // The banner goes on with the chain once it has shown.
        m_freeSpinsNext = next;
        runAction(after(theme().freeSpin.moreBannerDelay, [this] { showWinMoreFreeSpin(); }));
    } else {
        next();
    }
}

// Shows the same banners without the sound and the delays of announceFreeSpins. The rule for next
// is the same: dropped on a first award, kept for the banner when more spins are won.
void ClassicMachineScene::awardFreeSpins(const StepChain::Next& next) {
    if (m_spinState.winFree) {
        showWinFreeSpin();
    } else if (m_spinState.winMoreFree) {
        m_freeSpinsNext = next;
        showWinMoreFreeSpin();
    } else {
        next();
    }
}

// Adds a step right after the landing that moves or grows wilds over the board. The plan is asked
// when the step runs, not when it is added, so it sees the answer of the current spin.
void ClassicMachineScene::addWildGrowthStep(const std::function<WildGrowth()>& plan) {
    m_afterSpin.insertAfter("landing", "wild growth", [this, plan](const StepChain::Next& next) {
        const WildGrowth growth = plan();
        const std::string path = growth.sound.empty() ? std::string() : getResPath(growth.sound);
        for (const GrowingWild& wild : growth.wilds) {
            eng::Sprite* sprite =
                eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(wild.pattern, 0));
            sprite->setPosition(wild.from);
            // A flat start has no height; the ScaleTo below opens it while it moves.
            if (wild.fromFlat) sprite->setScaleY(0);
            m_animLayer->addChild(sprite);
            std::vector<eng::FiniteTimeAction*> moving{eng::MoveTo::create(wild.moveSeconds, wild.to)};
            if (wild.fromFlat) moving.push_back(eng::ScaleTo::create(wild.moveSeconds, 1.0f));
            if (wild.moveFrames > 0)
                moving.push_back(eng::Animate::create(eng::Animation::createWithFrameNamePattern(
                    wild.pattern, 0, wild.moveFrames - 1, wild.frameTime)));
            std::vector<eng::FiniteTimeAction*> steps{eng::Spawn::create(moving)};
            if (wild.grown) steps.push_back(eng::CallFunc::create(wild.grown));
            // The frames are split in two: with 20 frames and moveFrames 8, frames 0 to 7 play
            // during the move and 8 to 19 repeat afterwards, passes times. The grown callback
            // comes between the two.
            steps.push_back(eng::Repeat::create(eng::Animate::create(eng::Animation::createWithFrameNamePattern(
                                                    wild.pattern, wild.moveFrames, wild.frames - 1, wild.frameTime)),
                                                static_cast<unsigned>(wild.passes)));
            sprite->runAction(eng::Sequence::create(steps));
            if (growth.soundEach && !path.empty()) sound()->playSound(path.c_str(), false);
        }
        // With soundEach the sound has been started for each wild above; otherwise it plays once,
        // and not at all if no wild grows.
        if (!growth.soundEach && !path.empty() && !growth.wilds.empty()) sound()->playSound(path.c_str(), false);
        // The lambda copies growth, since the local plan is gone by the time the wait is over. The
        // sprites are not removed here; they stay until m_animLayer is emptied.
        const auto then = [growth, next] {
            if (growth.then) growth.then();
            next();
        };
        if (growth.wait > 0) {
            runAction(after(growth.wait, then));
        } else {
            then();
        }
    });
}

void ClassicMachineScene::markFreeSpinCell(size_t reel, int row) {
    showScatterMark(cellPosition(reel, row));
    // The reel's own symbol goes, so that the looping mark is not drawn over a still copy of
    // itself.
    hideCell(reel, row);
}

void ClassicMachineScene::showSelectFrame(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    if (t.selectFrameFrames <= 0) return;
    eng::Sprite* frame =
        looping(m_animLayer.get(), t.framePattern(t.selectFrameStem), t.selectFrameFrames, 0.05f, point, 5);
    // Adding the colours makes black parts of the frame invisible and bright parts glow over the
    // symbol.
    frame->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
}

// Switches between the pictures used while lines show and those the reels roll with: on from
// startAnimLine, off from startReels. The flag makes a repeated call do nothing.
void ClassicMachineScene::setLinePictures(bool lines) {
    const SlotsTheme& t = theme();
    if (t.lineSymbols.empty() || lines == m_linePictures) return;
    m_linePictures = lines;
    // Back to what the reels roll with: the free-spin pictures while free spins run.
    const std::map<int, WheelImageData> rolling = t.symbolMap(m_spinState.status == StatusFreeSpin);
    for (const auto& entry : t.lineSymbols) {
        const auto back = rolling.find(entry.first);
        if (lines) {
            m_itemMap[entry.first] = entry.second;
        } else if (back != rolling.end()) {
            m_itemMap[entry.first] = back->second;
        } else {
            // A symbol that exists only for the lines has no rolling picture to go back to, so its
            // entry is removed.
            m_itemMap.erase(entry.first);
        }
    }
    for (SlotsColumn* reel : m_columns) reel->setItemMap(m_itemMap);
}

void ClassicMachineScene::startAnimLine() {
    setLinePictures(true);
    // Whatever still moves the wheel layer is stopped and the layer put back in the middle, so the
    // cells lifted over it line up with the reels.
    m_wheelLayer->stopAllActions();
    m_wheelLayer->setPosition(eng::Vec2(480, 320));
    const SpinData& last = lastRecord();
    const bool chosenCells = theme().showsChosenCells;
    // Until this wait is over a press does not count as skipping the lines, since onAutoSpin and
    // onFreeSpin test the flag. A win gets one second, a loss half of that, the same times after
    // which the spin button is unlocked below.
    if (!chosenCells) runAction(after(last.win > 0 ? 1.0f : 0.5f, [this] { setLineAnimating(); }));
    m_wheelLayer->setVisible(true);
    if (m_spinState.status != StatusFreeSpin) {
        if (last.win > 0) {
            // Doubling is offered for a win outside free spins, and not when this spin has just
            // won some.
            if (!m_spinState.winFree && !m_spinState.winMoreFree) showDouble();
            unlockSpin(1.0f);
        } else {
            unlockSpin(0.5f);
        }
    }
    if (chosenCells) {
        // Auto-spin's wait for its next spin starts with the cells: the bet stays as it is meanwhile.
        if (m_spinState.status == StatusAutoSpin) holdBet();
        // The wheels landed on the first record; the cells to be picked out are those of the last.
        showGrid(last.matrix);
        // The result is how long the drawn lines need. If it is practically zero the cells show at
        // once, otherwise half a second after the lines.
        const float lines = drawWinLines();
        if (lines < 0.001f) {
            showChoose();
        } else {
            runAction(after(lines + 0.5f, [this] { showChoose(); }));
        }
    } else if (!last.combinations.empty()) {
        // Without an object the cycle starts at the first line.
        animLineWithIndex(nullptr);
    } else {
        showLineFinished();
    }
}

// showLineFinished calls showChoose for a win, and this calls showLineFinished directly only
// without one, so the two do not recurse without end. With a win they take turns through the timed
// wait.
void ClassicMachineScene::endChosenCells() {
    // The presentation ends at once without a win, else once the cells have shown.
    if (lastRecord().win < 1) {
        showLineFinished();
        return;
    }
    // A wait from an earlier showing is replaced, so one end is pending at a time.
    stopActionByTag(kLineCycleTag);
    eng::Action* cycle = after(theme().chosenCellsSeconds, [this] { showLineFinished(); });
    cycle->setTag(kLineCycleTag);
    runAction(cycle);
}

void ClassicMachineScene::showChoose() {
    const SpinData& last = lastRecord();
    // Comes first, because the spin has to go on even when there is no combination to show and the
    // method returns below.
    endChosenCells();
    if (last.combinations.empty()) {
        eng::log("%s", theme().noCombinationLog.c_str());
        return;
    }
    m_animLayer->removeAllChildren();
    const Board& shown = board();
    for (size_t reel = 0; reel < static_cast<size_t>(shown.reelCount()); ++reel) {
        for (int row = 0; row < shown.rows(static_cast<int>(reel)); ++row) {
            if (cellOf(last.choose, reel, static_cast<size_t>(row)) <= 0 || !shown.shows(static_cast<int>(reel), row))
                continue;
            // The reel's symbol is hidden and a copy in m_animLayer takes its place, which can
            // then fade or play frames without disturbing the wheel.
            hideCell(reel, row);
            showChosenCell(reel, row, cellOf(last.matrix, reel, static_cast<size_t>(row)));
            if (theme().chosenCellsFramed) showSelectFrame(cellPosition(reel, row));
        }
    }
}

void ClassicMachineScene::clearChosenCells() {
    m_animLayer->removeAllChildren();
}

// Draws a copy of the symbol over its cell and sets it moving: with its own frames if it has any,
// else by fading.
void ClassicMachineScene::showChosenCell(size_t reel, int row, int id) {
    const SlotsTheme& t = theme();
    const auto symbol = m_itemMap.find(id);
    const eng::Size cell = board().cellSize(static_cast<int>(reel), row);
    eng::Sprite* picture = symbol != m_itemMap.end() ? eng::Sprite::createWithSpriteFrameName(symbol->second.imgName, cell)
                                                     : eng::Sprite::create();
    picture->setPosition(cellPosition(reel, row));
    m_animLayer->addChild(picture, 3);
    for (const AnimatedSymbol& animated : t.animatedSymbols) {
        // Fewer than two frames make no animation, and the test also keeps the division below from
        // dividing by 0.
        if (animated.id != id || animated.frames < 2) continue;
        // Without a time of its own, the animation is fitted to a second: 11 frames give 1 / 10 =
        // 0.1 s a frame.
        const float delay =
            animated.frameTime > 0 ? animated.frameTime : 1.0f / static_cast<float>(animated.frames - 1);
        picture->setPosition(picture->getPosition() + animated.offset);
        picture->runAction(forever(frames(t.framePattern(animated.stem), animated.frames, delay)));
        return;
    }
    // A symbol without frames of its own breathes instead.
    picture->runAction(forever(eng::Sequence::create(eng::FadeOut::create(1.0f), eng::FadeIn::create(1.0f))));
}

// Shows one line and sets up the next a second later. With three lines, 0 and 1 each schedule
// their successor and 2 calls showLineFinished, which starts again at 0 in normal play and goes on
// to the next spin otherwise.
void ClassicMachineScene::animLineWithIndex(eng::Ref* object) {
    const size_t n = lastRecord().combinations.size();
    if (n == 0) return;
    const auto* integer = dynamic_cast<eng::Integer*>(object);
    // The number is made unsigned before the remainder is taken, so the index stays within the
    // list whatever it was.
    const size_t index = integer ? static_cast<size_t>(static_cast<unsigned>(integer->intValue())) % n : 0;
    animLine(index);
    if (index + 1 >= n) {
        showLineFinished();
        return;
    }
    // Waits of the cycle share a tag, so a new one replaces the old and stopAnimLine can end them
    // without touching the scene's other actions.
    stopActionByTag(kLineCycleTag);
    const std::int64_t next = static_cast<std::int64_t>((index + 1) % n);
    eng::Action* cycle = after(1.0f, [this, next] { animLineWithIndex(eng::Integer::create(next)); });
    cycle->setTag(kLineCycleTag);
    runAction(cycle);
}

// Shows a single line on a clean board: the symbols are set again, the last line's lifted cells
// removed and the hidden ones brought back, before this line's cells are lifted in turn.
void ClassicMachineScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    const SlotsTheme& t = theme();
    showGrid(last.matrix);
    m_animLayer->removeAllChildren();
    for (SlotsColumn* reel : m_columns) reel->showAllItem();
    const Combination& line = last.combinations[index];
    setTip(line.lineNumber, line.win);
    // A scatter of the line plays its win from the start: any landing still running ends.
    for (size_t i = 0; i < line.winLine.size() && i < line.lineChoose.size(); ++i) {
        // A cell counts only if it is part of the line and names a row; a negative row stands for
        // no cell on that reel.
        if (line.lineChoose[i] != 1 || line.winLine[i] < 0) continue;
        if (t.scatter != 0 && cellOf(last.matrix, i, static_cast<size_t>(line.winLine[i])) == t.scatter) {
            getStopAnimLayer()->removeAllChildren();
            break;
        }
    }
    // A line names one row a reel.
    for (size_t i = 0; i < static_cast<size_t>(board().reelCount()); ++i) {
        // Cells the board has no place for are left out; the line's other cells still show.
        if (i >= line.winLine.size() || i >= line.lineChoose.size() || line.lineChoose[i] != 1) continue;
        const int row = line.winLine[i];
        if (!board().shows(static_cast<int>(i), row)) continue;
        // The sideways drift depends on the reel: 10, 5, 0, -5, -10 over five reels. liftCell
        // moves by its negative, so the outer cells lean away from the middle one.
        animLineCell(i, row, cellOf(last.matrix, i, static_cast<size_t>(row)),
                     10 - 5 * static_cast<float>(i));
    }
}

// Lifts a copy of the cell over the board and hides the original. Id 0 is not taken for the
// scatter or for the raised symbol, even if the theme leaves those at 0.
void ClassicMachineScene::animLineCell(size_t reel, int row, int id, float dx) {
    const SlotsTheme& t = theme();
    const std::string cellFrame = t.frame(m_spinState.status == StatusFreeSpin ? t.freeSpin.cellBackground : "item_bg");
    const auto symbol = m_itemMap.find(id);
    const std::string pictureFrame = symbol != m_itemMap.end() ? symbol->second.imgName : std::string();
    const bool ownShadow = t.scatterShadowInLine && id != 0 && id == t.scatter && !pictureFrame.empty();
    // The scatter can cast a shadow in its own shape. Its picture then also replaces the cell
    // background behind the lifted symbol.
    eng::Sprite* picture = liftCell(cellPosition(reel, row), board().cellSize(static_cast<int>(reel), row),
                                    cellFrame, pictureFrame, id != 0 && id == t.lineRaised(), dx,
                                    ownShadow ? pictureFrame : std::string());
    hideCell(reel, row);

    for (const AnimatedSymbol& animated : t.animatedSymbols) {
        if (animated.id != id || animated.frames < 2) continue;
        const eng::Size size = picture->getContentSize();
        const float delay =
            animated.frameTime > 0 ? animated.frameTime : 1.0f / static_cast<float>(animated.frames - 1);
        // The frames are added to the picture and centred on it, so they float along with the
        // lifted cell.
        looping(picture, t.framePattern(animated.stem), animated.frames, delay,
                eng::Vec2(size.width / 2 + animated.offset.x, size.height / 2 + animated.offset.y));
    }
    // The mark goes on the holder, which carries the background and the picture, so it moves with
    // both.
    decorateLineCell(picture->getParent());
}

void ClassicMachineScene::decorateLineCell(eng::Node* holder) {
    const SlotsTheme::LineMark& mark = theme().freeSpinLineMark;
    if (m_spinState.status != StatusFreeSpin || mark.frames <= 0) return;
    looping(holder, theme().framePattern(mark.stem), mark.frames, mark.frameTime, eng::Vec2(), mark.zOrder);
}

// Makes a cell float: a black cover hides the cell below, a half-transparent shadow slides down
// and the holder with the picture rises. It returns the picture so that the caller can animate it;
// its parent is the holder.
eng::Sprite* ClassicMachineScene::liftCell(const eng::Vec2& p, const eng::Size& cell,
                                           const std::string& coverFrame, const std::string& pictureFrame,
                                           bool raised, float dx, const std::string& shadowFrame) {
    const std::string& backing = shadowFrame.empty() ? coverFrame : shadowFrame;
    eng::Sprite* cover = eng::Sprite::createWithSpriteFrameName(coverFrame, cell);
    cover->setColor(eng::Color3B(0, 0, 0));
    cover->setPosition(p);
    m_animLayer->addChild(cover, 2);
    eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName(backing, cell);
    shadow->setColor(eng::Color3B(0, 0, 0));
    shadow->setOpacity(127);
    shadow->setPosition(p);
    m_animLayer->addChild(shadow, 2);
    // Out for half a second and back for half a second. The second move is the exact opposite of
    // the first, so the shadow returns to its place each round and does not drift; the holder
    // below does the same, upwards.
    shadow->runAction(
        forever(eng::Sequence::create(eng::Spawn::create({eng::MoveBy::create(0.5f, eng::Vec2(-dx, -20)),
                                                          eng::ScaleTo::create(0.5f, 1.1f, 1.0f)}),
                                      eng::Spawn::create({eng::MoveBy::create(0.5f, eng::Vec2(dx, 20)),
                                                          eng::ScaleTo::create(0.5f, 1.0f, 1.0f)}))));

    eng::Sprite* holder = eng::Sprite::create();
    holder->setPosition(p);
    // A raised symbol gets a higher z-order, so that it overlaps neighbouring lifted cells.
    m_animLayer->addChild(holder, raised ? 4 : 3);
    holder->runAction(
        forever(eng::Sequence::create(eng::Spawn::create({eng::MoveBy::create(0.5f, eng::Vec2(-dx, 20)),
                                                          eng::ScaleTo::create(0.5f, 1.05f)}),
                                      eng::Spawn::create({eng::MoveBy::create(0.5f, eng::Vec2(dx, -20)),
                                                          eng::ScaleTo::create(0.5f, 1.0f)}))));
    holder->addChild(eng::Sprite::createWithSpriteFrameName(backing, cell), raised ? 3 : 2);
    eng::Sprite* picture = pictureFrame.empty() ? eng::Sprite::create()
                                                : eng::Sprite::createWithSpriteFrameName(pictureFrame, cell);
    holder->addChild(picture, raised ? 3 : 2);
    return picture;
}

// Clears the flag as well as the wait, so a press on the button is no longer taken for skipping
// the lines.
void ClassicMachineScene::stopAnimLine() {
    m_isLineAnimating = false;
    stopActionByTag(kLineCycleTag);
}

// Decides what follows the win presentation: normal play repeats it until the player spins, free
// spins and auto-spin move on by themselves.
void ClassicMachineScene::showLineFinished() {
    const bool chosenCells = theme().showsChosenCells;
    if (chosenCells) {
        clearChosenCells();
        showGrid(lastRecord().matrix);
    }
    stopAnimLine();
    switch (m_spinState.status) {
        case StatusNormal: {
            if (chosenCells) {
                // The winning cells show again until the next spin.
                if (lastRecord().win >= 1) showChoose();
                break;
            }
            stopActionByTag(kLineCycleTag);
            // Starts the lines over after a second. If the result has no lines, animLineWithIndex
            // returns at once and the cycle ends there.
            eng::Action* cycle = after(1.0f, [this] { animLineWithIndex(eng::Integer::create(0)); });
            cycle->setTag(kLineCycleTag);
            runAction(cycle);
            break;
        }
        case StatusFreeSpin:
            if (m_spinState.freeSpinsLeft < 1) {
                // With the last free spin shown, the button is locked and the way out begins;
                // flip2NormalEnd sets the status back to normal when the flip is over.
                lockFreeSpin();
                m_spinState.status = 4;
                showNormal();
            } else {
                runAction(after(2.0f, [this] { spin(); }));
            }
            break;
        case StatusAutoSpin:
            chainNextSpin();
            break;
        default:
            break;
    }
}

// The coins are checked before the pause and again after it. If they do not suffice, auto-spin
// ends and the normal button comes back.
void ClassicMachineScene::chainNextSpin() {
    if (isLeaving()) return;
    if (!checkCoinsEnoughAndShowBuy()) {
        releaseBet();
        m_spinState.status = StatusNormal;
        showSpin();
        unlockSpin(0);
        return;
    }
    // The coins were checked for this bet: it stays until the spin goes.
    holdBet();
    runAction(after(theme().autoSpinPause, [this] { nextAutoSpin(); }));
}

void ClassicMachineScene::nextAutoSpin() {
    // Auto-spin waits under the rating prompt and goes on once it has gone.
    if (waitForRating([this] { nextAutoSpin(); })) return;
    // The bet was held so that it could not change after the check; from here the spin itself
    // takes over.
    releaseBet();
    // The balance may have fallen during the wait (another screen, a refund taken back).
    if (!checkCoinsEnoughAndShowBuy()) {
        m_spinState.status = StatusNormal;
        showSpin();
        unlockSpin(0);
        return;
    }
    showLevelAnim();
    spin();
}

void ClassicMachineScene::onHelp() {
    m_paytableLayer->show();
}

void ClassicMachineScene::onDouble() {
    SlotsSceneData data;
    data.spinDatas = m_spinState.records;
    // The parts add their own state to what the next scene receives, before it is created from
    // that data.
    for (const std::unique_ptr<ScenePart>& part : m_parts) part->handOver(data);
    data.answer = m_takenAnswer;
    eng::Scene* game = DoubleScene::scene(data, m_gameInfo);
    // The new scene is made before this one starts leaving. If that fails, the dialog shows and
    // the machine can still be played.
    if (!game) {
        showConnectionErrorDialog();
        return;
    }
    startLeaving();
    Util::replaceScene(game);
}

void ClassicMachineScene::onPayShow() {
    // The layer is hidden, not emptied, so a win animation is there again when the paytable
    // closes.
    m_animLayer->setVisible(false);
}

void ClassicMachineScene::onPayDismiss() {
    m_animLayer->setVisible(true);
}
