// The demo lobby server: a coherent little world on 127.0.0.1 for running the game by hand and for
// the demo. See README.md.
#include <json/json.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "DemoWorld.h"
#include "LoopbackServer.h"
#include "PortRelay.h"

namespace {

// A lobby request is a few kilobytes; an error-log upload the largest of them.
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
// What the server keeps of the requests it has seen: the last few hundred, bodies cut short.
constexpr std::size_t kKeptRequests = 300;
// With 300 requests kept, bodies hold at most 300 * 4 KiB, about 1.2 MB; uncut at the 1 MB body
// limit they could reach 300 MB.
constexpr std::size_t kKeptBodyBytes = 4 * 1024;

void usage() {
    std::fprintf(stderr,
                 "usage: demo_lobby_server [--port N] [--http] [--sandbox-store] [--client-config PATH]\n"
                 "                         [--seed N] [--coins N] [--tournament-seconds N]\n"
                 "                         [--collection-seconds N] [--clock-step N] [--jackpot-max N]\n"
                 "                         [--jackpot-every N]\n"
                 "                         [--quick-match-seconds N]\n"
                 "  --port N             listen on 127.0.0.1:N (default: a free port)\n"
                 "  --http               plain HTTP instead of HTTPS with the test CA\n"
                 "  --sandbox-store      the game's desktop Java side buys from a sandbox store whose\n"
                 "                       receipts this server verifies (each credited once)\n"
                 "  --client-config PATH write the game's settings file (lobby root, secret, CA bundle)\n"
                 "  --seed N             the machines' boards of this run (0 to 4294967295): the same\n"
                 "                       requests see the same boards again (default: a new seed, logged)\n"
                 "  --coins N            the coins a new player starts with (default 2000000)\n"
                 "  --tournament-seconds N  Africa's tournament ends N seconds after the start (default\n"
                 "                       3600); then every player who asks is its champion\n"
                 "  --quick-match-seconds N  each quick match runs N seconds, then 60 s frozen, then the\n"
                 "                       next (default 300)\n"
                 "  --no-free-spins      scatters win no free spins: every spin is paid\n"
                 "  --collection-seconds N  a player's ticket-collection window on a machine lasts N\n"
                 "                       seconds (default 3600)\n"
                 "  --jackpot-max N      a player's points jackpot (Broadway's) is won at N points (default 50)\n"
                 "  --jackpot-every N    a player's every Nth spin on a pool machine (Christmas's) wins\n"
                 "                       its pool (default: only three specials win it)\n"
                 "  --clock-step N       each SIGUSR1 moves the server's clock N seconds ahead (a test\n"
                 "                       lets a window run out without waiting for it); it says so on\n"
                 "                       standard output\n"
                 "The signing secret comes from QH_SIGNING_SECRET, else from \"signing_secret\" in the\n"
                 "settings file named by QH_CONFIG; without either a random one is made and only written to\n"
                 "the client settings file (./demo-client.json unless --client-config names another).\n");
}

// Exactly 32 ASCII letters and digits. Only a secret from the environment or the settings file is
// checked with it; one from randomSecret() has this form by construction.
bool validSecret(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        // The cast matters: isalnum is undefined for a negative char, which a byte above 127
        // becomes where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A player's coins stay far from the 64-bit end however long the demo runs.
constexpr unsigned long long kMaxCoins = 1000000000000000ull;

// A tournament of up to a year.
constexpr unsigned long long kMaxTournamentSeconds = 366ull * 24 * 3600;
// No meter needs more points than a million.
constexpr unsigned long long kMaxJackpotPoints = 1000000;

// Plain decimal digits up to `max`.
bool parseDecimal(const char* text, unsigned long long max, unsigned long long& out) {
    // An empty argument is refused here; a sign, a space or a trailing letter is refused in the
    // loop. Leading zeros pass, so "007" reads as 7.
    if (!*text) return false;
    unsigned long long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        // Checked after each digit, so the value never gets further than max * 10 + 9 and cannot
        // wrap: with the largest limit, kMaxCoins, that is about 10^16. For a seed, "4294967296"
        // stands at 429496729 after nine digits and is refused at the tenth, one above the limit.
        if (value > max) return false;
    }
    // Written only on success; a refused text leaves the caller's variable as it was.
    out = value;
    return true;
}

// Returns an empty string for whatever goes wrong: QH_CONFIG unset or empty, a file that cannot be
// read or parsed, a root that is no object, a secret that is missing or no string. main() takes
// empty as "none given" and makes a random one.
std::string secretFromConfigFile() {
    const char* path = std::getenv("QH_CONFIG");
    if (!path || !*path) return std::string();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text.str());
    // The reader can throw as well as return false, for example on nesting that is too deep. The
    // isObject() test has to come before the lookup by name below, which needs an object and
    // stands outside the try.
    try {
        if (!Json::parseFromStream(builder, stream, &root, &errors) || !root.isObject()) return std::string();
    } catch (...) {
        return std::string();
    }
    // A missing name gives a null value here, which isString() turns into the empty result.
    const Json::Value& secret = root["signing_secret"];
    return secret.isString() ? secret.asString() : std::string();
}

