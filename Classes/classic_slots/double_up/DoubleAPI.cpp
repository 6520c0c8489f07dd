/*
 * Builds the GET request for one double-up turn and unpacks its answer. create() puts the player,
 * the guess and the gem flag into the address; decode() fills the public fields that the game
 * scene reads once the request has finished. The balances are not kept here: they go straight to
 * the shared DataCenter, where the scene later compares the gems with the cost.
 */
#include "classic_slots/double_up/DoubleAPI.h"

#include "classic_slots/records/SpinRecordReader.h"
#include "util/DataCenter.h"
#include "util/ServerAddress.h"
#include "util/ServerJson.h"
#include "util/Singleton.h"

DoubleAPI* DoubleAPI::create(ZQHTTPRequestDelegate* delegate, const GameInfo& info, int type, int number,
                             bool usegem) {
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    const std::string url = ServerAddress(info.gameUrl + "/app/double")
                                .field("uid", dc->playerId)
                                .field("token", dc->token)
                                .field("type", std::to_string(type))
                                .field("number", std::to_string(number))
                                .field("usegem", usegem ? "1" : "0")
                                .field("gameid", std::to_string(info.gameId))
                                .str();
    return make<DoubleAPI>(delegate, url, kMethodGet, 20, "DOUBLE API -> ");
}

// The body argument is unused; okAnswer() supplies the answer.
void DoubleAPI::decode(std::string) {
    using R = SpinRecordReader;
    const Json::Value* answer = okAnswer();
    if (!answer) {
        // The scene tests this flag before it reads the fields, which are left untouched here.
        isDecoded = false;
        return;
    }
    const Json::Value& result = ServerJson::member(*answer, "result");
    // A win past what the counters count exactly, or below 0, is no win.
    win = R::readWin(ServerJson::member(result, "win"), "win");
    const Json::Value& poker = ServerJson::member(result, "poker");
    suit = R::readInt(ServerJson::member(poker, "type"));
    number = R::readInt(ServerJson::member(poker, "number"));
    canDouble = R::readInt(ServerJson::member(result, "can_double"));
    canUseGem = R::readInt(ServerJson::member(result, "can_use_gem"));
    cost = R::readInt(ServerJson::member(result, "cost"));
    DataCenter* dc = Singleton<DataCenter>::getInstance();
    // A balance the answer does not yield leaves the known amount alone.
    if (const auto gems = ServerJson::balance(result, "gems")) dc->setGem(*gems);
    if (const auto credits = ServerJson::balance(result, "credits")) dc->setCoin(*credits);
}
