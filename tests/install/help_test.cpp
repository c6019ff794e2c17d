// Every program we build answers --help on standard output and ends well,
// without a display: none of them may need a window to explain itself.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Help, EveryProgramPrintsItsUsageAndEndsWell) {
    struct Tool {
        const char* path;
        const char* usage; // the first usage line, as a pattern
    };
    const Tool tools[] = {
        {CRIBBAGE_BIN, "^Usage: cribbage +\\S"},
        {HOST_BIN, "^Usage: \\S*cribbage-host \\[options\\]$"},
        {COUNT_BIN, "^Usage: cribbage-count CARD"},
        {TALLY_BIN, "^usage: cribbage-tally show"},
        {GALLERY_BIN, "^usage: art-gallery OUTDIR"},
        {DUEL_BIN, "^Usage: cribbage-duel \\[options\\]$"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(var);
    for (const Tool& t : tools) {
        for (const char* flag : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(t.path) + " " + flag);
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(t.path, {flag});
            ASSERT_TRUE(p.waitForFinished(10000));
            const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 0);
            EXPECT_TRUE(QRegularExpression(t.usage, QRegularExpression::MultilineOption)
                            .match(out)
                            .hasMatch())
                << out.toStdString();
            EXPECT_EQ(p.readAllStandardError(), QByteArray());
        }
    }
}

} // namespace
