/*
 * Runs a machine whose neighbouring reels can be linked as twins that roll the same strip and stop
 * together. The flags arrive one spin ahead: an answer's flags are held back while the current
 * reels roll, and the next spin takes them over before it starts. The constructor puts a reveal
 * step behind the reels' start, which holds the spin chain while the linked reels light up one
 * after another. As reels land, their twin decoration is taken down and the next reel, or the
 * whole next twin run, is told to stop. Flags are also copied to the double-up data holder, from
 * which the scene is rebuilt afterwards.
 */
#include "classic_slots/wolf/WolfSlotsScene.h"

#include <algorithm>
#include <utility>

#include "art/Sprite.h"
#include "base/Log.h"
#include "classic_slots/double_up/DoubleDataCenter.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "classic_slots/template/WheelNotice.h"
#include "util/Singleton.h"
#include "util/Util.h"

using namespace machine_scene;

namespace {

// Short enough to look like an instant change of colour.
constexpr float kTintSeconds = 0.01f;
constexpr float kFadeSeconds = 0.5f;
constexpr int kLineFrames = 20;
constexpr float kLineFrameTime = 0.05f;

// The colour of a run `length` reels long; a run of two keeps the picture's own.
eng::Color3B runColour(int length) {
    // Callers tint only from length 3 up and draw runs of at most 5, so the default stands for a
    // run of five.
    switch (length) {
        case 3:
            return eng::Color3B(40, 255, 100);
        case 4:
            return eng::Color3B(0, 0, 255);
        default:
            return eng::Color3B(255, 0, 0);
    }
}

eng::FiniteTimeAction* tint(int length) {
    const eng::Color3B c = runColour(length);
    return eng::TintTo::create(kTintSeconds, c.r, c.g, c.b);
}

// The step a reveal of `count` reels treats `step` as: 2, or one from 3 to `count`.
int revealStep(int step, int count) {
    // std::clamp needs a count of at least 3. A run of two is revealed with step 2 alone, which is
    // answered before the clamp.
    return step == 2 ? 2 : std::clamp(step, 3, count);
}

DoubleDataCenter* kept() {
    return Singleton<DoubleDataCenter>::getInstance();
}

}  // namespace

WolfSlotsScene::WolfSlotsScene() {
    using Next = StepChain::Next;
    m_pools = addPart<WolfPools>();
    // The flags must be taken over and the strip handed out before the reels start to move.
    spinSteps().replace("reels", [this](const Next& next) {
        prepareReels();
        startReels(next);
    });
    spinSteps().insertAfter("reels", "twins", [this](const Next& next) {
        int first = 0;
        int last = 0;
        if (!twinRun(first, last)) {
            next();
            return;
        }
        // The chain stops here until twinsShowEnd calls this; every way out of the reveal has to
        // end there, or the spin would hang.
        m_requestNext = next;
        runAction(after(kRevealStep, [this] { delayShowTwins(); }));
    });
    // Scatters still playing keep their cells hidden.
    keepLandedCellsHidden();
    afterSpinChain().replace("collection", "pools", [this](const Next& next) {
        showAppLovin();
        m_pools->checkCollection(next);
    });
    afterSpinChain().replace("free spins", [this](const Next& next) {
        if (m_spinState.winFree || m_spinState.winMoreFree) {
            // Landed cells are kept hidden under their animations, so these are cleared and the
            // symbols shown again before the free spins are announced.
            getStopAnimLayer()->removeAllChildren();
            for (SlotsColumn* reel : getColumns()) reel->showAllItem();
        }
        checkFreeSpin(next);
    });
}

