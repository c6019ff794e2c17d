// The lobby window against a small HTTP server on 127.0.0.1 (an ephemeral
// port): a download that completes, an error answer, a refused connection, a
// cancel mid-way and a server that never answers; what the buttons offer
// without an address or program; the check box; and that nothing fetched runs.
#include "download.h"
#include "lobbyfetch.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// gtest uses this overload to print QString values as quoted text in failure messages.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Answers by path: /lobby-setup.bin the installer, /missing 404, /stall the
// headers and part of a large body then nothing, /silent nothing at all.
class TinyHttp : public QObject {
  public:
    // The installer body is 200 * 1024 = 204800 bytes of 'L' followed by "end", 204803 bytes in
    // all, which the download test compares byte for byte.
    static inline const QByteArray kBody = QByteArray(200 * 1024, 'L') + "end";

    TinyHttp() {
        // Port 0 lets the system pick a free port; url() reads back the port it was given.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Every pending connection is drained, since one newConnection signal can stand for
            // more than one connection.
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    int requests = 0;

  private:
    // A request can arrive over several reads, so bytes are gathered per socket until the blank
    // line that ends the headers; only then is it counted and answered. The path is the second
    // space-separated word of the request line: "GET /missing HTTP/1.1" gives "/missing".
    void answer(QTcpSocket* s) {
        request_[s] += s->readAll();
        if (!request_[s].contains("\r\n\r\n")) return;
        ++requests;
        const QByteArray path = request_[s].split(' ').value(1);
        if (path == "/lobby-setup.bin") {
            s->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                QByteArray::number(kBody.size()) + "\r\nConnection: close\r\n\r\n" + kBody);
            s->disconnectFromHost();
        } else if (path == "/missing") {
            const QByteArray page = "<html>no such file</html>";
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: " +
                     QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
            s->disconnectFromHost();
        } else if (path == "/stall") {
            // The response promises 10000000 bytes but sends 4096 and keeps the connection open,
            // so the client sees progress and then nothing more until it cancels.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\n\r\n" + QByteArray(4096, 'x'));
        } // "/silent": no answer
    }
    QTcpServer server_;
    // The request bytes received so far, for each socket.
    QHash<QTcpSocket*, QByteArray> request_;
};

class Download : public ::testing::Test {
  protected:
    // Downloads go to a Downloads folder inside a temporary directory. Launching and folder
    // opening are replaced by recorders, so a test sees what would have been run or opened. The
    // 1500 ms timeout keeps the silent-server case short.
    Download() {
        window.setDownloadFolder(folder.path() + "/Downloads");
        window.setLauncher([this](const QString& p) {
            launched << p;
            return true;
        });
        window.setFolderOpener([this](const QString& f) { opened << f; });
        window.setTimeout(1500);
    }
    // Clicks Download with `url` set and waits for the end; the path, or empty.
    QString fetch(const QString& url, const std::function<void()>& during = {}) {
        // Only the address is set, with no program.
        window.setConfig({{}, url, true});
        // Both spies exist before the click, so no signal sent during the click is missed.
        QSignalSpy done(&window, &Tdownload::downloadDone);
        QSignalSpy moving(window.fetch(), &LobbyFetch::progress);
        button("button_download")->click();
        // With a during step, the fetch waits for the first progress signal so the step runs while
        // bytes are still arriving.
        if (during) {
            EXPECT_TRUE(moving.wait(5000)) << "no bytes came";
            during();
        }
        // done may already hold the signal if the download ended inside the click or the during
        // step, and waiting then would run out the time.
        if (done.isEmpty()) {
            EXPECT_TRUE(done.wait(10000)) << "the download never ended";
        }
        // This is the first argument of the first downloadDone, or an empty string when no signal
        // came.
        return done.value(0).value(0).toString();
    }
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(name); }
    QString reason() const { return window.findChild<QLabel*>("label_reason")->text(); }
    QStringList filesLeft() const {
        // Hidden files are listed too, so a hidden file left behind still counts.
        return QDir(folder.path() + "/Downloads").entryList(QDir::Files | QDir::Hidden);
    }

    // Members are destroyed in reverse order, so the window goes first and the server and folder
    // outlive it.
    QTemporaryDir folder;
    TinyHttp http;
    Tdownload window;
    QStringList launched, opened;
};

