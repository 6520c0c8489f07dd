/*
 * Encrypts and decrypts whole blocks of 16, 24 or 32 bytes with Rijndael, under keys of the same
 * three lengths; with 16-byte blocks this is AES. The lookup tables are computed at compile time
 * from field arithmetic, and the column templates run the rounds on them. MakeKey has to come
 * first: it fills both round-key schedules, the block size, the round count and the chain block.
 * Encrypt and Decrypt check the call, then work block by block, and in CBC and CFB they read and
 * update the same m_chain, so a later call continues where the previous one stopped.
 */
#include "util/CRijndael.h"

#include <array>
#include <cstring>

#include "base/Assert.h"
#include "base/Log.h"

namespace {

using Bytes256 = std::array<uint8_t, 256>;
using Words256 = std::array<uint32_t, 256>;

// Arithmetic in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t xtime(uint8_t x) {
    // The shifted-out top bit is folded back in as 0x1b: 0x80 becomes 0x100, and the cast leaves
    // 0x1b.
    return uint8_t((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication: a is doubled once per bit of b and added, by XOR, where the bit is
// set. For b = 3 the result is a ^ xtime(a).
constexpr uint8_t multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) {
            product ^= a;
        }
        a = xtime(a);
    }
    return product;
}

// The cast drops the bits that integer promotion keeps above the low eight.
constexpr uint8_t rotateByteLeft(uint8_t x, int n) {
    return uint8_t((x << n) | (x >> (8 - n)));
}

// The substitution box: the multiplicative inverse (0 for 0) followed by the
// affine map b ^ rot1(b) ^ rot2(b) ^ rot3(b) ^ rot4(b) ^ 0x63. Inverses come
// from the powers of the generator 3.
constexpr Bytes256 makeSBox() {
    Bytes256 power{};
    Bytes256 logarithm{};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        // The powers of 3 run through all 255 non-zero bytes before repeating, so each non-zero
        // byte gets its logarithm here.
        power[i] = x;
        logarithm[x] = uint8_t(i);
        x = multiply(x, 3);
    }
    Bytes256 box{};
    for (int b = 0; b < 256; ++b) {
        // The inverse of 3^n is 3^(255-n). The modulo matters for b = 1: its logarithm is 0, and
        // 255 % 255 leads back to power[0] = 1 instead of the unfilled entry 255.
        const uint8_t inverse = b == 0 ? 0 : power[(255 - logarithm[b]) % 255];
        box[b] = uint8_t(inverse ^ rotateByteLeft(inverse, 1) ^ rotateByteLeft(inverse, 2) ^
                         rotateByteLeft(inverse, 3) ^ rotateByteLeft(inverse, 4) ^ 0x63);
    }
    return box;
}

// Needs a box that is a permutation; otherwise some entries would stay 0 and others would be
// overwritten.
constexpr Bytes256 makeInverse(const Bytes256& box) {
    Bytes256 inverse{};
    for (int b = 0; b < 256; ++b) {
        inverse[box[b]] = uint8_t(b);
    }
    return inverse;
}

constexpr Bytes256 kSBox = makeSBox();
constexpr Bytes256 kInverseSBox = makeInverse(kSBox);

static_assert(kSBox[0x00] == 0x63 && kSBox[0x01] == 0x7c && kSBox[0x53] == 0xed && kSBox[0xff] == 0x16,
              "substitution box differs from FIPS-197");
static_assert(kInverseSBox[0x00] == 0x52 && kInverseSBox[0xff] == 0x7d, "inverse box differs from FIPS-197");

// Row 0 of a column sits in the most significant byte, whatever the byte order of the machine.
// byteOf, load, store and the round tables all rely on this layout.
constexpr uint32_t word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return uint32_t(b0) << 24 | uint32_t(b1) << 16 | uint32_t(b2) << 8 | uint32_t(b3);
}

