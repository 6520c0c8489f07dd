/*
 * Gives the cascade scene its badge ladder and the look of lifted and selected cells. init() hangs
 * the badge pairs on the board frame, and the overrides then change them as the play moves on.
 * m_lit and m_unlit run in parallel, so one index names both pictures of a badge. Which values
 * they show depends on the mode: showValues() switches at once, while countValues() runs through
 * the numbers between.
 */
#include "classic_slots/maya/MayaSlotsScene.h"

#include <algorithm>
#include <string>

#include "art/Animation.h"
#include "art/Sprite.h"
#include "art/FrameCache.h"
#include "classic_slots/maya/MayaTicketEvent.h"
#include "classic_slots/template/MachineSceneActions.h"

using namespace machine_scene;

namespace {

constexpr int kSelectFramePasses = 4;
constexpr float kSelectFrameTime = 1.0f / 32;
constexpr float kCountSeconds = 1.0f;
constexpr unsigned kBlinks = 5;
// A lifted symbol with frames of its own shrinks away after them in this long, the others faster.
constexpr float kAnimatedShrink = 1.0f;
constexpr float kPlainShrink = 0.5f;
constexpr float kGlowSeconds = 0.5f;

std::string litFrame(int value) {
    return "maya_badge_" + std::to_string(value) + ".png";
}
std::string unlitFrame(int value) {
    return "maya_badgebg_" + std::to_string(value) + ".png";
}

// The frames of `stem` from value `from` to `to`, either way, in one second.
eng::Animate* counting(const char* stem, int from, int to) {
    eng::Animation* animation = eng::Animation::create();
    const int step = from <= to ? 1 : -1;
    int n = 0;
    // The end is tested after the frame is added, so both ends are included and equal ends give
    // one frame. From 5 to 15 gives the eleven values 5, 6 and so on to 15, and from 15 to 5 the
    // same values backwards.
    for (int v = from;; v += step) {
        const std::string name = std::string(stem) + std::to_string(v) + ".png";
        // A value without a picture is skipped and not counted in n, so the remaining frames still
        // fill the whole second.
        if (eng::SpriteFrame* frame = eng::FrameCache::getInstance()->getSpriteFrame(name)) {
            animation->addSpriteFrame(frame);
            ++n;
        }
        if (v == to) break;
    }
    // The lower bound of 1 keeps the division valid when no frame was found.
    animation->setDelayPerUnit(kCountSeconds / static_cast<float>(std::max(1, n)));
    return eng::Animate::create(animation);
}

}  // namespace

MayaSlotsScene::MayaSlotsScene() {
    addPart<MayaTicketEvent>();
}

bool MayaSlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    // The base goes first, because the badges need its board frame and the mode is read from its
    // spin state.
    if (!ClassicMachine::init(data, info)) return false;
    eng::Sprite* frame = getFrame();
    for (int i = 0; i < MayaTheme::kBadges; ++i) {
        eng::Sprite* unlit = eng::Sprite::createWithSpriteFrameName(unlitFrame(MayaTheme::badgeValue(i, false)));
        eng::Sprite* lit = eng::Sprite::createWithSpriteFrameName(litFrame(MayaTheme::badgeValue(i, false)));
        unlit->setPosition(MayaTheme::badgePosition(i));
        lit->setPosition(MayaTheme::badgePosition(i));
        frame->addChild(unlit);
        frame->addChild(lit);
        m_unlit.push_back(unlit);
        m_lit.push_back(lit);
    }
    // The badges were created with their normal values. They start on the free-spin ones if free
    // spins are running or if the latest record has just awarded some. The empty test must precede
    // back(), which is undefined on an empty vector.
    showValues(spinState().status == StatusFreeSpin || (!spinState().records.empty() &&
                                                        spinState().records.back().freeCount >= 1));
    showBadgeLit(0);
    return true;
}

void MayaSlotsScene::showValues(bool freeSpins) {
    for (size_t i = 0; i < m_lit.size(); ++i) {
        const int value = MayaTheme::badgeValue(static_cast<int>(i), freeSpins);
        // A count still running would replace the picture set below at its next frame, so it is
        // stopped first.
        m_lit[i]->stopAllActions();
        m_unlit[i]->stopAllActions();
        m_lit[i]->setSpriteFrame(litFrame(value));
        m_unlit[i]->setSpriteFrame(unlitFrame(value));
    }
}

void MayaSlotsScene::countValues(bool intoFreeSpins) {
    for (size_t i = 0; i < m_lit.size(); ++i) {
        // The start is the opposite mode's value: going in, the badges count 1 to 3, 2 to 6, 3 to
        // 9 and 5 to 15, and coming out they go the other way.
        const int from = MayaTheme::badgeValue(static_cast<int>(i), !intoFreeSpins);
        const int to = MayaTheme::badgeValue(static_cast<int>(i), intoFreeSpins);
        m_lit[i]->stopAllActions();
        m_unlit[i]->stopAllActions();
        m_lit[i]->runAction(counting("maya_badge_", from, to));
        m_unlit[i]->runAction(counting("maya_badgebg_", from, to));
    }
}

