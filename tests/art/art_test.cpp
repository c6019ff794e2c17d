// Tests of the painted look: cards, pegs and board, mats, felt, marks and buttons.
#include "art.h"
#include "art_button.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// ARGB32 gives every picture the same pixel format, so pixel() always returns a comparable alpha.
QImage image(const QPixmap& pm) {
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Opaque (alpha above 200) and strongly red; anti-aliased edges and translucent pixels do not
// count.
bool isRed(QRgb c) {
    return qAlpha(c) > 200 && qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}
bool isDark(QRgb c) {
    return qAlpha(c) > 200 && qRed(c) < 70 && qGreen(c) < 70 && qBlue(c) < 70;
}

// Pixels of one kind inside a logical rectangle of a picture painted at `dpr`.
int count(const QImage& img, const QRectF& logical, qreal dpr, bool (*pred)(QRgb)) {
    // A logical rectangle is scaled by dpr to device pixels and clipped to the image. At dpr 2 the
    // corner (1, 2, 15, 26) becomes (2, 4, 30, 52).
    const QRect r = QRectF(logical.topLeft() * dpr, logical.size() * dpr).toRect() & img.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

// Connected blobs of suit-coloured pixels (4-neighbourhood) in a logical rectangle.
int blobs(const QImage& img, const QRectF& logical, qreal dpr, bool (*pred)(QRgb)) {
    const QRect r = QRectF(logical.topLeft() * dpr, logical.size() * dpr).toRect() & img.rect();
    // One flag per pixel of r, indexed relative to r's top-left corner.
    std::vector<char> seen(size_t(r.width() * r.height()), 0);
    auto at = [&](int x, int y) -> char& {
        return seen[size_t((y - r.top()) * r.width() + (x - r.left()))];
    };
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // Each matching pixel not yet seen starts a new blob, and the stack then floods over
            // all its 4-connected neighbours. Pixels that touch only diagonally count as separate
            // blobs.
            if (at(x, y) || !pred(img.pixel(x, y))) continue;
            ++n;
            std::vector<QPoint> stack{{x, y}};
            at(x, y) = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!r.contains(q) || at(q.x(), q.y()) || !pred(img.pixel(q))) continue;
                    // Marking before pushing keeps a pixel from entering the stack twice.
                    at(q.x(), q.y()) = 1;
                    stack.push_back(q);
                }
            }
        }
    return n;
}

int luminance(QRgb c) {
    // Integer luma with weights 299, 587 and 114 per thousand, giving 0 to 255.
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// A picture laid over the felt, as the table shows it.
QImage onFelt(const QPixmap& pm) {
    // Felt is painted in logical coordinates under the picture, so translucent parts of the
    // picture blend as they do on the table.
    QPixmap out(pm.size());
    out.setDevicePixelRatio(pm.devicePixelRatio());
    QPainter p(&out);
    p.fillRect(QRect(QPoint(0, 0), pm.deviceIndependentSize().toSize()),
               art::feltBrush(pm.devicePixelRatio()));
    p.drawPixmap(0, 0, pm);
    p.end();
    return image(out);
}

class CardPictures : public ::testing::TestWithParam<qreal> {};

TEST_P(CardPictures, EveryPictureHasTheLayoutSizeAtTheRatioAndAnOpaqueCentre) {
    const qreal dpr = GetParam();
    // Indices 0 to 53 are the 54 pictures; 1 to 52 are the cards.
    for (int index = 0; index <= 53; ++index) {
        const QPixmap pm = art::cardPixmap(index, art::kCardSize, dpr);
        ASSERT_FALSE(pm.isNull()) << index;
        EXPECT_EQ(pm.size(), art::kCardSize * dpr) << index;
        EXPECT_DOUBLE_EQ(pm.devicePixelRatio(), dpr) << index;
        const QImage img = image(pm);
        EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255) << index;
        // Rounded corners: the very corner stays clear of the card.
        EXPECT_LT(qAlpha(img.pixel(0, 0)), 64) << index;
    }
}

TEST_P(CardPictures, CornerIndexIsRedForHeartsAndDiamondsAndBlackForClubsAndSpades) {
    const qreal dpr = GetParam();
    const QRectF corner(1, 2, 15, 26); // rank and suit of the top-left index
    for (int card = 1; card <= 52; ++card) {
        const QImage img = image(art::cardPixmap(card, art::kCardSize, dpr));
        // Thirteen cards per suit: card 14 gives (14 - 1) / 13 + 1 = 2. Suits 2 and 3 are expected
        // red.
        const int suit = (card - 1) / 13 + 1;
        const int red = count(img, corner, dpr, isRed), dark = count(img, corner, dpr, isDark);
        if (suit == 2 || suit == 3) {
            EXPECT_GT(red, 20) << card;
            // The index must hold no dark pixel at all, only red ones, and the reverse for black
            // suits.
            EXPECT_EQ(dark, 0) << card;
        } else {
            EXPECT_GT(dark, 20) << card;
            EXPECT_EQ(red, 0) << card;
        }
    }
}

