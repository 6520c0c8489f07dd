#pragma once
// One leader of the quick match: avatar, trophy of the place, score and prize; "---" while there is
// none. Always shown.
#include "art/Sprite.h"
#include "base/Create.h"
#include "base/Ref.h"
#include "match/QuickMatchInfo.h"
#include "text/TextLabel.h"
#include "widgets/AvatarView.h"

class TopInfo : public eng::Sprite {
public:
    [[nodiscard]] static TopInfo* create(const QuickMatchInfo& info, int place);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(const QuickMatchInfo& info, int place);
    void setInfo(const QuickMatchInfo& info);

    const QuickMatchInfo& getInfo() const { return m_info; }
    AvatarView* getAvatar() const { return m_avatar.get(); }
    eng::TextLabel* getScoreLabel() const { return m_scoreLabel.get(); }
    eng::TextLabel* getPrizeLabel() const { return m_prizeLabel.get(); }

private:
    friend class eng::Creation;
    TopInfo() = default;

    eng::RefPtr<AvatarView> m_avatar;
    eng::RefPtr<eng::TextLabel> m_scoreLabel;
    eng::RefPtr<eng::TextLabel> m_prizeLabel;
    QuickMatchInfo m_info;
};