// Zero is handled apart because shifting a 32-bit word by 32 is undefined. Table row 0 uses that
// case.
constexpr uint32_t rotateWordRight(uint32_t w, int bits) {
    return bits == 0 ? w : (w >> bits) | (w << (32 - bits));
}

// Round tables: SubBytes and the MixColumns column of one byte in one step.
// Table r serves the byte of row r; column (c0, c1, c2, c3) is the matrix's first
// column, rotated down by r rows for the other tables.
constexpr Words256 makeRoundTable(const Bytes256& box, const uint8_t (&column)[4], int row) {
    Words256 table{};
    // For input byte 0 the forward box gives 0x63, and the column (2, 1, 1, 3) turns it into
    // 0xc66363a5. The table for row 1 holds the same word rotated by one byte, 0xa5c66363.
    for (int b = 0; b < 256; ++b) {
        const uint8_t s = box[b];
        const uint32_t w = word(multiply(s, column[0]), multiply(s, column[1]), multiply(s, column[2]),
                                multiply(s, column[3]));
        table[b] = rotateWordRight(w, 8 * row);
    }
    return table;
}

// The order follows word(): the first factor lands in row 0. The inverse column must undo this
// one, or decryption no longer reverses encryption.
constexpr uint8_t kMixColumn[4] = {2, 1, 1, 3};
constexpr uint8_t kInverseMixColumn[4] = {14, 9, 13, 11};

constexpr Words256 kEncrypt[4] = {
    makeRoundTable(kSBox, kMixColumn, 0),
    makeRoundTable(kSBox, kMixColumn, 1),
    makeRoundTable(kSBox, kMixColumn, 2),
    makeRoundTable(kSBox, kMixColumn, 3),
};

constexpr Words256 kDecrypt[4] = {
    makeRoundTable(kInverseSBox, kInverseMixColumn, 0),
    makeRoundTable(kInverseSBox, kInverseMixColumn, 1),
    makeRoundTable(kInverseSBox, kInverseMixColumn, 2),
    makeRoundTable(kInverseSBox, kInverseMixColumn, 3),
};

inline uint8_t byteOf(uint32_t w, int row) {
    return uint8_t(w >> (24 - 8 * row));
}

inline uint32_t load(const uint8_t* p) {
    return word(p[0], p[1], p[2], p[3]);
}

inline void store(uint32_t w, uint8_t* p) {
    p[0] = byteOf(w, 0);
    p[1] = byteOf(w, 1);
    p[2] = byteOf(w, 2);
    p[3] = byteOf(w, 3);
}

uint32_t substituteWord(uint32_t w) {
    return word(kSBox[byteOf(w, 0)], kSBox[byteOf(w, 1)], kSBox[byteOf(w, 2)], kSBox[byteOf(w, 3)]);
}

// Reuses the decryption tables instead of multiplying: the box inside them cancels the forward box
// applied here, which leaves just the column mixing.
uint32_t inverseMixColumn(uint32_t w) {
    uint32_t mixed = 0;
    for (int row = 0; row < 4; ++row) {
        // kDecrypt undoes the inverse box first, so feed it the forward box.
        mixed ^= kDecrypt[row][kSBox[byteOf(w, row)]];
    }
    return mixed;
}

// ShiftRows moves row r left by shift(r) columns; with 8 columns rows 2 and 3
// move further than with 4 or 6.
template <size_t Columns>
constexpr size_t shiftOf(size_t row) {
    // With 8 columns the rows shift by 0, 1, 3 and 4; with 4 or 6 columns by 0, 1, 2 and 3.
    return Columns == 8 ? (row == 0 ? 0 : row == 1 ? 1 : row + 1) : row;
}

