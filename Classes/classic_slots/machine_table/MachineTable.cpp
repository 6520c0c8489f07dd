/*
 * Collects the rows the machine folders define, proves them consistent once, and answers look-ups
 * from the sorted result. The first call that needs the table runs listed(), then checked(), which
 * aborts on a bad list. Because check() leaves exactly one row for each id, find() can index by id
 * instead of searching. The double-up game gets afterDouble() as a function pointer and comes back
 * through the same look-up.
 */
#include "classic_slots/machine_table/MachineTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

#include "base/Log.h"
#include "classic_slots/double_up/DoubleScene.h"

// The built machines: each defines its row in its folder (<machine>/<Machine>Row.cpp).
extern const MachineTable::Row kElvenRow;
extern const MachineTable::Row kZeusRow;
extern const MachineTable::Row kEgyptRow;
extern const MachineTable::Row kKnightRow;
extern const MachineTable::Row kAfricaRow;
extern const MachineTable::Row kMinerRow;
extern const MachineTable::Row kBrazilRow;
extern const MachineTable::Row kChinaRow;
extern const MachineTable::Row kOceanRow;
extern const MachineTable::Row kAladdinRow;
extern const MachineTable::Row kBroadwayRow;
extern const MachineTable::Row kWitchRow;
extern const MachineTable::Row kChristmasRow;
extern const MachineTable::Row kThanksGivingRow;
extern const MachineTable::Row kWolfRow;
extern const MachineTable::Row kCowboyRow;
extern const MachineTable::Row kMayaRow;
extern const MachineTable::Row kJapanRow;
extern const MachineTable::Row kPirateRow;
extern const MachineTable::Row kKingkongRow;

namespace {

// The order here is free, since checked() sorts by game id. A machine left out is caught by the
// last loop of check().
std::vector<const MachineTable::Row*> listed() {
    return {&kElvenRow,    &kZeusRow,   &kEgyptRow,     &kKnightRow,       &kAfricaRow,
            &kMinerRow,    &kBrazilRow, &kChinaRow,     &kOceanRow,        &kAladdinRow,
            &kBroadwayRow, &kWitchRow,  &kChristmasRow, &kThanksGivingRow, &kWolfRow,
            &kCowboyRow,   &kMayaRow,   &kJapanRow,     &kPirateRow,       &kKingkongRow};
}

std::string quoted(const char* word) {
    return std::string("\"") + (word ? word : "") + "\"";
}

}  // namespace

// Returns the first problem met, so a list with several faults shows them one at a time. The null
// and empty tests on each word come before it is put in a set, because a std::string must not be
// built from a null pointer.
std::string MachineTable::check(const std::vector<const Row*>& rows) {
    std::set<int> ids;
    std::set<std::string> words;
    std::set<std::string> requestWords;
    for (const Row* row : rows) {
        const std::string id = std::to_string(row->gameId);
        if (!isBuiltIn(row->gameId)) return "game id " + id + " is outside the built-in machines";
        if (!ids.insert(row->gameId).second) return "game id " + id + " has two rows";
        if (!row->word || !*row->word) return "game id " + id + " has no theme word";
        if (!words.insert(row->word).second) return "theme word " + quoted(row->word) + " has two rows";
        if (!row->requestWord || !*row->requestWord) return "game id " + id + " has no request word";
        if (!requestWords.insert(row->requestWord).second)
            return "request word " + quoted(row->requestWord) + " has two rows";
        if (!row->loadingScene) return "game id " + id + " has no loading scene";
        // A row without a record has nothing more to compare; built() leaves such rows out too.
        if (!row->theme) continue;
        const SlotsTheme& theme = row->theme();
        if (theme.gameId != row->gameId)
            return "game id " + id + ": its record says game id " + std::to_string(theme.gameId);
        if (theme.word != row->word)
            return "game id " + id + ": its record says theme word " + quoted(theme.word.c_str());
        if (theme.requestWord != row->requestWord)
            return "game id " + id + ": its record says request word " + quoted(theme.requestWord.c_str());
    }
    // By now the ids are distinct and in range, so this finds the gaps: a list with ids 1 to 19
    // only is reported as lacking 20.
    for (int id = kFirstGameId; id <= kLastGameId; ++id) {
        if (!ids.count(id)) return "game id " + std::to_string(id) + " has no row";
    }
    return {};
}

// Takes the list by value, so the sort works on its own copy of the pointers; the rows themselves
// are never moved.
std::vector<const MachineTable::Row*> MachineTable::checked(std::vector<const Row*> rows) {
    const std::string problem = check(rows);
    if (!problem.empty()) {
        eng::log("machine table: %s", problem.c_str());
        std::abort();
    }
    std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->gameId < b->gameId; });
    return rows;
}

const std::vector<const MachineTable::Row*>& MachineTable::rows() {
    // A local static, so the check and the sort run once, on first use, and the returned reference
    // stays valid afterwards.
    static const std::vector<const Row*> table = checked(listed());
    return table;
}

std::vector<const MachineTable::Row*> MachineTable::built() {
    std::vector<const Row*> list;
    for (const Row* row : rows()) {
        if (row->theme) list.push_back(row);
    }
    return list;
}

bool MachineTable::isBuiltIn(int gameId) {
    return gameId >= kFirstGameId && gameId <= kLastGameId;
}

const MachineTable::Row* MachineTable::find(int gameId) {
    if (!isBuiltIn(gameId)) return nullptr;
    // Relies on the sorted table having no gaps or repeats: id 1 is at index 0 and id 20 at index
    // 19.
    return rows()[static_cast<size_t>(gameId - kFirstGameId)];
}

const MachineTable::Row* MachineTable::findWord(const std::string& word) {
    for (const Row* row : rows()) {
        // The left side is a std::string, so this compares the text, case included, and not the
        // pointers.
        if (word == row->word) return row;
    }
    return nullptr;
}

eng::Scene* MachineTable::afterDouble(int gameId, const SlotsSceneData& data, const GameInfo& info) {
    const Row* row = find(gameId);
    if (!row || !row->machineScene) return nullptr;
    return row->machineScene(data, info);
}

void MachineTable::registerRoutes() {
    DoubleScene::setMachineRoute(&MachineTable::afterDouble);
}
