// The table in a larger window: every control at the board's scale, pictures
// painted for their shown size, presses and fonts at the scale, the chat
// column taking the width left over, and the exact layout back at the smallest size.
#include "art.h"
#include "art_button.h"
#include "boardview.h"
#include "tablefixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QTextDocument>

namespace {

QRect times(const QRect& r, int k) {
    return {r.topLeft() * k, r.size() * k};
}

class ScaleTest : public TableTest {
  protected:
    // Sizes the window so that its client area is `client`, and waits for the layout.
    bool fitClient(QSize client) {
        QWidget* area = table->centralWidget();
        table->resize(table->size() + client - area->size());
        return QTest::qWaitFor([&] { return area->size() == client; });
    }
    template <class T = QWidget> T* find(const char* name) const {
        return table->findChild<T*>(QLatin1String(name));
    }
    // A deal to seat 1, two cards to the crib by mouse, the starter, one card played,
    // and five points pegged: controls created, moved and resized at the present scale.
    void playToTheCount() {
        feed("CMD_mycards+1+6+1+39+2+1+3+18+4+44+5+9+6+38");
        feed("CMD_playergive+1+1+1+");
        QTest::mouseClick(control("card", 2), Qt::LeftButton);
        QTest::mouseClick(control("card", 3), Qt::LeftButton);
        ASSERT_EQ(control("card", 2)->y(), 2 * 332) << "a press at the scale picks the card";
        table->board().okButton()->click();
        feed("CMD_gavecards+1+2+3+");
        feed("CMD_turnover+20+0+1+0+3+0+");
        feed("CMD_nextplayer+1+3+");
        QTest::mouseClick(control("card", 5), Qt::LeftButton);
        ASSERT_EQ(sent.last(), "CMD_playcard+1+5+\xff");
        feed("CMD_playcard+1+5+1+9+9+");
        table->session().state().setScore(1, 5);
    }
};

TEST_F(ScaleTest, TwiceTheSmallestClientShowsEveryControlTwiceAsLargeAndBackExactly) {
    table->show();
    login(1);
    feed("CMD_startgame+You+1+1+");
    auto* status = find<QLabel>("label_status");
    auto* points = find<QLabel>("label_pointsbottom");
    const QFont statusFont = status->font();
    const QFont pointsFont = points->font();
    chat::PhraseBar* phrases = table->chat()->phrases();
    const QRect phraseRow = phrases->geometry();

    ASSERT_TRUE(fitClient({1544, 986}));
    EXPECT_EQ(table->board().geometry(), QRect(14, 12, 1514, 962));
    playToTheCount();

    // Placed before the scale, after it, and moved or resized at it.
    const std::pair<const char*, QRect> logical[] = {
        {"label_playername1", {200, 435, 86, 16}},
        {"image_turn2", {102, 127, 110, 136}},
        {"image_peg11", {*art::pegTopLeft(1, 5), art::kBallSize}},
        {"image_peg12", {*art::pegTopLeft(1, 0), art::kBallSize}},
        {"card1", {QPoint(185 + 18, 336), art::kCardSize}},
        {"card4", {QPoint(185 + 36, 336), art::kCardSize}},
        {"card6", {QPoint(185 + 54, 336), art::kCardSize}},
        {"image_turnover", {QPoint(137, 24), art::kCardSize}},
        {"image_played", {213, 191, 56 + 15, 96}},
        {"button_ok", {368, 392, 70, 42}},
        {"panel_final", {102, 24, 398, 454}},
        {"listbox_final1", {0, 68, 124, 80}},
        {"memo_scores", {505, 4, 250, 133}},
        {"mainchat", {505, 165, 250, 288}},
        {"mychat", {505, 456, 250, 24}},
    };
    auto expectAt = [&](int k) {
        for (const auto& [name, r] : logical) {
            const QWidget* w = find(name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->geometry(), times(r, k)) << name << " at " << k;
        }
        EXPECT_EQ(phrases->geometry(), times(phraseRow, k));
    };
    expectAt(2);

    // Painted for the shown size, and shown 1:1 rather than clipped or stretched.
    for (const char* name :
         {"card1", "image_turnover", "image_played", "image_peg11", "image_board", "image_turn1"}) {
        const auto* l = find<QLabel>(name);
        const QPixmap pm = l->pixmap();
        EXPECT_GE(pm.width(), l->width() * l->devicePixelRatioF()) << name;
        EXPECT_GE(pm.height(), l->height() * l->devicePixelRatioF()) << name;
        EXPECT_EQ(pm.deviceIndependentSize().toSize(), l->size()) << name;
    }

    // Fonts by the same factor; the chat's text size setting stays what the user chose.
    EXPECT_DOUBLE_EQ(status->font().pointSizeF(), 2 * statusFont.pointSizeF());
    EXPECT_EQ(points->font().pixelSize(), 2 * pointsFont.pixelSize());
    chat::ChatPane* pane = table->chat()->pane();
    EXPECT_EQ(table->chat()->textSize(), 8);
    EXPECT_DOUBLE_EQ(pane->document()->defaultFont().pointSizeF(), 16.0);
    table->chat()->setTextSize(12);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(pane->document()->defaultFont().pointSizeF(), 24.0)
        << "a text size chosen at the scale is shown at the scale";

    ASSERT_TRUE(fitClient({772, 493}));
    EXPECT_EQ(table->board().geometry(), QRect(7, 6, 757, 481));
    expectAt(1);
    EXPECT_EQ(status->font(), statusFont);
    EXPECT_EQ(points->font(), pointsFont);
    EXPECT_DOUBLE_EQ(pane->document()->defaultFont().pointSizeF(), 12.0);
    const auto* card = find<QLabel>("card1");
    EXPECT_EQ(card->pixmap().deviceIndependentSize().toSize(), art::kCardSize);
}

TEST_F(ScaleTest, TheChatColumnTakesTheWidthBeyondTheScaledBoard) {
    table->show();
    struct Case {
        QSize client;
        int left, width; // of the chat column, memo, pane and entry alike
        int top[3];      // memo, pane, entry
    } cases[] = {
        {{772, 493}, 505, 250, {4, 165, 456}},
        {{1000, 493}, 505, 250 + 228, {4, 165, 456}},
        {{1744, 986}, 1010, 500 + 200, {8, 330, 912}},
        {{1544, 986}, 1010, 500, {8, 330, 912}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
        ASSERT_TRUE(fitClient(c.client));
        const char* names[] = {"memo_scores", "mainchat", "mychat"};
        for (int i = 0; i < 3; ++i) {
            const QWidget* w = find(names[i]);
            EXPECT_EQ(w->x(), c.left) << names[i];
            EXPECT_EQ(w->y(), c.top[i]) << names[i];
            EXPECT_EQ(w->width(), c.width) << names[i];
        }
        // The phrase row stays over the column, centred when it fits.
        const QRect row = table->chat()->phrases()->geometry();
        EXPECT_LE(row.right(), table->board().width() - 1);
        if (row.width() <= c.width) {
            EXPECT_GE(row.left(), c.left);
            EXPECT_LE(std::abs((row.left() - c.left) - (c.left + c.width - 1 - row.right())), 1);
        }
    }
}

} // namespace
