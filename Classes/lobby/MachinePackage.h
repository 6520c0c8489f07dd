#pragma once
// A tapped machine's downloaded package: whether it is complete, opening the machine once it is, and
// removing it so it can be downloaded again. Built-in machines (game ids 1 to 20) are checked against
// their fixed file lists and open through the machine table; every other machine is the scripts'
// ("slots.checkRes()" and "slots.loadSlot()" on the engine's Lua stack, with DataCenter's
// gameSlotsID naming the machine). A machine whose name is not one plain path segment names no
// folder of the download root: it is logged and never checked, opened or removed. Main thread only.
#include <string>

#include "util/GameInfo.h"

class MachinePackage {
public:
    // True when every listed file of a built-in machine exists under the download root + name + "/"
    // (each path logged, the look-ups ending at the first missing file); for a script machine, the
    // flag "slots.checkRes()" sets. The flag is cleared first, so a script that leaves it alone cannot
    // pass on an earlier machine's verdict; a script error or a missing `slots` answers false.
    static bool checkRes(const GameInfo& info);
    // The same for a built-in machine against another root (ending in "/").
    static bool checkFiles(const GameInfo& info, const std::string& root);

    // Opens a machine whose package passed the check: a built-in machine's loading scene, built from
    // a copy of `info`, through Util::replaceScene; any other machine through "slots.loadSlot()".
    // False when nothing was opened (logged).
    static bool open(const GameInfo& info);

    // Empties the folder download root + name and deletes the archive download root + name + ".zip"
    // through the Java side, for a download afresh. False, touching nothing, for an unusable name.
    static bool removePackage(const GameInfo& info);

    MachinePackage() = delete;
};
