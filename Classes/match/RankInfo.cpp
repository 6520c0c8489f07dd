/*
 * Builds one row and redraws it from a single stored record. Creation lays out the child nodes
 * once; afterwards resetInfo alone decides texts, colours, cover and visibility, and it takes the
 * row's data from m_info, so new data must be stored before a redraw. A change stores the record
 * at once but draws it only in the middle of the flip, so getInfo can be ahead of the screen for a
 * while.
 */
#include "match/RankInfo.h"

#include <cstdio>

#include "base/Log.h"
#include "scene/actions/Actions.h"
#include "util/DataCenter.h"
#include "util/Singleton.h"
#include "util/Util.h"

namespace {

constexpr const char* kFont = "Arial";
const eng::Color3B kGrey(190, 190, 190);
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kBlack(0, 0, 0);

// The anchor sits at the middle of the left edge, so text of any length starts at `at` and grows
// to the right. Returns null, with nothing added to the parent, when the label cannot be made.
eng::TextLabel* leftLabel(eng::Node* parent, const char* text, float size, const eng::Vec2& at) {
    eng::TextLabel* label = eng::TextLabel::create(text, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

RankInfo* RankInfo::create(const QuickMatchInfo& info) {
    return eng::create<RankInfo>(info);
}

bool RankInfo::init(const QuickMatchInfo& info) {
    if (!eng::Sprite::initWithSpriteFrameName("match_info_bg.png")) return false;
    m_info = info;
    const eng::Size size = getContentSize();
    m_avatar = AvatarView::create(eng::Size(61, 61));
    m_cover = eng::Sprite::createWithSpriteFrameName("match_info_cover.png");
    if (!m_avatar) return false;
    m_avatar->setPosition(eng::Vec2(33, 33));
    addChild(m_avatar.get(), 0);
    m_cover->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(m_cover.get(), 1);
    m_placeLabel = leftLabel(this, "", 22, eng::Vec2(84, 53));
    m_caption = leftLabel(this, "score:", 19, eng::Vec2(84, 35));
    m_scoreLabel = leftLabel(this, "", 15, eng::Vec2(84, 14));
    if (!m_placeLabel || !m_caption || !m_scoreLabel) return false;
    m_caption->setColor(kGrey);
    m_scoreLabel->setColor(kGrey);
    resetInfo();
    return true;
}

void RankInfo::setInfo(const QuickMatchInfo& info, float delay) {
    // Both records must exist for the shortcut, so an empty row given another empty record still
    // runs the flip and stays hidden.
    if (info.isExist && m_info.isExist && info.win == m_info.win && info.rank == m_info.rank &&
        info.uid == m_info.uid) {
        return;
    }
    m_info = info;
    changeInfo(delay);
}

void RankInfo::changeInfo(float delay) {
    // A newer change runs its own flip beside one still running; each draws the row shown then.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay + kFlipWait), eng::ScaleTo::create(kHalfFlip, 1, 0),
                                    eng::CallFunc::create(this, &RankInfo::flipHalf),
                                    eng::ScaleTo::create(kHalfFlip, 1, 1)));
}

void RankInfo::flipHalf() {
    resetInfo();
}

void RankInfo::resetInfo() {
    if (!m_info.isExist) {
        m_scoreLabel->setString("--");
        m_placeLabel->setString("# ");
        m_cover->setSpriteFrame("match_info_cover.png");
        for (eng::TextLabel* label : {m_placeLabel.get(), m_caption.get(), m_scoreLabel.get()}) label->setColor(kBlack);
        m_avatar->setVisible(false);
        setVisible(false);
        return;
    }
    m_scoreLabel->setString(Util::formatCoins(m_info.win));
    char place[24];
    // The longest int takes 11 characters, so with "# " and the closing zero 14 of the 24 bytes
    // are used.
    std::snprintf(place, sizeof place, "# %d", m_info.rank);
    m_placeLabel->setString(place);
    m_avatar->setVisible(true);
    const DataCenter* dc = Singleton<DataCenter>::getInstance();
    if (m_info.uid == dc->playerId) {
        m_cover->setSpriteFrame("match_info_self_cover.png");
        for (eng::TextLabel* label : {m_placeLabel.get(), m_caption.get(), m_scoreLabel.get()}) label->setColor(kBlack);
        m_avatar->setAvatarUrl(dc->playerId, dc->avatar);
    } else {
        // Both branches set the cover and all three colours, because the same row may have shown
        // the other kind of player before.
        m_cover->setSpriteFrame("match_info_cover.png");
        m_caption->setColor(kGrey);
        m_scoreLabel->setColor(kGrey);
        m_placeLabel->setColor(kWhite);
        if (m_info.playerInfo.isExist) {
            m_avatar->setAvatarUrl(m_info.playerInfo.playerId, m_info.playerInfo.avatar);
        } else {
            eng::log("设置头像");
            eng::log("playerInfo.isExist = false");
            m_avatar->setAvatarUrl("", "");
        }
    }
    setVisible(true);
}
