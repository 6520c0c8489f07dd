#pragma once
// MD5 message digest (RFC 1321). Lobby-server requests are signed with the
// lower-case hex digest of the secret followed by the request's parameter list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    MD5();

    // Feeds more message bytes; pieces of any size, in order.
    void update(const void* data, size_t length);
    void update(const std::string& text);

    // Pads, answers the digest of everything fed so far and starts over, so the
    // object can digest the next message.
    Digest finalize();
    std::string hexFinalize();

    static Digest digest(const void* data, size_t length);
    static std::string hexDigest(const std::string& text);
    // Two lower-case hex digits per byte.
    static std::string toHex(const Digest& digest);

private:
    void reset();
    void transform(const uint8_t block[64]);

    uint32_t m_state[4];
    uint64_t m_length;  // message bytes so far
    uint8_t m_buffer[64];
    size_t m_buffered;
};
