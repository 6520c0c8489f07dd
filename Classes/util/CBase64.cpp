#include "util/CBase64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> makeReverseAlphabet() {
    std::array<int, 256> values{};
    for (int& v : values) {
        v = kNotInAlphabet;
    }
    for (int i = 0; i < 64; ++i) {
        values[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return values;
}

constexpr std::array<int, 256> kValueOf = makeReverseAlphabet();

inline int valueOf(char c) {
    return kValueOf[static_cast<unsigned char>(c)];
}

// Encodes into `out`, which has room for encodedLength(length) characters.
void encodeInto(const unsigned char* data, size_t length, char* out) {
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned group = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        *out++ = kAlphabet[(group >> 18) & 0x3f];
        *out++ = kAlphabet[(group >> 12) & 0x3f];
        *out++ = kAlphabet[(group >> 6) & 0x3f];
        *out++ = kAlphabet[group & 0x3f];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        const unsigned group = unsigned(data[i]) << 16 | (rest == 2 ? unsigned(data[i + 1]) << 8 : 0u);
        *out++ = kAlphabet[(group >> 18) & 0x3f];
        *out++ = kAlphabet[(group >> 12) & 0x3f];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 0x3f] : '=';
        *out++ = '=';
    }
}

// Collects one group of four characters. "=" pads the group: it and whatever
// follows it in the same group carry no bits. The group gives the whole bytes
// its characters before the padding carry (4 give 3, 3 give 2, 2 give 1).
class Group {
public:
    // Answers true when this character completes the group.
    bool add(char c) {
        if (c == '=') {
            m_padded = true;
        } else if (!m_padded) {
            m_bits |= unsigned(valueOf(c)) << (18 - 6 * m_slots);
            ++m_characters;
        }
        return ++m_slots == 4;
    }

    bool empty() const { return m_slots == 0; }

    // Appends the group's bytes to `out` and starts the next group.
    void takeBytes(std::string& out) {
        const size_t count = byteCount();
        for (size_t i = 0; i < count; ++i) {
            out += static_cast<char>(m_bits >> (16 - 8 * i));
        }
        *this = Group();
    }

    size_t byteCount() const { return m_characters > 1 ? size_t(m_characters - 1) : 0; }

private:
    unsigned m_bits = 0;
    int m_slots = 0;
    int m_characters = 0;
    bool m_padded = false;
};

}  // namespace

int CBase64::Encode(const unsigned char* data, size_t length, char* buffer, size_t* bufferLength) {
    if (buffer == nullptr || bufferLength == nullptr || *bufferLength == 0) {
        return 0;
    }
    if (data == nullptr && length > 0) {
        return 0;
    }
    const size_t needed = encodedLength(length);
    if (*bufferLength < needed + 1) {
        return 0;
    }
    encodeInto(data, length, buffer);
    buffer[needed] = '\0';
    *bufferLength = needed;
    return 1;
}

int CBase64::Encode(const unsigned char* data, size_t length, std::string& text) {
    if (data == nullptr && length > 0) {
        return 0;
    }
    std::string encoded(encodedLength(length), '\0');
    encodeInto(data, length, &encoded[0]);
    text.swap(encoded);
    return 1;
}

int CBase64::Decode(const std::string& text, unsigned char* buffer, size_t* bufferLength) {
    if (buffer == nullptr || bufferLength == nullptr) {
        return 0;
    }
    // Decoded into a scratch string first so that a buffer that turns out too
    // small is left as it was.
    std::string decoded;
    decoded.reserve(text.size() / 4 * 3 + 3);
    Group group;
    auto takeGroup = [&]() {
        if (decoded.size() + group.byteCount() > *bufferLength) {
            return false;
        }
        group.takeBytes(decoded);
        return true;
    };
    for (char c : text) {
        if (c != '=' && valueOf(c) == kNotInAlphabet) {
            continue;
        }
        if (group.add(c) && !takeGroup()) {
            return 0;
        }
    }
    if (!group.empty() && !takeGroup()) {
        return 0;
    }

    decoded.copy(reinterpret_cast<char*>(buffer), decoded.size());
    *bufferLength = decoded.size();
    return 1;
}

std::string saveDataBase64(const void* data, size_t length) {
    std::string text;
    CBase64::Encode(static_cast<const unsigned char*>(data), length, text);
    return text;
}

std::string parseDataBase64(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        const int value = valueOf(c);
        if (value == kNotInAlphabet) {  // "=" included: decoding ends there
            break;
        }
        group = group << 6 | unsigned(value);
        if (++count == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            count = 0;
        }
    }
    // 2 characters carry one whole byte, 3 carry two; a lone one carries none.
    if (count == 2) {
        bytes += static_cast<char>(group >> 4);
    } else if (count == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    return bytes;
}
