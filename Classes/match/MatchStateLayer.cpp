/*
 * Builds two layers in the same box, the "no match" picture and the contest's figures, and shows
 * exactly one of them at a time. No contest data is kept here: initInfo and updateInfo both go
 * through show, which reads the shared QuickMatchCenter of this kind afresh. A new answer must
 * therefore be stored there before updateInfo is called.
 */
#include "match/MatchStateLayer.h"

#include "art/Sprite.h"
#include "match/QuickMatchCenter.h"
#include "text/TextLabel.h"

namespace {

constexpr const char* kFont = "Arial";
const eng::Color3B kGold(247, 197, 25);

void addFrame(eng::Node* parent, const char* frame, const eng::Vec2& at) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(at);
    parent->addChild(sprite);
}

bool addText(eng::Node* parent, const char* text, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, 17);
    if (!label) return false;
    label->setPosition(at);
    parent->addChild(label);
    return true;
}

}  // namespace

MatchStateLayer* MatchStateLayer::create(MatchType type) {
    return eng::create<MatchStateLayer>(type);
}

bool MatchStateLayer::init(MatchType type) {
    // getInstance gives null for a value that is neither kind; refusing it here lets show use the
    // center without a null check.
    if (!eng::Layer::init() || !QuickMatchCenter::getInstance(type)) return false;
    m_matchType = type;
    setContentSize(eng::Size(kWidth, kHeight));
    // The anchor has to count for the position, or the centre anchor set next would not make
    // setPosition place the middle of the box.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    m_noMatchLayer = eng::Layer::create();
    m_matchInfoLayer = eng::Layer::create();
    if (!m_noMatchLayer || !m_matchInfoLayer) return false;
    addChild(m_noMatchLayer.get());
    addChild(m_matchInfoLayer.get());
    addFrame(m_noMatchLayer.get(), "match_no_match.png", eng::Vec2(84, 50));

    eng::Layer* info = m_matchInfoLayer.get();
    addFrame(info, "match_avatar.png", eng::Vec2(15, 87));
    m_playersLabel = NumberLabel::create(0, kFont, 19, "", "", NumberFormatOriginal);
    if (!addText(info, "Players:", eng::Vec2(65, 87)) || !m_playersLabel) return false;
    m_playersLabel->setPosition(eng::Vec2(115, 87));
    m_playersLabel->setColor(kGold);
    info->addChild(m_playersLabel.get());
    addFrame(info, "match_dollar.png", eng::Vec2(15, 58));
    if (!addText(info, "Prize Pool", eng::Vec2(72, 58))) return false;
    eng::Sprite* poolBackground = eng::Sprite::createWithSpriteFrameName("match_jackpot_bg.png");
    poolBackground->setPosition(eng::Vec2(84, 25));
    info->addChild(poolBackground);
    // The 10000 is a starting value only: initInfo below either replaces it with the jackpot or
    // hides the whole layer.
    m_poolLabel = NumberLabel::create(10000, kFont, 19, "", "", NumberFormatOriginalDollar);
    if (!m_poolLabel) return false;
    const eng::Size back = poolBackground->getContentSize();
    m_poolLabel->setHorizontalAlignment(eng::TextHAlignment::Right);
    // Anchored at the right edge, so a longer amount grows to the left. On a background 140 wide
    // that edge stays at x = 90.
    m_poolLabel->setAnchorPoint(eng::Vec2(1, 0.5f));
    m_poolLabel->setPosition(eng::Vec2(back.width / 2 + 20, back.height / 2));
    m_poolLabel->setColor(kGold);
    poolBackground->addChild(m_poolLabel.get());
    initInfo();
    return true;
}

void MatchStateLayer::initInfo() {
    show(false);
}

void MatchStateLayer::updateInfo() {
    show(true);
}

void MatchStateLayer::show(bool counting) {
    const QuickMatchCenter* center = QuickMatchCenter::getInstance(m_matchType);
    // A frozen contest counts as no match, and so does kUnknown, the status a fresh center holds
    // until an answer has been stored.
    const bool running = center->matchStatus == QuickMatchCenter::kMatching;
    m_noMatchLayer->setVisible(!running);
    m_matchInfoLayer->setVisible(running);
    // The hidden labels keep their old figures; the next call that finds a running contest
    // overwrites them.
    if (!running) return;
    // Only the pool ever counts up; the number of players is set at once in both cases.
    m_poolLabel->setNumber(center->jackpot, counting, kPoolCount);
    m_playersLabel->setNumber(center->totalPlayers, false, 0);
}
