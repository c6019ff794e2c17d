// The table's pure layout rules: the place to store, the seat layout table, the fit to a window.
#include "seatrules.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceToStore, SavesOnlyAChangedPlaceAndShrinksWhatExceedsTheWorkArea) {
    const QSize work(1280, 770);
    struct Case {
        QRect current, stored;
        std::optional<QRect> expected;
    } cases[] = {
        {{10, 20, 800, 600}, {10, 20, 800, 600}, std::nullopt}, // unchanged: nothing saved
        {{11, 20, 800, 600}, {10, 20, 800, 600}, QRect(11, 20, 800, 600)}, // moved
        {{10, 20, 801, 600}, {10, 20, 800, 600}, QRect(10, 20, 801, 600)}, // resized
        {{0, 0, 1300, 600}, {}, QRect(0, 0, 1285, 600)},                   // too wide
        {{0, 0, 800, 790}, {}, QRect(0, 0, 800, 775)},                     // too high
        {{0, 0, 1300, 790}, {}, QRect(0, 0, 1285, 775)},                   // both
        {{0, 0, 1280, 770}, {}, QRect(0, 0, 1280, 770)},                   // exactly the work area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.current.x() << "," << c.current.width() << "x" << c.current.height());
        EXPECT_EQ(seats::placeToStore(c.current, c.stored, work), c.expected);
    }
}

TEST(FitBoard, ScalesByTheTighterSideCentresAndGivesTheRestToTheChat) {
    struct Case {
        QSize client;
        qreal scale;
        QRect board;
        int columnExtra;
    } cases[] = {
        {{772, 493}, 1.0, {7, 6, 757, 481}, 0},                  // the smallest: as laid out
        {{772, 530}, 1.0, {7, 24, 757, 481}, 0},                 // taller only: centred
        {{1000, 493}, 1.0, {7, 6, 985, 481}, 228},               // wider only: the chat takes it
        {{700, 400}, 1.0, {7, 0, 757, 481}, 0},                  // never below 1
        {{1544, 986}, 2.0, {14, 12, 1514, 962}, 0},              // exactly twice
        {{1544, 1200}, 2.0, {14, 119, 1514, 962}, 0},            // the width decides
        {{1744, 986}, 2.0, {14, 12, 1714, 962}, 200},            // the height decides
        {{1920, 1025}, 1025 / 493.0, {15, 12, 1888, 1000}, 314}, // maximised on 1920 x 1080
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
        const seats::BoardFit fit = seats::fitBoard(c.client);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.board, c.board);
        EXPECT_EQ(fit.columnExtra, c.columnExtra);
    }
}

TEST(SeatRules, LayoutTableHasEveryKindOnceWithDistinctPositions) {
    // Controls are found by name; a duplicated or misspelt kind would hide a seat's control.
    const char* names[] = {"label_playername", "label_score",  "image_cards",
                           "image_color",      "image_dealer", "image_eyes",
                           "image_go",         "image_turn",   "image_winner"};
    for (const char* n : names) {
        const seats::Kind* k = seats::kind(n);
        ASSERT_NE(k, nullptr) << n;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_NE(k->at[a], k->at[b]) << n;
    }
    EXPECT_EQ(seats::kind("image_peg"), nullptr);
}

} // namespace
