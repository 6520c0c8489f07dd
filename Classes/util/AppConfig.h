#pragma once
// The settings the app is started with: server addresses and keys that are
// never committed. They come from a JSON settings file, and environment
// variables override it:
//
//   file key              environment variable    meaning
//   "lobby_root"          QH_LOBBY_ROOT           lobby-server base address, ends in "/"
//   "signing_secret"      QH_SIGNING_SECRET       request-signing secret, 32 letters and digits
//   "store_public_key"    QH_STORE_PUBLIC_KEY     the store's public key (base64)
//   "texture_key"         QH_TEXTURE_KEY          key of the packed textures
//   "privacy_policy_url"  QH_PRIVACY_POLICY_URL   privacy-policy address
//   "ca_bundle"           QH_CA_BUNDLE            CA bundle for TLS; empty: the system's
//   "max_answer_bytes"    QH_MAX_ANSWER_BYTES     most bytes of an answer body (a whole
//                                                 number above 0); 16 MB when not set
//   "max_unpacked_bytes"  QH_MAX_UNPACKED_BYTES   what a downloaded archive may unpack to, in
//                                                 bytes (a whole number above 0); 1 GB when unset
//   "sandbox_store"       QH_SANDBOX_STORE        true ("1" or "true"): the desktop Java side
//                                                 answers purchases itself, as a store's sandbox
//                                                 does; off when unset
//   "sandbox_store_key"   QH_SANDBOX_STORE_KEY    the key the sandbox signs its test receipts with
//
// QH_CONFIG names the settings file. The secret and the keys never reach the
// log. Main thread only, read at start-up.
#include <array>
#include <cstdint>
#include <string>

template <class T>
class Singleton;

class AppConfig {
public:
    // Forgets what was read, then reads `path` (none when empty) and the
    // environment. A missing, unreadable (with the reason) or damaged file, a
    // missing lobby root and a missing or malformed secret are logged; nothing
    // here fails harder.
    // True when the lobby root and a usable secret are there.
    [[nodiscard]] bool load(const std::string& path);
    // The settings file named by QH_CONFIG, or empty.
    static std::string pathFromEnvironment();

    const std::string& lobbyRoot() const { return m_lobbyRoot; }
    bool hasSigningSecret() const { return !m_signingSecret.empty(); }
    // Empty when none is set or the one given is not a valid secret.
    const std::string& signingSecret() const { return m_signingSecret; }
    const std::string& storePublicKey() const { return m_storePublicKey; }
    const std::string& textureKey() const { return m_textureKey; }
    // A texture-key setting as the four 32-bit words the texture loader takes: 32 hexadecimal
    // digits, the words in order, each most significant digit first. False for anything else.
    static bool parseTextureKey(const std::string& text, std::array<std::uint32_t, 4>& words);
    const std::string& privacyPolicyUrl() const { return m_privacyPolicyUrl; }
    // Empty means the system's CA bundle.
    const std::string& caBundlePath() const { return m_caBundlePath; }
    // The answer-body limit in bytes; 0 when none (or no usable one) is set.
    long long maxAnswerBytes() const { return m_maxAnswerBytes; }
    // What one downloaded archive may unpack to, in bytes.
    long long maxUnpackedBytes() const { return m_maxUnpackedBytes; }
    // The archive bound unless the settings give another (the unpacker's own default too).
    static constexpr long long kDefaultMaxUnpackedBytes = 1LL << 30;
    // The desktop's sandbox store (see above); never on a device.
    bool sandboxStore() const { return m_sandboxStore; }
    const std::string& sandboxStoreKey() const { return m_sandboxStoreKey; }

private:
    friend class Singleton<AppConfig>;
    AppConfig() = default;

    std::string m_lobbyRoot;
    std::string m_signingSecret;
    std::string m_storePublicKey;
    std::string m_textureKey;
    std::string m_privacyPolicyUrl;
    std::string m_caBundlePath;
    std::string m_sandboxStoreKey;
    bool m_sandboxStore = false;
    long long m_maxAnswerBytes = 0;
    long long m_maxUnpackedBytes = kDefaultMaxUnpackedBytes;
};
