#pragma once
// The family of machines with progressive pools over their board: one sign a pool of the record
// (`SlotsTheme::pools`), each with a label of the server's value. A bet choice asks the machine's
// server for that bet's pools: the signs flash, the labels read "--" and the spin, total-bet and
// pay-table buttons stay locked until the answer is applied; a newer choice cancels the request it
// replaces, so only the last one's answer is ever shown, and leaving cancels the one held. After a
// spin the labels count to the pools its answer brought, and a won pool opens the jackpot award
// overlay. A machine derives through ClassicMachine with this class as its base and hands it the
// pools of its answers (takePools).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "classic_slots/records/JackpotPoolAPI.h"
#include "classic_slots/template/ClassicMachineScene.h"

namespace eng {
class Sprite;
}  // namespace eng
class NumberLabel;

class PoolMachineScene : public ClassicMachineScene {
public:
    using ClassicMachineScene::init;

    // The jackpot overlay's count lasts kind x this + kAwardBaseSeconds.
    static constexpr float kAwardSecondsPerKind = 1.5f;
    static constexpr float kAwardBaseSeconds = 2.0f;
    // A sign's flash: scaled to kFlashScale while it fades out over kFlashSeconds.
    static constexpr float kFlashSeconds = 0.4f;
    static constexpr float kFlashScale = 2.0f;

    // The template's bet change, then the pool request for that bet (replacing a pending one) and,
    // unless the signs are hidden, their change: flash, "--", buttons locked.
    void onBetSelected(int bet) override;
    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    // --- the signs
    // Every label shows its pool at once, truncated toward zero (0 for a pool not known).
    void loadJPPoolStart();
    // Every label reads "--".
    void clearJPPool();
    // The bet change's look: the buttons locked, the signs flashed, "--" in a pulse of the labels.
    void showJPPoolChange();
    // A pool answer applied: the labels show it at once (the signs hidden without pools, for a
    // record that hides them) and the buttons unlock.
    void onJPChangeOver();
    // Every sign shown or hidden, its label with it.
    void setJackPotVisable(bool visible);
    // The signs stand hidden: the record hides them without pools, and there are none.
    bool poolsHidden() const;
    // Every label (or, `sign` 0 or more, that one) counts from what it shows to its pool over `seconds`.
    void updateJPPoolTarget(float seconds, int sign = -1);
    // The same by name: "ALL" every label, an award type of the record its sign's label, any other
    // text none.
    void updateJPPoolTarget(float seconds, const std::string& type);
    // The record's award of that type; null for a type it does not name.
    const SlotsTheme::JackpotPools::Award* awardOf(const std::string& type) const;
    // A flash of sign `sign` over it (additive, growing while it fades); `first` runs as it starts.
    void flashSign(size_t sign, float scale, const std::function<void()>& first = nullptr);
    // The award overlay of pool kind `kind` counting `amount`; `collected` when it is collected.
    void showJackPot(int kind, std::int64_t amount, const std::function<void()>& collected);

    // --- what the machine and the tests read
    const std::vector<double>& shownPools() const { return m_pools; }
    const std::vector<double>& nextPools() const { return m_nextPools; }
    const std::vector<eng::RefPtr<eng::Sprite> >& getPoolSigns() const { return m_signs; }
    const std::vector<eng::RefPtr<NumberLabel> >& getPoolLabels() const { return m_labels; }
    JackpotPoolAPI* getPoolAPI() const { return m_poolAPI.get(); }

protected:
    explicit PoolMachineScene(const SlotsTheme& theme);

    // The signs and labels on the board layer, every label at 0 (once, as the scene is built).
    [[nodiscard]] bool putJackpot();
    // The pools the labels show now (the factory's hand-over, a pool answer, the jackpot step).
    void setShownPools(const std::vector<double>& pools) { m_pools = pools; }
    // The pools of the last spin answer, shown from the jackpot step on.
    void takePools(const std::vector<double>& pools) { m_nextPools = pools; }
    // The jackpot step's first move: the spin's pools become the shown ones and the labels count to
    // them over `seconds`.
    void followSpinPools(float seconds);
    // The machine's pool request for this bet, not started.
    virtual JackpotPoolAPI* createPoolAPI(int bet);
    // Leaving cancels the pool request held.
    void startLeaving() override;

private:
    void cancelPoolRequest();
    void onPoolAnswer(JackpotPoolAPI* answer);

    std::vector<double> m_pools;
    std::vector<double> m_nextPools;
    std::vector<eng::RefPtr<eng::Sprite> > m_signs;
    std::vector<eng::RefPtr<NumberLabel> > m_labels;
    eng::RefPtr<JackpotPoolAPI> m_poolAPI;
};
