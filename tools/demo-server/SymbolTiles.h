#pragma once
// Generated pictures for a demo machine's symbols, so the demo's reels show
// distinct tiles instead of placeholders: each a rounded tile in a colour of
// its own with the symbol's number or name written on it.
#include <string>
#include <utility>
#include <vector>

// PNG bytes of one tile, `label` written in its middle.
std::string symbolTilePng(const std::string& label, int width, int height);

// The symbol pictures a machine's screens ask for, as (file name, PNG bytes):
// "<machine>_item_1.png" .. "_item_12.png", the free-spin pictures of 5 to 8,
// the wild, scatter and collection symbols, and the reel backgrounds.
std::vector<std::pair<std::string, std::string>> machineSymbolTiles(const std::string& machine);
