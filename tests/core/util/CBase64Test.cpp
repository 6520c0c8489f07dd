/*
 * Encodes and decodes base64 through two sets of calls: helpers that take or return whole strings,
 * and CBase64 members that answer 1 or 0 and use one length argument for both the room offered and
 * the size produced. Fixed vectors come first, then buffer limits, then input with foreign
 * characters, where the two decoders differ, and last seeded random data compared with OpenSSL.
 * Buffers filled with '#' beforehand show which bytes a call wrote.
 */
#include "util/CBase64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The pointer leads into the string's own storage, so it is valid only while that string lives
// unchanged.
const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

struct Vector {
    const char* data;
    const char* text;
};

// RFC 4648 section 10: one, two and three bytes give "==", "=" and no padding.
const Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesTheRfc4648Vectors) {
    for (const Vector& v : kRfc4648) {
        SCOPED_TRACE(v.data);
        const std::string data = v.data;
        EXPECT_EQ(v.text, saveDataBase64(data.data(), data.size()));

        // Encode has to replace the old text; appending to it would fail the comparison below.
        std::string text = "old contents";
        EXPECT_EQ(1, CBase64::Encode(bytesOf(data), data.size(), text));
        EXPECT_EQ(v.text, text);

        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        // Goes in as the capacity and comes back as the number of characters, the terminating zero
        // not counted: "foobar" gives 8 although 9 bytes are written.
        size_t length = sizeof buffer;
        EXPECT_EQ(1, CBase64::Encode(bytesOf(data), data.size(), buffer, &length));
        EXPECT_EQ(std::strlen(v.text), length);
        EXPECT_STREQ(v.text, buffer);
    }
}

TEST(Base64, DecodesTheRfc4648Vectors) {
    for (const Vector& v : kRfc4648) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(v.data, parseDataBase64(v.text));

        unsigned char buffer[16];
        size_t length = sizeof buffer;
        // A failed decode ends the test here, because the next check would read a buffer that was
        // never filled.
        ASSERT_EQ(1, CBase64::Decode(v.text, buffer, &length));
        EXPECT_EQ(v.data, std::string(reinterpret_cast<char*>(buffer), length));
    }
}

