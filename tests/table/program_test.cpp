// Starts the real cribbage program. One parameter announces a multi-player game
// without hosting or connecting, so no fixed port is touched.
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct Program : QProcess {
    Program() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        setProcessEnvironment(env);
        setProgram(CRIBBAGE_BIN);
        setArguments({"Sam"});
    }
    ~Program() override {
        if (state() != NotRunning) {
            kill();
            waitForFinished(5000);
        }
    }
    // Running and still running a moment later: it has passed the single-instance check.
    bool settled() {
        start();
        if (!waitForStarted(5000)) return false;
        QTest::qWait(700);
        return state() == Running;
    }
};

TEST(Program, SecondStartEndsAtOnceAndACrashLeavesNoLock) {
    Program first;
    ASSERT_TRUE(first.settled()) << first.readAllStandardError().toStdString();

    Program second;
    second.start();
    ASSERT_TRUE(second.waitForFinished(3000)) << "a second table must end at once";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(5000));

    Program third;
    EXPECT_TRUE(third.settled()) << "after kill -9 of the first a new start works";
}

TEST(Program, HelpAndVersionAnswerWithoutAWindowOrTheLock) {
    Program holder; // holds the one-table lock: the answers must not need it
    ASSERT_TRUE(holder.settled());
    struct Case {
        const char* arg;
        const char* starts;
    } cases[] = {
        {"--help", "Usage: cribbage"}, {"-h", "Usage: cribbage"}, {"--version", "cribbage 2.0.5"}};
    for (const Case& c : cases) {
        QProcess p;
        p.start(CRIBBAGE_BIN, {c.arg});
        ASSERT_TRUE(p.waitForFinished(5000)) << c.arg;
        EXPECT_EQ(p.exitCode(), 0) << c.arg;
        EXPECT_TRUE(p.readAllStandardOutput().startsWith(c.starts)) << c.arg;
    }
}

} // namespace