// The saved copy must match the served body, keep the URL's file name, not be executable and never
// reach the launcher, and the progress bar must end full.
TEST_F(Download, ACompleteDownloadIsSavedNotExecutableAndOffersItsFolder) {
    const QString path = fetch(http.url("/lobby-setup.bin"));
    ASSERT_FALSE(path.isEmpty()) << window.status().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), TinyHttp::kBody);
    EXPECT_EQ(QFileInfo(path).fileName(), "lobby-setup.bin");
    EXPECT_FALSE(QFileInfo(path).isExecutable());
    EXPECT_TRUE(launched.isEmpty()) << "what was fetched is never run";
    EXPECT_TRUE(window.status().contains("lobby-setup.bin"));
    EXPECT_EQ(window.findChild<QProgressBar*>("progress")->value(),
              window.findChild<QProgressBar*>("progress")->maximum());

    QPushButton* show = button("button_openfolder");
    ASSERT_FALSE(show->isHidden());
    show->click();
    EXPECT_EQ(opened, QStringList{QFileInfo(path).absolutePath()});

    // A second download keeps the first file and takes a new name.
    const QString again = fetch(http.url("/lobby-setup.bin"));
    EXPECT_EQ(QFileInfo(again).fileName(), "lobby-setup (1).bin");
    EXPECT_EQ(filesLeft().size(), 2);
}

TEST_F(Download, FailuresAreOneLineAndLeaveNoFile) {
    // The port was free a moment ago and its server is closed again, so nothing listens there now.
    quint16 closedPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        closedPort = gone.serverPort();
    }
    const struct {
        const char* what;
        QString url;
        const char* says;
    } cases[] = {
        {"an error answer", http.url("/missing"), "answered 404 Not Found"},
        {"nobody listens", QStringLiteral("http://127.0.0.1:%1/x.bin").arg(closedPort),
         "refused the connection"},
        {"the server never answers", http.url("/silent"), "stopped answering"},
    };
    // Every failure must give an empty path and a one-line "Download failed: " status that names
    // the cause. It must also leave no file, enable Download again and keep the open-folder button
    // hidden.
    for (const auto& c : cases) {
        EXPECT_TRUE(fetch(c.url).isEmpty()) << c.what;
        const QString line = window.status();
        EXPECT_TRUE(line.startsWith("Download failed: ")) << c.what << ": " << line.toStdString();
        EXPECT_TRUE(line.contains(c.says)) << c.what << ": " << line.toStdString();
        EXPECT_FALSE(line.contains('\n')) << c.what;
        EXPECT_TRUE(filesLeft().isEmpty()) << c.what << ": " << filesLeft().join(',').toStdString();
        EXPECT_TRUE(button("button_download")->isEnabled()) << c.what << ": may try again";
        EXPECT_TRUE(button("button_openfolder")->isHidden()) << c.what;
    }
}

TEST_F(Download, CancelMidwayStopsAndKeepsNothing) {
    // The step runs after the first bytes of /stall arrive, while the transfer cannot end on its
    // own.
    const QString path = fetch(http.url("/stall"), [this] {
        EXPECT_TRUE(button("button_cancel")->isEnabled());
        EXPECT_FALSE(button("button_download")->isEnabled()) << "one download at a time";
        button("button_cancel")->click();
    });
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(window.status(), "Download cancelled.");
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(',').toStdString();
    EXPECT_TRUE(button("button_download")->isEnabled());
    EXPECT_FALSE(button("button_cancel")->isVisible());
}

TEST_F(Download, ClosingTheWindowCancelsARunningDownload) {
    window.show();
    fetch(http.url("/stall"), [this] { window.close(); });
    EXPECT_EQ(window.status(), "Download cancelled.");
    EXPECT_FALSE(window.fetch()->running());
}