TEST_P(CardPictures, PipCardsShowAsManyPipsAsTheirRank) {
    const qreal dpr = GetParam();
    const QRectF pipArea(15.5, 11, 40, 74); // between the corner indices
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 10; ++rank) {
            const int card = (suit - 1) * 13 + rank;
            const QImage img = image(art::cardPixmap(card, art::kCardSize, dpr));
            // Blob count equals rank, so no pip may touch another pip or a corner index. For
            // example card 27 is suit 3, rank 1, and must show one red blob.
            EXPECT_EQ(blobs(img, pipArea, dpr, (suit == 2 || suit == 3) ? isRed : isDark), rank)
                << "card " << card;
        }
}

// Every card test runs at ratio 1 and at ratio 2.
INSTANTIATE_TEST_SUITE_P(Ratios, CardPictures, ::testing::Values(1.0, 2.0));

TEST(CardPictures, FacesBackAndNotPlayingAreAllDifferent) {
    QSet<QByteArray> seen;
    for (int index = 0; index <= 53; ++index) {
        const QImage img = image(art::cardPixmap(index));
        // Raw pixel bytes are compared, so 54 entries means no two pictures are identical.
        seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 54);
}

TEST(CardPictures, AnIndexOutsideTheListGivesAnEmptyPictureOfTheAskedSize) {
    for (int index : {-1, 54, 1000}) {
        const QPixmap pm = art::cardPixmap(index, art::kCardSize, 2.0);
        ASSERT_EQ(pm.size(), art::kCardSize * 2) << index;
        const QImage img = image(pm);
        // No pixel anywhere in the 71 by 96 logical area may have any opacity.
        EXPECT_EQ(count(img, QRectF(0, 0, 71, 96), 2.0, [](QRgb c) { return qAlpha(c) != 0; }), 0)
            << index;
    }
}

TEST(CardPictures, TheFanWidensByTheStepPerCard) {
    for (int n : {1, 4, 6}) {
        const QPixmap fan = art::cardFan(n, 5, art::kCardSize, 2.0);
        // Width grows by the step for each card after the first: n = 4 with step 5 gives 71 + 15 =
        // 86.
        EXPECT_EQ(fan.deviceIndependentSize().toSize(), QSize(71 + 5 * (n - 1), 96)) << n;
    }
}

TEST(SuitPaths, EachSuitFitsTheUnitBoxAndOthersAreEmpty) {
    for (int suit = 1; suit <= 4; ++suit) {
        const QRectF b = art::suitPath(suit).boundingRect();
        EXPECT_GT(b.width(), 0.6) << suit;
        // The unit box with a small tolerance; width above 0.6 keeps a suit from being a speck.
        EXPECT_TRUE(QRectF(-0.01, -0.05, 1.02, 1.06).contains(b)) << suit;
    }
    EXPECT_TRUE(art::suitPath(0).isEmpty());
    EXPECT_TRUE(art::suitPath(5).isEmpty());
}

struct PegCase {
    int seat, score;
    // nullopt where no peg place exists.
    std::optional<QPoint> at;
};

TEST(PegGeometry, PegsFollowTheFourLegsAndTheStartAndFinishRows) {
    // Scores 30 and 90, and 31 and 91, share a place, so both laps use the same holes. Score 200
    // lands where 121 does, while 201, -1 and seats 0 and 5 give no place.
    const PegCase cases[] = {
        {1, 0, QPoint(73, 455)},   {1, 5, QPoint(73, 387)}, {2, 28, QPoint(13, 51)},
        {2, 35, QPoint(32, 75)},   {4, 61, QPoint(9, 435)}, {3, 121, QPoint(52, 455)},
        {3, 200, QPoint(52, 455)}, {1, 30, QPoint(73, 27)}, {1, 31, QPoint(56, 27)},
        {1, 60, QPoint(56, 435)},  {1, 90, QPoint(73, 27)}, {1, 91, QPoint(56, 27)},
        {1, 120, QPoint(56, 435)}, {4, 6, QPoint(9, 363)},  {3, 45, QPoint(52, 219)},
        {1, 201, std::nullopt},    {1, -1, std::nullopt},   {0, 10, std::nullopt},
        {5, 10, std::nullopt},
    };
    for (const PegCase& c : cases)
        EXPECT_EQ(art::pegTopLeft(c.seat, c.score), c.at) << c.seat << " at " << c.score;
}

