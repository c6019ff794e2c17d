/*
 * Tests the chat rules that need no widgets. Typed entries and phrase clicks become wire messages
 * of the form command, seat, text, "|" and colour text, ended by a 0xFF byte. Received bodies
 * become a text line and a colour. Links found in those lines are located, turned into addresses
 * and vetted before they may open. A flood guard paces the phrase buttons by ticks. Expected
 * messages are written as plain strings and passed through wire() to get the real end byte.
 */
#include "chatrules.h"

#include <gtest/gtest.h>

using namespace chat;

namespace {
// kRed is passed as the text colour and kOrange as the action colour; the expected messages spell
// the red by name ("clRed") and the orange as "$000080FF", its value with red in the low byte.
constexpr Colour kRed = colourtext::rgb(255, 0, 0);
constexpr Colour kOrange = colourtext::rgb(0xFF, 0x80, 0x00);

// Expected strings spell the end byte as the four characters backslash, x, f, f; each one is
// replaced with a single 0xFF byte.
QByteArray wire(const char* s) {
    QByteArray b(s);
    b.replace("\\xff", QByteArray(1, '\xff'));
    return b;
}
} // namespace

// Seat 0 means not logged in: nothing is sent and the entry is kept. An entry starting with
// exactly "/me" becomes an action, and only the one character after it is dropped ("/me  two"
// keeps " two"). Other slash entries and empty entries send nothing but clear the entry. A leading
// space makes plain chat, and a "+" in the text goes out unescaped.
TEST(Sendit, BuildsTheMessageForEachKindOfEntry) {
    const struct {
        const char* entry;
        int seat;
        const char* expected; // nullptr: nothing sent
        bool cleared;
    } cases[] = {
        {"hello", 2, "CMD_chat+2+hello|clRed\\xff", true},
        {"a+b", 3, "CMD_chat+3+a+b|clRed\\xff", true},
        {"/me waves", 1, "CMD_action+1+waves|$000080FF\\xff", true},
        {"/me", 1, "CMD_action+1+|$000080FF\\xff", true},
        {"/meow", 1, "CMD_action+1+w|$000080FF\\xff", true},
        {"/me  two", 4, "CMD_action+4+ two|$000080FF\\xff", true},
        {"/quit", 2, nullptr, true},
        {"/", 2, nullptr, true},
        {"/ME waves", 2, nullptr, true},
        {"", 2, nullptr, true},
        {"hello", 0, nullptr, false},
        {"/me waves", 0, nullptr, false},
        {"", 0, nullptr, false},
        {" /me not an action", 2, "CMD_chat+2+ /me not an action|clRed\\xff", true},
    };
    for (const auto& c : cases) {
        const SendOutcome out = sendit(QString::fromUtf8(c.entry), c.seat, kRed, kOrange);
        // In these cases clearEntry is false only for seat 0.
        EXPECT_EQ(out.clearEntry, c.cleared) << c.entry;
        if (c.expected)
            EXPECT_EQ(out.message.value_or("<none>"), wire(c.expected)) << c.entry;
        else
            EXPECT_FALSE(out.message.has_value()) << c.entry;
    }
}

// The entry mixes an accented letter, U+00FF and both kinds of line break.
TEST(Sendit, TextCanNeitherSplitItsMessageNorBreakTheLine) {
    // U+00FF would be the end byte in an 8-bit encoding; line breaks must not
    // reach a text field.
    const SendOutcome out = sendit(QStringLiteral("caf\u00e9 \u00ff a\nb\rc"), 2, kRed, kRed);
    ASSERT_TRUE(out.message);
    const QByteArray& m = *out.message;
    // U+00FF in UTF-8 is two bytes, neither of them 0xFF, so the only 0xFF left is the terminator.
    EXPECT_EQ(m.count('\xff'), 1);
    EXPECT_TRUE(m.endsWith('\xff'));
    EXPECT_FALSE(m.contains('\n'));
    EXPECT_FALSE(m.contains('\r'));
    // "CMD_chat+2+" is 11 bytes and the last byte is the terminator, so mid(11, size - 12) keeps
    // "text|colour" for chatrecieved to split; the line breaks come back as spaces.
    EXPECT_EQ(chatrecieved(m.mid(11, m.size() - 12)).text,
              QStringLiteral("caf\u00e9 \u00ff a b c"));
}

