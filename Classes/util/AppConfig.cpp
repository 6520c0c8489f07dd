/*
 * Loads the app's settings from an optional JSON file and from environment variables, and decodes
 * a texture key into words. load works in a fixed order: reset the members, read the file, let the
 * environment override it, then complete the lobby root and check the signing secret. A file that
 * cannot be used is logged and the load goes on with the environment. The result reports only
 * whether the lobby root and a well-formed secret are there; the other settings can be absent
 * without changing it.
 */
#include "util/AppConfig.h"

#include <json/json.h>

#include <cctype>
#include <climits>
#include <cstdlib>

#include "base/Log.h"
#include "services/FileIo.h"
#include "util/ServerJson.h"

namespace {

constexpr size_t kSecretLength = 32;

constexpr const char* kMaxAnswerKey = "max_answer_bytes";
constexpr const char* kMaxAnswerEnv = "QH_MAX_ANSWER_BYTES";
constexpr const char* kMaxUnpackedKey = "max_unpacked_bytes";
constexpr const char* kMaxUnpackedEnv = "QH_MAX_UNPACKED_BYTES";
constexpr const char* kSandboxKey = "sandbox_store";
constexpr const char* kSandboxEnv = "QH_SANDBOX_STORE";

// A byte count: a whole number above 0, in decimal digits only.
bool parseByteCount(const char* text, long long& bytes) {
    long long value = 0;
    if (!*text) return false;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        const int digit = *c - '0';
        // Checked before multiplying, as signed overflow is undefined. With value
        // 922337203685477580, digit 7 passes and gives LLONG_MAX, while digit 8 lowers the limit
        // to 922337203685477579 and is refused.
        if (value > (LLONG_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    if (value < 1) return false;
    bytes = value;
    return true;
}

void ignoredByteCount(const char* where) {
    eng::log("AppConfig: %s is not a whole number of bytes above 0; ignored", where);
}

bool isValidSecret(const std::string& secret) {
    if (secret.size() != kSecretLength) return false;
    for (char c : secret) {
        // Passing a negative char to isalnum is undefined, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string AppConfig::pathFromEnvironment() {
    const char* path = std::getenv("QH_CONFIG");
    // A std::string cannot be built from null; load takes the empty path as no file.
    return path ? path : "";
}

bool AppConfig::load(const std::string& path) {
    struct Field {
        const char* fileKey;
        const char* envName;
        std::string* value;
    };
    const Field fields[] = {
        {"lobby_root", "QH_LOBBY_ROOT", &m_lobbyRoot},
        {"signing_secret", "QH_SIGNING_SECRET", &m_signingSecret},
        {"store_public_key", "QH_STORE_PUBLIC_KEY", &m_storePublicKey},
        {"texture_key", "QH_TEXTURE_KEY", &m_textureKey},
        {"privacy_policy_url", "QH_PRIVACY_POLICY_URL", &m_privacyPolicyUrl},
        {"ca_bundle", "QH_CA_BUNDLE", &m_caBundlePath},
        {"sandbox_store_key", "QH_SANDBOX_STORE_KEY", &m_sandboxStoreKey},
    };
    struct ByteCount {
        const char* fileKey;
        const char* envName;
        long long* value;
    };
    const ByteCount byteCounts[] = {
        {kMaxAnswerKey, kMaxAnswerEnv, &m_maxAnswerBytes},
        {kMaxUnpackedKey, kMaxUnpackedEnv, &m_maxUnpackedBytes},
    };
    // Resetting first keeps a second load from mixing in values of the earlier one.
    for (const Field& f : fields) f.value->clear();
    m_maxAnswerBytes = 0;
    m_sandboxStore = false;
    m_maxUnpackedBytes = kDefaultMaxUnpackedBytes;

    if (!path.empty()) {
        std::string text;
        eng::detail::ReadFailure failure;
        Json::Value root;
        if (!eng::detail::readWholeFile(path, text, &failure)) {
            if (failure.missing) {
                eng::log("AppConfig: no settings file at %s; using the environment only", path.c_str());
            } else {
                eng::log("AppConfig: cannot read the settings file %s (%s); using the environment only",
                         path.c_str(), failure.reason.c_str());
            }
        } else if (!ServerJson::parse(text, root) || !root.isObject()) {
            eng::log("AppConfig: the settings file %s is not a JSON object; using the environment only",
                     path.c_str());
        } else {
            for (const Field& f : fields) {
                // An absent key is silent and leaves the reset value; a key of the wrong type is
                // logged and leaves it too.
                if (!root.isMember(f.fileKey)) continue;
                const Json::Value& v = root[f.fileKey];
                if (v.isString()) {
                    *f.value = v.asString();
                } else {
                    eng::log("AppConfig: \"%s\" in %s is not text; ignored", f.fileKey, path.c_str());
                }
            }
            if (root.isMember(kSandboxKey)) {
                if (root[kSandboxKey].isBool()) {
                    m_sandboxStore = root[kSandboxKey].asBool();
                } else {
                    eng::log("AppConfig: \"%s\" in %s is not true or false; ignored", kSandboxKey,
                             path.c_str());
                }
            }
            for (const ByteCount& b : byteCounts) {
                if (!root.isMember(b.fileKey)) continue;
                const Json::Value& v = root[b.fileKey];
                // The type test comes first, since asInt64 throws on a value it cannot convert.
                if (v.isInt64() && v.asInt64() > 0) {
                    *b.value = v.asInt64();
                } else {
                    ignoredByteCount(("\"" + std::string(b.fileKey) + "\" in the settings file").c_str());
                }
            }
        }
    }

    for (const Field& f : fields) {
        const char* env = std::getenv(f.envName);
        // An empty variable counts as unset, so the environment cannot blank a value from the
        // file.
        if (env && *env) *f.value = env;
    }
    if (const char* env = std::getenv(kSandboxEnv); env && *env) {
        const std::string on(env);
        // Other non-empty text, such as "yes" or "TRUE", switches it off even when the file said
        // true.
        m_sandboxStore = on == "1" || on == "true";
    }
    for (const ByteCount& b : byteCounts) {
        const char* env = std::getenv(b.envName);
        // parseByteCount writes only on success, so a bad variable keeps the file's value or the
        // default.
        if (env && *env && !parseByteCount(env, *b.value)) ignoredByteCount(b.envName);
    }

    // back() needs a non-empty string, so emptiness is tested first.
    if (!m_lobbyRoot.empty() && m_lobbyRoot.back() != '/') m_lobbyRoot += '/';  // paths are appended directly

    bool complete = true;
    if (m_lobbyRoot.empty()) {
        eng::log(
            "AppConfig: no lobby-server address: set QH_LOBBY_ROOT or \"lobby_root\"; "
            "lobby requests have nowhere to go");
        complete = false;
    }
    if (m_signingSecret.empty()) {
        eng::log(
            "AppConfig: no request-signing secret: set QH_SIGNING_SECRET or \"signing_secret\"; "
            "signed lobby requests cannot be made");
        complete = false;
    } else if (!isValidSecret(m_signingSecret)) {
        // A stray newline or a truncated value would sign every request wrongly.
        eng::log(
            "AppConfig: the request-signing secret is not %zu ASCII letters and digits; it is ignored "
            "and signed lobby requests cannot be made",
            kSecretLength);
        // Once cleared, a malformed secret leaves the same empty member as an absent one.
        m_signingSecret.clear();
        complete = false;
    }
    return complete;
}

bool AppConfig::parseTextureKey(const std::string& text, std::array<std::uint32_t, 4>& words) {
    if (text.size() != 32) return false;
    // Filled aside so that words stays unchanged when a digit is bad.
    std::array<std::uint32_t, 4> out{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        int digit = hexDigit(text[i]);
        if (digit < 0) return false;
        // Eight digits make one word, highest first: "0000001f" stays 0 for six digits, becomes 1,
        // then 1 * 16 + 15 = 31.
        out[i / 8] = (out[i / 8] << 4) | static_cast<std::uint32_t>(digit);
    }
    words = out;
    return true;
}
