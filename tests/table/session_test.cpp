// The client session: queue and dispatch, log-in, arrivals, departures,
// notices, the start button, menus, closing and resizing.
#include "tablefixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace {

// Incoming bytes are split at each 0xFF into queued lines, and an unended tail waits for the next
// read. Timer1Timer handles one queued line per tick.
TEST_F(TableTest, QueueFramesReadsAndHandlesOneMessagePerTick) {
    login(1);
    // Two messages in one read, a third split over two reads, and an empty line from a double end
    // byte.
    table->session().receive("CMD_newplayerinfo+2+Ann\xff\xff"
                             "CMD_newplayerinfo+3+Bo");
    // Two lines so far: Ann and the empty one between the two 0xFF bytes; "Bo" has no end byte yet
    // and waits.
    EXPECT_EQ(table->session().receivedlist().size(), 2);
    EXPECT_TRUE(table->session().timerRunning());
    // The held-back "Bo" and this "b" join into one line.
    table->session().receive("b\xff");
    ASSERT_EQ(table->session().receivedlist().size(), 3);
    EXPECT_EQ(table->session().receivedlist()[2], "CMD_newplayerinfo+3+Bob");

    table->session().Timer1Timer();
    EXPECT_EQ(name(2), "Ann");
    EXPECT_EQ(name(3), "<Waiting>") << "one message per tick";
    table->session().Timer1Timer(); // the empty line: dropped
    table->session().Timer1Timer();
    EXPECT_EQ(name(3), "Bob");
    EXPECT_TRUE(table->session().receivedlist().isEmpty());
    // Once the queue is empty the timer stops until more data arrives.
    EXPECT_FALSE(table->session().timerRunning()) << "an idle table stops its timer";
    EXPECT_TRUE(errors.isEmpty());
}

// Lines whose command is not a known name, in exact case, are dropped without a chat line or an
// error report.
TEST_F(TableTest, UnknownAndBadMessagesAreDroppedAndTheQueueGoesOn) {
    login(1);
    const int lines = chatLines().size();
    feed("CMD_nosuch+1+");
    feed("cmd_newplayerinfo+2+Ann"); // case matters
    feed("garbage");
    EXPECT_EQ(chatLines().size(), lines);
    EXPECT_TRUE(errors.isEmpty());
    // A non-numeric seat is reported, and the next message is still handled.
    table->session().receive("CMD_newplayerinfo+x+Ann\xff"
                             "CMD_newplayerinfo+2+Ann\xff");
    while (!table->session().receivedlist().isEmpty())
        table->session().Timer1Timer();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(name(2), "Ann");
    // Every message of the game display is known to the dispatch: its handler runs (and
    // refuses a body this short).
    auto known = [this](const QByteArray& line) {
        try {
            return table->session().dispatch(line);
        } catch (const proto::ProtocolError&) {
            return true;
        }
    };
    for (const char* cmd :
         {"CMD_nextplayer", "CMD_winner",      "CMD_mycards",   "CMD_startagain", "CMD_startround",
          "CMD_playergive", "CMD_needtwo",     "CMD_setcrib",   "CMD_gavecards",  "CMD_turnover",
          "CMD_toomuch",    "CMD_playcard",    "CMD_extra",     "CMD_total31",    "CMD_total15",
          "CMD_pegslast",   "CMD_pegsgo",      "CMD_hegoes",    "CMD_endscore",   "CMD_final",
          "CMD_theircards", "CMD_middlecards", "CMD_playasound"})
        EXPECT_TRUE(known(QByteArray(cmd) + "+1+")) << cmd;
    // An unknown command returns false without throwing.
    EXPECT_FALSE(table->session().dispatch("CMD_bogus+1+"));
}

// The log-in offer sets the own seat, marks the table connected, gives the chat its seat, and
// sends one reply.
TEST_F(TableTest, LogInAnswersWithSeatVersionAndNameEndedByTwoEndBytes) {
    feed("CMD_sendlogininfo+3");
    EXPECT_EQ(table->state().myseat(), 3);
    EXPECT_TRUE(table->state().connected());
    EXPECT_EQ(table->chat()->seat(), 3);
    ASSERT_EQ(sent.size(), 1);
    // No name was given on this command line: the log-in name is empty but still ends with its own
    // 0xFF.
    EXPECT_EQ(sent[0], QByteArray("CMD_logininfo+3+2.0.5+\xff\xff"));
    // A repeated offer changes neither the seat nor the placement, and sends nothing.
    feed("CMD_sendlogininfo+1");
    EXPECT_EQ(table->state().myseat(), 3);
    EXPECT_EQ(sent.size(), 1);
    // Seat 3's name label stays at the bottom position from the first offer.
    EXPECT_EQ(control("label_playername", 3)->pos(),
              seats::kind("label_playername")->at[seats::Bottom]);
}

