// The main window: creation, the board and its controls, the menus.
#include "tchat.h"
#include "commands.h"

#include "art.h"
#include "art_button.h"
#include "chatcontrols.h"
#include "guard.h"
#include "seatrules.h"
#include "server.h"
#include "spylist.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShowEvent>

namespace {
constexpr QPoint kBoardAt{7, 6}; // the board inside the client area

QLabel* picture(QWidget* parent, const QString& name, QRect geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel* text(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = picture(parent, name, geometry);
    l->setTextFormat(Qt::PlainText); // names come from the network: never markup
    l->setText(caption);
    l->setAlignment(align);
    art::styleOnFelt(l);
    return l;
}

const char* const kPositionNames[] = {"bottom", "left", "top", "right"};
} // namespace

Tchat::Tchat(TableSetup setup, QWidget* parent)
    : QMainWindow(parent), setup_(std::move(setup)), framer_(kMaxPending) {
    setObjectName(QStringLiteral("Tchat"));
    setWindowTitle(QStringLiteral("Cribbage"));
    buildBoard();
    buildMenus();
    registerHandlers();

    timer1_.setInterval(1);
    timer1_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, [this] { guard::run([this] { Timer1Timer(); }); });

    sock_.OnRead = [this](net::TSock*, qsizetype) { sockRead(); };
    sock_.OnInfo = [this](net::TSock*, net::TSocketInfo, const QString& t) { sockInfo(t); };

    FormCreate();
}

Tchat::~Tchat() {
    sock_.OnRead = nullptr;
    sock_.OnInfo = nullptr;
    sock11_.OnInfo = nullptr;
    sock11_.OnRead = nullptr;
}

void Tchat::FormCreate() {
    // The settings section is "Cribbage"; the lobby's mutex is taken by the program's main.
    resize(seats::kDefaultWindow.expandedTo(minimumSizeHint()));
    for (int s = 1; s <= seatcount; ++s)
        if (QLabel* l = seatLabel(QStringLiteral("image_cards"), s)) l->setPixmap(QPixmap());
    destroyHandCards();
    clearall();
    ishost = false;
    turnseat = 0;
    for (int s = 1; s <= 4; ++s)
        botnames[s] = seats::botname(s);
}

void Tchat::buildBoard() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(seats::kMinClient);
    art::applyFelt(client);
    setCentralWidget(client);

    board_ = new QWidget(client);
    board_->setObjectName(QStringLiteral("panel_board"));
    board_->setGeometry(QRect(kBoardAt, seats::kBoardSize));
    art::applyFelt(board_);

    // The peg board on the left; pegs belong to seats and are created after the groups.
    auto* pegboard =
        picture(board_, QStringLiteral("image_board"), QRect(art::kBoardOrigin, art::kBoardSize));
    pegboard->setPixmap(art::pegBoard(art::kBoardSize, devicePixelRatioF()));

    for (int p = 0; p < seats::kPositions; ++p) {
        const auto* turn = seats::kind("image_turn");
        auto* mat = picture(board_, QStringLiteral("image_mat") + QLatin1String(kPositionNames[p]),
                            QRect(turn->at[p], turn->size));
        mat->setPixmap(art::seatMat(false, art::kMatSize, devicePixelRatioF()));
    }
    for (int p = 0; p < seats::kPositions; ++p)
        buildSeatGroup(p);

    // The centre: the starter, the played-cards frame and strip, the running total.
    picture(board_, QStringLiteral("image_turnover"), QRect(QPoint(137, 24), art::kCardSize));
    picture(board_, QStringLiteral("image_playedframe"), QRect(QPoint(213, 191), art::kCardSize))
        ->setPixmap(art::playedFrame(art::kCardSize, devicePixelRatioF()));
    picture(board_, QStringLiteral("image_played"), QRect(213, 191, 0, 96));
    text(board_, QStringLiteral("label_running"), QRect(212, 291, 110, 16),
         QStringLiteral("TOTAL: 0"))
        ->setProperty("tag", 0);

    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 2; ++k) {
            auto* peg = picture(board_, QStringLiteral("image_peg%1%2").arg(s).arg(k),
                                QRect(QPoint(), art::kBallSize));
            peg->setProperty("tag", s);
            peg->setPixmap(art::seatBall(s, devicePixelRatioF()));
            if (auto at = art::pegTopLeft(s, 0)) peg->move(*at);
        }

    label_status_ = text(board_, QStringLiteral("label_status"), QRect(105, 6, 384, 18),
                         QStringLiteral("Welcome to A Game"), Qt::AlignCenter);
    label_gametype_ = text(board_, QStringLiteral("label_gametype"), QRect(350, 447, 138, 16),
                           QString(), Qt::AlignRight | Qt::AlignVCenter);
    label_gametype_->setProperty("tag", 0);
    label_playtoscore_ = text(board_, QStringLiteral("label_playtoscore"), QRect(350, 463, 138, 16),
                              QString(), Qt::AlignRight | Qt::AlignVCenter);

    button_start_ = new art::PictureButton(QStringLiteral("Start"), board_);
    button_start_->setObjectName(QStringLiteral("button_start"));
    button_start_->setGeometry(352, 392, 88, 38);
    connect(button_start_, &QAbstractButton::clicked, this,
            [this] { guard::run([this] { startGameClick(); }); });
    button_ok_ = new art::PictureButton(QStringLiteral("OK"), board_);
    button_ok_->setObjectName(QStringLiteral("button_ok"));
    button_ok_->setGeometry(368, 392, 70, 42);
    button_ok_->hide();

    // The show panel lies over the centre; its sections are drawn by the show's own code.
    panel_final_ = new QWidget(board_);
    panel_final_->setObjectName(QStringLiteral("panel_final"));
    panel_final_->setGeometry(102, 28, 398, 300);
    panel_final_->hide();

    // Right-hand column: the score log, then the chat.
    memo_scores_ = new QPlainTextEdit(board_);
    memo_scores_->setObjectName(QStringLiteral("memo_scores"));
    memo_scores_->setReadOnly(true);
    memo_scores_->setGeometry(505, 4, 250, 133);
    art::styleCreamPanel(memo_scores_);

    chat_ = new chat::ChatControls(board_);
    // The phrase row sits over the chat column; a row wider than the column keeps to the board's
    // edge.
    const QSize row = chat_->phrases()->sizeHint();
    const int rowLeft = row.width() <= 250 ? 505 + (250 - row.width()) / 2
                                           : seats::kBoardSize.width() - row.width();
    chat_->phrases()->setGeometry(QRect(QPoint(rowLeft, 141), row));
    chat_->pane()->setGeometry(505, 165, 250, 288);
    chat_->entry()->setGeometry(505, 456, 250, 24);
    chat_->setSender([this](const QByteArray& m) {
        if (connected) send(m);
    });
    // A phrase starts the guard, which counts on Timer1 ticks.
    connect(chat_->phrases(), &chat::PhraseBar::phraseClicked, this, [this] {
        if (chat_->guardCounting() && !timer1_.isActive()) timer1_.start();
    });
}

