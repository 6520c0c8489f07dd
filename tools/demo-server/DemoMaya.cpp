// Maya's row of the demo machines: five reels of three rows on 30 lines, the symbols 1 to 9, the
// wild 10, the scatter 11 and the event's ticket. Its spins cascade (DemoCascade); three scatters on
// the last board win ten free spins, as on Africa.
#include "DemoCascade.h"
#include "DemoMachines.h"
#include "classic_slots/maya/MayaIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 10;
constexpr int kScatter = 11;
constexpr int kTicket = 100;

}  // namespace

Machine maya() {
    Machine m = plain(kMayaIdentity, "Maya");
    // Open to a new player.
    m.lobby.level = 0;
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.highestPaying = 9;
    m.ticket = kTicket;
    // Cascades pay every record of a spin: each line pays less.
    m.threeBase = 6;
    m.threeStep = 2;
    m.records = cascadeRecords;
    return m;
}

}  // namespace demo