TEST_F(TableTest, ArrivalsAreAnnouncedAndSpectatorsListed) {
    int loaded = 0;
    // The loader counts its calls, so the test can see when settings are read.
    table->preferences().setStore({[&] {
                                       ++loaded;
                                       return Settings{};
                                   },
                                   nullptr});
    QStringList cues;
    // Each arrival, own or other, player or spectator, plays the "entered" cue: five arrivals give
    // five cues.
    table->setSoundPlayer([&](const QString& c) { cues << c; });
    feed("CMD_sendlogininfo+1");
    feed("CMD_newplayerinfo+1+You");
    EXPECT_EQ(lastLine(), "You are Connected.");
    EXPECT_EQ(loaded, 1) << "settings are read at the own arrival";
    EXPECT_EQ(name(1), "You");
    feed("CMD_existingplayers+3+Ann");
    EXPECT_EQ(lastLine(), "Ann is Connected.");
    EXPECT_EQ(name(3), "Ann");
    // Markup in a name is not rendered: the label uses plain text.
    feed("CMD_newplayerinfo+4+<b>Bo</b>");
    EXPECT_EQ(label("label_playername", 4)->textFormat(), Qt::PlainText)
        << "a name is shown as typed";
    EXPECT_EQ(name(4), "<b>Bo</b>");
    // An occupied player seat shows its score label.
    EXPECT_TRUE(label("label_score", 3)->isVisibleTo(table.get()));
    // Seats above 4 are spectators: a "spying" line and an entry "seat: name" in the spy list, one
    // per seat even for the same name.
    feed("CMD_newplayerinfo+5+Sam");
    EXPECT_EQ(lastLine(), "Sam is spying.");
    feed("CMD_newplayerinfo+7+Sam");
    EXPECT_EQ(spy->entries(), (QStringList{"5: Sam", "7: Sam"}));
    // Other arrivals do not read settings again.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(cues, QStringList(5, "entered"));

    // Leaving removes exactly the entry of that seat.
    feed("CMD_playerdisconnected+5+Sam");
    EXPECT_EQ(lastLine(), "Sam has left.");
    EXPECT_EQ(spy->entries(), QStringList{"7: Sam"});
    const int lines = chatLines().size();
    // Seat 6 never arrived, so its departure adds no line and leaves the list as it was.
    feed("CMD_playerdisconnected+6+Zed");
    EXPECT_EQ(chatLines().size(), lines) << "someone never listed leaves no line";
    EXPECT_EQ(spy->entries(), QStringList{"7: Sam"});
}

// An own seat above 4 gives both the connected line and a "You are spying" line.
TEST_F(TableTest, OwnSpectatorSeatSaysYouAreSpying) {
    feed("CMD_sendlogininfo+6");
    feed("CMD_newplayerinfo+6+Eve");
    EXPECT_EQ(chatLines().mid(chatLines().size() - 2),
              (QStringList{"You are Connected.", "You are spying."}));
    EXPECT_EQ(spy->entries(), QStringList{"6: Eve"});
}

// In a four-player game (type 3), seats 2 and 3 fall back to their computer names and seat 4 to
// "<Waiting>"; in a two-player game (type 1) seat 3 is outside the game and shows "<Waiting>". Any
// departure clears the just-watch eyes.
TEST_F(TableTest, DeparturesLeaveWaitingOrTheComputerPlayer) {
    struct Case {
        int type, seat;
        QByteArray shown; // who sat there
        QString after;
        QString line; // empty: no notice
    } cases[] = {
        {3, 2, "Ann", "Viva", "Ann disconnected."},
        {3, 4, "Bob", "<Waiting>", "Bob disconnected."},
        {1, 3, "Cy", "<Waiting>", "Cy disconnected."},
        {3, 3, "Cy", "Klick", "Cy disconnected."},
        {1, 2, "", "Viva", ""}, // the computer's own name: no notice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " seat " << c.seat);
        // A fresh table for each case, so names and eyes from the previous case do not carry over.
        SetUp();
        login(1);
        feed("CMD_startgame+You+1+" + QByteArray::number(c.type) + "+");
        // An empty name means no one was announced there, and the seat keeps its default name.
        if (!c.shown.isEmpty())
            feed("CMD_newplayerinfo+" + QByteArray::number(c.seat) + "+" + c.shown);
        // The seat is marked just watching first, so the check below sees the departure clear the
        // eyes.
        feed("CMD_justwatching+" + QByteArray::number(c.seat) + "+1");
        const int lines = chatLines().size();
        feed("CMD_playerdisconnected+" + QByteArray::number(c.seat) + "+" + c.shown);
        EXPECT_EQ(name(c.seat), c.after);
        EXPECT_FALSE(control("image_eyes", c.seat)->isVisibleTo(table.get()));
        if (c.line.isEmpty())
            EXPECT_EQ(chatLines().size(), lines);
        else
            EXPECT_EQ(lastLine(), c.line);
    }
}

