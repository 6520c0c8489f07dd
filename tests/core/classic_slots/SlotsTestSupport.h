#pragma once
// What the slot-framework tests share: a machine's request class as a machine writes it (two
// factories over the base, and a board check of its own), a logged-in player and a machine record
// on a loopback machine server.
#include <string>

#include "../lobby_api/LobbyTestSupport.h"
#include "MachineFixture.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"

namespace slotstest {

// A five-reel machine's request class. It refuses an "ok" answer whose first record is not a
// board of `s_reels` reels (0: any board), as a machine refuses records that do not fit its reels.
class TestSlotsAPI final : public ClassicSlotsBasicAPI {
public:
    using ClassicSlotsBasicAPI::decode;

    static TestSlotsAPI* createSpinAPI(ZQHTTPRequestDelegate* delegate, const GameInfo& info, int bet) {
        return make(delegate, info, createSpinUrl(info, "africa", bet));
    }
    static TestSlotsAPI* createGetHistoryAPI(ZQHTTPRequestDelegate* delegate, const GameInfo& info) {
        return make(delegate, info, createHistoryUrl(info, "africa"));
    }

    void decode(const Json::Value& value) override {
        ++valueDecodes;
        ClassicSlotsBasicAPI::decode(value);
        if (!answeredOk() || s_reels == 0) return;
        if (m_spinDatas.empty() || m_spinDatas[0].matrix.size() != static_cast<size_t>(s_reels)) {
            isDecoded = false;
        }
    }

    int valueDecodes = 0;
    static inline int s_reels = 0;

private:
    static TestSlotsAPI* make(ZQHTTPRequestDelegate* delegate, const GameInfo& info, const std::string& url) {
        auto* request = new TestSlotsAPI();
        request->autorelease();
        if (!request->init(delegate, url.c_str(), info, kMethodGet, 20)) return nullptr;
        return request;
    }
};

class SlotsFixture : public lobby_api_test::LobbyFixture {
protected:
    SlotsFixture() {
        dc()->playerId = "100001";
        dc()->token = "a+b&c";
        africa = testing_support::africaRecord(server.url(""));
        TestSlotsAPI::s_reels = 0;
    }

    // A request made for decoding text directly (no transfer).
    TestSlotsAPI* offline() { return TestSlotsAPI::createSpinAPI(nullptr, africa, 25); }

    GameInfo africa;
};

}  // namespace slotstest
