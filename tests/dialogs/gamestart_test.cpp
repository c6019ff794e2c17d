/*
 * Drives the game-start dialog through its picture buttons and caption labels and checks the
 * message it sends. Each option group is a row of pictures: the tag property marks the chosen one,
 * the checked-box image follows it, and a label's hint property holds the chosen value. Nothing is
 * sent until the Image1 picture is clicked; then one CMD_startgame goes out with the name, points
 * and type, the saver runs once and the dialog hides. The sender and saver are recorders, so
 * messages and saves can be counted.
 */
#include "gamestart.h"

#include "art.h"
#include "art_button.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class GameStart : public ::testing::Test {
  protected:
    GameStart() {
        dialog.setPlayerName(QStringLiteral("Sam"));
        dialog.setSender([this](const QByteArray& m) { sent.append(m); });
        dialog.setSaver([this] { ++saves; });
    }

    // EXPECT rather than ASSERT, so a missing picture is reported and the caller gets nullptr,
    // which click() then skips.
    art::PictureButton* picture(const QString& name) {
        auto* b = dialog.findChild<art::PictureButton*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    void click(const QString& name) {
        if (auto* b = picture(name)) QTest::mouseClick(b, Qt::LeftButton);
    }
    QString holder(const char* name) {
        return dialog.findChild<QLabel*>(QLatin1String(name))->property("hint").toString();
    }
    int tag(const QString& name) { return picture(name)->property("tag").toInt(); }
    // Tags of a group's pictures in order, e.g. "0100".
    QString tags(const QString& group, int n) {
        QString out;
        // For example, tags("image_pts", 2) reads image_pts1 and image_pts2 and gives "10" while
        // the first is chosen.
        for (int i = 1; i <= n; ++i)
            out += QString::number(tag(group + QString::number(i)));
        return out;
    }

    Tgamestart dialog;
    QList<QByteArray> sent;
    int saves = 0;
};

TEST_F(GameStart, StartSendsTheChosenPointsAndTypeAndHidesTheDialog) {
    const struct {
        const char* pts; // picture to click, or nullptr for the initial choice
        const char* gt;
        QByteArray message;
    } cases[] = {
        {"image_pts2", "image_gt2", QByteArray("CMD_startgame+Sam+2+2+\xff")},
        {nullptr, nullptr, QByteArray("CMD_startgame+Sam+1+1+\xff")},
        {"image_pts1", "image_gt4", QByteArray("CMD_startgame+Sam+1+4+\xff")},
        {"image_pts2", "image_gt3", QByteArray("CMD_startgame+Sam+2+3+\xff")},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so one case's choice cannot carry over into the next.
        Tgamestart d;
        QList<QByteArray> out;
        int saved = 0;
        d.setPlayerName(QStringLiteral("Sam"));
        d.setSender([&](const QByteArray& m) { out.append(m); });
        d.setSaver([&] { ++saved; });
        d.show();
        if (c.pts)
            QTest::mouseClick(d.findChild<art::PictureButton*>(QLatin1String(c.pts)),
                              Qt::LeftButton);
        if (c.gt)
            QTest::mouseClick(d.findChild<art::PictureButton*>(QLatin1String(c.gt)),
                              Qt::LeftButton);
        EXPECT_TRUE(out.isEmpty()) << "nothing goes before the start picture";
        QTest::mouseClick(d.findChild<art::PictureButton*>(QStringLiteral("Image1")),
                          Qt::LeftButton);
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.first(), c.message);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(saved, 1);
    }
}

