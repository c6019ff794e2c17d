// The game as a table shows it: lines, cues and their order, the state the
// host's messages leave, the moves sent, and hostile fields dropped whole.
#include "clientfixture.h"

namespace {

// Each case seats me, feeds one score message and compares every recorded line in order, so a cue
// said before or after its line counts as a difference: CMD_total15 at seat 2 expects the points
// cue first, while CMD_pegsgo expects it last. In these cases the points cue comes only when the
// scoring seat is mine or, at a type 4 table, my partner's: seat 4 hears seat 2's points.
TEST_F(ClientTest, ScoreEventsWriteTheirLinesWithTheCueWhereItBelongs) {
    // type goes to sitDown as the table type; expected lists the lines in the order they must be
    // said, and an empty list means nothing at all is said.
    struct Case {
        int type, myseat;
        QByteArray msg;
        QStringList expected;
    } cases[] = {
        {3, 2, "CMD_pegsgo+2+7+4+0+", {"peg: 2 7", "line: You peg 1 for the Go", "cue: points"}},
        {3, 1, "CMD_pegsgo+2+7+4+0+", {"peg: 2 7", "line: Bob pegs 1 for the Go"}},
        {3,
         2,
         "CMD_pegslast+2+8+4+0+",
         {"peg: 2 8", "line: You peg 1 for Last Card", "cue: points"}},
        {3, 2, "CMD_total15+2+9+4+0+", {"cue: points", "peg: 2 9", "line: You peg 2 for Total 15"}},
        {3, 3, "CMD_total31+2+9+4+0+", {"peg: 2 9", "line: Bob pegs 2 for Total 31"}},
        {3, 2, "CMD_total31+2+9+4+0+", {"cue: points", "peg: 2 9", "line: You peg 2 for Total 31"}},
        {3,
         2,
         "CMD_extra+2+14+1+4+0+",
         {"peg: 2 14", "line: You peg 12 for a Double Pair Royal", "cue: points"}},
        {3, 1, "CMD_extra+2+8+2+4+0+", {"peg: 2 8", "line: Bob pegs 6 for a Pair Royal"}},
        {3, 1, "CMD_extra+3+2+3+1+0+", {"peg: 3 2", "line: Cy pegs 2 for a Pair"}},
        {3, 1, "CMD_extra+3+5+4+1+0+", {"peg: 3 5", "line: Cy pegs 3 for a Run of 3"}},
        {3, 1, "CMD_extra+3+8+9+1+0+", {"peg: 3 8", "line: Cy pegs 8 for a Run of 8"}},
        {3, 1, "CMD_extra+3+8+12+1+0+", {"peg: 3 8"}}, // an unknown kind moves the pegs only
        {3, 4, "CMD_hegoes+3+", {"line: Cy GO!!", "cue: go"}},
        {3, 3, "CMD_hegoes+3+", {"line: You GO!!", "cue: go"}},
        // Partners: both pegs move, and the partner's own table hears the points.
        {4,
         4,
         "CMD_total15+2+9+4+9+",
         {"peg: 2 9", "peg: 4 9", "cue: points", "line: Bob pegs 2 for Total 15"}},
        {4, 1, "CMD_pegsgo+2+9+4+9+", {"peg: 2 9", "peg: 4 9", "line: Bob pegs 1 for the Go"}},
        // Heels: the dealer's line, pegs and cue.
        {3,
         2,
         "CMD_turnover+11+2+2+2+4+0+",
         {"line: You peg 2 for the knob.", "peg: 2 2", "cue: points"}},
        {4,
         4,
         "CMD_turnover+11+2+2+2+4+2+",
         {"line: Bob pegs 2 for the knob.", "peg: 2 2", "peg: 4 2", "cue: points"}},
        {3, 1, "CMD_turnover+12+0+2+0+4+0+", {}},
    };
    for (const Case& c : cases) {
        // The trace names the message and the seat, so a failing entry can be told apart from the
        // others.
        SCOPED_TRACE(c.msg.toStdString() + " at seat " + std::to_string(c.myseat));
        fresh();
        sitDown(c.myseat, c.type);
        // Naming my own seat lets the expectations show that my own scores read You and not the
        // name.
        if (c.myseat <= 4) feed("CMD_newplayerinfo+" + QByteArray::number(c.myseat) + "+Me");
        // Cleared after seating, so the comparison holds only what c.msg produced.
        said.clear();
        feed(c.msg);
        EXPECT_EQ(said, c.expected);
        // A case must also leave no error, so it cannot pass by having its message rejected.
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    }
}

// One round from seat 1 at a type 1 table: the crib picks, then the play. OK sends the picks, but
// the hand only shrinks when CMD_gavecards comes back (6 to 4 cards). A play click sends one
// CMD_playcard and nothing more until the host answers, either by laying the card or with
// CMD_toomuch, which reopens the turn.
TEST_F(ClientTest, TurnsToGiveAndToPlay) {
    sitDown(1, 1);
    feed("CMD_mycards+1+6+1+1+2+14+3+27+4+40+5+13+6+26");
    feed("CMD_playergive+1+1+1+");
    EXPECT_EQ(said, (QStringList{"status: Choose 2 cards to send to the crib.", "cue: turn"}));
    EXPECT_TRUE(state().picking());
    EXPECT_EQ(state().turnMat(), 1);
    EXPECT_EQ(state().dealer(), 1);
    EXPECT_EQ(state().fan(2), 6);
    // Picks go out with OK; the card given leaves the hand when the host accepts it.
    session->game().cardimagesMouseDown(2, true);
    session->game().button_okClick();
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_sendcard+1+2+0+\xff"});
    EXPECT_EQ(said.last(), "status: Waiting on other players..");
    EXPECT_FALSE(state().picking());
    feed("CMD_needtwo+1+");
    EXPECT_EQ(said.last(), "status: You need to choose two cards.");
    EXPECT_TRUE(state().picking());
    session->game().cardimagesMouseDown(5, true);
    // With card 5 picked beside card 2, OK is shown again.
    EXPECT_TRUE(state().hand().okVisible());
    session->game().button_okClick();
    EXPECT_EQ(sent.last(), "CMD_sendcard+1+2+5+\xff");
    said.clear();
    // The hand drops from six cards to four only on this echo, and the only thing said is the
    // crib-card cue.
    feed("CMD_gavecards+1+2+5+");
    EXPECT_EQ(state().hand().cards().size(), 4);
    EXPECT_EQ(said, QStringList{"cue: cribcard"});
    // Seat 2's fan goes from 6 to 4 once its crib is set.
    feed("CMD_setcrib+2+");
    EXPECT_EQ(state().fan(2), 4);

    // The play: another's turn, then mine; a card goes once, a refused one reopens the turn.
    said.clear();
    sent.clear();
    feed("CMD_nextplayer+2+3+");
    EXPECT_EQ(said, QStringList{"status: Bob's turn."});
    // On Bob's turn a click sends nothing.
    session->game().cardimagesMouseDown(1, true);
    EXPECT_TRUE(sent.isEmpty()) << "not my turn";
    // Seat 2 lays card 13 with a running total of 10, so its fan loses one card (4 to 3) and the
    // strip holds the card.
    feed("CMD_playcard+2+1+1+13+10+");
    EXPECT_EQ(state().fan(2), 3);
    EXPECT_EQ(state().strip(), QList<int>{13});
    EXPECT_EQ(state().running(), 10);
    feed("CMD_nextplayer+1+3+");
    EXPECT_EQ(said.mid(said.size() - 2), (QStringList{"status: Your Turn.", "cue: turn"}));
    // Two clicks in a row send only the first card; the second is held back because no answer has
    // come yet.
    session->game().cardimagesMouseDown(3, true);
    session->game().cardimagesMouseDown(4, true);
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_playcard+1+3+\xff"})
        << "one card until the host answers";
    // The refusal shows the status and the wrong cue and opens the turn again, so the next click
    // on card 4 goes out.
    feed("CMD_toomuch+1+");
    EXPECT_EQ(said.mid(said.size() - 2), (QStringList{"status: Invalid Card.", "cue: wrong"}));
    session->game().cardimagesMouseDown(4, true);
    EXPECT_EQ(sent.last(), "CMD_playcard+1+4+\xff");
    // The echo takes card 4 out of the hand (slotOf gives -1) and adds 40 to the strip after 13.
    feed("CMD_playcard+1+4+2+40+11+");
    EXPECT_EQ(state().hand().slotOf(4), -1);
    EXPECT_EQ(state().strip(), (QList<int>{13, 40}));
    // CMD_startagain empties the strip and puts the running total back to 0.
    feed("CMD_startagain+");
    EXPECT_TRUE(state().strip().isEmpty());
    EXPECT_EQ(state().running(), 0);
}

// For each case the round is reset with CMD_final, the shows are fed, and only the lines said at
// CMD_startround are checked. Only the start, such as "-Bob", and the end of the line are pinned.
TEST_F(ClientTest, LeaderLines) {
    struct Case {
        const char* what;
        int type, myseat;
        QList<QByteArray> shows;
        QString startsWith, endsWith; // empty: no line
    } cases[] = {
        {"nobody scored", 3, 1, {}, {}, {}},
        {"equal scores: the lower seat leads",
         3,
         1,
         {"CMD_endscore+1+2+9+4+0+9+4+2+3+0+0+", "CMD_endscore+1+3+9+1+0+9+4+2+3+0+0+"},
         "-Bob",
         "."},
        {"I lead", 3, 2, {"CMD_endscore+1+2+9+4+0+9+4+2+3+0+0+"}, "-You", "."},
        {"partners", 4, 1, {"CMD_endscore+1+4+9+2+9+9+4+2+3+0+0+"}, "-Bob and Di ", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        sitDown(c.myseat, c.type);
        // Thirty generator seeds are tried, so whatever the generator picks, the line must keep
        // its fixed start and end.
        for (int seed = 0; seed < 30; ++seed) {
            session->game().rng().seed(seed);
            feed("CMD_final+0+");
            for (const QByteArray& m : c.shows)
                feed(m);
            said.clear();
            feed("CMD_startround+");
            const QStringList lines = said.filter("line: ");
            // An empty start means no line may be said for any seed.
            if (c.startsWith.isEmpty()) {
                EXPECT_TRUE(lines.isEmpty()) << lines.join("; ").toStdString();
                continue;
            }
            // ASSERT ends the test on a wrong count, so lines[0] is never read from an empty list.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].startsWith("line: " + c.startsWith)) << lines[0].toStdString();
            EXPECT_TRUE(lines[0].endsWith(c.endsWith));
        }
    }
}

// Seated at 1 at a type 4 table, three endscore messages fill seat 3's hand, seat 2's pointless
// hand and section 5, the crib, and each section is read back. Three roundover cues are heard in
// all.
TEST_F(ClientTest, ShowSectionsHoldTheirPointLines) {
    sitDown(1, 4);
    feed("CMD_final+1+");
    EXPECT_TRUE(state().showVisible());
    EXPECT_EQ(said.last(), "status: Posting Scores, Please Wait...");
    feed("CMD_endscore+2+3+47+1+47+7+4+0+3+0+0+2+16+30+49+22+");
    const TableState::ShowSection& s3 = state().section(3);
    EXPECT_EQ(s3.name, "Cy");
    EXPECT_EQ(s3.score, 47);
    EXPECT_EQ(s3.cards, (QList<int>{2, 16, 30, 49, 22}));
    EXPECT_EQ(s3.lines,
              (QStringList{"4 for Fifteens", "3 for Runs", "--------------", "7 - Hand Total"}));
    EXPECT_EQ(state().score(1), 47) << "the partner's pegs follow";
    EXPECT_EQ(state().section(1).score, 47);
    // Every point can be explained: cards 2, 16, 30, 49, 22 are 2C 3D 4H TS 9D.
    EXPECT_EQ(s3.combinations, (QStringList{QString::fromUtf8("15: 2\u2663 3\u2666 10\u2660"),
                                            QString::fromUtf8("15: 2\u2663 4\u2665 9\u2666"),
                                            QString::fromUtf8("run: 2\u2663 3\u2666 4\u2665")}));
    // The spoken count adds as it goes: two fifteens make two and four, and the run of three
    // brings it to seven, the Hand Total.
    EXPECT_EQ(s3.aloud, "fifteen two, fifteen four, and a run of three is seven");
    // A hand with no points still gets the divider and a 0 total.
    feed("CMD_endscore+2+2+5+4+5+0+0+0+0+0+0+1+2+3+4+5+");
    EXPECT_EQ(state().section(2).lines,
              (QStringList{"No Points Scored", "--------------", "0 - Hand Total"}));
    feed("CMD_endscore+2+5+0+0+0+9+2+2+0+4+1+1+2+3+4+5+");
    EXPECT_EQ(state().section(5).name, "Crib Hand");
    EXPECT_EQ(state().section(5).lines,
              (QStringList{"2 for Fifteens", "2 for Pairs", "4 for a Flush", "1 for a Knob",
                           "--------------", "9 - Crib Total"}));
    EXPECT_EQ(said.filter("cue: roundover").size(), 3);
    // Done goes out only from the seat the host named.
    session->game().button_doneClick();
    EXPECT_EQ(sent, QList<QByteArray>{"CMD_clickdone+1+\xff"});
    // After CMD_final+0+ the same button sends nothing, so sent keeps its one message.
    feed("CMD_final+0+");
    session->game().button_doneClick();
    EXPECT_EQ(sent.size(), 1);
}

// Each case feeds CMD_winner with a seat and a partner (0 for none) and expects the same text as
// cue, status, chat and line, followed by a tally entry. A win for my seat or my team adds to my
// own tally, while others are tallied by name, with partners joined by " + ". Seat 3 at a type 1
// table tallies nothing.
TEST_F(ClientTest, WinnerTextsAndTheTally) {
    struct Case {
        int type, myseat, seat, partner;
        QString text, tally;
    } cases[] = {
        {1, 1, 1, 0, "You have Won the Game!", "tally: addtomine"},
        {1, 1, 2, 0, "Bob has Won the Game!", "tally: Bob"},
        {4, 3, 1, 3, "Your team has Won the Game!", "tally: addtomine"},
        {4, 2, 1, 3, "Ann and Cy have won the Game!", "tally: Ann + Cy"},
        {1, 3, 2, 0, "Bob has Won the Game!", ""}, // a watcher counts nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        fresh();
        sitDown(c.myseat, c.type);
        feed(QStringLiteral("CMD_winner+%1+%2+").arg(c.seat).arg(c.partner).toUtf8());
        QStringList expected{"cue: winner", "status: " + c.text, "chat: " + c.text,
                             "line: " + c.text};
        if (!c.tally.isEmpty()) expected << c.tally;
        EXPECT_EQ(said, expected);
        EXPECT_TRUE(state().winner(c.seat));
        // With no partner, seat 4 is checked and must not be marked; otherwise the partner's seat
        // must be.
        EXPECT_EQ(state().winner(c.partner == 0 ? 4 : c.partner), c.partner != 0);
        // Every case ends with my hand emptied.
        EXPECT_TRUE(state().hand().cards().isEmpty());
    }
}

// Each bad message must log exactly one error and change nothing. After all nine, the hand is
// still as first dealt, and the fan, strip and starter are untouched.
TEST_F(ClientTest, AMessageWithAFieldOutOfRangeIsDroppedWhole) {
    sitDown(1, 1);
    feed("CMD_mycards+1+6+1+1+2+14");
    // Copied before the bad messages so the end can show that none of them touched the hand.
    const QList<HandModel::Card> hand = state().hand().cards();
    const QByteArray bad[] = {
        "CMD_mycards+1+2+1+5+2+53",     // a card past 52
        "CMD_mycards+1+2+7+5",          // a position past 6
        "CMD_playcard+5+1+1+13+10+",    // a seat past 4
        "CMD_playcard+2+1+1+0+10+",     // card 0 laid
        "CMD_theircards+2+9+",          // more cards than a hand holds
        "CMD_middlecards+5+10+2+13+99", // an entry past 52
        "CMD_endscore+1+6+9+1+0+0+0+0+0+0+0+",
        "CMD_gavecards+1+0+0+",
        "CMD_turnover+53+0+1+0+3+0+",
    };
    for (const QByteArray& m : bad) {
        SCOPED_TRACE(m.toStdString());
        // Cleared for each message so exactly one error is counted per message.
        errors.clear();
        feed(m);
        EXPECT_EQ(errors.size(), 1);
    }
    EXPECT_EQ(state().hand().cards(), hand);
    EXPECT_EQ(state().fan(2), 0);
    EXPECT_TRUE(state().strip().isEmpty());
    EXPECT_EQ(state().starter(), 0);
}

} // namespace
