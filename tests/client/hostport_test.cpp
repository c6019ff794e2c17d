// The command line's host text: a plain host keeps the game port, HOST:PORT
// names another, and a bad port or missing host is one clear message.
#include "hostport.h"

#include <gtest/gtest.h>

namespace {

// The text is trimmed first; a port must be plain digits from 1 to 65535, so an empty port, a
// sign, 0 or 65536 are errors, and so is an empty host before the colon.
TEST(HostPort, SplitsHostAndPortOrSaysWhatIsWrong) {
    struct Case {
        QString text, host, port;
        bool bad;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1", "7772", false},
        {" 127.0.0.1 ", "127.0.0.1", "7772", false},
        {"127.0.0.1:40123", "127.0.0.1", "40123", false},
        {"game.lan:1", "game.lan", "1", false},
        {"127.0.0.1:65535", "127.0.0.1", "65535", false},
        {"127.0.0.1:65536", "", "", true},
        {"127.0.0.1:0", "", "", true},
        {"127.0.0.1:", "", "", true},
        {"127.0.0.1:abc", "", "", true},
        {"127.0.0.1:+80", "", "", true},
        {"127.0.0.1:-1", "", "", true},
        {":40123", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const HostPort got = parseHostPort(c.text, "7772");
        if (c.bad) {
            EXPECT_FALSE(got.error.isEmpty());
            // The message quotes the trimmed text, so the user sees exactly what was rejected.
            EXPECT_TRUE(got.error.contains(c.text.trimmed())) << got.error.toStdString();
            continue;
        }
        EXPECT_TRUE(got.error.isEmpty()) << got.error.toStdString();
        EXPECT_EQ(got.host, c.host);
        EXPECT_EQ(got.port, c.port);
    }
    // The full wording of one error, with the text in double quotes and the allowed range.
    EXPECT_EQ(parseHostPort("127.0.0.1:99999", "7772").error,
              "Bad port in \"127.0.0.1:99999\": the port is a number from 1 to 65535");
}

} // namespace
