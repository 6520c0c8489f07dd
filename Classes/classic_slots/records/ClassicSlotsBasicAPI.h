#pragma once
// The request class of every built-in machine: the spin and spin-history addresses on the machine's
// own server, and the decoding of their common answer into spin records, the collection event, the
// free-spin flags, the win thresholds and the shared state. A machine derives its own class with two
// factories and, when it reads further keys, extends decode(const Json::Value&).

#include <cstdint>
#include <string>
#include <vector>

#include "classic_slots/records/Collection3MInfo.h"
#include "classic_slots/records/CollectionInfo.h"
#include "classic_slots/records/SpinData.h"
#include "network/BaseNetworkRequest.h"
#include "util/GameInfo.h"

namespace Json {
class Value;
}

class ClassicSlotsBasicAPI : public BaseNetworkRequest {
public:
    using BaseNetworkRequest::decode;
    using BaseNetworkRequest::init;

    // "<gameUrl>/app/<word>.spin?bet=..&uid=..&token=..&device=1", the values percent-encoded.
    static std::string createSpinUrl(const GameInfo& info, const std::string& word, int bet);
    // "<gameUrl>/app/<word>.gethistory?uid=..&token=..&device=1".
    static std::string createHistoryUrl(const GameInfo& info, const std::string& word);

    // Logs the address without the token, keeps the machine record, then the base's init.
    [[nodiscard]] virtual bool init(ZQHTTPRequestDelegate* delegate, const char* url, GameInfo info,
                                    int method, float timeout);

    // Hands the value the base parsed to decode(const Json::Value&); an answer that is not a JSON
    // object is not decoded and never reaches it.
    void decode(std::string body) override;
    // The answer decoding. A machine's override runs this first and reads its own keys only when
    // answeredOk(); it clears isDecoded for an answer it refuses.
    virtual void decode(const Json::Value& answer);

    void setHaveCollectionInfo(bool have);
    CollectionInfo decodeCollectionInfo(const Json::Value& collection);
    static Collection3MInfo decodeCollection3MInfo(const Json::Value& collection);
    static std::vector<int> decodeWinType(const Json::Value& winType);
    static std::vector<int> decodeBigWinType(const Json::Value& winType);
    static std::vector<std::vector<int> > getNumberMatrix(const Json::Value& grid);
    static std::vector<Combination> getCombinations(const Json::Value& lines);

    // The last answer had "status" "ok" and was decoded by this class.
    bool answeredOk() const { return m_answeredOk; }

    // What the spin took off the shared balance and added to the experience before it was sent.
    // When the server does not take the spin (a failed transfer, an answer that is not JSON or whose
    // status is not "ok", maintenance included) both are given back before anyone hears of the
    // outcome; an "ok" answer's account is the server's word and stands as it is.
    void setCharge(std::int64_t coins, std::int64_t exp);
    // The caller is going (its scene leaves) while the transfer runs on: the answer is still decoded
    // into the shared state and the stored settings as always, a spin the server did not take still
    // gives its charge back, and then "updateAccount" tells whatever screen shows the balance; the
    // caller hears nothing more. The request keeps itself alive until its answer (the transfer's
    // reference and the poll's).
    void carryOnWithoutCaller();
    // The request is never to be sent (its caller left first): the charge goes back, "updateAccount"
    // tells whatever screen shows the balance, and the caller hears nothing.
    void withdraw();

    void requestFinished(ZQHTTPRequest* request) override;
    void requestFailed(ZQHTTPRequest* request) override;

    std::vector<SpinData> m_spinDatas;
    std::vector<SpinData> m_historyDatas;
    bool m_isWinFree = false;
    bool m_isWinMoreFree = false;
    std::vector<int> m_winTypes;
    std::vector<int> m_bigWinTypes;
    std::vector<int> m_totalWinTypes;
    bool m_haveCollectionInfo = false;
    CollectionInfo m_collectionInfo;
    GameInfo m_gameInfo;
    int m_betIndex = 0;

protected:
    ClassicSlotsBasicAPI() = default;
    ~ClassicSlotsBasicAPI() override = default;

    // The answers carry the machine's ticket-collection event ("collection"); a machine without the
    // event reads none of it.
    virtual bool readsTicketEvent() const { return true; }

    // The machine's settings key "game_<id>_<name>".
    std::string gameSetting(const char* name) const;

private:
    void decodeAccount(const Json::Value& account);
    // The charge back to the shared state, once.
    void giveBackCharge();

    bool m_answeredOk = false;
    std::int64_t m_chargedCoins = 0;
    std::int64_t m_chargedExp = 0;
    bool m_withoutCaller = false;
};
