// Ocean's row of the demo machines: six reels of four rows on 50 lines of its own, six-reel ones
// among them, the ordinary symbols 1 to 10, the wild 11 and the scatter 12. Three scatters win ten
// free spins, three more in free spins five more, and a free spin's line wins pay three times over.
#include <random>
#include <vector>

#include "DemoMachines.h"
#include "classic_slots/ocean/OceanIdentity.h"

namespace demo {

namespace {

constexpr int kWild = 11;
constexpr int kScatter = 12;
constexpr int kLines = 50;
constexpr int kFreeSpinLineFactor = 3;
// A cell's chance of the scatter, and of the wild: alike likely with the others, on 24 cells nearly
// every board would win free spins, and the free spins would never end.
constexpr double kScatterChance = 1.0 / 40;
constexpr double kWildChance = 1.0 / 25;

Board drawOcean(const Machine& machine, std::mt19937& random) {
    return drawRareWildAndScatter(machine, random, kScatterChance, kWildChance);
}

}  // namespace

Machine ocean() {
    Machine m;
    identify(m, kOceanIdentity, "Ocean");
    // Open to a new player.
    m.lobby.level = 0;
    m.lobby.isNew = true;
    m.reelRows = uniformRows(6, 4);
    m.lines = payLines(m.reelRows, kLines);
    for (int s = 1; s <= 10; ++s) m.symbols.push_back(s);
    m.symbols.push_back(kWild);
    m.symbols.push_back(kScatter);
    m.wild = kWild;
    m.scatter = kScatter;
    m.ticket = 100;  // the ticket-collection event's, as on Africa
    m.freeSpinLineFactor = kFreeSpinLineFactor;
    m.draw = drawOcean;
    // Fifty lines over six reels, a wild among twelve symbols and free spins paying triple: each
    // line pays less.
    m.threeBase = 3;
    m.threeStep = 1;
    return m;
}

}  // namespace demo
