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
