/*
 * Stacks the leaders' cards from the shared state of one match kind and refills them from the same
 * state later. The number of cards is settled in init; updateInfo only changes what they show.
 */
#include "match/TopLayer.h"

#include "match/QuickMatchCenter.h"

TopLayer* TopLayer::create(MatchType type) {
    return eng::create<TopLayer>(type);
}

bool TopLayer::init(MatchType type) {
    if (!eng::Layer::init()) return false;
    QuickMatchCenter* center = QuickMatchCenter::getInstance(type);
    if (!center) return false;
    m_matchType = type;
    setContentSize(eng::Size(kWidth, kHeight));
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // A copy, so the padding with empty rows below leaves the shared state alone.
    std::vector<QuickMatchInfo> rows = center->topRanks;
    while (rows.size() < kMinRows) rows.emplace_back();
    for (size_t j = 0; j < rows.size(); ++j) {
        TopInfo* row = TopInfo::create(rows[j], static_cast<int>(j) + 1);
        if (!row) return false;
        const float height = row->getContentSize().height;
        const auto fj = static_cast<float>(j);
        // Positions are card centres. With cards 120 high the first lies at 400 - 60 = 340 and the
        // second at 400 - 4 - 180 = 216, which leaves 4 points between them.
        row->setPosition(eng::Vec2(87, kHeight - 4 * fj - (fj + 0.5f) * height));
        addChild(row);
        m_rows.emplace_back(row);
    }
    return true;
}

void TopLayer::updateInfo() {
    const std::vector<QuickMatchInfo>& rows = QuickMatchCenter::getInstance(m_matchType)->topRanks;
    // Leaders beyond the cards made in init are not shown; a card without a leader gets an empty
    // row and is cleared.
    for (size_t j = 0; j < m_rows.size(); ++j) m_rows[j]->setInfo(j < rows.size() ? rows[j] : QuickMatchInfo());
}
