/*
 * Compares CRijndael with published vectors, with OpenSSL for 16-byte blocks, and with fixed
 * answers for 24 and 32-byte blocks. A cipher is first given key, chain and sizes by MakeKey and
 * then carries its chain from one Encrypt or Decrypt call to the next, which is why the tests use
 * one object for each direction and feed it data in pieces. The last group covers misuse: a
 * refused call must return false or 0, log an assertion, and leave output, key and chain as they
 * were.
 */
#include "util/CRijndael.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Log.h"

namespace {

// Takes two digits at a time, so "2b7e" becomes the bytes 0x2b and 0x7e. An odd last digit is
// ignored.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::string toHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // The loop variable has to be unsigned: with a signed char, a byte such as 0xfa would be
    // negative and its shifted value would index before the table.
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0f];
    }
    return hex;
}

// Advances the caller's generator, so adding or reordering calls changes the data that later calls
// in the same test receive.
std::string randomBytes(std::mt19937& random, size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string data(length, '\0');
    for (char& c : data) {
        c = static_cast<char>(byte(random));
    }
    return data;
}

// The key length is in bytes. Lengths other than 16 and 24 select AES-256, and modes other than
// ECB and CBC select CFB with full 128-bit feedback, so callers must pass only supported values.
const EVP_CIPHER* opensslCipher(int keyLength, int mode) {
    switch (keyLength) {
        case 16:
            return mode == CRijndael::ECB   ? EVP_aes_128_ecb()
                   : mode == CRijndael::CBC ? EVP_aes_128_cbc()
                                            : EVP_aes_128_cfb128();
        case 24:
            return mode == CRijndael::ECB   ? EVP_aes_192_ecb()
                   : mode == CRijndael::CBC ? EVP_aes_192_cbc()
                                            : EVP_aes_192_cfb128();
        default:
            return mode == CRijndael::ECB   ? EVP_aes_256_ecb()
                   : mode == CRijndael::CBC ? EVP_aes_256_cbc()
                                            : EVP_aes_256_cfb128();
    }
}

// One-shot AES through OpenSSL's EVP interface, without padding.
std::string opensslAes(bool encrypt, int mode, const std::string& key, const std::string& iv,
                       const std::string& in) {
    // The context is released when the function returns or an exception leaves it.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    const EVP_CIPHER* cipher = opensslCipher(static_cast<int>(key.size()), mode);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // ECB has no chain, so the iv argument is ignored in that mode.
    const auto* ivBytes =
        mode == CRijndael::ECB ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
    EXPECT_EQ(1, EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, ivBytes, encrypt ? 1 : 0));
    // With padding on, encryption would add a 16-byte block to input that already ends on a block
    // boundary, and decryption would expect such a block at the end.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // The slack covers output that EVP may write past the input length; the resize below cuts the
    // string to what was really produced.
    std::string out(in.size() + 32, '\0');
    int length = 0;
    int tail = 0;
    EXPECT_EQ(
        1, EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(&out[0]), &length,
                            reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())));
    // The final call continues behind the bytes already written, hence the offset by length.
    EXPECT_EQ(1,
              EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(&out[0]) + length, &tail));
    out.resize(size_t(length) + size_t(tail));
    return out;
}

// Runs the cipher over `in` in several calls, cut at random block boundaries.
std::string inPieces(std::mt19937& random, CRijndael& cipher, bool encrypt, int mode, const std::string& in) {
    // Taken from the cipher rather than fixed at 16, so the same helper serves the 24 and 32-byte
    // block tests.
    const size_t block = size_t(cipher.blockSize());
    std::uniform_int_distribution<size_t> blocksPerCall(1, 3);
    std::string out(in.size(), '\0');
    for (size_t offset = 0; offset < in.size();) {
        // Draws one to three blocks, limited to what is left: seven blocks may go as 3, 3 and 1.
        // The input must be a whole number of blocks, or the last piece would be refused.
        const size_t length = std::min(blocksPerCall(random) * block, in.size() - offset);
        const unsigned done = encrypt
                                  ? cipher.Encrypt(in.data() + offset, &out[offset], unsigned(length), mode)
                                  : cipher.Decrypt(in.data() + offset, &out[offset], unsigned(length), mode);
        // The cipher returns blocks, not bytes: 48 bytes with 16-byte blocks give 3.
        EXPECT_EQ(length / block, done);
        offset += length;
    }
    return out;
}