// One seat group at a position, first answering to seat position + 1.
void Tchat::buildSeatGroup(int p) {
    const int seat = p + 1;
    const auto name = [seat](const char* kind) {
        return QLatin1String(kind) + QString::number(seat);
    };
    const qreal dpr = devicePixelRatioF();
    auto place = [p](const char* kind) {
        const auto* k = seats::kind(kind);
        return QRect(k->at[p], k->size);
    };
    // Stacking: the turn mat under the cards, marks and labels on top.
    auto* turn = picture(board_, name("image_turn"), place("image_turn"));
    turn->setPixmap(art::seatMat(true, art::kMatSize, dpr));
    picture(board_, name("image_cards"), place("image_cards"))->setProperty("tag", 0);
    picture(board_, name("image_winner"), place("image_winner"))
        ->setPixmap(art::winnerMark(art::kWinnerSize, dpr));
    picture(board_, name("image_color"), place("image_color"))->setPixmap(art::seatBall(seat, dpr));
    picture(board_, name("image_dealer"), place("image_dealer"))
        ->setPixmap(art::dealerMark(art::kDealerSize, dpr));
    picture(board_, name("image_eyes"), place("image_eyes"))
        ->setPixmap(art::eyesMark(art::kEyesSize, dpr));
    picture(board_, name("image_go"), place("image_go"))->setPixmap(art::goMark(art::kGoSize, dpr));
    QLabel* points =
        text(board_, QStringLiteral("label_points") + QLatin1String(kPositionNames[p]),
             QRect(seats::pointsCaptions()[p], QSize(32, 14)), QStringLiteral("Points"));
    QFont small = points->font();
    small.setPixelSize(9);
    small.setBold(false);
    points->setFont(small);

    QLabel* label = text(board_, name("label_playername"), place("label_playername"),
                         seats::kWaiting, Qt::AlignCenter);
    label->setProperty("hint", seats::botname(seat));
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](const QPoint& pos) { guard::run([&] { seatPopup(label, pos); }); });
    text(board_, name("label_score"), place("label_score"), QStringLiteral("0"));
}