eng::Scene* WolfSlotsScene::scene(const SlotsSceneData& data, const GameInfo& info, const std::vector<int>& twins,
                                  const Collection3MInfo& pools) {
    eng::Scene* scene = eng::Scene::create();
    WolfSlotsScene* layer = eng::create<WolfSlotsScene>(data, info, twins, pools);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

eng::Scene* WolfSlotsScene::sceneAfterDouble(const SlotsSceneData& data, const GameInfo& info) {
    // The holder has the flags of the latest answer, which are the ones meant for the next spin.
    return scene(data, info, kept()->twinReels, kept()->collection3MInfo);
}

bool WolfSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    m_nextTwins.clear();
    m_hasNextTwins = false;
    if (!initWithData(data, info)) return false;
    // From here on onAnswerTaken treats an answer as a spin's and holds its twin flags back;
    // before, they take effect at once.
    m_built = true;
    kept()->twinReels = m_twins;
    m_twinBgLayer = eng::Layer::create();
    m_twinFrameLayer = eng::Layer::create();
    if (!m_twinBgLayer || !m_twinFrameLayer) return false;
    // Over the cell backgrounds and under the reels; the frame lines over the board frame.
    getWheelLayer()->addChild(m_twinBgLayer.get(), 1);
    getWheelLayer()->addChild(m_twinFrameLayer.get(), 4);
    return true;
}

bool WolfSlotsScene::init(const SlotsSceneData& data, const GameInfo& info, const std::vector<int>& twins,
                          const Collection3MInfo& pools) {
    // All three are set before the shared init, so that an answer taken while the scene is being
    // built cannot replace the values handed over.
    m_twins = twins;
    m_pools->take(pools);
    m_handedOver = true;
    return init(data, info);
}

void WolfSlotsScene::onAnswerTaken(const WolfAPI& answer) {
    if (!m_built) {
        if (m_handedOver) return;
        if (answer.hasTwins()) m_twins = answer.twins();
        if (answer.hasPools()) m_pools->take(answer.pools());
        return;
    }
    if (answer.hasPools()) m_pools->take(answer.pools());
    // An answer without "twins" leaves the flags in force.
    if (answer.hasTwins()) {
        // The reels in motion still follow m_twins, so the new flags wait for prepareReels.
        m_nextTwins = answer.twins();
        m_hasNextTwins = true;
        kept()->twinReels = m_nextTwins;
    }
    // Reel 0 is told by the template; the rest of a leading twin run with it.
    for (size_t reel = 1; isTwin(0) && isTwin(reel); ++reel) stopWheel(reel, kFirstStopDelay);
}

// Equals the length of the run only when twinRun has accepted the flags.
int WolfSlotsScene::twinCount() const {
    return static_cast<int>(std::count(m_twins.begin(), m_twins.end(), 1));
}

// Finds the single unbroken run of at least two twins. 0,1,1,1,0 gives first 1 and last 3.
// 1,1,0,1,1 fails at reel 3, because the run ended at reel 1, and a lone twin fails the length
// test. The two outputs are meaningful only when this returns true.
bool WolfSlotsScene::twinRun(int& first, int& last) const {
    // An empty list, which a malformed answer leaves, also ends here as no twins.
    if (m_twins.size() != static_cast<size_t>(theme().board.reelCount())) return false;
    first = -1;
    last = -1;
    for (size_t reel = 0; reel < m_twins.size(); ++reel) {
        if (m_twins[reel] != 1) continue;
        // A second run: the flags are not one run.
        if (last >= 0 && static_cast<size_t>(last) + 1 != reel) return false;
        if (first < 0) first = static_cast<int>(reel);
        last = static_cast<int>(reel);
    }
    return first >= 0 && last - first >= 1;
}

void WolfSlotsScene::prepareReels() {
    // The flag stays set, so later spins take the same flags again until an answer brings others.
    if (m_hasNextTwins) m_twins = m_nextTwins;
    int first = 0;
    int last = 0;
    // Has to follow the takeover above, as it judges the flags of the spin about to start.
    m_twinsLinked = twinRun(first, last);
    m_strip.clear();
    for (int i = 0; i < kStripLength; ++i) {
        // The draw gives 1 to 12. A remainder of 11 becomes 12, which is swapped for the
        // collection symbol, while 1 to 11 are used as they are.
        const int id = static_cast<int>(Util::randNum() % 12) + 1;
        m_strip.push_back(id == 12 ? WolfTheme::kCollection : id);
    }
    m_twinBgLayer->removeAllChildren();
    m_twinFrameLayer->removeAllChildren();
    // The layer has just dropped these lines; a kept reference would make showTwinLine try to
    // remove them again.
    m_leftTwinLine.reset();
    m_rightTwinLine.reset();
    m_shownTwins.clear();
    // A continuation left from an earlier reveal must not be called in the new spin.
    m_requestNext = nullptr;
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        SlotsColumn* column = getColumns()[reel];
        column->showAllItem();
        // An empty order rolls random symbols; twin reels start the strip from its top together.
        column->setItemOrders(isTwin(reel) ? m_strip : std::vector<int>());
        column->resetOffset();
    }
}

