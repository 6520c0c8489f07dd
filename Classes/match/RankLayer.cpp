/*
 * Stacks the rows once from the shared state and later only hands them new entries, so the number
 * of rows stays as built.
 */
#include "match/RankLayer.h"

#include "base/Log.h"
#include "match/QuickMatchCenter.h"

RankLayer* RankLayer::create(MatchType type) {
    return eng::create<RankLayer>(type);
}

bool RankLayer::init(MatchType type) {
    if (!eng::Layer::init()) return false;
    QuickMatchCenter* center = QuickMatchCenter::getInstance(type);
    if (!center) return false;
    m_matchType = type;
    setContentSize(eng::Size(kWidth, kHeight));
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    std::vector<QuickMatchInfo> rows = center->playerRange;
    // Three known players give three filled rows and two empty, hidden ones, which a later refresh
    // can fill.
    while (rows.size() < kMinRows) {
        eng::log("hehe");
        rows.emplace_back();
    }
    for (size_t j = 0; j < rows.size(); ++j) {
        RankInfo* row = RankInfo::create(rows[j]);
        if (!row) return false;
        const float height = row->getContentSize().height;
        // Places row centres downwards from the top: with rows 80 points high the first is at 360,
        // the second at 280.
        row->setPosition(eng::Vec2(87, kHeight - (static_cast<float>(j) + 0.5f) * height));
        addChild(row);
        m_rows.emplace_back(row);
    }
    return true;
}

void RankLayer::updateInfo() {
    const std::vector<QuickMatchInfo> rows = QuickMatchCenter::getInstance(m_matchType)->playerRange;
    for (size_t j = 0; j < m_rows.size(); ++j) {
        // Counted in tenths, so the fourth row waits 0.9 s and not a hair more.
        const float delay = static_cast<float>(j * 3) / 10;
        // A row past the end of a shorter list gets an empty record, which hides it.
        m_rows[j]->setInfo(j < rows.size() ? rows[j] : QuickMatchInfo(), delay);
    }
}
