#pragma once
// A flip-clock digit: a new number folds the old upper half down over the card (two orbit turns of
// 0.3 s) and leaves the new number on both halves. The same number again changes nothing.
#include "art/Sprite.h"
#include "base/Create.h"
#include "widgets/TimeCardPart.h"

class TimeCard : public eng::Sprite {
public:
    using eng::Sprite::init;
    static constexpr float kFoldSeconds = 0.3f;

    [[nodiscard]] static TimeCard* create(int number);
    [[nodiscard]] virtual bool init(int number);

    void setNumber(int number);
    int getNumber() const { return m_number; }
    TimeCardPart* getUpper() const { return m_upper.get(); }
    TimeCardPart* getLower() const { return m_lower.get(); }

private:
    friend class eng::Creation;
    TimeCard() = default;
    void settleLower(eng::Node* flap);

    eng::RefPtr<TimeCardPart> m_upper;  // children
    eng::RefPtr<TimeCardPart> m_lower;
    int m_number = 0;
};
