#pragma once
// Whole-file reads and writes for tests, and the shared JSON answers under tests/fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

#ifdef QH_FIXTURES_DIR
// A file of tests/fixtures; a missing or empty one fails the test.
inline std::string fixture(const std::string& name) {
    std::string text = readFile(std::string(QH_FIXTURES_DIR) + "/" + name);
    EXPECT_FALSE(text.empty()) << "missing fixture " << name;
    return text;
}
#endif

}  // namespace testing_support