// FIPS-197 appendices B and C.
TEST(CRijndael, ReproducesTheFips197Vectors) {
    struct Case {
        const char* name;
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"B, cipher example", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32"},
        {"C.1 AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"C.2 AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617",
         "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"C.3 AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = fromHex(c.key);
        const std::string plain = fromHex(c.plain);
        CRijndael cipher;
        // A null chain is enough here, because ECB and the single-block calls use the bare cipher.
        ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, int(key.size()), 16));

        std::string out(16, '\0');
        ASSERT_TRUE(cipher.EncryptBlock(plain.data(), &out[0]));
        EXPECT_EQ(c.cipher, toHex(out));
        ASSERT_TRUE(cipher.DefEncryptBlock(plain.data(), &out[0]));
        EXPECT_EQ(c.cipher, toHex(out));
        // Three entry points must agree on one block: the general call, the one limited to 16-byte
        // blocks, and the buffer call in ECB.
        ASSERT_EQ(1u, cipher.Encrypt(plain.data(), &out[0], 16, CRijndael::ECB));
        EXPECT_EQ(c.cipher, toHex(out));

        const std::string encrypted = fromHex(c.cipher);
        ASSERT_TRUE(cipher.DecryptBlock(encrypted.data(), &out[0]));
        EXPECT_EQ(c.plain, toHex(out));
        ASSERT_TRUE(cipher.DefDecryptBlock(encrypted.data(), &out[0]));
        EXPECT_EQ(c.plain, toHex(out));
        ASSERT_EQ(1u, cipher.Decrypt(encrypted.data(), &out[0], 16, CRijndael::ECB));
        EXPECT_EQ(c.plain, toHex(out));
    }
}

// Every mode and key size against OpenSSL, the chain carried across calls.
TEST(CRijndael, AgreesWithOpenSslAesInEveryModeAcrossCalls) {
    std::mt19937 random(197);
    for (int keyLength : {16, 24, 32}) {
        for (int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
            for (size_t blocks : {1, 2, 7, 33}) {
                // Names the combination in a failure message, since all of them share the same
                // checks.
                SCOPED_TRACE("key " + std::to_string(keyLength) + " mode " + std::to_string(mode) +
                             " blocks " + std::to_string(blocks));
                const std::string key = randomBytes(random, size_t(keyLength));
                const std::string iv = randomBytes(random, 16);
                const std::string plain = randomBytes(random, 16 * blocks);
                // OpenSSL gets the whole text in one call while the cipher under test gets pieces,
                // so the two agree only if the chain survives between calls.
                const std::string expected = opensslAes(true, mode, key, iv, plain);

                CRijndael encryptor;
                ASSERT_TRUE(encryptor.MakeKey(key.data(), iv.data(), keyLength, 16));
                EXPECT_EQ(toHex(expected), toHex(inPieces(random, encryptor, true, mode, plain)));

                // A second object is needed because encrypting has moved the first one's chain;
                // decryption has to start again from iv.
                CRijndael decryptor;
                ASSERT_TRUE(decryptor.MakeKey(key.data(), iv.data(), keyLength, 16));
                EXPECT_EQ(toHex(plain), toHex(inPieces(random, decryptor, false, mode, expected)));
            }
        }
    }
}

