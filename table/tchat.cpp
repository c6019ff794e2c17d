// The main window: the board and the chat, the menus, start-up, and what the
// window does with the session's news.
#include "tchat.h"

#include "art.h"
#include "art_button.h"
#include "boardscale.h"
#include "boardview.h"
#include "chatcontrols.h"
#include "commands.h"
#include "guard.h"
#include "hostcontrols.h"
#include "phraserow.h"
#include "seatrules.h"
#include "server.h"
#include "spylist.h"
#include "tableconnection.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

namespace {
// Only the starting place: fitBoard sets the board's geometry on every resize of the client area.
constexpr QPoint kBoardAt{7, 6}; // the board inside the client area
} // namespace

// The order matters: chat_ is a child of board_; the providers only capture this and read their
// members later; buildMenus needs chat_ and prefs_; HostControls, made in buildMenus, needs the
// start button. The resize filter goes on last, once everything fitBoard touches exists.
Tchat::Tchat(TableSetup setup, QWidget* parent) : QMainWindow(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("Tchat"));
    setWindowTitle(QStringLiteral("Cribbage"));
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(seats::kMinClient);
    art::applyFelt(client);
    setCentralWidget(client);
    board_ = new BoardView(session_.state(), client);
    board_->setGeometry(QRect(kBoardAt, seats::kBoardSize));
    buildChat();
    connection_ = new TableConnection(
        session_, this, [this](const QString& t) { addlinetochat(t); }, [this] { close(); });
    // Read at every paced step, so a Bot Speed change takes effect at once.
    connection_->setSpeedProvider([this] { return speed_; });
    // prefs_ does not exist yet when this line runs, hence the null test inside the provider.
    connection_->setExpertProvider([this] { return prefs_ && prefs_->expertComputers(); });
    prefs_ = new Preferences(this, chat_);
    buildMenus();
    connectSession();
    connectPreferences();
    connectGame();
    FormCreate();
    // The board follows the client area's size.
    client->installEventFilter(this);
}

Tchat::~Tchat() = default;

// The default size never goes below what the layout needs.
void Tchat::FormCreate() {
    // The settings section is "Cribbage"; the lobby's mutex is taken by the program's main.
    resize(seats::kDefaultWindow.expandedTo(minimumSizeHint()));
    board_->clearall();
}

void Tchat::buildChat() {
    chat_ = new chat::ChatControls(board_);
    board::placeInColumn(chat_->pane(), QRect(505, 165, 250, 288));
    board::placeInColumn(chat_->entry(), QRect(505, 456, 250, 24));
    board::keepFont(chat_->entry());
    phraserow::place(chat_->phrases(), board_);
    phraserow::showWholePhrases(chat_->phrases());
    // The pane's text size is a setting; its scaled size lives in the document.
    chat_->pane()->installEventFilter(this);
    // Chat typed before the connection exists, or after it is lost, is dropped rather than queued.
    chat_->setSender([this](const QByteArray& m) {
        if (state().connected()) session_.send(m);
    });
    // The phrase guard counts on Timer1 ticks.
    session_.setTickHook([this] {
        chat_->tick();
        return chat_->guardCounting();
    });
    // A phrase click that starts the guard counting wakes the session, so the ticks the guard
    // counts on keep coming.
    connect(chat_->phrases(), &chat::PhraseBar::phraseClicked, this, [this] {
        if (chat_->guardCounting()) session_.wake();
    });
}

