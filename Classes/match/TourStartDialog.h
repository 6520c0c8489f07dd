#pragma once
// The tournament start notice of a machine. Its texts come with the tournament screens; it shows an
// empty panel of its own size and closes like any dialog.
#include "base/Create.h"
#include "dialog/Dialog.h"
#include "util/GameInfo.h"

class TourStartDialog : public Dialog {
public:
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 400;

    [[nodiscard]] static TourStartDialog* create(const GameInfo& info);
    using Dialog::init;
    [[nodiscard]] virtual bool init(const GameInfo& info);

    const GameInfo& getGameInfo() const { return m_gameInfo; }

private:
    friend class eng::Creation;
    TourStartDialog() = default;

    GameInfo m_gameInfo;
};
