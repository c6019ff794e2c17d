#pragma once
// Every command of the wire protocol, defined once. A misspelt name fails to
// compile. Fields are listed in order; "+" marks a body that ends with "+".
// A text field is always last and may itself hold "+".

namespace cmd {

// ---- Table to host ---------------------------------------------------------
// slot, version, name
inline constexpr char logininfo[] = "CMD_logininfo";
// requesting slot, slot to remove +
inline constexpr char kickhim[] = "CMD_kickhim";
// slot, "text|colour"; back: "name chats: text|colour"
inline constexpr char chat[] = "CMD_chat";
// slot, "text|colour"; back: "name text|colour"
inline constexpr char action[] = "CMD_action";
// starter's name, points code 1/2, game type 1-4 + (both ways)
inline constexpr char startgame[] = "CMD_startgame";
// seat, "1" computer plays it / "2" player plays it
inline constexpr char justwatch[] = "CMD_justwatch";
// seat, hand position, second position or 0 +
inline constexpr char sendcard[] = "CMD_sendcard";
// seat, hand position +; back: seat, position, cards in the count, card, total +
inline constexpr char playcard[] = "CMD_playcard";
// seat +
inline constexpr char clickdone[] = "CMD_clickdone";
// slot, "wave<n>+" (both ways)
inline constexpr char playasound[] = "CMD_playasound";

// ---- Host to table ---------------------------------------------------------
// slot
inline constexpr char sendlogininfo[] = "CMD_sendlogininfo";
// slot, name
inline constexpr char newplayerinfo[] = "CMD_newplayerinfo";
// name (to slot 1)
inline constexpr char havewrongversion[] = "CMD_havewrongversion";
// empty (to the joiner)
inline constexpr char wrongversion[] = "CMD_wrongversion";
// slot, name (to the joiner)
inline constexpr char existingplayers[] = "CMD_existingplayers";
// slot, name
inline constexpr char playerdisconnected[] = "CMD_playerdisconnected";
// seat to move, phase +
inline constexpr char nextplayer[] = "CMD_nextplayer";
// winning seat, partner or 0 +
inline constexpr char winner[] = "CMD_winner";
// empty (the refused connection)
inline constexpr char full[] = "CMD_full";
// seat, "1" / "2"
inline constexpr char justwatching[] = "CMD_justwatching";
// seat, n, then n pairs of position and card
inline constexpr char mycards[] = "CMD_mycards";
// empty: a new count +
inline constexpr char startagain[] = "CMD_startagain";
// empty: a new round +
inline constexpr char startround[] = "CMD_startround";
// seat that must give, dealer, phase +
inline constexpr char playergive[] = "CMD_playergive";
// seat +
inline constexpr char needtwo[] = "CMD_needtwo";
// seat that has given +
inline constexpr char setcrib[] = "CMD_setcrib";
// seat, position, second position or 0 +
inline constexpr char gavecards[] = "CMD_gavecards";
// starter, heels 2/0, dealer, score, partner, partner's score +
inline constexpr char turnover[] = "CMD_turnover";
// seat +
inline constexpr char toomuch[] = "CMD_toomuch";
// seat, score, kind, partner, partner's score +
inline constexpr char extra[] = "CMD_extra";
// seat, score, partner, partner's score +
inline constexpr char total31[] = "CMD_total31";
// seat, score, partner, partner's score +
inline constexpr char total15[] = "CMD_total15";
// seat, score, partner, partner's score +
inline constexpr char pegslast[] = "CMD_pegslast";
// seat, score, partner, partner's score +
inline constexpr char pegsgo[] = "CMD_pegsgo";
// seat +
inline constexpr char hegoes[] = "CMD_hegoes";
// dealer, seat or 5, score, partner, partner's score, total, 15s, pairs, runs, flush, nobs, cards +
inline constexpr char endscore[] = "CMD_endscore";
// slot that may press Done, or 0 +
inline constexpr char final[] = "CMD_final";
// slot, type, threshold, phase, dealer, seat to move, four scores +
inline constexpr char loadstats[] = "CMD_loadstats";
// seat, cards held +
inline constexpr char theircards[] = "CMD_theircards";
// starter, total, n, then n card numbers
inline constexpr char middlecards[] = "CMD_middlecards";

} // namespace cmd
