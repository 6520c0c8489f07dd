#pragma once
// The Rijndael block cipher: AES (FIPS-197) with 16-byte blocks, and the
// original cipher's 24- and 32-byte blocks, each with 16-, 24- or 32-byte keys.
// Misuse (no key yet, bad sizes, a length that is not whole blocks) fails with
// a false or zero answer and an assertion line; outputs are then left as they were.
#include <cstddef>
#include <cstdint>

class CRijndael {
public:
    enum Mode { ECB = 0, CBC = 1, CFB = 2 };
    enum { DEFAULT_BLOCK_SIZE = 16, MAX_BLOCK_SIZE = 32, MAX_ROUNDS = 14 };

    CRijndael();

    // `key` has `keyLength` bytes, `chain` (the initial vector of CBC and CFB)
    // has `blockSize` bytes; a null chain means all zeros. Sizes are 16, 24 or 32.
    bool MakeKey(const char* key, const char* chain, int keyLength = DEFAULT_BLOCK_SIZE,
                 int blockSize = DEFAULT_BLOCK_SIZE);

    // One block of the size given to MakeKey. `in` and `result` may be the same.
    bool EncryptBlock(const char* in, char* result) const;
    bool DecryptBlock(const char* in, char* result) const;

    // One 16-byte block; for a cipher keyed with 16-byte blocks (AES) only.
    bool DefEncryptBlock(const char* in, char* result) const;
    bool DefDecryptBlock(const char* in, char* result) const;

    // `length` is a non-zero multiple of the block size; answers the number of
    // blocks done, 0 on failure. CBC and CFB carry the chain on from one call to
    // the next, starting from the chain given to MakeKey. Works in place.
    unsigned Encrypt(const char* in, char* result, unsigned length, int mode = ECB);
    unsigned Decrypt(const char* in, char* result, unsigned length, int mode = ECB);

    // buffer ^= data, one block.
    bool Xor(char* buffer, const char* data) const;

    bool isKeyed() const { return m_keyed; }
    int blockSize() const { return m_blockSize; }

private:
    // Round keys as big-endian column words, (rounds + 1) x columns of them.
    static constexpr size_t kMaxRoundKeyWords = size_t(MAX_ROUNDS + 1) * (MAX_BLOCK_SIZE / 4);

    bool checkKeyed(const char* operation) const;
    bool checkCall(const char* in, const char* out, unsigned length, int mode, const char* operation) const;
    void encryptBlock(const uint8_t* in, uint8_t* out) const;
    void decryptBlock(const uint8_t* in, uint8_t* out) const;

    bool m_keyed = false;
    int m_blockSize = 0;
    size_t m_rounds = 0;
    uint32_t m_encryptKey[kMaxRoundKeyWords] = {};
    uint32_t m_decryptKey[kMaxRoundKeyWords] = {};
    uint8_t m_chain[MAX_BLOCK_SIZE] = {};  // carried from call to call
};
