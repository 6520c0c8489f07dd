/*
 * Lays out one leader's card once and refills it on demand. The init method places avatar, cover,
 * trophy and the two amounts, then passes its row to setInfo, the same path a later refresh takes.
 * The trophy is chosen at creation, so a card stands for a place while the player on it may
 * change. setInfo uses the children without checking them, so it needs an init that succeeded.
 */
#include "match/TopInfo.h"

#include "base/Log.h"
#include "util/Util.h"

namespace {

// The anchor at the right middle makes `at` the end of the text, so a longer amount grows to the
// left and both amounts keep one right edge.
eng::TextLabel* rightLabel(eng::Node* parent, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create("---", "Arial", 16);
    if (!label) return nullptr;
    label->setHorizontalAlignment(eng::TextHAlignment::Right);
    label->setAnchorPoint(eng::Vec2(1, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// A place other than 1 or 2 takes the third trophy, so a fourth card would show it as well.
const char* trophy(int place) {
    if (place == 1) return "match_1stTrophy.png";
    if (place == 2) return "match_2ndTrophy.png";
    return "match_3rdTrophy.png";
}

}  // namespace

TopInfo* TopInfo::create(const QuickMatchInfo& info, int place) {
    return eng::create<TopInfo>(info, place);
}

bool TopInfo::init(const QuickMatchInfo& info, int place) {
    if (!eng::Sprite::initWithSpriteFrameName("match_result_bg.png")) return false;
    const eng::Size size = getContentSize();
    m_avatar = AvatarView::create(eng::Size(61, 61));
    if (!m_avatar) return false;
    m_avatar->setPosition(eng::Vec2(33, 77));
    addChild(m_avatar.get(), 0);
    eng::Sprite* cover = eng::Sprite::createWithSpriteFrameName("match_result_cover.png");
    cover->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    // Order 1 puts the cover above the avatar, which has order 0.
    addChild(cover, 1);
    eng::Sprite* cup = eng::Sprite::createWithSpriteFrameName(trophy(place));
    cup->setPosition(eng::Vec2(125, 70));
    addChild(cup, 1);
    m_scoreLabel = rightLabel(this, eng::Vec2(128, 31));
    m_prizeLabel = rightLabel(this, eng::Vec2(128, 12));
    if (!m_scoreLabel || !m_prizeLabel) return false;
    setInfo(info);
    return true;
}

void TopInfo::setInfo(const QuickMatchInfo& info) {
    m_info = info;
    // An empty row has to overwrite both amounts and the picture, or the card would go on showing
    // its previous player.
    if (!info.isExist) {
        m_scoreLabel->setString("---");
        m_prizeLabel->setString("---");
        m_avatar->setAvatarUrl("", "");
        return;
    }
    m_scoreLabel->setString(Util::formatCoins(info.win));
    m_prizeLabel->setString("$ " + Util::formatCoins(info.bonus));
    if (info.playerInfo.isExist) {
        m_avatar->setAvatarUrl(info.playerInfo.playerId, info.playerInfo.avatar);
    } else {
        eng::log("设置头像");
        eng::log("playerInfo.isExist = false");
        m_avatar->setAvatarUrl("", "");
    }
}
