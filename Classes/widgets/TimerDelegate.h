#pragma once
// Told when a tournament countdown has run out.
class TimerDelegate {
public:
    virtual void onTimeOver() = 0;

protected:
    ~TimerDelegate() = default;
};