void MayaSlotsScene::resetLadder() {
    showValues(spinState().status == StatusFreeSpin);
    showBadgeLit(0);
}

// One picture of each pair is visible at a time. An index that names no badge leaves them all
// unlit.
void MayaSlotsScene::showBadgeLit(int badge) {
    for (size_t i = 0; i < m_lit.size(); ++i) {
        const bool lit = static_cast<int>(i) == badge;
        m_lit[i]->setVisible(lit);
        m_unlit[i]->setVisible(!lit);
    }
}

void MayaSlotsScene::highlightStarted(int step) {
    // Steps 0 to 3 blink their own badge and later ones stay on badge 3. A negative step becomes a
    // huge index and fails the bounds test below.
    const size_t badge = static_cast<size_t>(std::min(step, MayaTheme::kBadges - 1));
    if (badge < m_lit.size()) m_lit[badge]->runAction(eng::Blink::create(kHighlightSeconds, kBlinks));
}

void MayaSlotsScene::liftedSymbol(eng::Sprite* copy, int id, int) {
    const SlotsTheme& t = theme();
    // A symbol without frames waits as long as an animated one plays, so both start to shrink at
    // the same moment.
    eng::FiniteTimeAction* highlight = eng::DelayTime::create(kHighlightSeconds);
    float shrink = kPlainShrink;
    for (const AnimatedSymbol& animated : t.animatedSymbols) {
        // Entries without frames are passed over, which also keeps the division below from
        // dividing by zero.
        if (animated.id != id || animated.frames < 1) continue;
        highlight = frames(t.framePattern(animated.stem), animated.frames,
                           kHighlightSeconds / static_cast<float>(animated.frames));
        shrink = kAnimatedShrink;
        break;
    }
    // The glow: the same picture drawn additively over it, flashing up as the symbol goes.
    eng::Sprite* glow = eng::Sprite::createWithSpriteFrameName(copy->getResourceName());
    glow->setPosition(copy->getPosition());
    glow->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
    glow->setOpacity(0);
    getAnimLayer()->addChild(glow, 4);
    // The glow stays transparent through the highlight, then brightens while shrinking to nothing
    // in half a second. A plain symbol vanishes with it; an animated one takes a full second and
    // outlasts it.
    glow->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kHighlightSeconds),
         eng::Spawn::create({eng::FadeIn::create(kGlowSeconds), eng::ScaleTo::create(kGlowSeconds, 0)}),
         eng::RemoveSelf::create()}));
    copy->runAction(eng::Sequence::create({highlight, eng::ScaleTo::create(shrink, 0), eng::RemoveSelf::create()}));
}

void MayaSlotsScene::showSelectFrame(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    eng::Sprite* frame =
        eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(t.framePattern(t.selectFrameStem), 0));
    frame->setPosition(point);
    frame->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
    getAnimLayer()->addChild(frame, 5);
    // With Maya's 9 frames at 1/32 s, one pass takes about 0.28 s and the four passes about 1.1 s.
    frame->runAction(eng::Sequence::create(
        eng::Repeat::create(frames(t.framePattern(t.selectFrameStem), t.selectFrameFrames, kSelectFrameTime),
                            kSelectFramePasses),
        eng::RemoveSelf::create()));
}

void MayaSlotsScene::dressSnapShot(eng::Layer* dressing, const eng::Color3B& colour) {
    // A sprite of its own, so the tint does not touch the frame of the live board.
    eng::Sprite* frame = eng::Sprite::create(getResPath(theme().frameFile));
    frame->setPosition(theme().framePosition);
    frame->setColor(colour);
    dressing->addChild(frame);
}

void MayaSlotsScene::freeSpinsEntered() {
    countValues(true);
}

const SpinData& MayaSlotsScene::returnRecord() const {
    const std::vector<SpinData>& history = spinState().history;
    // Returned by reference into the spin state, so use it before the history changes.
    return history.empty() ? lastRecord() : history.back();
}

void MayaSlotsScene::normalPlayEntered() {
    const SpinData& back = returnRecord();
    const Board& board = theme().board;
    for (size_t reel = 0; reel < static_cast<size_t>(board.reelCount()); ++reel) {
        for (int row = 0; row < board.rows(static_cast<int>(reel)); ++row) {
            // The marks come from the record being returned to, not from the last free spin: a
            // cell holding 1 in scatterChoose gets one.
            if (cellOf(back.scatterChoose, reel, static_cast<size_t>(row)) == 1)
                showScatterMark(cellPosition(reel, row));
        }
    }
    countValues(false);
}
