#pragma once
// The names of the haptic effects the core asked for since the core harness last reset, in order.
// The platform plays none of them; the recorder only keeps their names.
#include <string>
#include <vector>

#include "platform/PlatformAPI.h"

namespace testing_support {

class Vibrations {
public:
    static const std::vector<std::string>& names() { return store(); }
    static int count(const std::string& name) {
        int n = 0;
        for (const std::string& s : store()) n += s == name;
        return n;
    }
    // Forgets what was asked and listens from now on.
    static void start() {
        store().clear();
        PlatformAPI::setVibrateListener(&record);
    }

    Vibrations() = delete;

private:
    static std::vector<std::string>& store() {
        static std::vector<std::string> names;
        return names;
    }
    static void record(const std::string& name) { store().push_back(name); }
};

}  // namespace testing_support
