#pragma once
// What names a built-in machine: its game id, its words and the files of its art package. Data only,
// standard library only: the machine table builds its rows on it, and the demo server reads the same
// headers to list and pack the machines, so the two cannot drift apart.
#include <cstddef>

struct MachineIdentity {
    int gameId = 0;
    // The theme word: the machine's folder and archive name on the server, lower case.
    const char* word = "";
    // The word of the machine server's requests ("<gameUrl>/app/<requestWord>.spin").
    const char* requestWord = "";
    // The files the lobby looks for before it opens the machine, in that order; a sprite atlas as
    // its ".plist", then its ".pvr.ccz".
    const char* const* files = nullptr;
    std::size_t fileCount = 0;
};