// Opens the reveal with two reels at once: a random one of the run and a neighbour. If the run is
// longer, delayShowMoreTwins adds one reel at each further step.
void WolfSlotsScene::delayShowTwins() {
    int first = 0;
    int last = 0;
    if (!twinRun(first, last)) {
        twinsShowEnd();
        return;
    }
    const int count = twinCount();
    // Marks the reels revealed so far, with the same indices as m_twins, so the next step can find
    // both edges.
    m_shownTwins.assign(m_twins.size(), 0);
    const int span = last - first + 1;
    const int f = first + static_cast<int>(Util::randNum() % static_cast<unsigned>(span));
    m_shownTwins[static_cast<size_t>(f)] = 1;
    showTwinBG(f, 2, count);
    showTwinLine(f, true, 2, count);
    showTwinLine(f, false, 2, count);
    bool right = true;
    // At an end of the run only one neighbour is a twin; anywhere between, both are, and chance
    // decides. For a run from 1 to 3, reel 1 goes right, reel 3 goes left and reel 2 may go either
    // way.
    if (f == first) {
        right = true;
    } else if (f == last) {
        right = false;
    } else {
        right = Util::randNum() % 2 == 1;
    }
    const int g = right ? f + 1 : f - 1;
    m_shownTwins[static_cast<size_t>(g)] = 1;
    showTwinBG(g, 2, count);
    // Only the outer side gets a new line. With reel 2 first and reel 3 second, the right line
    // moves from 2 to 3 and the left one stays at 2, so the frame encloses both.
    showTwinLine(g, !right, 2, count);
    if (span <= 2) {
        twinsShowEnd();
        return;
    }
    runAction(after(kRevealStep, [this] { delayShowMoreTwins(3); }));
}

// Widens the revealed stretch by one reel. `step` is the number of reels shown once this call is
// done, and it calls itself again until the whole run is shown.
void WolfSlotsScene::delayShowMoreTwins(int step) {
    const auto lo = std::find(m_shownTwins.begin(), m_shownTwins.end(), 1);
    if (lo == m_shownTwins.end()) {
        twinsShowEnd();
        return;
    }
    const int low = static_cast<int>(lo - m_shownTwins.begin());
    // The index of the last revealed reel, searched from the back. For 0,1,1,0,0 the reverse
    // search stops two places in, and 5 - 2 - 1 gives 2.
    const int high = static_cast<int>(m_shownTwins.rend() - std::find(m_shownTwins.rbegin(), m_shownTwins.rend(), 1)) - 1;
    const int lastIndex = static_cast<int>(m_twins.size()) - 1;
    const auto twin = [this](int reel) { return reel >= 0 && static_cast<size_t>(reel) < m_twins.size() && m_twins[static_cast<size_t>(reel)] == 1; };
    bool right = true;
    if (low == 0) {
        right = true;
    } else if (high == lastIndex) {
        // Away from the board's edges a draw decides which side is tested first, and the other
        // side is taken when that one is no twin. With flags 0,1,1,1,0 and reels 2 and 3 shown,
        // both draws lead left to reel 1.
        right = false;
    } else if (Util::randNum() % 2 == 1) {
        right = twin(high + 1);
    } else {
        right = !twin(low - 1);
    }
    const int g = right ? high + 1 : low - 1;
    const int count = twinCount();
    // Never past the list: a run already whole ends the reveal.
    if (g < 0 || g > lastIndex) {
        twinsShowEnd();
        return;
    }
    m_shownTwins[static_cast<size_t>(g)] = 1;
    showTwinBG(g, step, count);
    showTwinLine(g, !right, step, count);
    // A run of four passes here with step 3, waits once more, and ends with step 4.
    if (step >= count) {
        twinsShowEnd();
        return;
    }
    runAction(after(kRevealStep, [this, step] { delayShowMoreTwins(step + 1); }));
}

