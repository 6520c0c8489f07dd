#pragma once
// Base64 with the standard alphabet and "=" padding (RFC 4648).
#include <cstddef>
#include <string>

class CBase64 {
public:
    // Writes the encoding and a terminating zero into `buffer`. `*bufferLength`
    // gives the buffer's size and receives the encoded length without the zero.
    // Answers 0 when the buffer, or room for the text and its zero, is missing.
    static int Encode(const unsigned char* data, size_t length, char* buffer, size_t* bufferLength);
    // Replaces `text` with the encoding; answers 1.
    static int Encode(const unsigned char* data, size_t length, std::string& text);
    // Decodes `text`, skipping characters outside the alphabet. `*bufferLength`
    // gives the buffer's size and receives the decoded byte count. Answers 0,
    // leaving buffer and length as they were, when the bytes would not fit.
    static int Decode(const std::string& text, unsigned char* buffer, size_t* bufferLength);

    // Length of the encoding of `length` bytes, padding included.
    static size_t encodedLength(size_t length) { return 4 * ((length + 2) / 3); }
};

// Standard base64 of the bytes, with "=" padding.
std::string saveDataBase64(const void* data, size_t length);

// Decodes up to the first "=" or the first character outside the alphabet; a
// trailing partial group gives only its whole bytes. The bytes come back in a
// std::string.
std::string parseDataBase64(const std::string& text);