// Closing keeps the chosen 2 in the points holder, so a later start still sends it, as in
// CMD_startgame+Sam+2+1.
TEST_F(GameStart, TheCloseBoxHidesAndSendsNothingButTheChoiceStays) {
    dialog.show();
    click(QStringLiteral("image_pts2"));
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(holder("label_pts"), QStringLiteral("2"));
    dialog.show();
    click(QStringLiteral("Image1"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first(), QByteArray("CMD_startgame+Sam+2+1+\xff"));
}

TEST_F(GameStart, SelectingMovesTheMarkAndTheHolderAndIgnoresUnknownValues) {
    EXPECT_EQ(tags(QStringLiteral("image_pts"), 2), QStringLiteral("10"));
    EXPECT_EQ(tags(QStringLiteral("image_gt"), 4), QStringLiteral("1000"));
    EXPECT_EQ(dialog.points(), QStringLiteral("1"));
    EXPECT_EQ(dialog.gameType(), QStringLiteral("1"));

    dialog.selectpts(QStringLiteral("2"));
    dialog.selectgt(QStringLiteral("4"));
    EXPECT_EQ(tags(QStringLiteral("image_pts"), 2), QStringLiteral("01"));
    EXPECT_EQ(tags(QStringLiteral("image_gt"), 4), QStringLiteral("0001"));
    EXPECT_EQ(holder("label_pts"), QStringLiteral("2"));
    EXPECT_EQ(holder("label_gt"), QStringLiteral("4"));
    // The chosen picture shows the checked box, the others the empty one.
    EXPECT_EQ(picture(QStringLiteral("image_gt4"))->picture().toImage(),
              art::checkBox(true).toImage());
    EXPECT_EQ(picture(QStringLiteral("image_gt1"))->picture().toImage(),
              art::checkBox(false).toImage());

    QSignalSpy changed(&dialog, &Tgamestart::selectionChanged);
    // Each bad value is tried on both groups except "3", a real game type (image_gt3), which only
    // the points group gets. "1 " and "12" show that values are neither trimmed nor matched by
    // prefix.
    for (const char* bad : {"", "0", "3", "5", "x", "1 ", "12"}) {
        dialog.selectpts(QLatin1String(bad));
        if (QLatin1String(bad) != QLatin1String("3")) dialog.selectgt(QLatin1String(bad));
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(tags(QStringLiteral("image_pts"), 2), QStringLiteral("01"));
    EXPECT_EQ(tags(QStringLiteral("image_gt"), 4), QStringLiteral("0001"));
    EXPECT_EQ(holder("label_pts"), QStringLiteral("2"));
    EXPECT_EQ(holder("label_gt"), QStringLiteral("4"));
}

// Clicking the picture already chosen emits no selectionChanged, and clicking a caption label
// selects just as its picture does.
TEST_F(GameStart, ClickingTheChosenOptionChangesNothingAndACaptionClickSelects) {
    dialog.show();
    QSignalSpy changed(&dialog, &Tgamestart::selectionChanged);
    click(QStringLiteral("image_pts1"));
    click(QStringLiteral("image_gt1"));
    EXPECT_EQ(changed.count(), 0);
    click(QStringLiteral("image_gt3"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tags(QStringLiteral("image_gt"), 4), QStringLiteral("0010"));
    auto* caption = dialog.findChild<QLabel*>(QStringLiteral("label_ptscaption2"));
    ASSERT_NE(caption, nullptr);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_EQ(dialog.points(), QStringLiteral("2"));
}

// With both hints cleared, a start sends 1 for each and writes 1 back into both holders. The '+'
// is removed from the name so it stays one '+'-separated field: A+B goes out as AB.
TEST_F(GameStart, EmptyHoldersStartAsOneAndTheNameCannotBreakTheFields) {
    dialog.findChild<QLabel*>(QStringLiteral("label_gt"))->setProperty("hint", QString());
    dialog.findChild<QLabel*>(QStringLiteral("label_pts"))->setProperty("hint", QString());
    dialog.setPlayerName(QStringLiteral("A+B"));
    click(QStringLiteral("Image1"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first(), QByteArray("CMD_startgame+AB+1+1+\xff"));
    EXPECT_EQ(holder("label_gt"), QStringLiteral("1"));
    EXPECT_EQ(holder("label_pts"), QStringLiteral("1"));
}

// The heading, each caption and the window title are compared with fixed texts, and the start
// picture must be 144 by 34.
TEST_F(GameStart, CaptionsAndTitleAreTheSystemsTexts) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cribbage - Game Start"));
    const struct {
        const char* name;
        const char* text;
    } captions[] = {
        {"label_heading", "Game Options"},         {"label_ptscaption1", "Play to 121"},
        {"label_ptscaption2", "Play to 61"},       {"label_gtcaption1", "2 Player Game"},
        {"label_gtcaption2", "3 Player Game"},     {"label_gtcaption3", "4 Player Single"},
        {"label_gtcaption4", "4 Player Partners"},
    };
    for (const auto& c : captions) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(c.name));
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->text(), QLatin1String(c.text));
    }
    EXPECT_EQ(picture(QStringLiteral("Image1"))->size(), QSize(144, 34));
}

} // namespace