// An executable file named lobby is written so that a config can name a program that exists.
TEST_F(Download, WithoutAnAddressOrAProgramTheButtonsSayWhy) {
    const QString lobby = folder.filePath("lobby");
    {
        QFile f(lobby);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QFile::setPermissions(lobby, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString url = http.url("/lobby-setup.bin");
    const struct {
        const char* what;
        Tdownload::Config config;
        bool open, download;
        const char* reason; // empty: none shown
    } cases[] = {
        {"nothing set", {}, false, false, "no download address"},
        {"only an address", {{}, url, true}, false, true, "No lobby is installed"},
        {"only a program", {lobby, {}, true}, true, false, "No download address"},
        {"a program that is not there",
         {lobby + "-gone", url, true},
         false,
         true,
         "The lobby is not at"},
        {"an address that is not http",
         {lobby, "ftp://127.0.0.1/x", true},
         true,
         false,
         "not an http or https address"},
        {"both", {lobby, url, true}, true, true, ""},
    };
    for (const auto& c : cases) {
        window.setConfig(c.config);
        window.open();
        EXPECT_EQ(button("button_openlobby")->isEnabled(), c.open) << c.what;
        EXPECT_EQ(button("button_download")->isEnabled(), c.download) << c.what;
        auto* label = window.findChild<QLabel*>("label_reason");
        // Every reason but the last is non-empty, so the label must be hidden only in the "both"
        // case; contains("") is always true, so that case checks visibility alone.
        EXPECT_EQ(label->isVisible(), *c.reason != '\0') << c.what;
        EXPECT_TRUE(reason().contains(c.reason)) << c.what << ": " << reason().toStdString();
    }
    // The program named is started, nothing else.
    window.setConfig({lobby, {}, true});
    // Opening the lobby passes only the program path to the launcher. http.requests stays 0 for
    // the whole test, so no case made a request.
    button("button_openlobby")->click();
    EXPECT_EQ(launched, QStringList{lobby});
    EXPECT_EQ(window.status(), "The lobby is starting.");
    // A launcher that returns false makes the status report the failure.
    window.setLauncher([](const QString&) { return false; });
    button("button_openlobby")->click();
    EXPECT_TRUE(window.status().contains("could not be started"));
    EXPECT_EQ(http.requests, 0);
}

// Loading a config neither calls the saver nor, with showAtStart off, shows the window. With it
// on, showAtSoloStart is true and the window shows; unticking the box saves false at once and
// updates config().
TEST_F(Download, ShownAtASoloStartOnlyWhenAskedAndTheCheckBoxIsSaved) {
    QList<bool> saved;
    window.setShowAtStartSaver([&](bool on) { saved << on; });
    window.setConfig({{}, {}, false});
    EXPECT_FALSE(window.showAtSoloStart());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(saved.isEmpty()) << "loading is no change";

    window.setConfig({{}, {}, true});
    EXPECT_TRUE(window.showAtSoloStart());
    EXPECT_TRUE(window.isVisible());
    auto* box = window.findChild<QCheckBox*>("check_showatstart");
    ASSERT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(saved, QList<bool>{false});
    EXPECT_FALSE(window.config().showAtStart);
}

// Whatever the URL, the target stays in the given folder and keeps only a last name. An encoded
// ../ path leaves evil.sh, a leading dot is dropped, %20 becomes a space and ';' becomes '_'. A
// URL with no name gets lobby-setup.
TEST(LobbyFetch, TheSavedNameNeverLeavesTheFolder) {
    QTemporaryDir dir;
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://h/get/setup.exe", "setup.exe"},     {"http://h/", "lobby-setup"},
        {"http://h/a/..%2F..%2Fevil.sh", "evil.sh"}, {"http://h/.hidden", "hidden"},
        {"http://h/na%20me;rm.bin", "na me_rm.bin"},
    };
    for (const auto& c : cases) {
        const QString target = LobbyFetch::targetFor(QUrl(c.url), dir.path());
        EXPECT_EQ(QFileInfo(target).absolutePath(), QFileInfo(dir.path()).absoluteFilePath())
            << c.url;
        EXPECT_EQ(QFileInfo(target).fileName(), c.name) << c.url;
    }
}

} // namespace