// Reads Columns * (rounds + 1) round-key words. The whole input is loaded before any output is
// stored, so `in` and `out` may be the same block.
template <size_t Columns>
void encryptColumns(const uint32_t* roundKey, size_t rounds, const uint8_t* in, uint8_t* out) {
    uint32_t state[Columns];
    uint32_t next[Columns];
    for (size_t c = 0; c < Columns; ++c) {
        state[c] = load(in + 4 * c) ^ roundKey[c];
    }
    for (size_t round = 1; round < rounds; ++round) {
        roundKey += Columns;
        for (size_t c = 0; c < Columns; ++c) {
            // Each new column gathers its four bytes from different old columns, so the results go
            // to `next`; writing into `state` directly would spoil bytes that later columns still
            // need.
            next[c] = kEncrypt[0][byteOf(state[c], 0)] ^
                      kEncrypt[1][byteOf(state[(c + shiftOf<Columns>(1)) % Columns], 1)] ^
                      kEncrypt[2][byteOf(state[(c + shiftOf<Columns>(2)) % Columns], 2)] ^
                      kEncrypt[3][byteOf(state[(c + shiftOf<Columns>(3)) % Columns], 3)] ^ roundKey[c];
        }
        std::memcpy(state, next, sizeof state);
    }
    // The last round has no MixColumns.
    roundKey += Columns;
    for (size_t c = 0; c < Columns; ++c) {
        next[c] =
            word(kSBox[byteOf(state[c], 0)], kSBox[byteOf(state[(c + shiftOf<Columns>(1)) % Columns], 1)],
                 kSBox[byteOf(state[(c + shiftOf<Columns>(2)) % Columns], 2)],
                 kSBox[byteOf(state[(c + shiftOf<Columns>(3)) % Columns], 3)]) ^
            roundKey[c];
    }
    for (size_t c = 0; c < Columns; ++c) {
        store(next[c], out + 4 * c);
    }
}

// The equivalent inverse cipher of FIPS-197 5.3.5: the same shape as
// encryption, with round keys run through InvMixColumns beforehand.
template <size_t Columns>
void decryptColumns(const uint32_t* roundKey, size_t rounds, const uint8_t* in, uint8_t* out) {
    uint32_t state[Columns];
    uint32_t next[Columns];
    for (size_t c = 0; c < Columns; ++c) {
        state[c] = load(in + 4 * c) ^ roundKey[c];
    }
    for (size_t round = 1; round < rounds; ++round) {
        roundKey += Columns;
        for (size_t c = 0; c < Columns; ++c) {
            // Rows move right here, undoing the left shift. Columns is added before subtracting
            // because the indices are unsigned: with 6 columns, 0 - 3 would wrap around and select
            // column 1 instead of 3.
            next[c] = kDecrypt[0][byteOf(state[c], 0)] ^
                      kDecrypt[1][byteOf(state[(c + Columns - shiftOf<Columns>(1)) % Columns], 1)] ^
                      kDecrypt[2][byteOf(state[(c + Columns - shiftOf<Columns>(2)) % Columns], 2)] ^
                      kDecrypt[3][byteOf(state[(c + Columns - shiftOf<Columns>(3)) % Columns], 3)] ^
                      roundKey[c];
        }
        std::memcpy(state, next, sizeof state);
    }
    roundKey += Columns;
    for (size_t c = 0; c < Columns; ++c) {
        next[c] = word(kInverseSBox[byteOf(state[c], 0)],
                       kInverseSBox[byteOf(state[(c + Columns - shiftOf<Columns>(1)) % Columns], 1)],
                       kInverseSBox[byteOf(state[(c + Columns - shiftOf<Columns>(2)) % Columns], 2)],
                       kInverseSBox[byteOf(state[(c + Columns - shiftOf<Columns>(3)) % Columns], 3)]) ^
                  roundKey[c];
    }
    for (size_t c = 0; c < Columns; ++c) {
        store(next[c], out + 4 * c);
    }
}

bool isValidSize(int size) {
    return size == 16 || size == 24 || size == 32;
}

// Unsigned bytes are needed before widening: where char is signed, a byte of 0x80 or more would
// extend its sign into the higher bits of a word.
const uint8_t* bytes(const char* p) {
    return reinterpret_cast<const uint8_t*>(p);
}

