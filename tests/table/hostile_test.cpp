// A hostile or broken host must not knock the table over: every command with
// fields out of range, missing, non-numeric or oversized is survived, and the
// table still works afterwards.
#include "tablefixture.h"

#include <random>

TEST_F(TableTest, SurvivesEveryCommandWithHostileFields) {
    // Two seats are logged in before the barrage, so commands that name seats have players to act
    // on.
    login(2);
    // Each of these 33 command names is sent 40 times, each time with a newly drawn list of
    // fields.
    const char* commands[] = {"CMD_chat",
                              "CMD_action",
                              "CMD_newplayerinfo",
                              "CMD_havewrongversion",
                              "CMD_wrongversion",
                              "CMD_existingplayers",
                              "CMD_playerdisconnected",
                              "CMD_startgame",
                              "CMD_nextplayer",
                              "CMD_winner",
                              "CMD_justwatching",
                              "CMD_mycards",
                              "CMD_startagain",
                              "CMD_startround",
                              "CMD_playergive",
                              "CMD_needtwo",
                              "CMD_setcrib",
                              "CMD_gavecards",
                              "CMD_turnover",
                              "CMD_toomuch",
                              "CMD_playcard",
                              "CMD_extra",
                              "CMD_total31",
                              "CMD_total15",
                              "CMD_pegslast",
                              "CMD_pegsgo",
                              "CMD_hegoes",
                              "CMD_endscore",
                              "CMD_final",
                              "CMD_loadstats",
                              "CMD_theircards",
                              "CMD_middlecards",
                              "CMD_playasound"};
    // Small in-range numbers, values on either side of larger limits, a negative, a non-number, an
    // empty field, the largest int and a colour-coded text.
    const QByteArray fields[] = {"0",
                                 "1",
                                 "2",
                                 "3",
                                 "4",
                                 "5",
                                 "9",
                                 "10",
                                 "13",
                                 "52",
                                 "53",
                                 "99",
                                 "-1",
                                 "x",
                                 "",
                                 "121",
                                 "2147483647",
                                 "999999999",
                                 "$00FF0000|clRed"};
    // A fixed seed makes every run feed the same 1320 lines (40 rounds of 33 commands), so a
    // failure can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round)
        for (const char* command : commands) {
            QByteArray line(command);
            // From 0 to 19 fields; 0 sends the bare command name.
            const int n = static_cast<int>(rng() % 20);
            for (int i = 0; i < n; ++i)
                line += '+' + fields[rng() % std::size(fields)];
            // Half the lines end in a trailing '+', which gives them an empty last field.
            if (rng() % 2) line += '+';
            feed(line);
        }
    // A name of 100000 bytes for seat 3 is fed after the random lines.
    feed("CMD_newplayerinfo+3+" + QByteArray(100000, 'z')); // an oversized name
    feed("CMD_newplayerinfo+4+Bo");
    // After everything above, an ordinary arrival still records its name.
    EXPECT_EQ(name(4), "Bo");
    feed("CMD_chat+Sam chats: still here|clBlack");
    // The chat shows the text without its "|clBlack" colour suffix.
    EXPECT_EQ(lastLine(), "Sam chats: still here");
    // Nothing is left waiting in the session's received list, so no fed line is still pending.
    EXPECT_TRUE(table->session().receivedlist().isEmpty());
}
