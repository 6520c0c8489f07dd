#pragma once
// One winning pay line of a spin record.
#include <vector>

class Combination {
public:
    // Per reel from the left: the row (from the top, 0-based) the line passes through.
    std::vector<int> winLine;
    // Per reel from the left: 1 when that reel's cell on the line is part of the win.
    std::vector<int> lineChoose;
    int win = 0;
    int element = 0;
    int lineNumber = 0;
};
