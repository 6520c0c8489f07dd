// The process a settings test kills: it opens the settings file it is given and writes new rounds
// (SettingsRounds.h) as fast as it can, four saves handed over to the writer for each flush, until it
// is killed (or, at the latest, 20 s on). Once its first flush is on disk it writes "ready" to its
// standard output, so the test's kill falls among the writes and not in the start-up.
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "SettingsRounds.h"
#include "base/MainThread.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_writer_child SETTINGS_FILE\n");
        return 2;
    }
    eng::markMainThread();
    eng::SettingsStore store(argv[1]);
    int value = store.getIntegerForKey(settings_rounds::key(0));
    settings_rounds::writeRound(store, ++value);
    if (!store.flush()) return 1;
    if (::write(STDOUT_FILENO, "ready", 5) != 5) return 1;
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < stop) {
        settings_rounds::writeRound(store, ++value);
        if (value % 5 == 0) {
            store.flush();
        } else {
            store.save();
            store.writeSaved();
        }
    }
    return 0;
}
