// The board: building its controls and drawing the seats from the state.
#include "boardview.h"

#include "art.h"
#include "art_button.h"
#include "boardparts.h"
#include "boardscale.h"
#include "cards.h"
#include "seatrules.h"
#include "tablestate.h"

#include <QPlainTextEdit>

namespace {
// Indexed by table position 0..3; these words end the object names of each position's mat and
// points caption.
const char* const kPositionNames[] = {"bottom", "left", "top", "right"};
} // namespace

// Later siblings stack above earlier ones in Qt, so the mats made first lie under everything built
// after them, and the centre is built last.
BoardView::BoardView(const TableState& state, QWidget* parent)
    : QWidget(parent), state_(state), pegs_(this) {
    setObjectName(QStringLiteral("panel_board"));
    art::applyFelt(this);
    for (int p = 0; p < seats::kPositions; ++p) {
        const auto* turn = seats::kind("image_turn");
        // The painter is kept on the label, so each mat is painted again at every new scale.
        board::paint(board::picture(this,
                                    QStringLiteral("image_mat") + QLatin1String(kPositionNames[p]),
                                    QRect(turn->at[p], turn->size)),
                     [](qreal r) { return art::seatMat(false, art::kMatSize, r); });
    }
    for (int s = 1; s <= TableState::kSeats; ++s) {
        seats_[s] = std::make_unique<SeatView>(this, s);
        // s is captured by value, so each name label reports its own seat, and the press point is
        // mapped to the screen from that label.
        connect(seats_[s]->nameLabel(), &QWidget::customContextMenuRequested, this,
                [this, s](const QPoint& pos) {
                    emit seatMenuRequested(s, seats_[s]->nameLabel()->mapToGlobal(pos));
                });
    }
    // Over the mats, lit or not.
    for (int p = 0; p < seats::kPositions; ++p) {
        QLabel* points =
            board::text(this, QStringLiteral("label_points") + QLatin1String(kPositionNames[p]),
                        QRect(seats::pointsCaptions()[p], QSize(32, 14)), QStringLiteral("Points"));
        // The caption's font after felt styling, cut to 9 pixels and not bold, becomes its logical
        // font and so scales with the board.
        QFont small = points->font();
        small.setPixelSize(9);
        small.setBold(false);
        board::setFont(points, small);
    }
    buildCentre();
}

BoardView::~BoardView() = default;

void BoardView::buildCentre() {
    // play_ is owned here through unique_ptr; the other centre controls are given the board as
    // their Qt parent.
    play_ = std::make_unique<PlayView>(this);
    hand_ = new HandView(this);
    label_status_ = board::text(this, QStringLiteral("label_status"), QRect(105, 6, 384, 18),
                                QStringLiteral("Welcome to A Game"), Qt::AlignCenter);
    label_status_->setAccessibleName(QStringLiteral("Status"));
    label_gametype_ = board::text(this, QStringLiteral("label_gametype"), QRect(350, 447, 138, 16),
                                  QString(), Qt::AlignRight | Qt::AlignVCenter);
    // The tag starts at 0 and later holds the game type set by drawTypePictures.
    label_gametype_->setProperty("tag", 0);
    label_playtoscore_ =
        board::text(this, QStringLiteral("label_playtoscore"), QRect(350, 463, 138, 16), QString(),
                    Qt::AlignRight | Qt::AlignVCenter);

    button_start_ = new art::PictureButton(QStringLiteral("Start"), this);
    button_start_->setObjectName(QStringLiteral("button_start"));
    board::place(button_start_, QRect(352, 392, 88, 38));
    board::keepFont(button_start_);
    // OK shares the Start button's area and stays hidden until drawHand finds the hand asks for
    // it.
    button_ok_ = new art::PictureButton(QStringLiteral("OK"), this);
    button_ok_->setObjectName(QStringLiteral("button_ok"));
    board::place(button_ok_, QRect(368, 392, 70, 42));
    board::keepFont(button_ok_);
    button_ok_->hide();
    button_hint_ = new art::PictureButton(QStringLiteral("Hint"), this);
    button_hint_->setObjectName(QStringLiteral("button_hint"));
    button_hint_->setColour(QColor(0x9c, 0xc4, 0xe0));
    board::place(button_hint_, QRect(442, 392, 58, 42));
    board::keepFont(button_hint_);
    button_hint_->setToolTip(QStringLiteral("Every discard with its expected points (H)"));
    button_hint_->hide();
    hint_ = new HintView(this);
    connect(button_hint_, &QAbstractButton::clicked, this, &BoardView::toggleHint);
    connect(hand_, &HandView::hintPressed, this, &BoardView::toggleHint);
    connect(hint_, &HintView::lineChosen, this, &BoardView::hintChosen);
    // The keys stay with the hand: Enter gives the chosen cards, H closes the hint.
    connect(hint_, &HintView::lineChosen, hand_, [this] { hand_->setFocus(Qt::OtherFocusReason); });
    // Up and Down from the hand move the hint's choice only while it is open; otherwise they do
    // nothing.
    connect(hand_, &HandView::hintStep, this, [this](int delta) {
        if (!hint_->isHidden()) hint_->step(delta);
    });

    // The show panel lies over the seats and the centre.
    show_ = new ShowView(this);

    memo_scores_ = new QPlainTextEdit(this);
    memo_scores_->setObjectName(QStringLiteral("memo_scores"));
    memo_scores_->setReadOnly(true);
    // In the chat column, so its width grows by the column extra at each rescale.
    board::placeInColumn(memo_scores_, QRect(505, 4, 250, 133));
    art::styleCreamPanel(memo_scores_);
    board::keepFont(memo_scores_);

    connect(&state_, &TableState::handChanged, this, &BoardView::drawHand);
    connect(&state_, &TableState::fanChanged, this, &BoardView::drawFan);
    connect(&state_, &TableState::starterChanged, this,
            [this] { play_->showStarter(state_.starter()); });
    connect(&state_, &TableState::countChanged, this, &BoardView::drawCount);
    connect(&state_, &TableState::marksChanged, this, &BoardView::drawMarks);
    // Section 0 stands for the whole panel: its open sections close first when it is visible, then
    // all is drawn; any other k redraws only that section.
    connect(&state_, &TableState::showChanged, this, [this](int k) {
        if (k == 0) {
            if (state_.showVisible()) show_->closeSections();
            show_->draw(state_);
        } else {
            show_->drawSection(state_, k);
        }
    });
    connect(show_, &ShowView::sectionClicked, this,
            [this](int k) { show_->toggleSection(state_, k); });
}

