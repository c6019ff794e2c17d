/*
 * Exercises the Ttallylist window end to end by finding its child widgets by object name and
 * reading their text and check states. The fixture collects guard reports in a list and swaps the
 * window's ask callback for one that records each question and returns a preset answer. Each test
 * first seeds the tally file with packText or writeRaw, then calls open. It drives the window by
 * checking list items or clicking buttons, pumping the event loop after each action. Results are
 * read back from labels, list items and the decompressed file.
 */
#include "guard.h"
#include "tallylist.h"
#include "tallytestutil.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace tallytest;

namespace {

// Rows: local (7 games, 4 won), Sam and Ann with stored session counts.
const QByteArray kTwoPlayers =
    lines({"9", "3", "0", "Sam", "Ann", "7", "5", "2", "4", "3", "1", "0", "1", "0", "0",
           "1", "0", "0", "4",   "1",   "0", "2", "0", "0", "1", "0", "0", "0", "0"});

// Shared fixture; every test gets a fresh temporary directory, its own question and report logs,
// and a window built on demand.
class TallyWindow : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Declared after dir on purpose: members initialise in order, so dir already exists when its
    // path is taken here.
    QString file = dir.filePath("Cribbagetally.tld");
    QStringList questions;
    QStringList reported;
    // Value the fake ask returns; tests set it before the action that raises a question.
    bool answer = false;
    // Members are destroyed in reverse order, so the window goes before the temporary directory
    // and any write on exit still has a place to land.
    std::unique_ptr<Ttallylist> window;

    void SetUp() override {
        // The lambda captures this, which is why TearDown must clear the reporter before the
        // fixture dies.
        guard::setReporter([this](const QString& text) { reported << text; });
    }
    void TearDown() override { guard::setReporter(nullptr); }

    // Must come after the file is seeded, since the constructor loads it and reports damage then;
    // ask is set afterwards, so questions raised during construction are not caught.
    void open() {
        window = std::make_unique<Ttallylist>(file);
        window->ask = [this](const QString& q) {
            questions << q;
            return answer;
        };
    }
    QString text(const QString& name) const {
        auto* l = window->findChild<QLabel*>(name);
        // A missing label yields a marker string, so the comparison fails and shows the name
        // instead of dereferencing null.
        return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
    }
    // Both ends are inclusive, so values("label_", 1, 8) reads label_1 through label_8.
    QStringList values(const QString& prefix, int from, int to) const {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << text(prefix + QString::number(i));
        return out;
    }
    QListWidget* list(const char* name) const { return window->findChild<QListWidget*>(name); }
    // With checkedOnly set, only rows in Qt::Checked state are collected.
    QStringList items(const char* name, bool checkedOnly = false) const {
        QStringList out;
        for (int i = 0; i < list(name)->count(); ++i)
            if (!checkedOnly || list(name)->item(i)->checkState() == Qt::Checked)
                out << list(name)->item(i)->text();
        return out;
    }
    void setCheck(const char* name, int row, bool checked) {
        list(name)->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        // Processing events lets handlers that are delivered through the event loop run before the
        // test checks their effects.
        QCoreApplication::processEvents();
    }
    void click(const char* button) {
        window->findChild<QAbstractButton*>(button)->click();
        QCoreApplication::processEvents();
    }
};