class Board : public ::testing::TestWithParam<qreal> {};

TEST_P(Board, EveryPegPlaceHasAHoleUnderThePegsCentreAndTheWoodBetweenIsLight) {
    const qreal dpr = GetParam();
    const QImage board = image(art::pegBoard(art::kBoardSize, dpr));
    ASSERT_EQ(board.size(), art::kBoardSize * dpr);
    auto lum = [&](QPointF logical) { return luminance(board.pixel((logical * dpr).toPoint())); };
    for (int seat = 1; seat <= 4; ++seat)
        for (int score = 0; score <= 121; ++score) {
            // Dereferenced: every seat from 1 to 4 at every score from 0 to 121 must have a place.
            const QPoint at = *art::pegTopLeft(seat, score);
            // pegTopLeft is in window coordinates; subtracting kBoardOrigin moves it onto the
            // board, and 6 pixels more in each direction is taken as the peg's centre.
            const QPointF centre = QPointF(at - art::kBoardOrigin) + QPointF(6, 6);
            EXPECT_LT(lum(centre), 60) << "seat " << seat << " score " << score;
        }
    // Between the holes of two neighbouring rows there is wood, not hole.
    const QPoint a = *art::pegTopLeft(1, 1), b = *art::pegTopLeft(1, 2);
    // Midway between scores 1 and 2 lies between two rows of holes.
    const QPointF between = QPointF((a + b) / 2 - art::kBoardOrigin) + QPointF(6, 6);
    EXPECT_GT(lum(between), 80);
}