void Tchat::buildMenus() {
    // The start button and File ▸ Start Game both go through startGameClick. guard::run reports
    // any exception a handler throws instead of letting it leave the slot.
    connect(board_->startButton(), &QAbstractButton::clicked, this,
            [this] { guard::run([this] { startGameClick(); }); });
    connect(board_, &BoardView::seatMenuRequested, this,
            [this](int seat, const QPoint& at) { guard::run([&] { seatPopup(seat, at); }); });

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    startGame_ = file->addAction(QStringLiteral("Start Game"));
    startGame_->setObjectName(QStringLiteral("StartGame1"));
    connect(startGame_, &QAction::triggered, this,
            [this] { guard::run([this] { startGameClick(); }); });
    file->addSeparator();
    exit_ = file->addAction(QStringLiteral("Exit"));
    exit_->setObjectName(QStringLiteral("Exit1"));
    // Exit closes the window, so closeEvent stores the window's place as for any other close.
    connect(exit_, &QAction::triggered, this, &QWidget::close);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    chat_->addOptionsTo(options);
    options->addSeparator();
    prefs_->addOptionsTo(options);
    options->addSeparator();
    justWatch_ = options->addAction(QStringLiteral("Just Watch"));
    justWatch_->setObjectName(QStringLiteral("JustWatch1"));
    justWatch_->setCheckable(true);
    // The check mark follows the host's answer, not the click.
    connect(justWatch_, &QAction::triggered, this, [this](bool checked) {
        // The click has already flipped the check mark, and this undoes it. The wanted state is
        // still sent, and onWatching sets the mark when the host's answer comes.
        justWatch_->setChecked(!checked);
        guard::run([this, checked] { justwatch(state().myseat(), checked); });
    });
    QMenu* view = new QMenu(QStringLiteral("&View"), this);
    menuBar()->insertMenu(options->menuAction(), view); // File, View, Options, Help
    view->setObjectName(QStringLiteral("View1"));
    viewTally_ = view->addAction(QStringLiteral("View Tally"));
    viewTally_->setObjectName(QStringLiteral("ViewTally1"));
    // Each View and Help item runs an optional hook and does nothing while that hook is unset.
    connect(viewTally_, &QAction::triggered, this, [this] {
        guard::run([this] {
            if (viewTally_fn_) viewTally_fn_();
        });
    });
    QAction* phrases = view->addAction(QStringLiteral("Phrase List"));
    phrases->setObjectName(QStringLiteral("PhraseList1"));
    connect(phrases, &QAction::triggered, this, [this] {
        guard::run([this] {
            if (openPhrases_) openPhrases_();
        });
    });
    spectators_ = view->addAction(QStringLiteral("Spectators"));
    spectators_->setObjectName(QStringLiteral("Spectators1"));
    // With no spectator list set, the item does nothing.
    connect(spectators_, &QAction::triggered, this, [this] {
        if (spylist_) {
            spylist_->show();
            spylist_->raise();
            spylist_->activateWindow(); // its keys (Escape) go to it
        }
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    QAction* howto = help->addAction(QStringLiteral("How to Play"));
    howto->setObjectName(QStringLiteral("HowtoPlay1"));
    howto->setShortcut(QKeySequence::HelpContents);
    connect(howto, &QAction::triggered, this, [this] {
        guard::run([this] {
            if (openHelp_) openHelp_();
        });
    });
    QAction* about = help->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, [this] {
        guard::run([this] {
            if (openAbout_) openAbout_();
        });
    });

    // Made last, once the start button and the Start Game action both exist, since it is handed
    // both.
    hostControls_ = new HostControls(session_, this, board_->startButton(), startGame_);
}

void Tchat::setDownloadOpener(std::function<void()> open) {
    // The lobby window hook runs only at a solo start, so it belongs to the connection.
    connection_->setSoloStart(std::move(open));
}

void Tchat::connectSession() {
    const TableState& st = state();
    connect(&st, &TableState::seatChanged, board_, &BoardView::showName);
    connect(&st, &TableState::scoreChanged, board_, &BoardView::postscore);
    connect(&session_, &TableSession::loggedIn, this, &Tchat::onLoggedIn);
    connect(&session_, &TableSession::chatReceived, chat_, &chat::ChatControls::chatrecieved);
    connect(&session_, &TableSession::playerArrived, this, &Tchat::onArrived);
    // The second argument of playerLeft is dropped here.
    connect(&session_, &TableSession::playerLeft, this,
            [this](int slot, const QString&, const QString& shown, bool wasPlayer) {
                onLeft(slot, shown, wasPlayer);
            });
    connect(&session_, &TableSession::spectatorLeft, this, [this](int slot, const QString& name) {
        // The entry is rebuilt from slot and name and must match the text onArrived added: slot 6
        // "Ann" gives "6: Ann".
        if (spylist_) spylist_->remove(Tspylist::entry(slot, name));
        addlinetochat(name + QStringLiteral(" has left."));
    });
    connect(&session_, &TableSession::otherHasWrongVersion, this, [this](const QString& name) {
        addlinetochat(name + QStringLiteral(" has a different version of the game then you."));
    });
    connect(&session_, &TableSession::iHaveWrongVersion, this, [this] {
        addlinetochat(QStringLiteral("You have a differnt version of the game then the host."));
    });
    connect(&session_, &TableSession::tableFull, this, &Tchat::onFull);
    connect(&session_, &TableSession::gameStarted, this, &Tchat::onGameStarted);
    connect(&session_, &TableSession::statsLoaded, board_, &BoardView::loadstats);
    connect(&session_, &TableSession::watchingChanged, this, &Tchat::onWatching);
}

void Tchat::connectGame() {
    TableGame& game = session_.game();
    connect(&game, &TableGame::status, board_, &BoardView::setStatus);
    connect(&game, &TableGame::scoreLine, board_, &BoardView::addScoreLine);
    connect(&game, &TableGame::chatLine, this, &Tchat::addlinetochat);
    connect(&game, &TableGame::cue, this, &Tchat::playsounds);
    // The next game can be started only from the host's table.
    connect(&game, &TableGame::gameWon, this, [this] {
        board_->clearPictures();
        if (state().isHost()) {
            board_->startButton()->show();
            startGame_->setEnabled(true);
        }
    });
    connect(&game, &TableGame::tallyGame, this, [this](const QString& w, const QString& p) {
        if (tallyRecorder_) tallyRecorder_(w, p);
    });
    HandView* hand = board_->hand();
    connect(hand, &HandView::cardPressed, this, [this](int pos, bool left) {
        guard::run([&] { session_.game().cardimagesMouseDown(pos, left); });
    });
    connect(hand, &HandView::sortPressed, this, [this] { session_.game().sortthem(); });
    // Enter presses OK when it is showing, otherwise Done when the show is up, otherwise nothing.
    connect(hand, &HandView::enterPressed, this, [this] {
        guard::run([this] {
            if (state().hand().okVisible())
                session_.game().button_okClick();
            else if (state().showVisible())
                session_.game().button_doneClick();
        });
    });
    connect(board_->okButton(), &QAbstractButton::clicked, this,
            [this] { guard::run([this] { session_.game().button_okClick(); }); });
    connect(board_, &BoardView::hintChosen, this, [this](const QList<int>& give) {
        guard::run([&] { session_.game().raiseToGive(give); });
    });
    connect(board_->show()->doneButton(), &QAbstractButton::clicked, this,
            [this] { guard::run([this] { session_.game().button_doneClick(); }); });
    connect(&state(), &TableState::turnChanged, this, [this](int seat) {
        // Seat 0 never counts as this table's turn, even when myseat is 0.
        if (seat != 0 && seat == state().myseat()) focusHand();
    });
    connect(&state(), &TableState::showChanged, this, [this](int k) {
        if (k == 0 && state().showVisible()) focusHand();
    });
    // Tab goes between the hand and the chat line; Escape in the chat line gives the keys back.
    chat_->entry()->installEventFilter(this);
    hand->installEventFilter(this);
}

// The hand does not take the focus while the player has text in the chat line and is typing there.
void Tchat::focusHand() {
    if (!chat_->entry()->text().isEmpty() && chat_->entry()->hasFocus()) return;
    board_->hand()->setFocus(Qt::OtherFocusReason);
}

bool Tchat::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed, so the client area still handles it itself.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        guard::run([this] { fitBoard(); });
        return false;
    }
    // The pane sets its document's font from its own once it has handled the change.
    if (watched == chat_->pane() && event->type() == QEvent::FontChange) {
        QMetaObject::invokeMethod(this, &Tchat::scaleChatText, Qt::QueuedConnection);
        return false;
    }
    // Returning true eats Tab, Backtab or Escape, so Qt's own focus chain does not move the focus
    // a second time.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if (watched == chat_->entry() && (tab || key == Qt::Key_Escape)) {
            board_->hand()->setFocus(tab ? Qt::TabFocusReason : Qt::ShortcutFocusReason);
            return true;
        }
        if (watched == board_->hand() && tab) {
            chat_->entry()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The phrase row and chat text are rescaled only when the scale actually changed, but the row is
// placed again every time because the board may have moved.
void Tchat::fitBoard() {
    const seats::BoardFit fit = seats::fitBoard(centralWidget()->size());
    board_->setGeometry(fit.board);
    const bool newScale = fit.scale != board_->scale();
    board_->setScale(fit.scale, fit.columnExtra);
    if (newScale) {
        phraserow::scale(chat_->phrases(), fit.scale);
        scaleChatText();
    }
    phraserow::place(chat_->phrases(), board_);
}

void Tchat::scaleChatText() {
    chat::ChatPane* pane = chat_->pane();
    // The document font is the pane's own font scaled by the board, so a font setting and a
    // rescale combine.
    pane->document()->setDefaultFont(board::scaledFont(pane->font(), board_->scale()));
}

void Tchat::processparams() {
    // The host controls stay withdrawn until onLoggedIn learns this table's slot.
    hostControls_->offer(false); // until the host gives this table slot 1
    connection_->start(setup_);
}

void Tchat::hostpress() {
    connection_->hostpress(setup_);
}

void Tchat::joinpress() {
    connection_->joinpress(setup_);
}

void Tchat::onLoggedIn(int seat) {
    // Slot 1 is the hosting player, whoever runs the host.
    hostControls_->offer(seat == 1);
    justWatch_->setEnabled(seat <= TableState::kSeats); // a spectator has no seat to hand over
    chat_->setSeat(seat);
    board_->sortstuff(seat);
    emit loggedIn(seat);
}

void Tchat::onArrived(int slot, const QString& name) {
    const bool me = slot == state().myseat();
    if (me) {
        addlinetochat(QStringLiteral("You are Connected."));
        // Settings are loaded only when this table's own arrival is seen.
        loadinifile();
    } else {
        addlinetochat(name + QStringLiteral(" is Connected."));
    }
    // Slots above the seat count are spectators: they go into the spectator list, and the chat
    // says they are spying.
    if (slot > TableState::kSeats) {
        if (spylist_) spylist_->add(Tspylist::entry(slot, name));
        addlinetochat(me ? QStringLiteral("You are spying.")
                         : name + QStringLiteral(" is spying."));
    }
    playsounds(QStringLiteral("entered"));
}

void Tchat::onLeft(int slot, const QString& shown, bool wasPlayer) {
    // A spectator's departure gives no "disconnected" line, but the slot's just-watching mark is
    // cleared in either case.
    if (wasPlayer) addlinetochat(shown + QStringLiteral(" disconnected."));
    board_->justwatching(slot, false);
}

void Tchat::onGameStarted(const QString& starter, int type) {
    // A new game clears this table's Just Watch check before the board starts.
    justWatch_->setChecked(false);
    board_->startthegame();
    focusHand();
    addlinetochat(starter + QStringLiteral(" has started a ") + seats::gameTypeCaption(type) +
                  QStringLiteral("."));
}

void Tchat::onWatching(int seat, bool on) {
    if (seat == state().myseat()) justWatch_->setChecked(on);
    addlinetochat(state().shownName(seat) + (on ? QStringLiteral(" is just watching")
                                                : QStringLiteral(" is now playing again")));
    board_->justwatching(seat, on);
}

void Tchat::onFull() {
    // Marking the close as expected first means the host's close that follows brings no second
    // notice.
    connection_->expectClose(); // the refusal's own box closes the window
    showMessage(QStringLiteral("Game is full"));
    close();
}

void Tchat::setSpyList(Tspylist* list) {
    spylist_ = list;
    // The same list is given to the host controls, which remove spectators through it.
    hostControls_->setSpyList(list);
}

QMenu* Tchat::seatMenu() const {
    return hostControls_->seatMenu();
}

void Tchat::setPopupSeat(int seat) {
    hostControls_->setPopupSeat(seat);
}

void Tchat::setConfirm(std::function<bool(const QString&)> confirm) {
    hostControls_->setConfirm(std::move(confirm));
}

void Tchat::seatPopup(int seat, const QPoint& globalPos) {
    hostControls_->seatPopup(seat, globalPos);
}

void Tchat::kickhim(int seat) {
    hostControls_->removeFromGame(seat);
}

void Tchat::justwatch(int seat, bool on) {
    session_.justwatch(seat, on);
}

void Tchat::startGameClick() {
    // Checked first, so a table that is not connected says so rather than asking the host
    // controls.
    if (!state().connected()) {
        showMessage(QStringLiteral("You are not connected"));
        return;
    }
    if (!hostControls_->mayStartGame()) return;
    if (openGameStart_) openGameStart_();
}

void Tchat::setMessageBox(std::function<void(const QString&)> box) {
    // One hook serves both the window's messages and the connection's one-button box.
    messageBox_ = box;
    connection_->setPlainBox(std::move(box));
}

void Tchat::setFailureBox(std::function<bool(const QString&, bool)> box) {
    connection_->setBox(std::move(box));
}

void Tchat::showMessage(const QString& t) {
    if (messageBox_)
        messageBox_(t);
    else
        QMessageBox::information(this, QStringLiteral("Cribbage"), t);
}

void Tchat::playsounds(const QString& cue) {
    // A sound plays only when the preference allows it and a player hook is set.
    if (prefs_->playSounds() && playsounds_) playsounds_(cue);
}

void Tchat::addlinetochat(const QString& t) {
    chat_->addlinetochat(t, chat::kSystemColour);
}

bool Tchat::FormClose() {
    // One convention: the outer frame, for the place and the size alike.
    const QRect current = frameGeometry();
    QSize work;
    // With no screen at all, work stays an empty size. When placeToStore gives nothing, nothing is
    // saved and the result is false.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        work = screen->availableGeometry().size();
    const auto place = seats::placeToStore(current, prefs_->storedPlace(), work);
    if (!place) return false;
    prefs_->setStoredPlace(*place);
    prefs_->saveinifile(*place);
    return true;
}

void Tchat::loadinifile() {
    // Speed and turn sound are taken over only when the settings file loaded.
    if (!prefs_->loadinifile()) return;
    speed_ = prefs_->botSpeed();
    session_.game().setNewTurnSound(prefs_->newTurnSound());
}

void Tchat::saveinifile() {
    prefs_->saveinifile(frameGeometry());
}

void Tchat::connectPreferences() {
    connect(prefs_, &Preferences::changed, this, [this] {
        speed_ = prefs_->botSpeed();
        guard::run([this] { saveinifile(); });
    });
    connect(chat_, &chat::ChatControls::settingsChanged, this,
            [this] { guard::run([this] { saveinifile(); }); });
    connect(prefs_, &Preferences::turnSoundChanged, this,
            [this](bool on) { session_.game().setNewTurnSound(on); });
    connect(prefs_, &Preferences::resetPlace, this, [this] {
        // frame is what the outer frame adds to the client area. resize takes a client size, so
        // the outer size comes out as 766×530: a 16×39 frame gives a 750×491 resize.
        const QSize frame = frameGeometry().size() - size();
        move(3, 3);
        resize(QSize(766, 530) - frame);
    });
    connect(chat_, &chat::ChatControls::soundMenuRequested, this,
            [this](const QPoint& at) { prefs_->soundMenu()->popup(at); });
    // Only a playing seat sends chatter; spectators listen.
    connect(prefs_, &Preferences::chatterChosen, this, [this](int n) {
        const int me = state().myseat();
        if (!state().connected() || me < 1 || me > TableState::kSeats) return;
        // Chatter n goes out as the clip name "wave" followed by the number, so n = 3 sends
        // "wave3".
        session_.send(proto::message(
            cmd::playasound, {me, QByteArray("wave") + QByteArray::number(n)}, proto::Trail::Plus));
    });
    connect(&session_, &TableSession::chatterSound, this, &Tchat::onChatter);
}

void Tchat::onChatter(int slot, const QString& clip) {
    if (prefs_->chatterSounds()) {
        if (playsounds_) playsounds_(clip);
        return;
    }
    // Shown instead of heard; a sender or clip the table cannot name drops the line.
    const QString caption = Preferences::chatterCaption(clip);
    // Spectators' chatter and clips with no caption are not shown as text.
    if (slot > TableState::kSeats || caption.isEmpty()) return;
    addlinetochat(state().shownName(slot) + QStringLiteral(": <Chatter Sound> ") + caption);
}

void Tchat::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // The command line is read on the first show only; later shows do nothing here.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Outside the show event, so an error box of the start does not open inside it.
    QMetaObject::invokeMethod(
        this, [this] { guard::run([this] { processparams(); }); }, Qt::QueuedConnection);
}

void Tchat::closeEvent(QCloseEvent* e) {
    // The place is stored before the base class decides; closed is emitted only when the close was
    // accepted.
    guard::run([this] { FormClose(); });
    QMainWindow::closeEvent(e);
    if (e->isAccepted()) emit closed();
}