void BoardView::setScale(qreal s, int columnExtra) {
    board::rescale(this, s, columnExtra);
    // The hand's outline is painted at the scale read at paint time, so it must be repainted after
    // the scale changes.
    hand_->update();
}

qreal BoardView::scale() const {
    return board::scaleOf(this);
}

void BoardView::setStatus(const QString& t) {
    label_status_->setText(t);
}

void BoardView::addScoreLine(const QString& line) {
    memo_scores_->appendPlainText(line);
}

void BoardView::drawHand() {
    hand_->draw(state_.hand());
    button_ok_->setVisible(state_.hand().okVisible());
    // Raised because the hand's cards are board children made later and would otherwise lie over
    // the OK button.
    if (button_ok_->isVisible()) button_ok_->raise();
    // The hint lives while the discard does.
    const bool hinting = hint::available(state_);
    button_hint_->setVisible(hinting);
    if (!hinting) hint_->hide();
}

void BoardView::toggleHint() {
    // Closes when open or when no discard is pending; otherwise its lines are worked out afresh
    // from the state each time it opens.
    if (!hint_->isHidden() || !hint::available(state_)) {
        hint_->hide();
        return;
    }
    hint_->setLines(hint::lines(state_), hint::myCrib(state_));
    hint_->show();
    hint_->raise();
}

void BoardView::drawFan(int s) {
    seat_(s)->setFan(state_.fan(s));
}

void BoardView::drawCount() {
    play_->showCount(state_.strip(), state_.stripCount(), state_.running());
}

void BoardView::drawMarks() {
    for (int s = 1; s <= TableState::kSeats; ++s) {
        SeatView* seat = seat_(s);
        seat->showTurn(state_.turnMat() == s);
        seat->showDealer(state_.dealer() == s);
        seat->showGo(state_.go(s));
        seat->showWinner(state_.winner(s));
    }
    show_->draw(state_);
}

void BoardView::clearPictures() {
    for (int s = 1; s <= TableState::kSeats; ++s)
        seat_(s)->setFan(0);
}

void BoardView::sortstuff(int myseat) {
    // Each seat goes to the position seats::positionOf gives for it relative to myseat; the show
    // sections follow the same turn.
    for (int s = 1; s <= TableState::kSeats; ++s)
        seats_[s]->placeAt(seats::positionOf(s, myseat));
    show_->placeSections(myseat);
}

void BoardView::showName(int s) {
    seat_(s)->setName(state_.shownName(s));
}

void BoardView::postscore(int s, int score) {
    // The score goes both to the seat view and to the peg board.
    seat_(s)->setScore(score);
    pegs_.postscore(s, score);
}

void BoardView::drawBall(int s, int ball) {
    seat_(s)->setBall(ball);
    pegs_.setBall(s, ball);
}

void BoardView::clearall() {
    memo_scores_->clear();
    // Seats are reset before the redraws below, so the marks drawn afterwards start from a reset
    // seat.
    for (int s = 1; s <= TableState::kSeats; ++s)
        seat_(s)->reset();
    // A new game starts both pegs from the start row.
    pegs_.reset();
    // Nothing of the last game stays: the hand, the picks, the count, the show and the marks.
    drawHand();
    play_->showStarter(state_.starter());
    drawCount();
    drawMarks();
}

void BoardView::drawTypePictures(int type) {
    // Only ever turns the not-playing mark on, for the seats seats::showsNotPlaying picks.
    for (int s = 1; s <= TableState::kSeats; ++s)
        if (seats::showsNotPlaying(type, s)) seat_(s)->showNotPlaying(true);
    label_gametype_->setText(seats::gameTypeCaption(type));
    label_gametype_->setProperty("tag", type);
}

// A seated player's own cards are drawn as a hand, not as a fan of backs.
void BoardView::showOwnFan() {
    // Only when seated: a spectator's seats all keep their fans.
    if (state_.seated()) seat_(state_.myseat())->setCardsVisible(false);
}

void BoardView::startthegame() {
    const int type = state_.gametype();
    button_start_->hide();
    // The table is wiped before the type's captions, balls and pictures are drawn, so none of them
    // is undone by the reset.
    clearall();
    label_playtoscore_->setText(seats::playToCaption(state_.threshold() == 60));
    for (int s = 1; s <= TableState::kSeats; ++s)
        drawBall(s, seats::ballFor(type, s));
    drawTypePictures(type);
    showOwnFan();
    for (int s = 1; s <= TableState::kSeats; ++s)
        pegs_.setHint(s, state_.shownName(s));
}

void BoardView::loadstats() {
    // Draws what startthegame draws, but without wiping the table, hiding Start or naming the
    // pegs.
    const int type = state_.gametype();
    drawTypePictures(type);
    label_playtoscore_->setText(seats::playToCaption(state_.threshold() == 60));
    drawMarks();
    for (int s = 1; s <= TableState::kSeats; ++s)
        drawBall(s, seats::ballFor(type, s));
    showOwnFan();
}
