#pragma once
// The base of the machines' ticket-collection dialogs: the event's fixed English texts and the
// time text of a number of seconds. The dialogs themselves are each machine's.
#include <cstdint>
#include <string>

#include "dialog/Dialog.h"

class CollectionDialog : public Dialog {
public:
    using Dialog::init;

    // Whole days, hours and minutes, in words: "1 day 1 hour 1 min", " 2 hours", "2 days". A text
    // without days begins with a blank; under a minute, zero or a negative number gives "".
    static std::string getTimeStr(std::int64_t seconds);
    // The start text takes the count needed for its %d and getTimeStr of the event's length for its
    // %s (startText fills them in).
    static std::string getStartString();
    static std::string startText(int max, std::int64_t totalSeconds);
    static std::string getIntroString();
    static std::string getContinueString();
    static std::string getOverString();
    static std::string getFinishString();

protected:
    CollectionDialog() = default;
};