void WolfSlotsScene::showTwinBG(int reel, int step, int count) {
    if (reel < 0 || static_cast<size_t>(reel) >= getColumns().size()) return;
    eng::Sprite* bg = eng::Sprite::createWithSpriteFrameName(theme().frame("twins_bg_anim"));
    bg->setPosition(getColumns()[static_cast<size_t>(reel)]->getPosition());
    bg->setOpacity(0);
    // The reel number is the tag by which onWheelStoped finds this background again.
    m_twinBgLayer->addChild(bg, 0, reel);
    if (count < 2 || count > 5) return;
    const int from = revealStep(step, count);
    std::vector<eng::FiniteTimeAction*> steps;
    // A reel that joins late starts in the colour the run has by then; one of the first two starts
    // untinted.
    if (from > 2) steps.push_back(tint(from));
    steps.push_back(eng::FadeIn::create(kFadeSeconds));
    // Queues the later colours in advance, so earlier reels change as each new one appears. In a
    // run of four, a background shown at step 2 turns to colour 3 one reveal step later and to
    // colour 4 after another.
    for (int length = from + 1; length <= count; ++length) {
        // The first change comes as the next reel shows, half a second after the fade-in ends.
        steps.push_back(eng::DelayTime::create(length == from + 1 ? kRevealStep - kFadeSeconds : kRevealStep));
        steps.push_back(tint(length));
    }
    bg->runAction(eng::Sequence::create(steps));
}

void WolfSlotsScene::showTwinLine(int reel, bool left, int step, int count) {
    if (reel < 0 || static_cast<size_t>(reel) >= getColumns().size()) return;
    const eng::Vec2 at = getColumns()[static_cast<size_t>(reel)]->getPosition() +
                         eng::Vec2(left ? -kLineOffset : kLineOffset, 0);
    eng::Sprite* line = looping(m_twinFrameLayer.get(), theme().framePattern("twins_frame_anim"), kLineFrames,
                                kLineFrameTime, at);
    if (count >= 3 && count <= 5) {
        const int from = revealStep(step, count);
        std::vector<eng::FiniteTimeAction*> steps;
        if (from > 2) steps.push_back(tint(from));
        for (int length = from + 1; length <= count; ++length) {
            // The line appears without a fade, so each change waits a full reveal step.
            steps.push_back(eng::DelayTime::create(kRevealStep));
            steps.push_back(tint(length));
        }
        if (!steps.empty()) line->runAction(eng::Sequence::create(steps));
    }
    // One line is kept for each side; the new one replaces the line at the former edge, which
    // moves the frame outwards.
    eng::RefPtr<eng::Sprite>& side = left ? m_leftTwinLine : m_rightTwinLine;
    if (side) side->removeFromParent();
    side = line;
}

void WolfSlotsScene::twinsShowEnd() {
    // Emptied before the call, so ending the reveal a second time does nothing.
    if (const StepChain::Next next = std::exchange(m_requestNext, nullptr)) next();
}

void WolfSlotsScene::onWheelStoped(eng::Ref* notice) {
    if (isLeaving()) return;
    const auto* named = dynamic_cast<WheelNotice*>(notice);
    // The notice must carry a wheel number within the columns, because it is used as an index
    // below.
    if (!named || named->wheel() < 0 || static_cast<size_t>(named->wheel()) >= getColumns().size()) return;
    const size_t i = static_cast<size_t>(named->wheel());
    getAnimLayer()->removeAllChildren();
    if (i < m_twins.size() && m_twins[i] == 1) {
        if (eng::Node* bg = m_twinBgLayer->getChildByTag(static_cast<int>(i)))
            bg->runAction(eng::Sequence::create(eng::FadeOut::create(kFadeSeconds), eng::RemoveSelf::create()));
        // The frame encloses the whole run, so the first twin to land removes both lines, while
        // each background fades only with its own reel.
        m_twinFrameLayer->removeAllChildren();
        m_leftTwinLine.reset();
        m_rightTwinLine.reset();
    }
    playLandingAnimation(i);
    const ScatterTally tally = scattersUpTo(i);
    if (tally.here) {
        // The sound index starts at zero: a tally of 1 asks for sound 0, a tally of 2 for sound 1.
        sound()->playRollSpecial(tally.count - 1);
    } else {
        sound()->playRollStop();
    }
    // The light only: the next reel keeps its time.
    if (tally.count > 1) highlightWheel(i + 1);
    finishLanding(i, kNextStopDelay);
}