// The group numbers between the streets: tall enough to read at a glance and
// clear of the holes on either side.
TEST_P(Board, GroupNumbersAreLegibleAndStayBetweenTheHoles) {
    const qreal dpr = GetParam();
    const QImage board = image(art::pegBoard(art::kBoardSize, dpr));
    // The inner hole columns, from the peg geometry: a hole sits midway between
    // the pegs of seats 1 and 3 (or 2 and 4) on the down legs.
    auto holeX = [](int seat) {
        // A hole sits midway between the pegs of seats two apart on the same leg at score 40.
        const int x = (art::pegTopLeft(seat, 40)->x() + art::pegTopLeft(seat + 2, 40)->x()) / 2;
        return x + 6 - art::kBoardOrigin.x();
    };
    // The gap runs 3.6 logical pixels inside each hole centre, and must leave more than 8 for the
    // numbers.
    const qreal left = std::min(holeX(1), holeX(2)) + 3.6;
    const qreal right = std::max(holeX(1), holeX(2)) - 3.6;
    ASSERT_GT(right - left, 8);
    auto ink = [](QRgb c) { return luminance(c) < 70; };
    // Numbers sit at holes 5, 10 up to 30; each is searched in a band 13 logical pixels high
    // around its hole row.
    for (int h = 5; h <= 30; h += 5) {
        const int y = art::pegTopLeft(1, h)->y() + 6 - art::kBoardOrigin.y();
        const QRect r =
            QRectF(QPointF(left, y - 6.5) * dpr, QPointF(right, y + 6.5) * dpr).toRect();
        QRect inkBox;
        for (int py = r.top(); py <= r.bottom(); ++py)
            for (int px = r.left(); px <= r.right(); ++px)
                if (ink(board.pixel(px, py))) inkBox |= QRect(px, py, 1, 1);
        ASSERT_FALSE(inkBox.isEmpty()) << "no number at hole " << h;
        // At least 8 logical pixels of ink height, at either ratio.
        EXPECT_GE(inkBox.height() / dpr, 8.0) << "number at hole " << h;
        // Not touching the sides of the gap, so not running into a hole.
        EXPECT_GT(inkBox.left(), r.left() + 1) << "number at hole " << h;
        EXPECT_LT(inkBox.right(), r.right() - 1) << "number at hole " << h;
        EXPECT_GE(inkBox.top(), r.top() + 1) << "number at hole " << h;
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, Board, ::testing::Values(1.0, 2.0));

TEST(SeatColours, FourDistinctSeatColoursWithBallZeroRedLikeBallOne) {
    // Seat colour 0 equals seat colour 1, and seats 1 to 4 give four different colours.
    EXPECT_EQ(art::seatColour(0), art::seatColour(1));
    QSet<QRgb> colours;
    for (int b = 1; b <= 4; ++b)
        colours.insert(art::seatColour(b).rgb());
    EXPECT_EQ(colours.size(), 4);
    // The ball shows its colour: its centre is nearest in hue to its own seat colour.
    for (int b = 1; b <= 4; ++b) {
        const QImage ball = image(art::seatBall(b, 2.0));
        ASSERT_EQ(ball.size(), art::kBallSize * 2);
        // Device pixel (13, 13) of the ratio-2 ball is taken as its centre.
        const QColor mid = QColor(ball.pixel(13, 13));
        int best = 0, bestDiff = 1000;
        for (int other = 1; other <= 4; ++other) {
            const int d = std::abs(mid.hue() - art::seatColour(other).hue());
            // Hue wraps at 360, so 350 and 10 differ by 20, not 340.
            const int diff = std::min(d, 360 - d);
            if (diff < bestDiff) bestDiff = diff, best = other;
        }
        EXPECT_EQ(best, b);
    }
}

// Two seats of a street stand 4 px apart on one row (the start row at once):
// the peg on top must leave half of the one below in view, with a dark rim
// between the two colours so they read as two pegs.
TEST(SeatColours, PegsFourPixelsApartStayDistinct) {
    for (qreal dpr : {1.0, 2.0}) {
        const QColor wood(0xc0, 0x84, 0x46);
        auto lay = [&](bool withBelow, bool withTop) {
            // A strip 20 by 12 logical pixels with the second ball drawn 4 pixels left of the
            // first.
            QPixmap pm(QSize(20, 12) * dpr);
            pm.setDevicePixelRatio(dpr);
            pm.fill(wood);
            QPainter p(&pm);
            if (withBelow) p.drawPixmap(4, 0, art::seatBall(1, dpr)); // seat 1, red
            if (withTop) p.drawPixmap(0, 0, art::seatBall(3, dpr));   // seat 3, teal, 4 px left
            p.end();
            return image(pm);
        };
        // A pixel counts for a seat when saturated, bright enough and within 25 degrees of its
        // hue, so the dark rim and the wood are excluded.
        auto near = [](QRgb c, const QColor& seat) {
            const QColor q(c);
            const int d = std::abs(q.hue() - seat.hue());
            return q.saturation() > 90 && q.value() > 60 && std::min(d, 360 - d) < 25;
        };
        const QColor red = art::seatColour(1), teal = art::seatColour(3);
        auto countOf = [&](const QImage& img, const QColor& seat) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += near(img.pixel(x, y), seat) ? 1 : 0;
            return n;
        };
        const QImage both = lay(true, true);
        const int alone = countOf(lay(true, false), red);
        // The lone red peg must give enough pixels for the later halves and ratios to mean
        // anything.
        ASSERT_GT(alone, 20 * dpr * dpr);
        // The covered peg keeps at least half its colour in view; the top peg keeps 95 percent of
        // its own.
        EXPECT_GE(countOf(both, red), alone / 2) << dpr;
        EXPECT_GE(countOf(both, teal), countOf(lay(false, true), teal) * 95 / 100) << dpr;
        // Along the row through both centres, from the top peg's colour to the
        // covered peg's there is a dark rim darker than either.
        const int y = qRound(6 * dpr);
        int lastTeal = -1, firstRedAfter = -1;
        for (int x = 0; x < both.width(); ++x) {
            if (near(both.pixel(x, y), teal))
                lastTeal = x;
            else if (lastTeal >= 0 && near(both.pixel(x, y), red)) {
                firstRedAfter = x;
                break;
            }
        }
        ASSERT_GE(lastTeal, 0) << dpr;
        ASSERT_GT(firstRedAfter, lastTeal) << dpr;
        int darkest = 255;
        for (int x = lastTeal + 1; x < firstRedAfter; ++x)
            darkest = std::min(darkest, luminance(both.pixel(x, y)));
        const int colours = std::min(luminance(red.rgb()), luminance(teal.rgb()));
        // The rim must be at least 15 luminance below the darker of the two seat colours.
        EXPECT_LT(darkest, colours - 15) << dpr;
    }
}

TEST(Mats, TheTurnMatIsClearlyBrighterThanASeatMatAndTheSeatMatDarkerThanFelt) {
    auto meanLum = [](const QImage& img, QRect r) {
        long sum = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                sum += luminance(img.pixel(x, y));
        // Mean luminance over the rectangle, rounded down.
        return int(sum / (r.width() * r.height()));
    };
    const QRect centre(35, 48, 40, 40);
    const int felt = meanLum(image(art::feltTile(1.0)), QRect(0, 0, 160, 160));
    const int mat = meanLum(onFelt(art::seatMat(false)), centre);
    const int turn = meanLum(onFelt(art::seatMat(true)), centre);
    // The plain mat is at least 10 darker than the felt and the turn mat at least 30 brighter.
    EXPECT_LT(mat, felt - 10);
    EXPECT_GT(turn, felt + 30);
}

