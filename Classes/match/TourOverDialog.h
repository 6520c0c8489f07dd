#pragma once
// A finished tournament's result for the player: the machine's icon in its frame, the period, the
// rank and the prize on the result picture, and a close button.
#include "base/Create.h"
#include "dialog/NoticeDialog.h"
#include "match/LastRank.h"

class TourOverDialog : public NoticeDialog {
public:
    static constexpr const char* kResultImage = "ui/dialog/match/match_result.png";

    [[nodiscard]] static TourOverDialog* create(LastRank lastRank);

    void onClose(eng::Ref* sender);

private:
    friend class eng::Creation;
    TourOverDialog() = default;
    [[nodiscard]] bool initWithLastRank(const LastRank& lastRank);
    // The machine's lobby icon, or null when the machine is not in the list or its icon is missing.
    static eng::Sprite* machineIcon(int gameId);
};