// The cap is counted in bytes and the cut falls only between whole characters. Trace: a three-byte
// euro sign fits 333 times (999 bytes), a four-byte card character fits 250 times (1000 bytes),
// and 1000 one-byte letters fit exactly. For "/me " the prefix does not count against the text.
TEST(Sendit, ALongLineIsCutAtACharacterBoundaryWellUnderTheHostsCap) {
    // The entry takes 32,767 characters; three bytes each would be 96 KiB, and the host
    // closes a sender whose unfinished message passes 64 KiB.
    struct Case {
        const char* what;
        QString entry;
        QString keeps; // what arrives
    } cases[] = {
        {"three-byte characters", QString(32767, QChar(0x20AC)), QString(333, QChar(0x20AC))},
        {"four-byte characters", QString::fromUcs4(std::u32string(20000, U'\U0001F0A1').c_str()),
         QString::fromUcs4(std::u32string(250, U'\U0001F0A1').c_str())},
        {"an action", "/me " + QString(2000, 'a'), QString(1000, 'a')},
        {"exactly the limit", QString(1000, 'b'), QString(1000, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SendOutcome out = sendit(c.entry, 2, kRed, kRed);
        ASSERT_TRUE(out.message);
        // "CMD_chat+2+<text>|<colour>": the text between the seat's "+" and the last "|".
        const QByteArray& m = *out.message;
        // The first "+" ends the command and the second ends the seat; the seat here is one digit.
        const qsizetype from = m.indexOf('+', m.indexOf('+') + 1) + 1;
        const QByteArray text = m.mid(from, m.lastIndexOf('|') - from);
        EXPECT_LE(text.size(), 1000);
        EXPECT_EQ(QString::fromUtf8(text), c.keeps);
    }
}

// A phrase always goes out as an action. A plain phrase gets "says: " in front, and "/me "
// followed by text sends the rest as the action. "/meow", a bare "/me" and an empty phrase are all
// treated as plain phrases.
TEST(Phrases, MessagesOfThePhraseButtons) {
    const struct {
        const char* phrase;
        const char* expected;
    } cases[] = {
        {"Thanks!", "CMD_action+3+says: Thanks!|$000080FF\\xff"},
        {"/me waves \"Good-Bye\"", "CMD_action+3+waves \"Good-Bye\"|$000080FF\\xff"},
        {"/meow", "CMD_action+3+says: /meow|$000080FF\\xff"},
        {"/me", "CMD_action+3+says: /me|$000080FF\\xff"},
        {"", "CMD_action+3+says: |$000080FF\\xff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(phraseMessage(QString::fromUtf8(c.phrase), 3, kOrange), wire(c.expected))
            << c.phrase;
}

// Built-in phrases are numbered 1 to 10; any number outside that range gives an empty string.
TEST(Phrases, BuiltInPhrases) {
    EXPECT_EQ(defaultPhrase(1), QStringLiteral("Way To Go!"));
    EXPECT_EQ(defaultPhrase(7), QStringLiteral("Thanks!"));
    EXPECT_EQ(defaultPhrase(9), QStringLiteral("Good Game Everyone!"));
    EXPECT_EQ(defaultPhrase(10), QStringLiteral("/me waves \"Good-Bye\""));
    EXPECT_TRUE(defaultPhrase(0).isEmpty());
    EXPECT_TRUE(defaultPhrase(11).isEmpty());
}

// The body splits at its first "|", and everything after it must parse as one colour text. So
// "a|b|clBlue" tries "b|clBlue", fails and falls back. Colour names ignore letter case, "$" hex
// and a bare decimal are accepted (255 is red in the low byte), and a missing or empty colour
// falls back. Each line break becomes a space, so "\r\n" gives two spaces and one body can never
// show as two lines.
TEST(ChatReceived, SplitsAtTheFirstBarAndFallsBackToRed) {
    const struct {
        const char* body;
        const char* text;
        Colour colour;
    } cases[] = {
        {"Sam chats: hello|clBlue", "Sam chats: hello", colourtext::rgb(0, 0, 255)},
        {"Sam waves|$000080FF", "Sam waves", kOrange},
        {"Sam chats: hi|clblue", "Sam chats: hi", colourtext::rgb(0, 0, 255)},
        {"Sam chats: a|b|clBlue", "Sam chats: a", kFallbackColour},
        {"Sam chats: no colour", "Sam chats: no colour", kFallbackColour},
        {"Sam chats: bad|purpleish", "Sam chats: bad", kFallbackColour},
        {"Sam chats: empty|", "Sam chats: empty", kFallbackColour},
        {"|clGreen", "", colourtext::rgb(0, 0x80, 0)},
        {"Sam chats: 1+1=2|255", "Sam chats: 1+1=2", kRed},
        {"Sam chats: hi\nViva chats: forged|clBlue", "Sam chats: hi Viva chats: forged",
         colourtext::rgb(0, 0, 255)},
        {"Sam chats: a\r\nb", "Sam chats: a  b", kFallbackColour},
        {"Sam chats: caf\xc3\xa9|clBlue", "Sam chats: caf\u00e9", colourtext::rgb(0, 0, 255)},
    };
    for (const auto& c : cases) {
        const ChatLine line = chatrecieved(QByteArray(c.body));
        EXPECT_EQ(line.text, QString::fromUtf8(c.text)) << c.body;
        EXPECT_EQ(line.colour, c.colour) << c.body;
    }
    EXPECT_EQ(kFallbackColour, kRed);
}

// findLink looks at the whitespace-delimited token under pos, where a line break also separates
// tokens. The link starts at the prefix, and trailing punctuation is trimmed, yet pos on the
// trimmed full stop still finds it. A prefix with nothing after it, or a position outside the
// text, gives no link.
TEST(Links, FindsTheLinkAroundAPosition) {
    const struct {
        const char* text;
        int pos;
        const char* link; // nullptr: no link
    } cases[] = {
        {"see www.example.com. now", 8, "www.example.com"},
        {"see www.example.com. now", 4, "www.example.com"},  // first character of the token
        {"see www.example.com. now", 19, "www.example.com"}, // on the dropped full stop
        {"see www.example.com. now", 3, nullptr},            // on the space
        {"see www.example.com. now", 21, nullptr},           // another word
        {"just www. here", 6, nullptr},                      // prefix alone
        {"just www.... here", 6, nullptr},                   // nothing left after trimming
        {"WWW.EXAMPLE.COM", 0, "WWW.EXAMPLE.COM"},
        {"HTTP://Example.org/Path/", 5, "HTTP://Example.org/Path/"},
        {"(http://a.b/c)", 1, "http://a.b/c"}, // link starts at the prefix
        {"go to http://x.y/z!, ok", 8, "http://x.y/z"},
        {"mailto:sam@example.com,", 0, "mailto:sam@example.com"},
        {"news:comp.games", 3, "news:comp.games"},
        {"ftp://files.example.net/a.zip)", 2, "ftp://files.example.net/a.zip"},
        {"file:///tmp/x", 4, "file:///tmp/x"},
        {"gopher://g.example telnet://t.example", 20, "telnet://t.example"},
        {"Sam chats: www.a.com\nnext", 12, "www.a.com"},
        {"Sam chats: www.a.com\nnext", 22, nullptr},
        {"line\r\nwww.a.b\r\n", 7, "www.a.b"},
        {"http://", 2, nullptr},
        {"www.a", 4, "www.a"},
        {"abc", 3, nullptr}, // past the end
        {"abc", -1, nullptr},
        {"", 0, nullptr},
        // The first prefix in the list decides, even when a later one comes first.
        {"www.x.com/http://", 0, nullptr},
        {"www.x.com/http://y", 0, "http://y"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto link = findLink(text, c.pos);
        if (!c.link) {
            EXPECT_FALSE(link.has_value()) << c.text << " @" << c.pos;
            continue;
        }
        ASSERT_TRUE(link.has_value()) << c.text << " @" << c.pos;
        EXPECT_EQ(link->text, QString::fromUtf8(c.link)) << c.text;
        // start and length index the given text, so a caller can select exactly the link's
        // characters.
        EXPECT_EQ(text.mid(link->start, link->length), link->text) << c.text;
    }
}

// Links come from other people: only web and mail addresses open; every other scheme
// (and anything that is no link at all) stays text.
TEST(Links, OnlyWebAndMailLinksOpen) {
    struct Case {
        const char* text;
        bool opens;
    } cases[] = {
        {"http://example.com/a", true},
        {"HTTP://Example.com", true},
        {"https://example.com/x?y=1", true},
        {"see https://secure.example.org/path/ now", true},
        {"www.example.com", true},
        {"mailto:sam@example.com", true},
        {"file:///etc/passwd", false},
        {"file://server/share/run.exe", false},
        {"ftp://files.example.net/a.zip", false},
        {"gopher://g.example/1", false},
        {"telnet://bbs.example.net", false},
        {"news:comp.games.cribbage", false},
        {"javascript:alert(1)", false}, // no link prefix at all
        {"smb://host/share", false},
        {"http:///nohost", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const qsizetype colon = text.indexOf(u':');
        const auto link = findLink(text, int(colon < 0 ? 4 : colon + 2));
        EXPECT_EQ(link && opensLink(linkUrl(link->text)), c.opens) << c.text;
    }
}

TEST(Links, AddressHandedToTheDesktop) {
    EXPECT_EQ(linkUrl(QStringLiteral("www.example.com")),
              QUrl(QStringLiteral("http://www.example.com")));
    EXPECT_EQ(linkUrl(QStringLiteral("WWW.Example.com/a")),
              QUrl(QStringLiteral("http://WWW.Example.com/a")));
    EXPECT_EQ(linkUrl(QStringLiteral("https://x.y")), QUrl(QStringLiteral("https://x.y")));
    EXPECT_EQ(linkUrl(QStringLiteral("mailto:sam@example.com")).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(linkUrl(QStringLiteral("ftp://f.example/a")).scheme(), QStringLiteral("ftp"));
}

// take() succeeds only when ready and starts the count; tick() advances only while counting. The
// 101st tick after a take makes the guard ready again and resets the count to zero.
TEST(FloodGuard, ReadyAgainAfter101Ticks) {
    FloodGuard g;
    EXPECT_TRUE(g.ready());
    EXPECT_FALSE(g.counting());
    g.tick(); // idle ticks do nothing
    EXPECT_EQ(g.ticks(), 0);

    ASSERT_TRUE(g.take());
    EXPECT_TRUE(g.counting());
    EXPECT_FALSE(g.take()); // a second phrase at once is refused
    for (int i = 1; i <= 100; ++i) {
        g.tick();
        ASSERT_FALSE(g.ready()) << "tick " << i;
        EXPECT_FALSE(g.take());
    }
    g.tick();
    EXPECT_TRUE(g.ready());
    EXPECT_FALSE(g.counting());
    EXPECT_EQ(g.ticks(), 0);

    // And the next round counts from zero again.
    ASSERT_TRUE(g.take());
    // 100 ticks after the second take are still not enough, which shows the count restarted rather
    // than carried over.
    for (int i = 0; i < 100; ++i)
        g.tick();
    EXPECT_FALSE(g.ready());
    g.tick();
    EXPECT_TRUE(g.ready());
}