TEST_F(TallyWindow, ShowsTheFileWithSessionColumnsCleared) {
    packText(kTwoPlayers, file);
    open();
    EXPECT_EQ(window->windowTitle(), "Cribbage - Tally List");
    EXPECT_EQ(values("mylabel_", 1, 2), (QStringList{"7", "4"}));
    EXPECT_FALSE(window->findChild<QLabel*>("mylabel_3")->isVisibleTo(window.get()));
    EXPECT_EQ(items("listbox_tally", true), (QStringList{"Sam", "Ann"}));
    EXPECT_EQ(values("label_", 1, 8), QStringList(8, "0")); // nothing selected yet

    // Selecting a row fills the label_ panel with that player's stored counts and puts his name in
    // the headings.
    list("listbox_tally")->setCurrentRow(0);
    EXPECT_EQ(values("label_", 1, 8), (QStringList{"5", "3", "1", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(text("label_hisname"), "Sam Wins:");
    EXPECT_EQ(text("label_hisnametop"), "Sam's Tally");
    EXPECT_FALSE(window->findChild<QLabel*>("label_4")->isVisibleTo(window.get()));
    EXPECT_FALSE(window->findChild<QLabel*>("label_8")->isVisibleTo(window.get()));
    EXPECT_TRUE(reported.isEmpty());
}

// A name given through setSeats that contains markup must be shown literally, not rendered as rich
// text.
TEST_F(TallyWindow, NamesFromTheNetworkAreShownAsPlainText) {
    open();
    window->setSeats({"You", "<b>Bo</b>", "Kling"}, 1, 3);
    window->ViewTally();
    setCheck("checklist", 0, true);
    list("listbox_tally")->setCurrentRow(0);
    for (const char* name : {"label_hisname", "label_hisnametop"}) {
        auto* l = window->findChild<QLabel*>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << name;
        EXPECT_TRUE(l->text().startsWith("<b>Bo</b>")) << name;
    }
}

// The checklist offers the seats after the first one, all unchecked, and checking one adds him to
// the tally list.
TEST_F(TallyWindow, CheckingAPlayerInTheGameStartsHisTally) {
    open();
    window->setSeats({"You", "Sam", "Kling"}, 1, 3);
    window->ViewTally();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(items("checklist"), (QStringList{"Sam", "Kling"}));
    EXPECT_TRUE(items("checklist", true).isEmpty());

    setCheck("checklist", 0, true);
    EXPECT_EQ(items("listbox_tally", true), QStringList{"Sam"});
    setCheck("checklist", 0, false); // unchecking here keeps him tallied
    EXPECT_EQ(items("listbox_tally", true), QStringList{"Sam"});

    list("listbox_tally")->setCurrentRow(0);
    // addgame returns true when a game was recorded; both the selected player's panel and the
    // local counts change.
    EXPECT_TRUE(window->addgame("addtomine")); // the selected player's panel follows
    EXPECT_EQ(values("label_", 1, 7), (QStringList{"1", "0", "1", "0", "1", "0", "1"}));
    EXPECT_EQ(values("mylabel_", 1, 2), (QStringList{"1", "1"}));
    EXPECT_FALSE(unpacked(file).isEmpty()); // the game is on disk at once

    // FlatButton1 hides the window without destroying it.
    click("FlatButton1");
    EXPECT_FALSE(window->isVisible());
}

// Unchecking a tallied row asks before deleting; a false answer leaves the row checked, a true one
// removes the player and nobody else's counts.
TEST_F(TallyWindow, RemovingAPlayerAsksFirst) {
    packText(kTwoPlayers, file);
    open();
    const QString question = "This will delete Sam's Tally, Are you want to delete it?";

    answer = false;
    setCheck("listbox_tally", 0, false);
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_EQ(items("listbox_tally", true), (QStringList{"Sam", "Ann"}));

    answer = true;
    setCheck("listbox_tally", 0, false);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(items("listbox_tally", true), QStringList{"Ann"});
    list("listbox_tally")->setCurrentRow(0);
    EXPECT_EQ(text("label_hisnametop"), "Ann's Tally");
    EXPECT_EQ(values("label_", 1, 3), (QStringList{"2", "1", "0"})); // Ann keeps her numbers
}

// FlatButton2 asks before resetting; on yes it empties the list and zeroes every count but leaves
// the name labels alone.
TEST_F(TallyWindow, ResetAsksFirst) {
    packText(kTwoPlayers, file);
    open();
    list("listbox_tally")->setCurrentRow(0);
    const QString question = "Are you sure you want to reset the Tally?";

    answer = false;
    click("FlatButton2");
    EXPECT_EQ(questions, QStringList{question});
    EXPECT_EQ(items("listbox_tally"), (QStringList{"Sam", "Ann"}));
    EXPECT_EQ(text("mylabel_1"), "7");

    answer = true;
    click("FlatButton2");
    EXPECT_TRUE(items("listbox_tally").isEmpty());
    EXPECT_EQ(values("mylabel_", 1, 4), QStringList(4, "0"));
    EXPECT_EQ(values("label_", 1, 8), QStringList(8, "0"));
    EXPECT_EQ(text("label_hisname"), "Sam Wins:"); // the names stay

    window.reset(); // exit writes the empty tally
    // The exact text an empty tally is saved as.
    EXPECT_EQ(unpacked(file), lines({"9", "1", "", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

// An unreadable file is reported once, renamed with a .damaged- suffix and its bytes kept, and the
// window starts from zero.
TEST_F(TallyWindow, DamagedFileIsReportedAndSetAside) {
    writeRaw(file, "NOPE and some more");
    open();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(
        reported[0].startsWith(file + " : Lzrw1 decompression : this file has no valid header !"));
    const QStringList aside =
        QFileInfo(file).dir().entryList({"Cribbagetally.tld.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(reported[0].contains("moved aside as " + QFileInfo(file).dir().filePath(aside[0])));
    EXPECT_EQ(text("mylabel_1"), "0");
    EXPECT_EQ(readRaw(QFileInfo(file).dir().filePath(aside[0])), "NOPE and some more");
}

// With this seating addgame refuses, no count changes and no file is created.
TEST_F(TallyWindow, WatchingRecordsNothing) {
    open();
    window->setSeats({"Ann", "Bob"}, 5, 2);
    EXPECT_FALSE(window->addgame("Ann"));
    EXPECT_EQ(text("mylabel_1"), "0");
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