// Input and output are the same memory. This is hardest for CBC decryption, where each cipher
// block is still needed for the next block after its place has been overwritten with plain text.
TEST(CRijndael, WorksInPlace) {
    std::mt19937 random(5);
    const std::string key = randomBytes(random, 16);
    const std::string iv = randomBytes(random, 16);
    const std::string plain = randomBytes(random, 64);
    for (int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
        SCOPED_TRACE(mode);
        CRijndael encryptor;
        CRijndael decryptor;
        ASSERT_TRUE(encryptor.MakeKey(key.data(), iv.data(), 16, 16));
        ASSERT_TRUE(decryptor.MakeKey(key.data(), iv.data(), 16, 16));
        std::string buffer = plain;
        ASSERT_EQ(4u, encryptor.Encrypt(buffer.data(), &buffer[0], 64, mode));
        // The expected text comes from the separate copy in plain, since buffer no longer holds
        // it.
        EXPECT_EQ(toHex(opensslAes(true, mode, key, iv, plain)), toHex(buffer));
        ASSERT_EQ(4u, decryptor.Decrypt(buffer.data(), &buffer[0], 64, mode));
        EXPECT_EQ(toHex(plain), toHex(buffer));
    }
}

// Rijndael with its wider blocks: key 00 01 02 ..., plain text 00 11 22 ... ff 00 11 ...;
// the answers are those of libmcrypt's rijndael-192 and rijndael-256 in ECB.
TEST(CRijndael, WideBlocksMatchKnownAnswers) {
    // The answers are literals because OpenSSL's AES has a fixed 16-byte block and cannot serve as
    // the reference for wider ones.
    struct Case {
        int keyLength;
        int blockSize;
        const char* cipher;
    };
    const Case cases[] = {
        {16, 24, "281e1b9f0afbab002cc8d11c50208a5aa2309597dc5e68c6"},
        {24, 24, "47a918cc621e0d6b9d603f872715d786ec1053a8d7083e45"},
        {32, 24, "4995529beb2fa8cf286237bf0302cff446f8aeb8772425ec"},
        {16, 32, "eb9b069f4395bb77bc033550eb43e012714f3da49dd026c3b30c4c585c49c1cd"},
        {24, 32, "e4ac159fcbde846961862ba7274ea472ea9c0f0962721f41a53e89fc9e1e6f85"},
        {32, 32, "86632a22a5f7f50f4f254acd6ea413dc1dbffa33cf7f0aa7f1a0c605464ab0bd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.keyLength) + " block " + std::to_string(c.blockSize));
        std::string key;
        std::string plain;
        for (int i = 0; i < c.keyLength; ++i) {
            key += static_cast<char>(i);
        }
        for (int i = 0; i < c.blockSize; ++i) {
            // Gives 00, 11, 22 up to ff and starts again: i = 15 gives 0xff and i = 16 gives 00.
            plain += static_cast<char>(0x11 * (i % 16));
        }
        CRijndael cipher;
        ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, c.keyLength, c.blockSize));
        std::string out(size_t(c.blockSize), '\0');
        ASSERT_TRUE(cipher.EncryptBlock(plain.data(), &out[0]));
        EXPECT_EQ(c.cipher, toHex(out));
        // Decrypts in place, so out holds the cipher text before the call and the plain text after
        // it.
        ASSERT_TRUE(cipher.DecryptBlock(out.data(), &out[0]));
        EXPECT_EQ(toHex(plain), toHex(out));
    }
}

TEST(CRijndael, DecryptInvertsEncryptForWideBlocks) {
    std::mt19937 random(256);
    for (int blockSize : {24, 32}) {
        for (int keyLength : {16, 24, 32}) {
            for (int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
                SCOPED_TRACE("block " + std::to_string(blockSize) + " key " + std::to_string(keyLength) +
                             " mode " + std::to_string(mode));
                const std::string key = randomBytes(random, size_t(keyLength));
                // The chain is as long as a block, not as the key: a 32-byte block with a 16-byte
                // key takes 32 bytes.
                const std::string chain = randomBytes(random, size_t(blockSize));
                // Two equal blocks first: chained modes must not repeat a cipher block.
                std::string plain = randomBytes(random, size_t(blockSize));
                // The right side is built before the append, so the first block is doubled and
                // nine more follow, 11 blocks in all, enough for inPieces to need several calls.
                plain += plain + randomBytes(random, size_t(blockSize) * 9);

                CRijndael encryptor;
                ASSERT_TRUE(encryptor.MakeKey(key.data(), chain.data(), keyLength, blockSize));
                const std::string encrypted = inPieces(random, encryptor, true, mode, plain);
                EXPECT_NE(plain, encrypted);
                // Compares the second cipher block with the first.
                const bool repeats = encrypted.compare(0, size_t(blockSize), encrypted, size_t(blockSize),
                                                       size_t(blockSize)) == 0;
                // Must be true for ECB, where equal plain blocks encrypt alike, and false for CBC
                // and CFB, where the chain makes them differ.
                EXPECT_EQ(mode == CRijndael::ECB, repeats);

                CRijndael decryptor;
                ASSERT_TRUE(decryptor.MakeKey(key.data(), chain.data(), keyLength, blockSize));
                EXPECT_EQ(toHex(plain), toHex(inPieces(random, decryptor, false, mode, encrypted)));
            }
        }
    }
}

