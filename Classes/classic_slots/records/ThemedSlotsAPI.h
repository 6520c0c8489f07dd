#pragma once
// The request class of a machine on the classic template over its record (`Record::get()`): a
// machine that reads nothing more names it in its header, `using AfricaAPI =
// ThemedSlotsAPI<AfricaTheme>;`, and one with keys of its own derives, naming itself the class made:
// `class KnightAPI final : public ThemedSlotsAPI<KnightTheme, KnightAPI>`. The spin and history
// addresses carry the record's request word; a spin answer that is "ok" but has no record, or whose
// first or last board does not fit the machine, is refused as undecoded, since the scene lands its
// reels on the first and shows the last (every board, for a record whose reels land on each).
#include <cstddef>
#include <string>
#include <type_traits>

#include "base/Log.h"
#include "classic_slots/records/ClassicSlotsBasicAPI.h"
#include "classic_slots/records/SlotsTheme.h"

template <class Record, class Self = void>
class ThemedSlotsAPI : public ClassicSlotsBasicAPI {
    // The class the create functions make: the machine's own, or this one.
    using T = std::conditional_t<std::is_void_v<Self>, ThemedSlotsAPI, Self>;

public:
    using ClassicSlotsBasicAPI::decode;
    using ClassicSlotsBasicAPI::init;

    static constexpr float kTimeoutSeconds = 20.0f;

    static const SlotsTheme& theme() { return Record::get(); }

    // Not started; autoreleased, null when the request does not initialise.
    [[nodiscard]] static T* createSpinAPI(ZQHTTPRequestDelegate* delegate, const GameInfo& info, int bet) {
        return make(delegate, info, createSpinUrl(info, Record::get().requestWord, bet), true);
    }
    [[nodiscard]] static T* createGetHistoryAPI(ZQHTTPRequestDelegate* delegate, const GameInfo& info) {
        return make(delegate, info, createHistoryUrl(info, Record::get().requestWord), false);
    }

    void decode(const Json::Value& answer) override {
        ClassicSlotsBasicAPI::decode(answer);
        if (!m_spin || !answeredOk()) return;
        const SlotsTheme& theme = Record::get();
        bool fits = !m_spinDatas.empty() && theme.fitsBoard(m_spinDatas.front().matrix) &&
                    theme.fitsBoard(m_spinDatas.back().matrix);
        for (std::size_t i = 1; fits && theme.everyRecordFits && i + 1 < m_spinDatas.size(); ++i)
            fits = theme.fitsBoard(m_spinDatas[i].matrix);
        if (!fits) {
            eng::log("%s.spin: the answer holds no board of %s", theme.requestWord.c_str(),
                     theme.board.describe().c_str());
            isDecoded = false;
        }
    }

    bool isSpinRequest() const { return m_spin; }

protected:
    ThemedSlotsAPI() = default;
    ~ThemedSlotsAPI() override = default;

    bool readsTicketEvent() const override { return Record::get().ticketEvent; }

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
