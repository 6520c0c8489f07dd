#include "DemoFreeSpins.h"

namespace demo {

namespace {

// The scatters the record's board shows, as its "scatter_matrix" marks them.
int scatterCount(const Json::Value& record) {
    int count = 0;
    for (const Json::Value& column : record["scatter_matrix"]) {
        for (const Json::Value& mark : column) count += mark.asInt() == 1;
    }
    return count;
}

// Free spins are won by three scatters or more, or on a machine that marks the cells that win them
// itself (Egypt's whole stacks) by the marks its record carries.
bool wonFreeSpins(const Machine& machine, const Json::Value& record) {
    if (machine.freeSpinCells) return record.isMember("scatter_choose");
    return machine.scatter != 0 && scatterCount(record) >= kScattersForFreeSpins;
}

// The big-win steps of the free spins' total, empty below the first.
Json::Value bigWinTypes(std::int64_t total, std::int64_t totalBet) {
    Json::Value all = winTypes(total, totalBet);
    Json::Value big(Json::objectValue);
    for (const char* name : {"BIG_WIN", "SUPER_WIN", "MEGA_WIN"}) {
        if (all.isMember(name)) big[name] = all[name];
    }
    return big;
}

}  // namespace

int freeSpinBet(const FreeSpins& state, int asked) {
    return state.running() ? state.bet : asked;
}

Json::Value settleFreeSpins(const Machine& machine, FreeSpins& state, Json::Value& record, int bet,
                            std::int64_t totalBet) {
    Json::Value members(Json::objectValue);
    const bool wasRunning = state.running();
    const bool won = wonFreeSpins(machine, record);
    int wonCount = 0;
    if (wasRunning) {
        --state.left;
        state.total += record["win"].asInt64();
        record["total_win"] = Json::Int64(state.total);
        if (won) wonCount = machine.moreFreeSpinsWon ? machine.moreFreeSpinsWon(record) : kMoreFreeSpinsWon;
        state.left += wonCount;
    } else if (won) {
        wonCount = machine.freeSpinsWon ? machine.freeSpinsWon(record) : kFreeSpinsWon;
        state = FreeSpins{wonCount, 0, bet, record};
    }
    members["win_free"] = !wasRunning && won;
    members["win_more_free"] = wasRunning && won;
    if (won && !machine.freeSpinCells) record["scatter_choose"] = record["scatter_matrix"];
    record["win_free_count"] = wonCount;
    record["free_count"] = state.left;
    // The trigger as it is saved: with its free spins to come and the cells that won them.
    if (!wasRunning && won) state.trigger = record;
    if (wasRunning && !state.running()) {
        members["history"].append(state.trigger);
        const Json::Value big = bigWinTypes(state.total, totalBet);
        if (!big.empty()) members["total_win_type"] = big;
        state = FreeSpins{};
    }
    return members;
}

}  // namespace demo
