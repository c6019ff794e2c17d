// art-gallery OUTDIR: writes every painted picture as PNGs at device pixel
// ratio 1 and 2 (cards, board with pegs, felt with mats and marks, buttons, a
// mock table laid out like the real one) so the look can be judged by eye. The
// buttons at ratio 2 are grabbed by a second run of this program with
// QT_SCALE_FACTOR=2. `art-gallery --pegs` prints the peg positions instead,
// one "seat score x y" line each, for an outside check of the geometry.
#include "art.h"
#include "art_button.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {

QPixmap canvas(QSize size, qreal dpr) {
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    p.fillRect(QRect(QPoint(0, 0), size), art::feltBrush(dpr));
    return pm;
}

bool save(const QPixmap& pm, const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    if (!pm.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QPixmap cardsSheet(qreal dpr) {
    const int gap = 8, m = 12;
    const QSize c = art::kCardSize;
    QPixmap pm =
        canvas(QSize(m * 2 + 13 * c.width() + 12 * gap, m * 2 + 5 * c.height() + 4 * gap), dpr);
    QPainter p(&pm);
    for (int card = 1; card <= 52; ++card) {
        const int row = (card - 1) / 13, col = (card - 1) % 13;
        p.drawPixmap(m + col * (c.width() + gap), m + row * (c.height() + gap),
                     art::cardPixmap(card, c, dpr));
    }
    const int y = m + 4 * (c.height() + gap);
    p.drawPixmap(m, y, art::cardPixmap(art::kBackPicture, c, dpr));
    p.drawPixmap(m + (c.width() + gap), y, art::cardPixmap(art::kNotPlayingPicture, c, dpr));
    p.drawPixmap(m + 2 * (c.width() + gap), y, art::playedFrame(c, dpr));
    p.drawPixmap(m + 3 * (c.width() + gap), y, art::cardFan(5, 5, c, dpr));
    // A played strip of three cards, 15 apart, as the table lays the count.
    const int sx = m + 5 * (c.width() + gap);
    for (int i = 0; i < 3; ++i)
        p.drawPixmap(sx + 15 * i, y, art::cardPixmap(5 + 13 * i, c, dpr));
    const int bx = m + 8 * (c.width() + gap);
    p.drawPixmap(bx, y, art::cardPixmap(50, c, dpr));
    p.drawPixmap(bx + c.width() + gap, y, art::cardPixmap(24, c, dpr));
    return pm;
}

QPixmap bigCards(qreal dpr) {
    const QSize big(213, 288);
    QPixmap pm = canvas(QSize(4 * 223 + 10, 300), dpr);
    QPainter p(&pm);
    const int cards[] = {11, 25, 39, 1};
    for (int i = 0; i < 4; ++i)
        p.drawPixmap(10 + i * 223, 6, art::cardPixmap(cards[i], big, dpr));
    return pm;
}

void drawText(QPainter& p, const QRect& r, const QString& text, int px,
              Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(px);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(r.translated(1, 1), a, text);
    p.setPen(art::feltText());
    p.drawText(r, a, text);
}

void drawPegs(QPainter& p, const int scores[4][2], qreal dpr, QPoint offset) {
    const int ball[4] = {1, 2, 3, 4};
    for (int seat = 1; seat <= 4; ++seat)
        for (int peg = 1; peg >= 0; --peg)
            if (auto at = art::pegTopLeft(seat, scores[seat - 1][peg]))
                p.drawPixmap(*at + offset, art::seatBall(ball[seat - 1], dpr));
}

// Three boards: pegs in play (seat 1 at 0 and 5, seat 2 at 28 and 35, seat 3
// at 59 and 61, seat 4 at 118 and 121); the bare board; and the close calls,
// where two seats of a street stand 4 px apart: everyone's back peg on the
// start row and the front pegs level in pairs.
QPixmap boardSheet(qreal dpr) {
    QPixmap pm = canvas(QSize(360, 480), dpr);
    QPainter p(&pm);
    p.drawPixmap(art::kBoardOrigin, art::pegBoard(art::kBoardSize, dpr));
    const int scores[4][2] = {{0, 5}, {28, 35}, {59, 61}, {118, 121}};
    drawPegs(p, scores, dpr, QPoint(0, 0));
    p.drawPixmap(QPoint(120, 12), art::pegBoard(art::kBoardSize, dpr));
    const QPoint third(240, 0);
    p.drawPixmap(art::kBoardOrigin + third, art::pegBoard(art::kBoardSize, dpr));
    const int level[4][2] = {{0, 12}, {0, 40}, {0, 12}, {0, 40}};
    drawPegs(p, level, dpr, third);
    return pm;
}

QPixmap marksSheet(qreal dpr) {
    QPixmap pm = canvas(QSize(520, 200), dpr);
    QPainter p(&pm);
    p.drawPixmap(10, 10, art::seatMat(false, art::kMatSize, dpr));
    p.drawPixmap(130, 10, art::seatMat(true, art::kMatSize, dpr));
    int x = 250;
    for (int b = 0; b <= 4; ++b, x += 18)
        p.drawPixmap(x, 14, art::seatBall(b, dpr));
    p.drawPixmap(250, 40, art::dealerMark(art::kDealerSize, dpr));
    p.drawPixmap(275, 44, art::eyesMark(art::kEyesSize, dpr));
    p.drawPixmap(305, 42, art::goMark(art::kGoSize, dpr));
    p.drawPixmap(250, 70, art::checkBox(false, art::kCheckSize, dpr));
    p.drawPixmap(290, 70, art::checkBox(true, art::kCheckSize, dpr));
    p.drawPixmap(360, 10, art::winnerMark(art::kWinnerSize, dpr));
    p.drawPixmap(440, 10, art::cardFan(4, 5, art::kCardSize, dpr));
    p.drawPixmap(440 - 2, 10, art::winnerMark(art::kWinnerSize, dpr));
    return pm;
}

// A mock of the main table (757 x 481) with the layout's positions: a two-seat
// view of a four-player game in the play, seat 2 to move.
QPixmap tableSheet(qreal dpr) {
    QPixmap pm = canvas(QSize(757, 481), dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPoint mats[4] = {{181, 335}, {102, 127}, {258, 32}, {390, 217}};
    for (const QPoint& m : mats)
        p.drawPixmap(m, art::seatMat(false, art::kMatSize, dpr));
    p.drawPixmap(mats[1], art::seatMat(true, art::kMatSize, dpr));
    p.drawPixmap(art::kBoardOrigin, art::pegBoard(art::kBoardSize, dpr));
    const int scores[4][2] = {{14, 22}, {18, 31}, {9, 16}, {0, 4}};
    drawPegs(p, scores, dpr, QPoint(0, 0));

    const char* names[4] = {"You", "Viva", "Klick", "Kling"};
    const QPoint nameAt[4] = {{200, 435}, {121, 226}, {277, 131}, {411, 316}};
    const QPoint scoreAt[4] = {{215, 451}, {136, 242}, {292, 148}, {425, 333}};
    const QPoint pointsAt[4] = {{183, 452}, {104, 243}, {260, 149}, {392, 334}};
    const QPoint ballAt[4] = {{185, 337}, {106, 129}, {262, 34}, {394, 219}};
    const QPoint cardsAt[4] = {{201, 336}, {122, 128}, {278, 33}, {410, 218}};
    for (int s = 0; s < 4; ++s) {
        drawText(p, QRect(nameAt[s], QSize(86, 16)), QString::fromLatin1(names[s]), 12);
        drawText(p, QRect(pointsAt[s], QSize(32, 14)), QStringLiteral("Points"), 9);
        drawText(p, QRect(scoreAt[s], QSize(40, 14)), QString::number(scores[s][1]), 12);
        p.drawPixmap(ballAt[s], art::seatBall(s + 1, dpr));
        if (s > 0) p.drawPixmap(cardsAt[s], art::cardFan(s == 3 ? 2 : 3, 5, art::kCardSize, dpr));
    }
    p.drawPixmap(QPoint(392, 232), art::dealerMark(art::kDealerSize, dpr));
    p.drawPixmap(QPoint(460, 334), art::goMark(art::kGoSize, dpr));
    p.drawPixmap(QPoint(265, 131), art::eyesMark(art::kEyesSize, dpr));
    // Own hand: four cards left after the play of one, slots 1..3, one raised.
    const int hand[] = {7, 20, 37};
    for (int k = 1; k <= 3; ++k)
        p.drawPixmap(185 + 18 * k, k == 2 ? 332 : 336,
                     art::cardPixmap(hand[k - 1], art::kCardSize, dpr));
    // Starter, the count in the middle and the running total.
    p.drawPixmap(137, 24, art::cardPixmap(24, art::kCardSize, dpr));
    p.drawPixmap(213, 191, art::playedFrame(art::kCardSize, dpr));
    const int played[] = {18, 31, 50};
    for (int i = 0; i < 3; ++i)
        p.drawPixmap(213 + 15 * i, 191, art::cardPixmap(played[i], art::kCardSize, dpr));
    drawText(p, QRect(212, 291, 120, 16), QStringLiteral("TOTAL: 20"), 12);
    drawText(p, QRect(105, 6, 384, 18), QStringLiteral("Viva's turn."), 13, Qt::AlignCenter);
    drawText(p, QRect(350, 447, 138, 16), QStringLiteral("4 Player Game"), 11,
             Qt::AlignRight | Qt::AlignVCenter);
    drawText(p, QRect(350, 463, 138, 16), QStringLiteral("Play to Score: 121"), 11,
             Qt::AlignRight | Qt::AlignVCenter);
    // Score log on its cream panel.
    const QRect memo(505, 4, 250, 133);
    p.setPen(QPen(QColor(0x6a, 0x52, 0x30), 1));
    p.setBrush(art::cream());
    p.drawRoundedRect(QRectF(memo).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(art::creamText());
    const char* lines[] = {"You lead with 22 points.", "Klick pegs 2 for Total 15",
                           "Viva pegs 2 for a pair", "Viva pegs 1 for the Go"};
    for (int i = 0; i < 4; ++i)
        p.drawText(QPoint(511, 20 + 15 * i), QString::fromLatin1(lines[i]));
    return pm;
}

QPixmap buttonsSheet() {
    QWidget host;
    art::applyFelt(&host);
    host.resize(420, 70);
    auto* start = new art::PictureButton(QStringLiteral("Start"), &host);
    start->setGeometry(10, 15, 144, 34);
    auto* ok = new art::PictureButton(QStringLiteral("OK"), &host);
    ok->setGeometry(170, 10, 70, 42);
    auto* done = new art::PictureButton(QStringLiteral("Done"), &host);
    done->setColour(QColor(0x6c, 0xb8, 0x5a));
    done->setGeometry(255, 10, 70, 42);
    done->setDown(true);
    auto* off = new art::PictureButton(QStringLiteral("Off"), &host);
    off->setGeometry(340, 10, 70, 42);
    off->setEnabled(false);
    return host.grab();
}

// Seats and scores one beyond each end are asked too: a position the board
// should not give shows up as an extra line rather than going unseen.
void printPegs() {
    for (int seat = 0; seat <= 5; ++seat)
        for (int score = -1; score <= 201; ++score)
            if (auto at = art::pegTopLeft(seat, score))
                std::printf("%d %d %d %d\n", seat, score, at->x(), at->y());
}

} // namespace

int main(int argc, char** argv) {
    // Geometry only: no pictures, so no application or display is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: art-gallery OUTDIR   PNGs of every painted picture, ratio 1 and 2\n"
                       "       art-gallery --pegs   one \"seat score x y\" line per peg hole\n",
                       stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--pegs") == 0) {
            printPegs();
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: art-gallery OUTDIR | art-gallery --pegs\n");
        return 2;
    }
    const QString out = args.at(1);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    const bool widgetsOnly = args.contains(QStringLiteral("--widgets"));
    const QString suffix = QStringLiteral("@%1x.png").arg(qRound(app.devicePixelRatio()));
    bool ok = save(buttonsSheet(), out, QStringLiteral("buttons") + suffix);
    if (widgetsOnly) return ok ? 0 : 1;
    for (qreal dpr : {1.0, 2.0}) {
        const QString s = QStringLiteral("@%1x.png").arg(int(dpr));
        ok = save(cardsSheet(dpr), out, QStringLiteral("cards") + s) && ok;
        ok = save(bigCards(dpr), out, QStringLiteral("bigcards") + s) && ok;
        ok = save(boardSheet(dpr), out, QStringLiteral("board") + s) && ok;
        ok = save(marksSheet(dpr), out, QStringLiteral("marks") + s) && ok;
        ok = save(tableSheet(dpr), out, QStringLiteral("table") + s) && ok;
    }
    // The widgets again at ratio 2, in a process of their own.
    QProcess twice;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    twice.setProcessEnvironment(env);
    twice.setProcessChannelMode(QProcess::ForwardedChannels);
    twice.start(QCoreApplication::applicationFilePath(), {out, QStringLiteral("--widgets")});
    ok = twice.waitForFinished(60000) && twice.exitCode() == 0 && ok;
    return ok ? 0 : 1;
}