TEST(CRijndael, XorCombinesOneBlock) {
    CRijndael cipher;
    const std::string key(16, 'k');
    // The key is 16 bytes and the block 24, so the check can tell which of the two sizes Xor
    // follows.
    ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, 16, 24));
    // Two bytes longer than the block. The first 24 become 0x0f ^ 0xf5 = 0xfa and the last two
    // must stay 0x0f.
    std::string buffer(26, '\x0f');
    const std::string data(26, '\xf5');
    ASSERT_TRUE(cipher.Xor(&buffer[0], data.data()));
    EXPECT_EQ(std::string(24, '\xfa') + "\x0f\x0f", buffer);
}

// Misuse answers false or 0, logs the assertion and writes nothing.
class CRijndaelMisuse : public ::testing::Test {
protected:
    // The operation has already run when this is entered, because its result is the argument. The
    // log and the output are therefore checked here and then restored, so that the next refusal
    // has to log its own message and cannot pass on an old one.
    void expectRefused(const std::string& what, bool refused) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(refused);
        EXPECT_TRUE(m_log.contains("Assert failed:"));
        EXPECT_EQ(std::string(sizeof m_out, '#'), std::string(m_out, sizeof m_out));
        m_log.clear();
        std::memset(m_out, '#', sizeof m_out);
    }

    eng::LogCapture m_log;
    // As long as the longest valid key; tests with shorter keys use its beginning.
    const std::string m_key = std::string(32, '\x2b');
    const std::string m_in = std::string(64, '\x5a');
    char m_out[64];

    // The array has no initial value, so without this the first expectRefused would compare
    // undefined bytes.
    void SetUp() override { std::memset(m_out, '#', sizeof m_out); }
};

TEST_F(CRijndaelMisuse, EveryOperationBeforeMakeKeyIsRefused) {
    CRijndael cipher;
    expectRefused("EncryptBlock", !cipher.EncryptBlock(m_in.data(), m_out));
    expectRefused("DecryptBlock", !cipher.DecryptBlock(m_in.data(), m_out));
    expectRefused("DefEncryptBlock", !cipher.DefEncryptBlock(m_in.data(), m_out));
    expectRefused("DefDecryptBlock", !cipher.DefDecryptBlock(m_in.data(), m_out));
    for (int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
        expectRefused("Encrypt", cipher.Encrypt(m_in.data(), m_out, 16, mode) == 0);
        expectRefused("Decrypt", cipher.Decrypt(m_in.data(), m_out, 16, mode) == 0);
    }
    // Xor changes its first argument in place, so m_out is passed as the target to let the helper
    // see a write.
    expectRefused("Xor", !cipher.Xor(m_out, m_in.data()));
    EXPECT_FALSE(cipher.isKeyed());
}

