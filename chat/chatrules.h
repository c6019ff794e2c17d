#pragma once
// The chat's rules as pure functions: what the entry line and the phrase
// buttons send, how a received chat or action body is read, where a link sits
// in the pane's text, and the flood guard of the phrase buttons.
#include "colourtext.h"
#include "message.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace chat {

using colourtext::Colour;

constexpr Colour kSystemColour = colourtext::rgb(0, 0, 255); // the table's own notices
constexpr Colour kFallbackColour =
    colourtext::rgb(255, 0, 0); // a received line without a readable colour
constexpr Colour kPaneBackground = colourtext::rgb(0xFA, 0xED, 0xC1);
constexpr Colour kPaneText = colourtext::rgb(0x39, 0x39, 0x29);

inline const QString kEntryPlaceholder = QStringLiteral("<Enter Chat Here>");
constexpr int kPhraseCount = 10;

// The built-in phrase of button n (1..10); empty outside that range.
QString defaultPhrase(int n);

using proto::fromWire;
using proto::oneLine;
using proto::toWire;

// The most a chat or action text takes on the wire. The host closes a connection
// whose unfinished message passes 64 KiB; a well-behaved table never comes near.
constexpr qsizetype kMaxLineBytes = proto::kMaxTextBytes;

// What Enter in the entry line does. `seat` is the own seat from the log-in,
// 0 while not logged in.
struct SendOutcome {
    std::optional<QByteArray> message; // the whole message, end byte included
    bool clearEntry = false;
};
SendOutcome sendit(const QString& entry, int seat, Colour textColour, Colour actionColour);

// The action message of a phrase button (1..9).
QByteArray phraseMessage(const QString& phrase, int seat, Colour actionColour);

// A received CMD_chat or CMD_action body ("<line>|<colour>").
struct ChatLine {
    QString text;
    Colour colour = kFallbackColour;
};
ChatLine chatrecieved(const QByteArray& body);

// A link in the pane's plain text: the characters [start, start + length).
struct Link {
    int start = 0;
    int length = 0;
    QString text;
    bool operator==(const Link&) const = default;
};

// The link that covers the character at `pos` of `text`, if any. The token is
// the run of characters around `pos` up to a space, CR or LF; the first link
// prefix found in it (in prefix order, case ignored) starts the link, which
// ends at the token's end and loses trailing characters that are not ASCII
// letters, digits or "/". It must be longer than its prefix.
std::optional<Link> findLink(const QString& text, int pos);

// The address handed to the desktop: a "www." link is opened as http.
QUrl linkUrl(const QString& link);

// Whether a link from the chat may be opened: http, https and mailto only. Any other
// scheme stays plain text in the pane (no hand, no click).
bool opensLink(const QUrl& url);

// Gates the phrase buttons: a phrase clears the ready flag, and the owner's
// receive-queue timer calls tick() after each queue step; after 101 ticks the
// flag is set again.
class FloodGuard {
  public:
    static constexpr int kLimit = 100;
    bool ready() const { return ready_; }
    // Takes the flag: true (and now counting) when a phrase may go.
    bool take();
    void tick();
    // True while ticks are needed; an owner may stop an otherwise idle timer
    // when this is false.
    bool counting() const { return !ready_; }
    int ticks() const { return count_; }

  private:
    bool ready_ = true;
    int count_ = 0;
};

} // namespace chat