uint8_t* bytes(char* p) {
    return reinterpret_cast<uint8_t*>(p);
}

void xorInto(uint8_t* buffer, const uint8_t* data, int length) {
    for (int i = 0; i < length; ++i) {
        buffer[i] ^= data[i];
    }
}

}  // namespace

CRijndael::CRijndael() = default;

// `key` must hold keyLength bytes and `chain`, unless null, blockSize bytes. All argument checks
// come before the first member is written. Calling this again replaces the key and restarts the
// chain.
bool CRijndael::MakeKey(const char* key, const char* chain, int keyLength, int blockSize) {
    ENG_FAIL_IF(key == nullptr, "CRijndael::MakeKey: null key", false);
    ENG_FAIL_IF(!isValidSize(keyLength), "CRijndael::MakeKey: key length must be 16, 24 or 32", false);
    ENG_FAIL_IF(!isValidSize(blockSize), "CRijndael::MakeKey: block size must be 16, 24 or 32", false);

    const size_t keyWords = size_t(keyLength) / 4;
    const size_t columns = size_t(blockSize) / 4;
    // 10 rounds when key and block are both 16 bytes, 14 when either is 32, 12 otherwise.
    const size_t rounds = (keyWords > columns ? keyWords : columns) + 6;
    // One round key is added before the first round and one in each round. The largest case is 8
    // columns with 14 rounds, 8 * 15 = 120 words, which kMaxRoundKeyWords has to cover.
    const size_t totalWords = columns * (rounds + 1);

    // Key expansion (FIPS-197 5.2), run on to as many words as the block size needs.
    uint32_t expanded[kMaxRoundKeyWords];
    for (size_t i = 0; i < keyWords; ++i) {
        expanded[i] = load(bytes(key) + 4 * i);
    }
    uint8_t roundConstant = 0x01;
    for (size_t i = keyWords; i < totalWords; ++i) {
        uint32_t temp = expanded[i - 1];
        if (i % keyWords == 0) {
            // Rotating right by 24 bits is the left rotation by one byte that the key schedule
            // asks for.
            temp = substituteWord(rotateWordRight(temp, 24)) ^ word(roundConstant, 0, 0, 0);
            // The constant doubles in the field: 0x01, 0x02 and so on to 0x80, then 0x1b and 0x36.
            // Large blocks with short keys need more than these ten, which is why it is computed
            // and not listed.
            roundConstant = xtime(roundConstant);
        } else if (keyWords > 6 && i % keyWords == 4) {
            // An extra substitution that applies to 32-byte keys alone, halfway through each group
            // of eight words.
            temp = substituteWord(temp);
        }
        expanded[i] = expanded[i - keyWords] ^ temp;
    }

    // Decryption takes the rounds backwards; the inner ones go through InvMixColumns.
    for (size_t round = 0; round <= rounds; ++round) {
        const uint32_t* from = expanded + (rounds - round) * columns;
        uint32_t* to = m_decryptKey + round * columns;
        for (size_t c = 0; c < columns; ++c) {
            // Mixing is linear, so mixing the round key beforehand lets decryptColumns add it
            // after its table lookups. The first and last keys are added outside the mixing rounds
            // and stay as they are.
            to[c] = (round == 0 || round == rounds) ? from[c] : inverseMixColumn(from[c]);
        }
    }
    std::memcpy(m_encryptKey, expanded, sizeof(uint32_t) * totalWords);

    if (chain != nullptr) {
        std::memcpy(m_chain, chain, blockSize);
    } else {
        std::memset(m_chain, 0, sizeof m_chain);
    }
    m_blockSize = blockSize;
    m_rounds = rounds;
    m_keyed = true;
    return true;
}

// The result is returned as well as asserted, so callers can stop even where the assertion does
// not halt the program.
bool CRijndael::checkKeyed(const char* operation) const {
    if (!m_keyed) {
        eng::log("CRijndael::%s before MakeKey", operation);
        ENG_ASSERT(false, "CRijndael: no key yet");
        return false;
    }
    return true;
}