TEST(Felt, TheTileCarriesTheRatioAndIsTextured) {
    for (qreal dpr : {1.0, 2.0}) {
        const QPixmap tile = art::feltTile(dpr);
        EXPECT_DOUBLE_EQ(tile.devicePixelRatio(), dpr);
        const QImage img = image(tile);
        QSet<QRgb> shades;
        // Every third pixel of the middle row is sampled; more than 8 shades shows texture rather
        // than a flat fill.
        for (int x = 0; x < img.width(); x += 3)
            shades.insert(img.pixel(x, img.height() / 2));
        EXPECT_GT(shades.size(), 8) << dpr;
        // Smooth scaling to one pixel averages the tile into its mean colour.
        const QColor mean(
            img.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
        EXPECT_GT(mean.green(), mean.red() + 30) << "green felt";
    }
}

TEST(Marks, EachMarkHasItsLayoutSizeAndIsNotBlank) {
    const struct {
        QPixmap pm;
        QSize size;
    } marks[] = {
        {art::dealerMark(art::kDealerSize, 2), art::kDealerSize},
        {art::eyesMark(art::kEyesSize, 2), art::kEyesSize},
        {art::goMark(art::kGoSize, 2), art::kGoSize},
        {art::winnerMark(art::kWinnerSize, 2), art::kWinnerSize},
        {art::checkBox(false, art::kCheckSize, 2), art::kCheckSize},
        {art::checkBox(true, art::kCheckSize, 2), art::kCheckSize},
        {art::playedFrame(art::kCardSize, 2), art::kCardSize},
    };
    for (const auto& m : marks) {
        // Each mark is drawn at ratio 2, so its device size is twice the layout size.
        EXPECT_EQ(m.pm.size(), m.size * 2);
        const QImage img = image(m.pm);
        // More than 20 mostly opaque pixels means the mark is not blank.
        EXPECT_GT(count(img, QRectF(QPointF(0, 0), QSizeF(m.size)), 2,
                        [](QRgb c) { return qAlpha(c) > 128; }),
                  20);
    }
    EXPECT_NE(image(art::checkBox(false)), image(art::checkBox(true)));
}

TEST(PictureButtonTest, AClickEmitsClickedAndThePressedLookDiffers) {
    art::PictureButton button(QStringLiteral("OK"));
    button.resize(70, 42);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    const QImage up = button.grab().toImage();
    // setDown changes the look without a click, so only the painting differs between the two
    // grabs.
    button.setDown(true);
    const QImage down = button.grab().toImage();
    EXPECT_NE(up, down);
    // The label fits: the hint is wide enough for its text.
    art::PictureButton wide(QStringLiteral("A rather long label"));
    EXPECT_GT(wide.sizeHint().width(), QFontMetrics(wide.font()).horizontalAdvance(wide.text()));
}

TEST(PictureButtonTest, WithAPictureItTakesThePicturesSize) {
    art::PictureButton button;
    button.setPicture(art::checkBox(true, art::kCheckSize, 2.0));
    // A button with a picture takes the picture's logical size, not its device size.
    EXPECT_EQ(button.sizeHint(), art::kCheckSize);
}

} // namespace

namespace {

TEST(Felt, TheBrushRepeatsEveryTileInLogicalPixelsAtBothRatios) {
    for (qreal dpr : {1.0, 2.0}) {
        QPixmap pm(QSize(400, 4) * dpr);
        pm.setDevicePixelRatio(dpr);
        QPainter p(&pm);
        p.fillRect(QRect(0, 0, 400, 4), art::feltBrush(dpr));
        p.end();
        const QImage img = pm.toImage();
        // The tile's logical width in device pixels is the period at which the fill must repeat.
        const int period = qRound(art::feltTile(dpr).deviceIndependentSize().width() * dpr);
        int same = 0, shifted = 0;
        // Each pixel is compared with the pixel one period on and with the pixel half a period on.
        for (int x = 0; x + period < img.width(); ++x) {
            same += img.pixel(x, 2) == img.pixel(x + period, 2) ? 1 : 0;
            shifted += img.pixel(x, 2) == img.pixel(x + period / 2, 2) ? 1 : 0;
        }
        EXPECT_GT(same, (img.width() - period) * 9 / 10) << dpr;
        // Nine tenths must match at the period, while fewer than half as many may match at half
        // the period, so the texture does not repeat more often.
        EXPECT_LT(shifted, same / 2) << dpr;
    }
}

} // namespace
