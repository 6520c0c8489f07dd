#pragma once
// One row of the quick-match list around the player: avatar, place and score, the player's own row
// on its highlighted cover. A row whose place, score or player changes flips over to show it; an
// empty row hides.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "match/QuickMatchInfo.h"
#include "text/TextLabel.h"
#include "widgets/AvatarView.h"

class RankInfo : public eng::Sprite {
public:
    static constexpr float kFlipWait = 1.0f;
    static constexpr float kHalfFlip = 0.5f;

    [[nodiscard]] static RankInfo* create(const QuickMatchInfo& info);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(const QuickMatchInfo& info);

    // Flips to `info` after `delay` + 1 s, unless it shows the same place, score and player.
    void setInfo(const QuickMatchInfo& info, float delay);
    void changeInfo(float delay);
    // The row is edge-on: it draws the row it shows now.
    void flipHalf();
    void resetInfo();

    const QuickMatchInfo& getInfo() const { return m_info; }
    AvatarView* getAvatar() const { return m_avatar.get(); }
    eng::Sprite* getCover() const { return m_cover.get(); }
    eng::TextLabel* getPlaceLabel() const { return m_placeLabel.get(); }
    eng::TextLabel* getScoreLabel() const { return m_scoreLabel.get(); }
    eng::TextLabel* getCaption() const { return m_caption.get(); }

private:
    friend class eng::Creation;
    RankInfo() = default;

    eng::RefPtr<AvatarView> m_avatar;
    eng::RefPtr<eng::Sprite> m_cover;
    eng::RefPtr<eng::TextLabel> m_placeLabel;
    eng::RefPtr<eng::TextLabel> m_scoreLabel;
    eng::RefPtr<eng::TextLabel> m_caption;
    QuickMatchInfo m_info;
};
