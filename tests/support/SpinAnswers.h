#pragma once
// Spin answers written in a machine test: a record, a winning line of it, and the answer holding
// records, as a machine's server sends them.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A record of no win on this board, then `rest` (its other members, comma-separated).
inline std::string spinRecord(const std::string& matrix, const std::string& rest = "") {
    return R"({"win":0,"total_win":0,"matrix":)" + matrix + (rest.empty() ? "" : "," + rest) + "}";
}

// Records joined as the members of one list.
inline std::string joinedRecords(const std::vector<std::string>& records) {
    std::string data;
    for (const std::string& r : records) data += (data.empty() ? "" : ",") + r;
    return data;
}

// An "ok" answer leaving the player `credits`, with `result`'s members (each followed by a comma)
// before the records (comma-separated).
inline std::string spinAnswer(std::int64_t credits, const std::string& records,
                              const std::string& result = "") {
    return R"({"status":"ok","result":{"account":{"credits":)" + std::to_string(credits) +
           R"(,"is_level_up":false},)" + result + R"("data":[)" + records + "]}}";
}

// A record's members for one winning line of symbol 1 paying `win`: line 1 on rows `rows` over the
// reels `chosen` marks.
inline std::string lineWin(const std::string& rows, const std::string& chosen, int win = 500) {
    const std::string amount = std::to_string(win);
    return R"("win":)" + amount + R"(,"total_win":)" + amount + R"(,"combinations":[{"win":)" + amount +
           R"(,"element":1,"lineIndex":1,"winLine":)" + rows + R"(,"lineChoose":)" + chosen + "}]";
}

}  // namespace testing_support
