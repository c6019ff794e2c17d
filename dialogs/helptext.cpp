// The words of the help page. The rules here follow the host's own counting;
// where this table differs from other tables it says so.
#include "helptext.h"

namespace helptext {

// Thelp shows this page in a QTextBrowser that opens links only inside the page, so each "#deal"
// style link in the top line scrolls to the empty anchor with that name; renaming a section means
// changing both. Each img src must be one of the names Thelp registers as image resources. The
// width and height are the picture's logical size, half of the pixels it is painted with:
// "art:run" is three cards 45 apart, 50 + 2 × 45 = 140 wide and 68 high.
QString page() {
    // The raw literal ends at the first right parenthesis followed by a double quote, so new text
    // must never contain that pair; a quoted phrase inside brackets, such as ("Set to Just
    // Watch"), is fine because the quote comes before the bracket. The sample hands in the
    // pictures must match the words: the show picture is the 4, 5 and 6 and the Jack of spades,
    // then a gap and the 5 of spades, counting 8 for fifteens, 2 for the pair and 6 for the two
    // runs, plus 1 for nobs, 17 in all.
    return QStringLiteral(R"(
<p><a href="#deal">The deal and the crib</a> &middot; <a href="#starter">The starter</a> &middot;
<a href="#play">The play</a> &middot; <a href="#show">The show</a> &middot;
<a href="#winning">Winning</a> &middot; <a href="#table">Using the table</a> &middot;
<a href="#chat">Chat</a> &middot; <a href="#others">Watching and the tally</a></p>

<p>Cribbage is a race around the peg board. Points come from the cards you lay
in the play and from the hands you show afterwards. The host of the game deals,
judges every card and counts every hand; your table only shows what it says.</p>

<h2><a name="deal"></a>The deal and the crib</h2>
<p>The first dealer of a game is the player who hosts it; after that the deal
passes to the next player each round. The dealer owns the <b>crib</b>, a
spare hand made of cards the players give away.</p>
<ul>
<li><b>Two players:</b> six cards each. Each gives <b>two</b> to the crib and keeps four.</li>
<li><b>Three players:</b> five cards each. Each gives <b>one</b>; the fourth crib card
comes from the top of the stock.</li>
<li><b>Four players:</b> five cards each, and each gives <b>one</b>.</li>
<li><b>Partners:</b> four players as two teams, the players sitting across from each
other (seats 1 and 3 against 2 and 4). Partners share one score: when one pegs,
both pegs of the team move.</li>
</ul>
<p>Keep the cards that work together. Into your own crib give cards that score; into
another player's crib give cards that are hard to use.</p>

<h2><a name="starter"></a>The starter and his heels</h2>
<p>When the crib is full, the top card of the stock is turned up: the
<b>starter</b>. It belongs to every hand and to the crib in the show, but nobody
plays it. If the starter is a <b>Jack</b>, the dealer pegs <b>2 for his heels</b>
at once; that alone can win a close game.</p>
<p><img src="art:heels" width="150" height="76"></p>

<h2><a name="play"></a>The play</h2>
<p>The player after the dealer leads. In turn, each lays one card and says the
running count: number cards count their number, an Ace 1, and the 10, Jack,
Queen and King 10 each. The count may never pass <b>31</b>.</p>
<table cellspacing="0" cellpadding="3" border="1">
<tr><th align="left">The card you lay</th><th>Points</th></tr>
<tr><td>makes the count exactly 15</td><td align="center">2</td></tr>
<tr><td>makes the count exactly 31</td><td align="center">2</td></tr>
<tr><td>pairs the card before it (same rank: a Jack pairs only with a Jack)</td><td align="center">2</td></tr>
<tr><td>makes three of a kind with the two before it</td><td align="center">6</td></tr>
<tr><td>makes four of a kind</td><td align="center">12</td></tr>
<tr><td>completes a run with the cards just before it, in any order (4, 6, 5 is a run of three)</td><td align="center">1 a card</td></tr>
<tr><td>is the last card of the round and does not make 31</td><td align="center">1</td></tr>
</table>
<p>A repeated rank breaks a run: 3, 4, 4, 5 scores no run for the 5.
<b>At this table an Ace may also follow a King in a run</b>: Queen, King, Ace is a run of
three, and Jack, Queen, King, Ace is a run of four (and 31). King, Ace, 2 is no run.</p>
<p><img src="art:run" width="140" height="68"></p>
<p><b>Go.</b> When you hold no card that fits under 31, the table says "go" for you
and the turn passes. When nobody can play, the last player to lay a card pegs
<b>1 for the go</b> (nothing more if he made 31). The count starts again at 0 and the
player after him leads. Once your cards are gone, the others play on without you.</p>

<h2><a name="show"></a>The show</h2>
<p>After the last card, each hand is counted together with the starter, starting
with the player after the dealer and ending with the dealer, who then counts the
crib as well. A hand that wins the game stops the show there: the hands after it
are not counted.</p>
<ul>
<li><b>Fifteens:</b> 2 for every different set of cards that adds up to 15.</li>
<li><b>Pairs:</b> 2 for every pair; three of a kind is three pairs (6), four of a kind six pairs (12).</li>
<li><b>Runs:</b> 1 a card for every run of three or more ranks in a row. Runs that share
cards all count: 3, 4, 4, 5 is a double run of three (6). <b>Here too an Ace may follow a
King</b>: Queen, King, Ace counts as a run of three.</li>
<li><b>Flush:</b> 4 when the four cards of the hand are one suit, 5 when the starter is
that suit too. The crib is counted like a hand: its four cards of one suit score 4,
and 5 with the starter.</li>
<li><b>Nobs:</b> 1 for the Jack in your hand of the starter's suit.</li>
</ul>
<p><img src="art:show" width="300" height="68"></p>
<p>This hand (4, 5, 6 and the Jack of spades, with the 5 of spades turned up) counts
"fifteen two, four, six, eight", a pair is ten, two runs of three make sixteen, and
one for his nob is seventeen.</p>

<h2><a name="winning"></a>Winning</h2>
<p>The player who starts a game chooses <b>Play to 121</b> or <b>Play to 61</b> and the
kind of game. The first to reach 121 (or 61) wins at once, in the middle of the play
or the show if that is where the point comes.</p>
<p><img src="art:pegs" width="120" height="22"></p>
<p>Each seat has two pegs in its colour on the board: the front peg shows the score,
the back peg the score before the last points.</p>

<h2><a name="table"></a>Using the table</h2>
<ul>
<li><b>Starting:</b> the player who hosts starts a game with the <b>Start</b> button or
<b>File &rsaquo; Start Game</b>, and picks the points and the kind of game.</li>
<li><b>Your turn:</b> your mat lights up and the line under the board says what is
wanted. <b>Click</b> a card to choose it: for the crib click one or two cards (click
again to take one back), then <b>OK</b>; in the play a click lays the card.</li>
<li><b>Right-click</b> your hand to sort it. The player who hosts can right-click a
player's name to remove the player or to let the computer play that seat
("Set to Just Watch").</li>
<li><b>Keys:</b> <b>1</b>&ndash;<b>6</b> press the card in that place of your hand,
<b>Enter</b> presses OK (or Done), <b>S</b> sorts, <b>H</b> asks for a hint, <b>Tab</b> goes
between your hand and the chat line, and <b>Escape</b> in the chat line gives the keys
back to your hand. <b>F1</b> opens this page.</li>
<li><b>Done:</b> after the show the counts stay on the table. Press <b>Done</b> when you
have read them; when everybody has, the next round starts. Otherwise it starts by
itself after a while (30 steps of the Bot Speed). Press on the points of a hand to
see each combination.</li>
<li><b>Options &rsaquo; Bot Speed</b> sets how fast the computer players move (and how
long the table waits after the show). Sounds, the turn sound, the chat's colours and
text size are in <b>Options</b> too, and are kept for next time.</li>
</ul>

<h2><a name="chat"></a>Chat</h2>
<ul>
<li>Type a line in the box under the chat and press <b>Enter</b> to send it to the table.</li>
<li>A line that begins with <b>/me</b> is an action: when Sam types "/me shuffles slowly", the table
shows "Sam shuffles slowly" in his action colour.</li>
<li>The <b>quick phrases</b>: each of the first nine small buttons sends its phrase
(point at a button to read it). <b>View &rsaquo; Phrase List</b> changes them. After a
phrase the buttons rest for a moment, so nobody floods the chat.</li>
<li>The tenth button, the note, opens the <b>chatter sounds</b>: short clips everybody
at the table hears. Whoever has <b>Options &rsaquo; Play Chatter Sounds</b> off sees a
line in the chat instead.</li>
<li>Right-click the chat to copy, to stop it scrolling (<b>Ctrl+S</b>) or to clear it.</li>
</ul>

<h2><a name="others"></a>Watching and the tally</h2>
<ul>
<li><b>Options &rsaquo; Just Watch</b>: the computer plays your seat while you watch;
a pair of eyes shows by your name. Choose it again to play yourself.</li>
<li><b>Spectators</b>: when the four seats are taken, newcomers watch the game.
<b>View &rsaquo; Spectators</b> lists them; the player who hosts can remove one there
with a right-click.</li>
<li><b>View &rsaquo; View Tally</b> shows your games and wins, in total and against the
players you choose, over all time and since the program started.</li>
</ul>
)");
}

} // namespace helptext