// 32 characters out of 62, the form validSecret() asks for. It makes the signing secret and,
// separately, the sandbox store's key.
std::string randomSecret() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string out;
    // sizeof counts the terminating NUL as well, so 63 - 1 = 62 and the index runs from 0 to 61.
    for (int i = 0; i < 32; ++i) out += kChars[device() % (sizeof kChars - 1)];
    return out;
}

bool writeClientConfig(const std::string& path, const std::string& root, const std::string& secret,
                       const std::string& ca, const std::string& sandboxKey) {
    Json::Value v;
    v["lobby_root"] = root;
    v["signing_secret"] = secret;
    v["ca_bundle"] = ca;
    // An empty key means no sandbox store: both of its settings are then left out of the file, not
    // written as false or empty.
    if (!sandboxKey.empty()) {
        v["sandbox_store"] = true;
        v["sandbox_store_key"] = sandboxKey;
    }
    Json::StreamWriterBuilder b;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Json::writeString(b, v) << "\n";
    // Closed before the test, because closing writes out what is still buffered: a full disk may
    // show only now. A file that could not be opened leaves the stream failed too, so one test
    // covers both.
    out.close();
    if (!out) return false;
    ::chmod(path.c_str(), 0600);  // it holds the secret
    return true;
}

}  // namespace

