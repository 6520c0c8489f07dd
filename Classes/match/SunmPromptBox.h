#pragma once
// The quick-match winner strip, for one kind of quick match. It is also the listener of its marquee
// and of its requests; both stay silent until the winners are fetched.
#include "art/Sprite.h"
#include "base/Create.h"
#include "network/ZQHTTPRequest.h"

// The quick-match kind (scripts share the numbers).
enum MatchType { tbx_match = 0, sunmarsh_match = 1 };

namespace Sunmarsh {

class SunmPromptBoxMarqueeDelegate {
public:
    // The marquee has shown its last line.
    virtual void marqueeFinished() {}

protected:
    ~SunmPromptBoxMarqueeDelegate() = default;
};

class SunmPromptBox : public eng::Sprite, public SunmPromptBoxMarqueeDelegate, public ZQHTTPRequestDelegate {
public:
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 50;

    [[nodiscard]] static SunmPromptBox* create(MatchType type);
    using eng::Sprite::init;
    [[nodiscard]] virtual bool init(MatchType type);

    MatchType getMatchType() const { return m_type; }

private:
    friend class eng::Creation;
    SunmPromptBox() = default;

    MatchType m_type = tbx_match;
};

}  // namespace Sunmarsh