// Passes the stop on to the reel after `n`. A single reel is stopped alone, but a twin takes the
// rest of its run with it at the same delay. With twins 1 to 3, the landing of reel 0 stops all
// three and leaves reel 4 for later.
void WolfSlotsScene::stopAfterLanding(size_t n, float delay) {
    const size_t next = n + 1;
    if (next >= getColumns().size() || !getColumns()[next]->isRolling()) return;
    if (!isTwin(next)) {
        stopWheel(next, delay);
        return;
    }
    for (size_t reel = next; reel < getColumns().size() && isTwin(reel); ++reel) {
        if (getColumns()[reel]->isRolling()) stopWheel(reel, delay);
    }
}

// Every reel still rolling gets the same short delay, so they no longer wait for one another to
// land.
void WolfSlotsScene::hurryWheels(float /*step*/) {
    for (size_t reel = 0; reel < getColumns().size(); ++reel) {
        if (getColumns()[reel]->isRolling()) stopWheel(reel, kStopStep);
    }
}

void WolfSlotsScene::markFreeSpinCell(size_t reel, int row) {
    const SlotsTheme& t = theme();
    const eng::Vec2 at = cellPosition(reel, row);
    const auto scatter = getItemMap().find(t.scatter);
    // The picture comes from the item map when it has the scatter, else from the theme's own frame
    // name.
    eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName(
        scatter != getItemMap().end() ? scatter->second.imgName : t.frame("item_scatter"));
    mark->setPosition(at);
    getAnimLayer()->addChild(mark);
    mark->runAction(forever(frames(t.framePattern("item_scatter_anim"), t.scatterAnimFrames, 1.0f / 18)));
    // The animated mark replaces the symbol, which would otherwise show beneath it.
    hideCell(reel, row);
    showSelectFrame(at);
}

// Shows one winning line: the columns are set back to the landed symbols, the previous line's
// animations are removed, and the chosen cells are animated.
void WolfSlotsScene::animLine(size_t index) {
    const SpinData& last = lastRecord();
    if (index >= last.combinations.size()) return;
    const Board& board = theme().board;
    // The cells are not all shown again: the scatters keep what their own animations leave.
    for (size_t wheel = 0; wheel < getColumns().size(); ++wheel)
        getColumns()[wheel]->reset(wheelColumn(last.matrix, wheel), false);
    getAnimLayer()->removeAllChildren();
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            // Scatter cells are left as they are, since showing one would put the symbol under its
            // running animation.
            if (cellOf(last.scatterMatrix, reel, static_cast<size_t>(row)) != 1) showCell(reel, row);
        }
    }
    const Combination& line = last.combinations[index];
    setTip(line.lineNumber, line.win);
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        // The line's lists may be shorter than the board; a reel they do not cover counts as not
        // chosen.
        if (reel >= line.winLine.size() || reel >= line.lineChoose.size() || line.lineChoose[reel] != 1) continue;
        const int row = line.winLine[reel];
        // A row the board does not have is left out; the line's other cells still show.
        if (!board.shows(static_cast<int>(reel), row)) continue;
        // The last argument falls by 5 a reel: 10 for reel 0, 0 for reel 2 and -10 for reel 4.
        animLineCell(reel, row, cellOf(last.matrix, reel, static_cast<size_t>(row)), 10 - 5 * static_cast<float>(reel));
    }
}
