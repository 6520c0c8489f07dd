#pragma once
// One row of the tournament leaderboard panel's lists, 465x52: the separator, the rank (gold for the
// first three), the player's picture, name (gold for the player's own), winnings and prize (a share
// of the jackpot in the running global board, coins elsewhere).
#include "base/Create.h"
#include "base/Ref.h"
#include "match/MatchInfo.h"
#include "text/TextLabel.h"
#include "ui/TableView.h"
#include "widgets/AvatarView.h"

class MatchInfoNode : public eng::TableViewCell {
public:
    static constexpr float kWidth = 465;
    static constexpr float kHeight = 52;
    static constexpr const char* kFont = "fonts/Bebas Neue.ttf";
    static const eng::Color3B kGold;

    [[nodiscard]] static MatchInfoNode* create(const MatchPlayerInfo& info);
    using eng::TableViewCell::init;
    [[nodiscard]] virtual bool init(const MatchPlayerInfo& info);

    // Rewrites every element for another row.
    void setInfo(const MatchPlayerInfo& info);
    static eng::Color3B buildRankColor(int rank);
    // The prize column's text of a row.
    static std::string prizeText(const MatchPlayerInfo& info);

    eng::TextLabel* getRankLabel() const { return m_rank.get(); }
    eng::TextLabel* getNameLabel() const { return m_name.get(); }
    eng::TextLabel* getWinningsLabel() const { return m_winnings.get(); }
    eng::TextLabel* getPrizeLabel() const { return m_prize.get(); }
    AvatarView* getAvatar() const { return m_avatar.get(); }

private:
    friend class eng::Creation;
    MatchInfoNode() = default;

    eng::RefPtr<eng::TextLabel> m_rank;
    eng::RefPtr<AvatarView> m_avatar;
    eng::RefPtr<eng::TextLabel> m_name;
    eng::RefPtr<eng::TextLabel> m_winnings;
    eng::RefPtr<eng::TextLabel> m_prize;
};
