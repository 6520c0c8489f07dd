/*
 * Puts the ladder of badges over the reels and sends lifted symbols flying to it. init builds the
 * badges once in index order; resetLadder and showBadgeLit then swap their pictures in place, and
 * liftedSymbol only reads where they stand. A flying copy takes the lit picture itself but leaves
 * the ladder alone, as lighting it is a separate call. The snapshot gets sprites of its own and
 * does not touch the live ladder.
 */
#include "classic_slots/cowboy/CowboySlotsScene.h"

#include <string>

#include "art/Sprite.h"
#include "classic_slots/cowboy/CowboyTicketEvent.h"
#include "classic_slots/template/MachineSceneActions.h"
#include "util/Util.h"

using namespace machine_scene;

namespace {

// The symbol pictures that play their frames as they are lifted; the others stay still meanwhile.
constexpr float kFlightSeconds = 1.0f;
constexpr float kFlightScale = 0.5f;
// With the theme's 16 frames a pass lasts 16 / 32 = 0.5 s, so the select frame stays for 4 x 0.5 =
// 2 s.
constexpr int kSelectFramePasses = 4;
constexpr float kSelectFrameTime = 1.0f / 32;
constexpr int kBadgeZ = 3;
constexpr int kMoveBadgeSounds = 5;

}  // namespace

CowboySlotsScene::CowboySlotsScene() {
    // Added in the constructor, so the part is in place before init runs.
    addPart<CowboyTicketEvent>();
}

bool CowboySlotsScene::init(const SlotsSceneData& data, const GameInfo& info) {
    if (!ClassicMachine::init(data, info)) return false;
    const SlotsTheme& t = theme();
    eng::Layer* reels = getWheelLayer();
    eng::Sprite* totem = eng::Sprite::createWithSpriteFrameName("totem_sheep.png");
    totem->setPosition(eng::Vec2(480, 580));
    reels->addChild(totem, kBadgeZ);
    for (int i = 0; i < CowboyTheme::kBadges; ++i) {
        eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName(t.frame("badge_dark"));
        badge->setPosition(CowboyTheme::badgePosition(i));
        reels->addChild(badge, kBadgeZ);
        // Stored before the skip below, so the list's index equals the theme's badge index even
        // for badges without a count. The count sprites are not stored: lighting a badge changes
        // only the picture beneath them.
        m_badges.push_back(badge);
        if (CowboyTheme::badgeFreeSpins(i) <= 0) continue;
        eng::Sprite* count =
            eng::Sprite::createWithSpriteFrameName(t.frame("free_" + std::to_string(CowboyTheme::badgeFreeSpins(i))));
        count->setPosition(CowboyTheme::badgePosition(i));
        reels->addChild(count, kBadgeZ);
    }
    return true;
}

void CowboySlotsScene::resetLadder() {
    for (eng::Sprite* badge : m_badges) badge->setSpriteFrame(theme().frame("badge_dark"));
}

// Leaves the other badges as they are, so lit ones add up until resetLadder. An index such as -1
// or 8 does nothing.
void CowboySlotsScene::showBadgeLit(int badge) {
    if (badge >= 0 && static_cast<size_t>(badge) < m_badges.size())
        m_badges[static_cast<size_t>(badge)]->setSpriteFrame(theme().frame("badge"));
}

void CowboySlotsScene::liftedSymbol(eng::Sprite* copy, int id, int step) {
    const SlotsTheme& t = theme();
    // A still symbol waits exactly as long as an animated one plays, so symbols lifted together
    // also take off together.
    eng::FiniteTimeAction* highlight = eng::DelayTime::create(kHighlightSeconds);
    for (const AnimatedSymbol& animated : t.animatedSymbols) {
        // Passing over an entry without frames also keeps the division below from dividing by
        // zero.
        if (animated.id != id || animated.frames < 1) continue;
        highlight = frames(t.framePattern(animated.stem), animated.frames,
                           kHighlightSeconds / static_cast<float>(animated.frames));
        break;
    }
    // A negative badge number turns into a huge size_t and fails the bounds test below; the copy
    // then shrinks where it stands instead of flying.
    const size_t badge = static_cast<size_t>(badgeFor(step));
    const eng::Vec2 to = badge < m_badges.size() ? getWheelLayer()->convertToWorldSpace(m_badges[badge]->getPosition())
                                                 : copy->getPosition();
    // The callback runs after this method has returned, so it captures its own copy of the name.
    const std::string lit = t.frame("badge");
    copy->runAction(eng::Sequence::create(
        {highlight, eng::CallFuncWithNode::create([lit](eng::Node* node) {
             if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setSpriteFrame(lit);
         }),
         eng::Spawn::create({eng::MoveTo::create(kFlightSeconds, to), eng::ScaleTo::create(kFlightSeconds, kFlightScale)}),
         eng::RemoveSelf::create()}));
}

void CowboySlotsScene::playMoveBadgeSound() {
    const std::string name = "sound/cowboy_move_badge_" + std::to_string(Util::randNum() % kMoveBadgeSounds);
    sound()->playSound(getResPath(name).c_str(), false);
}

// True with 2 free spins left and none newly won; false with 1 left, or whenever the spin won
// more.
bool CowboySlotsScene::freeSpinButtonContinues() const {
    return spinState().freeSpinsLeft > 1 && !spinState().winMoreFree;
}

void CowboySlotsScene::showSelectFrame(const eng::Vec2& point) {
    const SlotsTheme& t = theme();
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName(eng::Animation::frameName(t.framePattern(t.selectFrameStem), 0));
    frame->setPosition(point);
    // Both factors are one, so the picture's light is added to the cell beneath and its black
    // parts do not show.
    frame->setBlendFunc(eng::BlendFunc{eng::kBlendOne, eng::kBlendOne});
    getAnimLayer()->addChild(frame, 5);
    frame->runAction(eng::Sequence::create(
        eng::Repeat::create(frames(t.framePattern(t.selectFrameStem), t.selectFrameFrames, kSelectFrameTime),
                            kSelectFramePasses),
        eng::RemoveSelf::create()));
}

// Repeats the positions used by init, so a change there is needed here too. The badges are dark
// whatever the ladder shows at the moment, and each sprite is tinted with the given colour.
void CowboySlotsScene::dressSnapShot(eng::Layer* dressing, const eng::Color3B& colour) {
    const SlotsTheme& t = theme();
    const auto add = [dressing, &colour](eng::Sprite* sprite, const eng::Vec2& at) {
        sprite->setPosition(at);
        sprite->setColor(colour);
        dressing->addChild(sprite);
    };
    add(eng::Sprite::create(getResPath(t.frameFile)), t.framePosition);
    add(eng::Sprite::createWithSpriteFrameName("totem_sheep.png"), eng::Vec2(480, 580));
    for (int i = 0; i < CowboyTheme::kBadges; ++i) {
        add(eng::Sprite::createWithSpriteFrameName(t.frame("badge_dark")), CowboyTheme::badgePosition(i));
        if (CowboyTheme::badgeFreeSpins(i) > 0)
            add(eng::Sprite::createWithSpriteFrameName(t.frame("free_" + std::to_string(CowboyTheme::badgeFreeSpins(i)))),
                CowboyTheme::badgePosition(i));
    }
}
