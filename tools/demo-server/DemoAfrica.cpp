// Africa's row of the demo machines, and Elven's, which plays Africa's symbols on fewer lines.
#include "DemoMachines.h"
#include "classic_slots/africa/AfricaIdentity.h"
#include "classic_slots/elven/ElvenIdentity.h"

namespace demo {

Machine africa() {
    Machine m = plain(kAfricaIdentity, "Africa");
    // Open to a new player, shown in front, and the machine of the demo's tournament.
    m.lobby.level = 0;
    m.lobby.featured = true;
    m.lobby.tournament = true;
    m.lines = payLines(m.reelRows, 40);
    m.symbols.push_back(10);
    m.symbols.push_back(11);
    m.wild = 10;
    m.scatter = 11;
    m.ticket = 100;
    // The wild makes many more lines: each pays less.
    m.threeBase = 6;
    m.threeStep = 1;
    return m;
}

Machine elven() {
    Machine m = africa();
    identify(m, kElvenIdentity, "Elven");
    m.lobby = LobbyEntry{};
    m.lobby.level = 2 * m.id;  // as the machines without rules of their own
    m.lines = payLines(m.reelRows, 30);
    return m;
}

}  // namespace demo
