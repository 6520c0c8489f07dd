/*
 * Builds one leaderboard row as a table cell and fills it from a player record. init creates the
 * labels and the picture at fixed places, then calls setInfo, which can later be called again to
 * give the same cell another player's data. The list reuses cells this way, so whatever depends on
 * the player is written in setInfo and the fixed layout stays in init.
 */
#include "match/MatchInfoNode.h"

#include <cstdio>

#include "art/Sprite.h"
#include "scene/Scene.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

constexpr float kTextSize = 22;
const eng::Color3B kWhite(255, 255, 255);

// Hands back null when the label cannot be made. init tests for that before going on, because
// setInfo uses the labels without checking them.
eng::TextLabel* label(eng::Node* parent, const eng::Vec2& at) {
    eng::TextLabel* text = eng::TextLabel::create("", MatchInfoNode::kFont, kTextSize);
    if (!text) return nullptr;
    text->setPosition(at);
    parent->addChild(text);
    return text;
}

}  // namespace

const eng::Color3B MatchInfoNode::kGold(255, 200, 0);

MatchInfoNode* MatchInfoNode::create(const MatchPlayerInfo& info) {
    return eng::create<MatchInfoNode>(info);
}

bool MatchInfoNode::init(const MatchPlayerInfo& info) {
    if (!eng::TableViewCell::init()) return false;
    eng::Layer* row = eng::Layer::create();
    if (!row) return false;
    row->setContentSize(eng::Size(kWidth, kHeight));
    setContentSize(eng::Size(kWidth, kHeight));
    addChild(row);
    eng::Sprite* line = eng::Sprite::createWithSpriteFrameName("tour_split_line.png");
    line->setPosition(eng::Vec2(kWidth / 2, 0));
    row->addChild(line);
    m_rank = label(row, eng::Vec2(40, 25));
    m_avatar = AvatarView::create(eng::Size(40, 40));
    if (!m_rank || !m_avatar) return false;
    m_avatar->setPosition(eng::Vec2(75, 25));
    row->addChild(m_avatar.get());
    m_name = eng::TextLabel::create("", kFont, kTextSize, eng::Size(150, kHeight), eng::TextHAlignment::Left,
                                    eng::TextVAlignment::Center);
    if (!m_name) return false;
    m_name->setPosition(eng::Vec2(175, 25));
    row->addChild(m_name.get());
    m_winnings = label(row, eng::Vec2(285, 25));
    m_prize = label(row, eng::Vec2(410, 25));
    if (!m_winnings || !m_prize) return false;
    // Has to come after the elements exist, since setInfo writes to them directly.
    setInfo(info);
    // A new row's name is white; the player's own turns gold when the list writes it.
    m_name->setColor(kWhite);
    return true;
}

// Ranks count from 1, so 3 is still gold and 4 is white.
eng::Color3B MatchInfoNode::buildRankColor(int rank) {
    return rank < 4 ? kGold : kWhite;
}

// The rate is a fraction: 0.125 in the running global board gives "JP X 12.5 %".
std::string MatchInfoNode::prizeText(const MatchPlayerInfo& info) {
    if (info.mod != CurrentGlobal) return Util::formatScore(info.prize);
    char text[48];
    std::snprintf(text, sizeof text, "JP X %.1f %%", static_cast<double>(info.prizeRate) * 100.0);
    return text;
}

// A reused cell still carries the previous player's texts and colours, so both colours are set in
// either case, never just the gold one.
void MatchInfoNode::setInfo(const MatchPlayerInfo& info) {
    m_rank->setString(std::to_string(info.rank));
    m_rank->setColor(buildRankColor(info.rank));
    m_avatar->setAvatarUrl(info.playerId, info.avatarId);
    m_name->setString(info.playerName);
    const bool own = info.playerId == Singleton<DataCenter>::getInstance()->playerId;
    m_name->setColor(own ? kGold : kWhite);
    m_winnings->setString(Util::formatScore(info.totalWinnings));
    m_prize->setString(prizeText(info));
}
