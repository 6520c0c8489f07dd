// The one address builder: "?" before the first field and "&" before the others, values and path
// segments percent-encoded, fixed text as it is.
#include "util/ServerAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
    const char* what;
    std::string built;
    const char* expected;
};

TEST(ServerAddress, JoinsFieldsAndEncodesWhatComesFromOutside) {
    const AddressCase cases[] = {
        {"no fields", ServerAddress("https://s.test/a").str(), "https://s.test/a"},
        {"fields in order", ServerAddress("https://s.test/a").field("x", "1").field("y", "2").str(),
         "https://s.test/a?x=1&y=2"},
        {"an address that has a query already", ServerAddress("https://s.test/a?x=1").field("y", "2").str(),
         "https://s.test/a?x=1&y=2"},
        {"values encoded", ServerAddress("https://s.test/a").field("t", "a b&c=d/e").str(),
         "https://s.test/a?t=a%20b%26c%3Dd%2Fe"},
        {"segments encoded, fixed text kept",
         ServerAddress("https://s.test/user/").segment("../x").text("/token/").segment("t?1").str(),
         "https://s.test/user/%2E%2E%2Fx/token/t%3F1"},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(c.built, c.expected) << c.what;
}

}  // namespace