// The notices are compared character for character against the exact strings the table shows.
TEST_F(TableTest, VersionNoticesKeepTheirTexts) {
    login(1);
    feed("CMD_havewrongversion+Ann");
    EXPECT_EQ(lastLine(), "Ann has a different version of the game then you.");
    feed("CMD_wrongversion");
    EXPECT_EQ(lastLine(), "You have a differnt version of the game then the host.");
    EXPECT_TRUE(table->state().connected()) << "a wrong version does not disconnect";
}

// CMD_full shows a message box, hides the window and emits closed once.
TEST_F(TableTest, FullTableShowsTheBoxThenCloses) {
    table->show();
    int closed = 0;
    QObject::connect(table.get(), &Tchat::closed, [&] { ++closed; });
    feed("CMD_full");
    EXPECT_EQ(boxes, QStringList{"Game is full"});
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(closed, 1) << "closing the main window ends the program";
}

// Half of kMaxPending is held without complaint; the next read pushes the pending bytes past the
// limit, so they are dropped and one error is reported.
TEST_F(TableTest, OversizedMessageIsDroppedAndTheNextOneRead) {
    login(1);
    table->session().receive(QByteArray(TableSession::kMaxPending / 2, 'x'));
    EXPECT_TRUE(errors.isEmpty());
    table->session().receive(QByteArray(TableSession::kMaxPending, 'x'));
    EXPECT_EQ(errors.size(), 1);
    // The tail of the dropped message ends at its end byte and is ignored as junk.
    table->session().receive("xxxx\xff"
                             "CMD_newplayerinfo+2+Ann\xff");
    while (!table->session().receivedlist().isEmpty())
        table->session().Timer1Timer();
    EXPECT_EQ(name(2), "Ann");
}

// A right-click on a seat opens the seat menu only on seat 1's table; seat 2 gets nothing.
TEST_F(TableTest, SeatPopupOnlyOnTheHostingTable) {
    login(2);
    QLabel* seat3 = label("label_playername", 3);
    emit seat3->customContextMenuRequested(QPoint(2, 2));
    EXPECT_FALSE(table->seatMenu()->isVisible()) << "slot 2 is not the hosting player";
}

TEST_F(TableTest, SlotOneIsTheHostingPlayerAndItsPopupRemovesTheSeatClicked) {
    login(1);
    QLabel* seat3 = label("label_playername", 3);
    emit seat3->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(table->seatMenu()->isVisible());
    // The kick carries the own seat 1 and the clicked seat 3.
    table->seatMenu()->actions().first()->trigger(); // "Remove From Game" for the seat clicked
    table->seatMenu()->hide();
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_kickhim+1+3+\xff"});
}

// Both the start button and the start menu action check the connection first: unconnected, each
// shows a box and does not call the opener; after log-in, each calls it and no box is added.
TEST_F(TableTest, StartGameNeedsTheConnection) {
    int opened = 0;
    table->setGameStartOpener([&] { ++opened; });
    auto* start = table->findChild<QAbstractButton*>("button_start");
    start->click();
    table->startGameAction()->trigger();
    EXPECT_EQ(boxes, (QStringList{"You are not connected", "You are not connected"}));
    EXPECT_EQ(opened, 0);
    login(1);
    start->click();
    table->startGameAction()->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(boxes.size(), 2);
}