// Four bytes take two groups of four characters, so 8 for the text and 9 with the zero.
TEST(Base64, EncodeIntoABufferNeedsRoomForTheTerminatingZero) {
    const std::string data = "foob";  // 8 characters
    char buffer[16];

    struct Case {
        const char* name;
        char* buffer;
        size_t length;
        int answer;
    };
    const Case cases[] = {
        {"no buffer", nullptr, sizeof buffer, 0},
        {"zero length", buffer, 0, 0},
        {"one short", buffer, 7, 0},
        {"exact size, no room for the zero", buffer, 8, 0},
        {"room for the zero", buffer, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(buffer, '#', sizeof buffer);
        size_t length = c.length;
        EXPECT_EQ(c.answer, CBase64::Encode(bytesOf(data), data.size(), c.buffer, &length));
        if (c.answer == 0) {
            // A refusal leaves the caller's length alone; it does not report the size that was
            // needed.
            EXPECT_EQ(c.length, length);
            EXPECT_EQ(std::string(sizeof buffer, '#'), std::string(buffer, sizeof buffer));
        } else {
            EXPECT_EQ(8u, length);
            // The explicit count of 10 keeps the embedded zero in both strings: 8 characters, the
            // zero, and the first '#' that must survive.
            EXPECT_EQ(std::string("Zm9vYg==\0#", 10), std::string(buffer, 10));
        }
    }

    // Nothing to encode still writes the zero, so it needs one byte.
    size_t length = 1;
    // A null source is accepted as long as the size is 0.
    EXPECT_EQ(1, CBase64::Encode(nullptr, 0, buffer, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ('\0', buffer[0]);
}

// Decode steps over foreign characters and goes on, unlike parseDataBase64, which stops at the
// first one. A lone last character holds 6 bits, too few for a byte, and is dropped without an
// error.
TEST(Base64, DecodeSkipsCharactersOutsideTheAlphabet) {
    const struct {
        const char* text;
        const char* data;
    } cases[] = {
        {"Zm9v\r\nYmFy", "foobar"}, {" Zm9v YmFy ", "foobar"},
        {"Zm*9v-Ym.Fy!", "foobar"}, {"Zm9vYg", "foob"},  // a final group without its padding
        {"Zm9vYmE", "fooba"},       {"Zm9vY", "foo"},    // a lone character carries no whole byte
        {"Zg==Zm8=", "ffo"},                             // padding ends a group, decoding goes on
        {"\x01\xff", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char buffer[16];
        size_t length = sizeof buffer;
        ASSERT_EQ(1, CBase64::Decode(c.text, buffer, &length));
        EXPECT_EQ(c.data, std::string(reinterpret_cast<char*>(buffer), length));
    }
}

// The room is measured in decoded bytes, not estimated from the text length: "Zm9vYmE=" has 8
// characters but fits in 5 bytes, and the unpadded "Zm9vYg" needs 4.
TEST(Base64, DecodeFailsWhenTheBytesDoNotFit) {
    struct Case {
        const char* text;
        size_t bufferLength;
        int answer;
    };
    const Case cases[] = {
        {"Zm9vYmFy", 5, 0}, {"Zm9vYmFy", 6, 1}, {"Zm9vYmE=", 4, 0}, {"Zm9vYmE=", 5, 1},
        {"Zg==", 0, 0},     {"Zg==", 1, 1},     {"Zm9vYg", 3, 0},   {"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " into " + std::to_string(c.bufferLength));
        unsigned char buffer[8];
        std::memset(buffer, '#', sizeof buffer);
        size_t length = c.bufferLength;
        EXPECT_EQ(c.answer, CBase64::Decode(c.text, buffer, &length));
        if (c.answer == 0) {
            EXPECT_EQ(c.bufferLength, length);
            EXPECT_EQ(std::string(sizeof buffer, '#'), std::string(reinterpret_cast<char*>(buffer), 8));
        } else {
            EXPECT_EQ(c.bufferLength, length) << "the buffer was sized to fit exactly";
            // The largest accepted case decodes to 6 bytes, so this index stays inside the 8-byte
            // buffer.
            EXPECT_EQ('#', buffer[length]);
        }
    }

    size_t length = 8;
    EXPECT_EQ(0, CBase64::Decode("Zm9v", nullptr, &length));
}

// Padding ends the whole parse here, not just its group: "Zm9=vYmFy" yields the two bytes of "Zm9"
// and ignores the rest.
TEST(Base64, ParseStopsAtTheFirstCharacterOutsideTheAlphabet) {
    const struct {
        const char* text;
        const char* data;
    } cases[] = {
        {"Zm9v YmFy", "foo"}, {"Zm9vYmFy\n", "foobar"},
        {"Zg==Zm8=", "f"},    {"Zm9=vYmFy", "fo"},
        {"Zm9vYg", "foob"},   {"Zm9vYmE", "fooba"},
        {"Zm9vY", "foo"},     {"Zm9vY===", "foo"},
        {"*Zm9v", ""},        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.data, parseDataBase64(c.text));
    }
}

TEST(Base64, RandomDataRoundTripsAndMatchesOpenSsl) {
    // The fixed seed gives the same data in each run, so a failing size can be reproduced.
    std::mt19937 random(4648);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t size = 0; size <= 100; ++size) {
        SCOPED_TRACE(size);
        std::string data(size, '\0');
        for (char& c : data) {
            c = static_cast<char>(byte(random));
        }

        // EVP_EncodeBlock also writes a terminating zero, which needs the extra byte.
        std::vector<unsigned char> expected(CBase64::encodedLength(size) + 1);
        const int expectedLength = EVP_EncodeBlock(expected.data(), bytesOf(data), static_cast<int>(size));
        const std::string text = saveDataBase64(data.data(), data.size());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(expected.data()), size_t(expectedLength)), text);

        EXPECT_EQ(data, parseDataBase64(text));

        // The spare byte keeps data() from being null at size 0, since Decode refuses a null
        // buffer.
        std::vector<unsigned char> decoded(size + 1);
        size_t length = size;  // exactly the room needed
        ASSERT_EQ(1, CBase64::Decode(text, decoded.data(), &length));
        EXPECT_EQ(data, std::string(reinterpret_cast<char*>(decoded.data()), length));
    }
}

}  // namespace