// The order of the steps matters: signals are blocked before any server thread exists, the port is
// known before the base address is built, and the client settings are written before the address
// is announced. Exit codes: 0 after a stop signal or --help, 2 for bad options or a bad secret, 1
// when something cannot start or be written.
int main(int argc, char** argv) {
    int port = 0;
    bool https = true;
    std::string clientConfig;
    bool sandboxStore = false;
    bool seeded = false;
    std::uint32_t seed = 0;
    std::int64_t coins = -1;  // the world's own default
    // -1 marks "not given" where 0 is a valid choice, as it is for --coins and
    // --tournament-seconds. The options that refuse 0 are applied below only when above 0.
    std::int64_t tournamentSeconds = -1;
    std::int64_t quickMatchSeconds = -1;
    bool freeSpins = true;
    std::int64_t collectionSeconds = -1;
    std::int64_t clockStep = 0;
    std::int64_t jackpotMax = 0;
    std::int64_t jackpotEvery = 0;
    // Shared by the numeric options below; each branch copies it out at once, before another
    // option can overwrite it.
    unsigned long long number = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--http") {
            https = false;
        } else if (arg == "--no-free-spins") {
            freeSpins = false;
        } else if (arg == "--sandbox-store") {
            sandboxStore = true;
        } else if (arg == "--client-config" && i + 1 < argc) {
            clientConfig = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc && parseDecimal(argv[i + 1], 0xffffffffull, number)) {
            // The value was parsed at i + 1 without moving i, and only a match steps over it. A
            // value that does not parse fails the branch's condition and ends in the usage text.
            seed = static_cast<std::uint32_t>(number);
            // A flag of its own, since every 32-bit value, 0 included, is a valid seed.
            seeded = true;
            ++i;
        } else if (arg == "--coins" && i + 1 < argc && parseDecimal(argv[i + 1], kMaxCoins, number)) {
            coins = static_cast<std::int64_t>(number);
            ++i;
        } else if (arg == "--tournament-seconds" && i + 1 < argc &&
                   parseDecimal(argv[i + 1], kMaxTournamentSeconds, number)) {
            tournamentSeconds = static_cast<std::int64_t>(number);
            ++i;
        } else if (arg == "--quick-match-seconds" && i + 1 < argc &&
                   parseDecimal(argv[i + 1], kMaxTournamentSeconds, number) && number > 0) {
            quickMatchSeconds = static_cast<std::int64_t>(number);
            ++i;
        } else if (arg == "--collection-seconds" && i + 1 < argc &&
                   parseDecimal(argv[i + 1], kMaxTournamentSeconds, number) && number > 0) {
            collectionSeconds = static_cast<std::int64_t>(number);
            ++i;
        } else if (arg == "--jackpot-max" && i + 1 < argc && parseDecimal(argv[i + 1], kMaxJackpotPoints, number) &&
                   number > 0) {
            jackpotMax = static_cast<std::int64_t>(number);
            ++i;
        } else if (arg == "--jackpot-every" && i + 1 < argc &&
                   parseDecimal(argv[i + 1], kMaxJackpotPoints, number) && number > 0) {
            jackpotEvery = static_cast<std::int64_t>(number);
            ++i;
        } else if (arg == "--clock-step" && i + 1 < argc &&
                   parseDecimal(argv[i + 1], kMaxTournamentSeconds, number) && number > 0) {
            clockStep = static_cast<std::int64_t>(number);
            ++i;
        } else {
            // Unknown options, options without their value and numbers out of range all end here.
            usage();
            return arg == "--help" ? 0 : 2;
        }
    }
    if (port < 0 || port > 65535) {
        usage();
        return 2;
    }

    std::string secret;
    // A variable that is set but empty counts as not given, and the settings file is asked next.
    if (const char* env = std::getenv("QH_SIGNING_SECRET")) secret = env;
    if (secret.empty()) secret = secretFromConfigFile();
    if (secret.empty()) {
        secret = randomSecret();
        // A random secret is not printed, so it needs a file: without one no client could learn it
        // and sign its requests.
        if (clientConfig.empty()) clientConfig = "demo-client.json";
        std::fprintf(stderr,
                     "demo: no signing secret given; a random one goes to the client settings only\n");
    } else if (!validSecret(secret)) {
        std::fprintf(stderr, "demo: the signing secret must be 32 ASCII letters and digits\n");
        return 2;
    }

    // The signals that end the server, and the one that moves its clock, are taken by sigwait below,
    // in no thread of the servers.
    sigset_t stopSignals;
    // Threads inherit the mask of the thread that starts them, so this has to precede the server,
    // the relay and the logger. A stop signal reaching an unblocked thread would end the process
    // at once, skipping the shutdown at the end.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Without --clock-step, SIGUSR1 keeps its default action, which ends the process.
    if (clockStep > 0) sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The demo runs for as long as anyone likes: its memory must not grow with what clients send.
    testnet::Limits limits;
    limits.maxBodyBytes = kMaxBodyBytes;
    limits.keptRequests = kKeptRequests;
    limits.keptBodyBytes = kKeptBodyBytes;
    testnet::LoopbackServer server(https ? testnet::Scheme::Https : testnet::Scheme::Http, limits);
    if (!server.running()) {
        std::fprintf(stderr, "demo: the server did not start\n");
        return 1;
    }
    demo::PortRelay relay;
    if (port != 0 && !relay.start(port, server.port())) return 1;
    const int publicPort = port != 0 ? port : server.port();
    const std::string base =
        std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(publicPort);

    // The sandbox store's key, new each run, known to the server and the client settings only.
    const std::string sandboxKey = sandboxStore ? randomSecret() : std::string();
    demo::DemoWorld world(server, secret, base);
    world.setSandboxKey(sandboxKey);
    // The drawn seed is logged below just like a given one, so a run can be repeated afterwards.
    if (!seeded) seed = std::random_device()();
    world.setBoardSeed(seed);
    if (coins >= 0) world.setStartingCoins(coins);
    if (tournamentSeconds >= 0) world.setTournamentSeconds(tournamentSeconds);
    if (quickMatchSeconds > 0) world.setQuickMatchSeconds(quickMatchSeconds);
    world.setFreeSpins(freeSpins);
    if (collectionSeconds > 0) world.setCollectionSeconds(collectionSeconds);
    // The parser's limit of 1000000 points keeps both jackpot values within an int.
    if (jackpotMax > 0) world.setJackpotMax(static_cast<int>(jackpotMax));
    if (jackpotEvery > 0) world.setJackpotEvery(static_cast<int>(jackpotEvery));
    std::fprintf(stderr, "demo: machine boards from seed %u (--seed %u repeats them)\n", seed, seed);
    world.install();

    // Can only be written now, as it holds the address with the final port. Failing here still
    // returns plainly, because the logger has not started; once it runs, a return without joining
    // it would terminate the program.
    if (!clientConfig.empty() &&
        !writeClientConfig(clientConfig, base + "/", secret, https ? testnet::caFile() : "", sandboxKey)) {
        std::fprintf(stderr, "demo: cannot write %s\n", clientConfig.c_str());
        return 1;
    }
    std::printf("demo lobby server listening on %s/\n", base.c_str());
    std::printf("lobby root: %s/\n", base.c_str());
    if (https) std::printf("CA bundle: %s\n", testnet::caFile());
    if (!clientConfig.empty()) std::printf("client settings: %s\n", clientConfig.c_str());
    // Into a pipe, stdout is buffered in full; without the flush a script waiting for the address
    // would not see it.
    std::fflush(stdout);

    // Requests the routes do not log themselves (files, unknown paths) are logged from here.
    std::atomic<bool> stopping{false};
    // Works on main()'s server, world and stop flag by reference, so it must be joined before they
    // go out of scope.
    std::thread logger([&] {
        std::uint64_t logged = 0;  // the sequence number of the last request logged
        while (!stopping) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::vector<testnet::Request> kept = server.requests();
            if (kept.empty() || kept.back().sequence == logged) continue;
            // Sequence numbers show the gap. With 100 logged and 350 new requests, the 300 kept
            // run from 151 to 450, and 151 - 100 - 1 = 50 are reported as lost.
            if (kept.front().sequence > logged + 1) {
                // More arrived in one pause than the server keeps.
                std::fprintf(stderr, "demo: %llu requests not logged\n",
                             static_cast<unsigned long long>(kept.front().sequence - logged - 1));
            }
            std::vector<testnet::Request> fresh;
            for (testnet::Request& r : kept) {
                if (r.sequence > logged) fresh.push_back(std::move(r));
            }
            // Never empty here: the last kept record differs from `logged`, and as numbers rise it
            // is a newer one.
            logged = fresh.back().sequence;
            world.logOtherRequests(fresh);
            // Each of the server's workers allocates from an arena of its own, and a connection that
            // ends hands the next one to another worker; what the dropped records and the answers
            // freed would stay with every arena that ever served. Give it back.
            ::malloc_trim(0);
        }
    });

    int signal = 0;
    // SIGUSR1 moves the clock and waits again; SIGINT or SIGTERM ends the loop. Equal signals sent
    // before one is taken merge into one, so a test should wait for the line printed below before
    // sending the next.
    while (sigwait(&stopSignals, &signal) == 0 && signal == SIGUSR1) {
        demo::DemoWorld::moveClock(clockStep);
        std::printf("demo clock moved %lld s ahead\n", static_cast<long long>(clockStep));
        std::fflush(stdout);
    }
    std::fprintf(stderr, "demo: stopping (signal %d)\n", signal);
    // The logger goes first, as it still reads from the server; it sees the flag after a pause of
    // a tenth of a second at most, plus the pass it is in. Then the relay stops, and last the
    // server it was started for.
    stopping = true;
    logger.join();
    relay.stop();
    server.stop();
    return 0;
}
