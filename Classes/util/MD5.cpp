/*
 * Computes MD5 digests from a message fed in pieces of any size. update collects bytes into
 * 64-byte blocks and passes each full block to transform, which folds it into the four state
 * words. finalize pads through update itself, writes the state out as 16 bytes and resets the
 * object. The one-shot helpers run the same path on a local object, and the hex forms only rewrite
 * its digest.
 */
#include "util/MD5.h"

#include <cstring>

namespace {

// T[i] = floor(2^32 * |sin(i + 1)|), i in radians.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr unsigned kShift[4][4] = {
    {7, 12, 17, 22},
    {5, 9, 14, 20},
    {4, 11, 16, 23},
    {6, 10, 15, 21},
};

// The remaining 63 bytes are zero, so any prefix of this array is a valid padding run.
constexpr uint8_t kPadding[64] = {0x80};

// n must be 1 to 31, since a shift by 32 is undefined; the table's amounts run from 4 to 23.
inline uint32_t rotateLeft(uint32_t x, unsigned n) {
    return (x << n) | (x >> (32 - n));
}

// Built byte by byte, so the result does not depend on the host's byte order or on alignment:
// bytes 01 02 03 04 give 0x04030201. Each byte is widened before its shift to keep the top one out
// of a signed int's sign bit.
inline uint32_t loadLittleEndian(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void storeLittleEndian(uint32_t v, uint8_t* p) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace

MD5::MD5() {
    reset();
}

void MD5::reset() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_length = 0;
    m_buffered = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
}

void MD5::update(const void* data, size_t length) {
    // Leaves before any memcpy, so an empty message may come with a null pointer.
    if (length == 0) {
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    m_length += length;

    // Older bytes must be hashed first, so a partly filled buffer is topped up before new input is
    // read directly. Between calls m_buffered stays below 64.
    if (m_buffered > 0) {
        size_t take = sizeof m_buffer - m_buffered;
        if (take > length) {
            take = length;
        }
        std::memcpy(m_buffer + m_buffered, in, take);
        m_buffered += take;
        in += take;
        length -= take;
        if (m_buffered < sizeof m_buffer) {
            return;
        }
        transform(m_buffer);
        m_buffered = 0;
    }
    // Whole blocks are hashed straight from the caller's memory without a copy; only the tail of
    // fewer than 64 bytes is kept.
    for (; length >= 64; in += 64, length -= 64) {
        transform(in);
    }
    if (length > 0) {
        std::memcpy(m_buffer, in, length);
        m_buffered = length;
    }
}

void MD5::update(const std::string& text) {
    update(text.data(), text.size());
}

MD5::Digest MD5::finalize() {
    // The bit count is taken before padding; it wraps modulo 2^64 as RFC 1321 says.
    uint8_t bitCount[8];
    const uint64_t bits = m_length << 3;
    storeLittleEndian(uint32_t(bits), bitCount);
    storeLittleEndian(uint32_t(bits >> 32), bitCount + 4);

    // Pad with 0x80 and zeros to 56 bytes modulo 64, then append the bit count.
    const size_t padLength = m_buffered < 56 ? 56 - m_buffered : 120 - m_buffered;
    // With 3 bytes buffered the padding is 53, and 3 + 53 + 8 = 64. With 60 buffered there is no
    // room for the count, so 60 more bytes lead into a second block. The length is at most 64, the
    // size of kPadding. These updates also raise m_length, which is why the bit count was taken
    // earlier.
    update(kPadding, padLength);
    update(bitCount, sizeof bitCount);

    Digest out;
    for (size_t i = 0; i < 4; ++i) {
        storeLittleEndian(m_state[i], out.data() + 4 * i);
    }
    reset();
    return out;
}

std::string MD5::hexFinalize() {
    return toHex(finalize());
}

MD5::Digest MD5::digest(const void* data, size_t length) {
    MD5 md5;
    md5.update(data, length);
    return md5.finalize();
}

std::string MD5::hexDigest(const std::string& text) {
    return toHex(digest(text.data(), text.size()));
}

std::string MD5::toHex(const Digest& digest) {
    static const char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (uint8_t byte : digest) {
        // The high half comes first: 0x5a becomes "5a".
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0f];
    }
    return hex;
}

void MD5::transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (size_t i = 0; i < 16; ++i) {
        x[i] = loadLittleEndian(block + 4 * i);
    }

    uint32_t a = m_state[0];
    uint32_t b = m_state[1];
    uint32_t c = m_state[2];
    uint32_t d = m_state[3];

    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
            case 0:  // F(b, c, d) = (b & c) | (~b & d)
                f = (b & c) | (~b & d);
                k = i;
                break;
            case 1:  // G(b, c, d) = (b & d) | (c & ~d)
                f = (b & d) | (c & ~d);
                // Each round visits all 16 words in its own order: here i = 16, 17, 18 reads words
                // 1, 6, 11.
                k = (1 + 5 * i) % 16;
                break;
            case 2:  // H(b, c, d) = b ^ c ^ d
                f = b ^ c ^ d;
                k = (5 + 3 * i) % 16;
                break;
            default:  // I(b, c, d) = c ^ (b | ~d)
                f = c ^ (b | ~d);
                k = (7 * i) % 16;
                break;
        }
        // Must be worked out before the four variables shift along, because it uses the old a and
        // b.
        const uint32_t rotated = b + rotateLeft(a + f + x[k] + kSine[i], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }

    // The block's result is added to the state it started from, modulo 2^32, which chains the
    // blocks together.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}