void Tchat::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    startGame_ = file->addAction(QStringLiteral("Start Game"));
    startGame_->setObjectName(QStringLiteral("StartGame1"));
    connect(startGame_, &QAction::triggered, this,
            [this] { guard::run([this] { startGameClick(); }); });
    file->addSeparator();
    exit_ = file->addAction(QStringLiteral("Exit"));
    exit_->setObjectName(QStringLiteral("Exit1"));
    connect(exit_, &QAction::triggered, this, &QWidget::close);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    chat_->addOptionsTo(options);
    options->addSeparator();
    justWatch_ = options->addAction(QStringLiteral("Just Watch"));
    justWatch_->setObjectName(QStringLiteral("JustWatch1"));
    justWatch_->setCheckable(true);
    // The check mark follows the host's answer, not the click.
    connect(justWatch_, &QAction::triggered, this, [this](bool checked) {
        justWatch_->setChecked(!checked);
        guard::run([this, checked] {
            if (myseat >= 1 && myseat <= seatcount) justwatch(myseat, checked);
        });
    });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    viewTally_ = view->addAction(QStringLiteral("View Tally"));
    viewTally_->setObjectName(QStringLiteral("ViewTally1"));
    connect(viewTally_, &QAction::triggered, this, [this] {
        guard::run([this] {
            if (viewTally_fn_) viewTally_fn_();
        });
    });
    spectators_ = view->addAction(QStringLiteral("Spectators"));
    spectators_->setObjectName(QStringLiteral("Spectators1"));
    connect(spectators_, &QAction::triggered, this, [this] {
        if (spylist_) {
            spylist_->show();
            spylist_->raise();
        }
    });

    seatMenu_ = new QMenu(this);
    seatMenu_->setObjectName(QStringLiteral("popup_seat"));
    QAction* remove = seatMenu_->addAction(QStringLiteral("Remove From Game"));
    remove->setObjectName(QStringLiteral("RemoveFromGame2"));
    connect(remove, &QAction::triggered, this,
            [this] { guard::run([this] { kickhim(popupSeat_); }); });
    QAction* set = seatMenu_->addAction(QStringLiteral("Set to Just Watch"));
    set->setObjectName(QStringLiteral("SettoJustWatch1"));
    connect(set, &QAction::triggered, this,
            [this] { guard::run([this] { justwatch(popupSeat_, true); }); });
    QAction* unset = seatMenu_->addAction(QStringLiteral("Unset Just Watch"));
    unset->setObjectName(QStringLiteral("UnsetJustWatch1"));
    connect(unset, &QAction::triggered, this,
            [this] { guard::run([this] { justwatch(popupSeat_, false); }); });
}

void Tchat::setSpyList(Tspylist* list) {
    spylist_ = list;
    if (!list) return;
    list->setHosting(ishost);
    list->setKicker([this](int seat) { kickhim(seat); });
}

// The seat-name pop-up exists only on the hosting player's table.
void Tchat::seatPopup(QLabel* label, const QPoint& pos) {
    if (!ishost) return;
    bool ok = false;
    const int seat = label->objectName().mid(int(qstrlen("label_playername"))).toInt(&ok);
    if (!ok || seat < 1 || seat > seatcount) return;
    popupSeat_ = seat;
    seatMenu_->popup(label->mapToGlobal(pos));
}

void Tchat::kickhim(int seat) {
    if (!connected || seat < 1) return;
    send(proto::message(cmd::kickhim, {myseat, seat}, proto::Trail::Plus));
}

void Tchat::justwatch(int seat, bool on) {
    if (!connected || seat < 1 || seat > seatcount) return;
    send(proto::message(cmd::justwatch, {seat, QByteArray(on ? "1" : "2")}, proto::Trail::None));
}

void Tchat::startGameClick() {
    if (!connected) {
        showMessage(QStringLiteral("You are not connected"));
        return;
    }
    if (openGameStart_) openGameStart_();
}

void Tchat::showMessage(const QString& t) {
    if (messageBox_)
        messageBox_(t);
    else
        QMessageBox::information(this, QStringLiteral("Cribbage"), t);
}

void Tchat::playsounds(const QString& cue) {
    if (playsounds_) playsounds_(cue);
}

void Tchat::addlinetochat(const QString& t) {
    chat_->addlinetochat(t, chat::kSystemColour);
}

void Tchat::setStatus(const QString& t) {
    label_status_->setText(t);
}

void Tchat::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    // Outside the show event, so an error box of the start does not open inside it.
    QMetaObject::invokeMethod(
        this, [this] { guard::run([this] { processparams(); }); }, Qt::QueuedConnection);
}

void Tchat::closeEvent(QCloseEvent* e) {
    guard::run([this] { FormClose(); });
    QMainWindow::closeEvent(e);
    if (e->isAccepted()) emit closed();
}