// Turns the block size into a column count fixed at compile time. The default branch means 32
// bytes, since MakeKey accepts no other size; callers check for a key first.
void CRijndael::encryptBlock(const uint8_t* in, uint8_t* out) const {
    switch (m_blockSize) {
        case 16:
            encryptColumns<4>(m_encryptKey, m_rounds, in, out);
            break;
        case 24:
            encryptColumns<6>(m_encryptKey, m_rounds, in, out);
            break;
        default:
            encryptColumns<8>(m_encryptKey, m_rounds, in, out);
            break;
    }
}

void CRijndael::decryptBlock(const uint8_t* in, uint8_t* out) const {
    switch (m_blockSize) {
        case 16:
            decryptColumns<4>(m_decryptKey, m_rounds, in, out);
            break;
        case 24:
            decryptColumns<6>(m_decryptKey, m_rounds, in, out);
            break;
        default:
            decryptColumns<8>(m_decryptKey, m_rounds, in, out);
            break;
    }
}

// Handles exactly one block of the size given to MakeKey and neither reads nor changes the chain,
// so mixing such calls with Encrypt does not disturb a running message.
bool CRijndael::EncryptBlock(const char* in, char* result) const {
    if (!checkKeyed("EncryptBlock")) {
        return false;
    }
    ENG_FAIL_IF(in == nullptr || result == nullptr, "CRijndael::EncryptBlock: null block", false);
    encryptBlock(bytes(in), bytes(result));
    return true;
}

bool CRijndael::DecryptBlock(const char* in, char* result) const {
    if (!checkKeyed("DecryptBlock")) {
        return false;
    }
    ENG_FAIL_IF(in == nullptr || result == nullptr, "CRijndael::DecryptBlock: null block", false);
    decryptBlock(bytes(in), bytes(result));
    return true;
}

// Goes straight to the 4-column code without the size switch, hence the demand for 16-byte blocks.
bool CRijndael::DefEncryptBlock(const char* in, char* result) const {
    if (!checkKeyed("DefEncryptBlock")) {
        return false;
    }
    ENG_FAIL_IF(m_blockSize != DEFAULT_BLOCK_SIZE || in == nullptr || result == nullptr,
                "CRijndael::DefEncryptBlock: needs 16-byte blocks", false);
    encryptColumns<4>(m_encryptKey, m_rounds, bytes(in), bytes(result));
    return true;
}

bool CRijndael::DefDecryptBlock(const char* in, char* result) const {
    if (!checkKeyed("DefDecryptBlock")) {
        return false;
    }
    ENG_FAIL_IF(m_blockSize != DEFAULT_BLOCK_SIZE || in == nullptr || result == nullptr,
                "CRijndael::DefDecryptBlock: needs 16-byte blocks", false);
    decryptColumns<4>(m_decryptKey, m_rounds, bytes(in), bytes(result));
    return true;
}

// The key check comes first so that m_blockSize is a size MakeKey accepted before it serves as
// divisor. No padding is added anywhere: with 16-byte blocks, 40 bytes leave a remainder of 8 and
// are refused.
bool CRijndael::checkCall(const char* in, const char* out, unsigned length, int mode,
                          const char* operation) const {
    if (!checkKeyed(operation)) {
        return false;
    }
    if (length == 0 || length % unsigned(m_blockSize) != 0) {
        eng::log("CRijndael::%s: length %u is not a whole number of %d-byte blocks", operation, length,
                 m_blockSize);
        ENG_ASSERT(false, "CRijndael: data length must be a non-zero multiple of the block size");
        return false;
    }
    if (mode != ECB && mode != CBC && mode != CFB) {
        eng::log("CRijndael::%s: unknown mode %d", operation, mode);
        ENG_ASSERT(false, "CRijndael: mode must be ECB, CBC or CFB");
        return false;
    }
    ENG_FAIL_IF(in == nullptr || out == nullptr, "CRijndael: null data", false);
    return true;
}

