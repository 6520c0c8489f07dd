#pragma once
// The request class of a machine on the classic template, one line over this base:
// `class AfricaAPI final : public ThemedSlotsAPI<AfricaAPI>`, where T::theme() gives the machine's
// record. The spin and history addresses carry the record's request word; a spin answer that is
// "ok" but has no record, or whose first or last board does not fit the machine, is refused as
// undecoded, since the scene lands its reels on the first and shows the last.
#include <string>

#include "base/Log.h"
#include "classic_slots/ClassicSlotsBasicAPI.h"
#include "classic_slots/SlotsTheme.h"

template <class T>
class ThemedSlotsAPI : public ClassicSlotsBasicAPI {
public:
    using ClassicSlotsBasicAPI::decode;
    using ClassicSlotsBasicAPI::init;

    static constexpr float kTimeoutSeconds = 20.0f;

    // Not started; autoreleased, null when the request does not initialise.
    [[nodiscard]] static T* createSpinAPI(ZQHTTPRequestDelegate* delegate, const GameInfo& info, int bet) {
        return make(delegate, info, createSpinUrl(info, T::theme().requestWord, bet), true);
    }
    [[nodiscard]] static T* createGetHistoryAPI(ZQHTTPRequestDelegate* delegate, const GameInfo& info) {
        return make(delegate, info, createHistoryUrl(info, T::theme().requestWord), false);
    }

    void decode(const Json::Value& answer) override {
        ClassicSlotsBasicAPI::decode(answer);
        if (!m_spin || !answeredOk()) return;
        const SlotsTheme& theme = T::theme();
        if (m_spinDatas.empty() || !theme.fitsBoard(m_spinDatas.front().matrix) ||
            !theme.fitsBoard(m_spinDatas.back().matrix)) {
            eng::log("%s.spin: the answer holds no board of %s", theme.requestWord.c_str(),
                     theme.board.describe().c_str());
            isDecoded = false;
        }
    }

    bool isSpinRequest() const { return m_spin; }

protected:
    ThemedSlotsAPI() = default;
    ~ThemedSlotsAPI() override = default;

private:
    static T* make(ZQHTTPRequestDelegate* delegate, const GameInfo& info, const std::string& url, bool spin) {
        T* request = new T();
        request->autorelease();
        request->m_spin = spin;
        if (!request->init(delegate, url.c_str(), info, kMethodGet, kTimeoutSeconds)) return nullptr;
        return request;
    }

    bool m_spin = false;
};
