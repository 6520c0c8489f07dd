/*
 * Checks MD5 against fixed digests, against OpenSSL as an independent reference, and by feeding
 * one message both whole and in pieces. The random tests draw a message with randomBytes, take the
 * expected text from opensslHexMd5 and compare it with hexDigest, hexMd5InPieces or both. The
 * generators have fixed seeds, so a failing length or split comes back on the next run with the
 * same standard library.
 */
#include "util/MD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The steps use EXPECT because a fatal ASSERT may only stand in a function returning void. A
// failed step is reported and the function still returns a string.
std::string opensslHexMd5(const std::string& data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EXPECT_EQ(1, EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr));
    EXPECT_EQ(1, EVP_DigestUpdate(context.get(), data.data(), data.size()));
    EXPECT_EQ(1, EVP_DigestFinal_ex(context.get(), digest, &length));
    EXPECT_EQ(16u, length);
    std::string hex;
    // Two hex digits plus the terminating zero that snprintf writes.
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

std::string randomBytes(std::mt19937& random, size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string data(length, '\0');
    for (char& c : data) {
        c = static_cast<char>(byte(random));
    }
    return data;
}

// Feeds `data` in random-sized pieces, empty pieces included.
std::string hexMd5InPieces(std::mt19937& random, const std::string& data, size_t maxPiece) {
    // maxPiece must be at least 1: a piece of 0 leaves offset where it is, so with nothing but
    // zeros the loop would not end. For empty data update is not called at all.
    std::uniform_int_distribution<size_t> pieceSize(0, maxPiece);
    MD5 md5;
    size_t offset = 0;
    while (offset < data.size()) {
        const size_t piece = std::min(pieceSize(random), data.size() - offset);
        md5.update(data.data() + offset, piece);
        offset += piece;
    }
    return md5.hexFinalize();
}

TEST(MD5, MatchesTheRfc1321TestSuite) {
    struct Case {
        const char* message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.digest, MD5::hexDigest(c.message));

        // Single-byte updates make the object carry an unfinished block from call to call, which
        // the one-shot digest above does not show.
        MD5 byteAtATime;
        for (const char* p = c.message; *p != '\0'; ++p) {
            byteAtATime.update(p, 1);
        }
        EXPECT_EQ(c.digest, byteAtATime.hexFinalize());
    }
}

// Lengths 0 to 200 cross the padding boundaries at 55/56 and 64 bytes and
// the same points one and two blocks further on.
TEST(MD5, AgreesWithOpenSslOnEveryLengthUpTo200Bytes) {
    std::mt19937 random(1321);
    for (size_t length = 0; length <= 200; ++length) {
        SCOPED_TRACE(length);
        const std::string data = randomBytes(random, length);
        const std::string expected = opensslHexMd5(data);
        EXPECT_EQ(expected, MD5::hexDigest(data));
        // A piece of up to 70 bytes can fill a 64-byte block and run into the next, while pieces
        // of up to 3 need many calls to fill one.
        EXPECT_EQ(expected, hexMd5InPieces(random, data, 70));
        EXPECT_EQ(expected, hexMd5InPieces(random, data, 3));
    }
}

TEST(MD5, AgreesWithOpenSslOnALongMessageInPieces) {
    std::mt19937 random(7);
    const std::string data = randomBytes(random, 1 << 20);
    EXPECT_EQ(opensslHexMd5(data), hexMd5InPieces(random, data, 5000));
}

TEST(MD5, StartsOverAfterFinalize) {
    MD5 md5;
    md5.update("message ");
    md5.update(std::string("digest"));
    // hexFinalize must also reset the object: the next message gets its own digest, and the last
    // call, with nothing fed, gives the digest of the empty message.
    EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", md5.hexFinalize());
    md5.update("abc");
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", md5.hexFinalize());
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", md5.hexFinalize());
}

TEST(MD5, DigestBytesAndHexAgree) {
    const MD5::Digest digest = MD5::digest("abc", 3);
    // The first and last bytes pin the byte order: the hex text starts with 90 and ends with 72.
    EXPECT_EQ(0x90, digest[0]);
    EXPECT_EQ(0x72, digest[15]);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", MD5::toHex(digest));
}

}  // namespace
