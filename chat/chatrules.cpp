#include "chatrules.h"
#include "commands.h"

#include "message.h"

#include <array>

namespace chat {
namespace {

const std::array<QString, kPhraseCount> kDefaultPhrases{
    QStringLiteral("Way To Go!"),
    QStringLiteral("Good One!"),
    QStringLiteral("Nice Try!"),
    QStringLiteral("Excellent!"),
    QStringLiteral("Brilliant!"),
    QStringLiteral("Wow, WTG!"),
    QStringLiteral("Thanks!"),
    QStringLiteral("Way To Go Teamie!"),
    QStringLiteral("Good Game Everyone!"),
    QStringLiteral("/me waves \"Good-Bye\""),
};

// "https://" is not found inside "http://", so it has a place of its own right after it.
constexpr std::array<QLatin1StringView, 9> kPrefixes{
    QLatin1StringView("http://"),   QLatin1StringView("https://"),
    QLatin1StringView("ftp://"),    QLatin1StringView("file://"),
    QLatin1StringView("gopher://"), QLatin1StringView("telnet://"), QLatin1StringView("news:"),
    QLatin1StringView("mailto:"),   QLatin1StringView("www."),
};

bool isBreak(QChar c) {
    // The pane's paragraph separators count as line feeds.
    return c == u' ' || c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

bool endsLink(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/';
}

QByteArray action(int seat, const QString& text, Colour colour) {
    return proto::message(
        cmd::action,
        {seat, proto::toWire(text, kMaxLineBytes) + '|' + colourtext::toText(colour).toLatin1()},
        proto::Trail::None);
}

} // namespace

QString defaultPhrase(int n) {
    return n >= 1 && n <= kPhraseCount ? kDefaultPhrases[n - 1] : QString();
}

SendOutcome sendit(const QString& entry, int seat, Colour textColour, Colour actionColour) {
    if (seat <= 0) return {};
    SendOutcome out;
    out.clearEntry = true;
    if (entry.isEmpty()) return out;
    if (!entry.startsWith(u'/')) {
        out.message = proto::message(cmd::chat,
                                     {seat, proto::toWire(entry, kMaxLineBytes) + '|' +
                                                colourtext::toText(textColour).toLatin1()},
                                     proto::Trail::None);
    } else if (entry.startsWith(QLatin1StringView("/me"))) {
        // The first four characters go, whatever the fourth is.
        out.message = action(seat, entry.mid(4), actionColour);
    }
    return out;
}

QByteArray phraseMessage(const QString& phrase, int seat, Colour actionColour) {
    if (phrase.startsWith(QLatin1StringView("/me ")))
        return action(seat, phrase.mid(4), actionColour);
    return action(seat, QStringLiteral("says: ") + phrase, actionColour);
}

ChatLine chatrecieved(const QByteArray& body) {
    // A peer could hide line breaks in its text to forge extra lines in
    // everyone's pane; a received line stays one line.
    const qsizetype bar = body.indexOf('|');
    if (bar < 0) return {oneLine(fromWire(body)), kFallbackColour};
    const auto colour = colourtext::fromText(QString::fromLatin1(body.mid(bar + 1)));
    return {oneLine(fromWire(body.left(bar))), colour.value_or(kFallbackColour)};
}

std::optional<Link> findLink(const QString& text, int pos) {
    if (pos < 0 || pos >= text.size() || isBreak(text[pos])) return std::nullopt;
    int from = pos;
    while (from > 0 && !isBreak(text[from - 1]))
        --from;
    int to = pos + 1;
    while (to < text.size() && !isBreak(text[to]))
        ++to;
    const QStringView token = QStringView(text).mid(from, to - from);

    for (QLatin1StringView prefix : kPrefixes) {
        const qsizetype at = token.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        // The first prefix found decides, link or not.
        qsizetype end = token.size();
        while (end > at && !endsLink(token[end - 1]))
            --end;
        if (end - at <= prefix.size()) return std::nullopt;
        const int start = from + int(at);
        return Link{start, int(end - at), text.mid(start, end - at)};
    }
    return std::nullopt;
}

QUrl linkUrl(const QString& link) {
    if (link.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("http://") + link, QUrl::TolerantMode);
    return QUrl(link, QUrl::TolerantMode);
}

bool opensLink(const QUrl& url) {
    // Links come from other people: only the web and mail are handed to the desktop;
    // file, telnet, news and the like could run or reveal things on this machine.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) return false;
    if (scheme == QLatin1StringView("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https")) &&
           !url.host().isEmpty();
}

bool FloodGuard::take() {
    if (!ready_) return false;
    ready_ = false;
    count_ = 0;
    return true;
}

void FloodGuard::tick() {
    if (ready_) return;
    if (++count_ > kLimit) {
        ready_ = true;
        count_ = 0;
    }
}

} // namespace chat
