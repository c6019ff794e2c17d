// Starts the real cribbage program. Two parameters announce a multi-player game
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
        setArguments({"Sam", "127.0.0.1"});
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

} // namespace