// Returns the number of blocks, 3 for 48 bytes in 16-byte blocks; 0 means the call was refused, as
// an empty input is too. In CBC and CFB, two 16-byte calls give the same output as one 32-byte
// call.
unsigned CRijndael::Encrypt(const char* in, char* result, unsigned length, int mode) {
    if (!checkCall(in, result, length, mode, "Encrypt")) {
        return 0;
    }
    const unsigned blocks = length / unsigned(m_blockSize);
    const uint8_t* from = bytes(in);
    uint8_t* to = bytes(result);
    uint8_t block[MAX_BLOCK_SIZE];
    for (unsigned i = 0; i < blocks; ++i, from += m_blockSize, to += m_blockSize) {
        switch (mode) {
            case ECB:
                encryptBlock(from, to);
                break;
            case CBC:  // C = E(P ^ chain); chain = C
                // The XOR is done in a scratch block so that the caller's input stays unchanged
                // when `result` is a different buffer.
                std::memcpy(block, from, m_blockSize);
                xorInto(block, m_chain, m_blockSize);
                encryptBlock(block, to);
                std::memcpy(m_chain, to, m_blockSize);
                break;
            default:  // CFB, whole blocks: C = P ^ E(chain); chain = C
                // The cipher runs on the chain, not on the data. The XOR reads `from` before `to`
                // is written, which keeps in-place use working.
                encryptBlock(m_chain, block);
                xorInto(block, from, m_blockSize);
                std::memcpy(to, block, m_blockSize);
                std::memcpy(m_chain, block, m_blockSize);
                break;
        }
    }
    return blocks;
}

// CBC and CFB need m_chain to hold the value it had when encryption of this data began. Encrypt
// moves the same m_chain, so decrypting with the object that has just encrypted requires setting
// the chain again through MakeKey.
unsigned CRijndael::Decrypt(const char* in, char* result, unsigned length, int mode) {
    if (!checkCall(in, result, length, mode, "Decrypt")) {
        return 0;
    }
    const unsigned blocks = length / unsigned(m_blockSize);
    const uint8_t* from = bytes(in);
    uint8_t* to = bytes(result);
    uint8_t cipher[MAX_BLOCK_SIZE];
    uint8_t block[MAX_BLOCK_SIZE];
    for (unsigned i = 0; i < blocks; ++i, from += m_blockSize, to += m_blockSize) {
        // Kept aside: in place, writing the output overwrites the cipher text.
        std::memcpy(cipher, from, m_blockSize);
        switch (mode) {
            case ECB:
                decryptBlock(cipher, to);
                break;
            case CBC:  // P = D(C) ^ chain; chain = C
                decryptBlock(cipher, block);
                // The old chain must be used before the cipher text replaces it below; swapping
                // the two steps would garble the block.
                xorInto(block, m_chain, m_blockSize);
                std::memcpy(to, block, m_blockSize);
                std::memcpy(m_chain, cipher, m_blockSize);
                break;
            default:  // CFB: P = C ^ E(chain); chain = C
                // CFB encrypts the chain in both directions, because XORing with the same key
                // stream twice restores the data. The decryption schedule plays no part here.
                encryptBlock(m_chain, block);
                xorInto(block, cipher, m_blockSize);
                std::memcpy(to, block, m_blockSize);
                std::memcpy(m_chain, cipher, m_blockSize);
                break;
        }
    }
    return blocks;
}

// Changes m_blockSize bytes of `buffer` in place, so both pointers must cover a full block. It
// needs the key just for that size; the key and the chain do not enter the result.
bool CRijndael::Xor(char* buffer, const char* data) const {
    if (!checkKeyed("Xor")) {
        return false;
    }
    ENG_FAIL_IF(buffer == nullptr || data == nullptr, "CRijndael::Xor: null block", false);
    xorInto(bytes(buffer), bytes(data), m_blockSize);
    return true;
}
