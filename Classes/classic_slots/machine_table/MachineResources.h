#pragma once
// The files each built-in machine's art package holds, by game id: what the lobby looks for before it
// opens a machine, and what the demo server packs into its archives, so the two cannot drift apart.
// Standard library only: the demo server compiles this file as it stands.
#include <cstddef>
#include <string>

struct MachineResourceList {
    int gameId;
    // The machine's folder and archive name on the server, its lower-case theme word.
    const char* word;
    // In the order they are looked for; a sprite atlas as its ".plist", then its ".pvr.ccz".
    const char* const* files;
    std::size_t count;
};

class MachineResources {
public:
    static constexpr int kFirstGameId = 1;
    static constexpr int kLastGameId = 20;

    // The list of a built-in machine; null for any other id.
    static const MachineResourceList* forGame(int gameId);
    // The list of the machine with that folder word; null when no built-in machine has it.
    static const MachineResourceList* forWord(const std::string& word);

    MachineResources() = delete;
};
