/*
 * Checks the protocol layer. message() joins a command name and fields with "+", chooses whether a
 * "+" trails, and appends the end byte. Framer cuts a byte stream at end bytes and keeps the
 * unfinished rest, up to a cap. FieldReader reads "+"-separated fields from a body. Dispatcher
 * sends a whole line to the handler registered under its exact command name, passing on the body
 * and a caller-given value.
 */
#include "message.h"

#include <gtest/gtest.h>

using namespace proto;

namespace {
// Appends kEndByte, giving the exact bytes a finished message carries on the wire.
QByteArray end(const char* s) { return QByteArray(s) + kEndByte; }
} // namespace

TEST(Message, Building) {
    EXPECT_EQ(message("CMD_sendlogininfo", {1}, Trail::None), end("CMD_sendlogininfo+1"));
    EXPECT_EQ(message("CMD_hegoes", {3}, Trail::Plus), end("CMD_hegoes+3+"));
    // With no fields, the name still gets one "+", with either trail.
    EXPECT_EQ(message("CMD_full", {}, Trail::None), end("CMD_full+"));
    EXPECT_EQ(message("CMD_startround", {}, Trail::Plus), end("CMD_startround+"));
    EXPECT_EQ(message("CMD_chat", {2, QByteArray("a+b|clRed")}, Trail::None),
              end("CMD_chat+2+a+b|clRed"));
}

TEST(Framer, SplitsAtEndByteAndKeepsTheRest) {
    Framer f;
    QList<QByteArray> out;
    // Two messages in one read, then one and a half, then the rest.
    f.feed(end("CMD_hegoes+2+") + end("CMD_startagain+"), out);
    ASSERT_EQ(out, (QList<QByteArray>{"CMD_hegoes+2+", "CMD_startagain+"}));
    out.clear();
    f.feed(end("CMD_a+1+") + "CMD_b+", out);
    EXPECT_EQ(out, QList<QByteArray>{"CMD_a+1+"});
    EXPECT_EQ(f.pending(), "CMD_b+");
    out.clear();
    f.feed(end("2+"), out);
    EXPECT_EQ(out, QList<QByteArray>{"CMD_b+2+"});
    EXPECT_TRUE(f.pending().isEmpty());
}

TEST(Framer, DoubleEndByteGivesEmptyLineAndBinaryPassesThrough) {
    Framer f;
    QList<QByteArray> out;
    // Length 17 keeps the embedded CR, LF and NUL. The framer cuts only at the end byte, so they
    // pass through unchanged.
    QByteArray withCrLf("CMD_chat+1+a\r\nb\0c", 17);
    f.feed(withCrLf + kEndByte + kEndByte, out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], withCrLf);
    EXPECT_TRUE(out[1].isEmpty());
}

TEST(Framer, CapBoundsTheUnfinishedRest) {
    // With a cap of 16, sixteen unfinished bytes fit, and a seventeenth makes feed return false.
    Framer f(16);
    QList<QByteArray> out;
    EXPECT_TRUE(f.feed(QByteArray(16, 'x'), out));
    EXPECT_FALSE(f.feed("y", out));
    Framer g(16); // complete messages never count against the cap
    EXPECT_TRUE(g.feed(QByteArray(100, 'x') + kEndByte, out));
}

TEST(FieldReader, NumbersTextAndRest) {
    FieldReader r("3+Sam+has a + sign");
    EXPECT_EQ(r.number(), 3);
    EXPECT_EQ(r.text(), "Sam");
    EXPECT_EQ(r.rest(), "has a + sign");
    EXPECT_TRUE(r.atEnd());

    FieldReader last("7");
    EXPECT_EQ(last.number(), 7); // the last field needs no "+"
}

TEST(FieldReader, RejectsNonNumbersAndOutOfRange) {
    for (const char* bad : {"x+", "+", "-1+", " 1+", "1x+", "12345678901+", ""}) {
        SCOPED_TRACE(bad);
        FieldReader r(bad);
        EXPECT_THROW(r.number(), ProtocolError);
    }
    // With bounds 1 to 9, the field 10 is above the range and the field 0 is below it.
    FieldReader r("10+0+");
    EXPECT_THROW(r.number(1, 9), ProtocolError);
    EXPECT_THROW(r.number(1, 9), ProtocolError);
}

// Names must match exactly, case included. A line with no "+" still dispatches with an empty body,
// while an empty line or a near-miss name returns false and calls nothing.
TEST(Dispatcher, ExactNamesOnlyAndBodyPassedOn) {
    Dispatcher<int> d;
    QList<QByteArray> seen;
    d.on("CMD_startround", [&](FieldReader& r, int from) { seen << r.rest() + "@" + QByteArray::number(from); });
    d.on("CMD_hegoes", [&](FieldReader& r, int) { seen << QByteArray::number(r.number()); });
    EXPECT_TRUE(d.dispatch("CMD_startround+", 4));
    EXPECT_TRUE(d.dispatch("CMD_startround", 5));
    EXPECT_TRUE(d.dispatch("CMD_hegoes+2+", 1));
    EXPECT_FALSE(d.dispatch("", 1));
    EXPECT_FALSE(d.dispatch("cmd_hegoes+2+", 1));
    EXPECT_FALSE(d.dispatch("CMD_hegoe+2+", 1));
    EXPECT_EQ(seen, (QList<QByteArray>{"@4", "@5", "2"}));
}