TEST_F(CRijndaelMisuse, BadKeysAreRefusedAndLeaveTheCipherAsItWas) {
    struct Case {
        const char* name;
        const char* key;
        int keyLength;
        int blockSize;
    };
    // One argument is wrong in each row. The 64-byte length is larger than m_key, so the refusal
    // has to come before the key is read.
    const Case cases[] = {
        {"null key", nullptr, 16, 16},
        {"key of 20 bytes", m_key.data(), 20, 16},
        {"key of 0 bytes", m_key.data(), 0, 16},
        {"key of 64 bytes", m_key.data(), 64, 16},
        {"block of 8 bytes", m_key.data(), 16, 8},
        {"block of 0 bytes", m_key.data(), 16, 0},
        {"block of -16 bytes", m_key.data(), 16, -16},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that the calls after the refusal find no earlier key.
        CRijndael cipher;
        expectRefused(c.name, !cipher.MakeKey(c.key, nullptr, c.keyLength, c.blockSize));
        EXPECT_FALSE(cipher.isKeyed());
        // A failed MakeKey must not leave a half-prepared cipher that starts to answer.
        expectRefused(std::string(c.name) + ", then EncryptBlock", !cipher.EncryptBlock(m_in.data(), m_out));
    }

    // A refused new key keeps the old one.
    CRijndael cipher;
    const std::string key = fromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = fromHex("00112233445566778899aabbccddeeff");
    ASSERT_TRUE(cipher.MakeKey(key.data(), nullptr, 16, 16));
    // This attempt also asks for a 32-byte block. The old block size has to survive along with the
    // old key, as the next call writes into a string of only 16 bytes.
    expectRefused("rekey with 20 bytes", !cipher.MakeKey(m_key.data(), nullptr, 20, 32));
    std::string out(16, '\0');
    ASSERT_TRUE(cipher.EncryptBlock(plain.data(), &out[0]));
    EXPECT_EQ("69c4e0d86a7b0430d8cdb78070b4c55a", toHex(out));
}

TEST_F(CRijndaelMisuse, LengthsThatAreNotWholeBlocksAreRefusedAndKeepTheChain) {
    std::mt19937 random(3);
    const std::string iv = randomBytes(random, 16);
    CRijndael cipher;
    ASSERT_TRUE(cipher.MakeKey(m_key.data(), iv.data(), 32, 16));
    // Zero is refused like the partial lengths; 40 is two and a half blocks, and even its two
    // whole blocks must not be processed.
    for (unsigned length : {0u, 1u, 15u, 17u, 40u}) {
        for (int mode : {CRijndael::ECB, CRijndael::CBC, CRijndael::CFB}) {
            const std::string what = "length " + std::to_string(length) + " mode " + std::to_string(mode);
            expectRefused("Encrypt " + what, cipher.Encrypt(m_in.data(), m_out, length, mode) == 0);
            expectRefused("Decrypt " + what, cipher.Decrypt(m_in.data(), m_out, length, mode) == 0);
        }
    }
    // The length is a whole block here, so the mode alone is the reason for the refusal.
    expectRefused("mode 3", cipher.Encrypt(m_in.data(), m_out, 16, 3) == 0);
    expectRefused("mode -1", cipher.Decrypt(m_in.data(), m_out, 16, -1) == 0);
    expectRefused("null input", cipher.Encrypt(nullptr, m_out, 16, CRijndael::CBC) == 0);

    // The refusals did not move the chain: CBC still starts from the initial vector.
    ASSERT_EQ(4u, cipher.Encrypt(m_in.data(), m_out, 64, CRijndael::CBC));
    // The reference starts from iv, so a single refused call that had advanced the chain would
    // already change the first block.
    EXPECT_EQ(toHex(opensslAes(true, CRijndael::CBC, m_key, iv, m_in)), toHex(std::string(m_out, 64)));
}

// DefEncryptBlock and DefDecryptBlock work on 16-byte blocks only, while EncryptBlock follows the
// size given to MakeKey and accepts the same key, writing 32 of the 64 bytes in m_out.
TEST_F(CRijndaelMisuse, TheSixteenByteFastPathRefusesWiderBlocks) {
    CRijndael cipher;
    ASSERT_TRUE(cipher.MakeKey(m_key.data(), nullptr, 16, 32));
    expectRefused("DefEncryptBlock", !cipher.DefEncryptBlock(m_in.data(), m_out));
    expectRefused("DefDecryptBlock", !cipher.DefDecryptBlock(m_in.data(), m_out));
    EXPECT_TRUE(cipher.EncryptBlock(m_in.data(), m_out));
}

}  // namespace