TEST_F(TableTest, MenusSendKickAndJustWatchOnlyWhenConnected) {
    auto action = [this](QMenu* menu, const char* text) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(text)) return a;
        return nullptr;
    };
    // setPopupSeat picks the seat the seat menu acts on without showing the menu.
    table->setPopupSeat(3);
    action(table->seatMenu(), "Remove From Game")->trigger();
    table->justWatchAction()->trigger();
    EXPECT_TRUE(sent.isEmpty()) << "nothing goes out before the log-in";

    login(1);
    table->setPopupSeat(3);
    action(table->seatMenu(), "Remove From Game")->trigger();
    action(table->seatMenu(), "Set to Just Watch")->trigger();
    action(table->seatMenu(), "Unset Just Watch")->trigger();
    table->justWatchAction()->trigger();
    // Triggering sends a request but leaves the action unchecked; only the host's justwatching for
    // the own seat checks it, so the next trigger sends off (2) instead of on (1).
    EXPECT_FALSE(table->justWatchAction()->isChecked()) << "checked only when the host answers";
    feed("CMD_justwatching+1+1");
    table->justWatchAction()->trigger();
    // Only when hosting does the spy list's remove action kick the selected spectator, here seat 5
    // from the entry "5: Sam".
    spy->setHosting(true);
    spy->add("5: Sam");
    spy->list()->setCurrentRow(0);
    spy->removeAction()->trigger();
    EXPECT_EQ(sent, (QList<QByteArray>{"CMD_kickhim+1+3+\xff", "CMD_justwatch+3+1\xff",
                                       "CMD_justwatch+3+2\xff", "CMD_justwatch+1+1\xff",
                                       "CMD_justwatch+1+2\xff", "CMD_kickhim+1+5+\xff"}));
    sent.clear();
    spy->setHosting(false);
    spy->removeAction()->trigger();
    EXPECT_TRUE(sent.isEmpty()) << "only the hosting player removes spectators";
}

// Chat is not sent before log-in. After it, the text goes out behind the own seat with a '+'
// inside kept as typed; an incoming line's text before '|' is shown and the colour after it is not
// printed.
TEST_F(TableTest, ChatGoesOutWithTheSeatAndComesBackThroughTheDispatch) {
    table->chat()->entry()->setText("early");
    table->chat()->sendit();
    EXPECT_TRUE(sent.isEmpty());
    login(2, "Ann");
    table->chat()->entry()->setText("hello + all");
    table->chat()->sendit();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("CMD_chat+2+hello + all|")) << sent[0].toStdString();
    feed("CMD_chat+Ann chats: hello + all|clBlack");
    EXPECT_EQ(lastLine(), "Ann chats: hello + all");
    feed("CMD_action+Ann waves|clRed");
    EXPECT_EQ(lastLine(), "Ann waves");
}

// A phrase button sends an action line and starts a guard counted on Timer1 ticks. A click while
// it counts is not sent, and not sent later either: after the guard, one more click gives only the
// second message.
TEST_F(TableTest, PhraseGuardKeepsTheTimerOnlyWhileItCounts) {
    login(1);
    EXPECT_FALSE(table->session().timerRunning());
    table->chat()->phrases()->button(1)->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("CMD_action+1+says: "));
    EXPECT_TRUE(table->session().timerRunning()) << "the guard counts on Timer1 ticks";
    table->chat()->phrases()->button(2)->click();
    EXPECT_EQ(sent.size(), 1) << "a second phrase waits for the guard";
    // At most 101 ticks, ending early once the guard has stopped the timer.
    for (int i = 0; i < 101 && table->session().timerRunning(); ++i)
        table->session().Timer1Timer();
    EXPECT_FALSE(table->chat()->guardCounting());
    EXPECT_FALSE(table->session().timerRunning());
    table->chat()->phrases()->button(2)->click();
    EXPECT_EQ(sent.size(), 2);
}

// FormClose returns whether the place was saved: the same frame as the stored place saves nothing;
// after a resize it saves once, keeping the top-left corner with a new size.
TEST_F(TableTest, ClosingSavesThePlaceOnlyWhenItChanged) {
    int saved = 0;
    table->preferences().setStore({nullptr, [&](const Settings&) {
                                       ++saved;
                                       return true;
                                   }});
    table->show();
    const QRect place = table->frameGeometry();
    table->setStoredPlace(place);
    EXPECT_FALSE(table->FormClose());
    EXPECT_EQ(saved, 0);
    table->resize(table->size() + QSize(40, 30));
    EXPECT_TRUE(table->FormClose());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(table->storedPlace().topLeft(), place.topLeft());
    EXPECT_NE(table->storedPlace(), place);
}

// The client area stays at least 772 by 493, the smallest size at which the board fits at scale 1.
TEST_F(TableTest, ClientAreaNeverShrinksBelowTheBoard) {
    table->show();
    table->resize(300, 200);
    EXPECT_GE(table->centralWidget()->width(), 772);
    EXPECT_GE(table->centralWidget()->height(), 493);
}

} // namespace
