// libFuzzer target: the table's session (TableSession, TableGame, TableState) fed
// arbitrary host messages, offscreen and without a socket.
//
// Input: what the host sends, a stream of messages each ended by the end byte 0xFF, so a
// captured game is a seed as it is. A message starting with "!" is not fed to the table
// but is the player acting: "!p<n>" presses the card at hand position n, "!s" sorts,
// "!o" presses OK, "!d" Done, "!k<n>" removes slot n, "!w<n>" toggles just watch.
// Each message goes in through the framer and is handled on the next Timer1 tick.
// Checked: a bad message is dropped with a protocol error (never another exception, no
// index out of range), the state stays in range, and the table sends only moves that
// name its own seat and positions 1..6.
#include "commands.h"
#include "guard.h"
#include "tablesession.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "client_fuzz: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The texts of a dropped message; anything else reaching the guard is a fault.
void reported(const QString& text) {
    static const char* const dropped[] = {"Not a number field", "Field out of range",
                                          "More than six cards", "More than five cards",
                                          "Dropped an oversized message"};
    for (const char* d : dropped)
        if (text.startsWith(QLatin1String(d))) return;
    fault("unexpected error:", text);
}

void checkState(const TableState& s) {
    if (s.myseat() < 0 || s.myseat() > 9) fault("own seat out of range");
    const auto& cards = s.hand().cards();
    if (cards.size() > HandModel::kSlots) fault("more cards than hand slots");
    for (const HandModel::Card& c : cards)
        if (c.pos < 1 || c.pos > 6 || c.card < 1 || c.card > 52) fault("a hand card out of range");
    for (int seat = 0; seat <= 5; ++seat) {
        if (s.fan(seat) < 0 || s.fan(seat) > 6) fault("a fan out of range");
        (void)s.shownName(seat);
        (void)s.occupant(seat);
        (void)s.score(seat);
        (void)s.section(seat);
    }
    if (s.starter() < 0 || s.starter() > 52) fault("starter out of range");
    for (int c : s.strip())
        if (c < 1 || c > 52) fault("a count card out of range");
}

// What the table sends: its moves name its own seat and hand positions.
void checkSent(const TableState& s, const QByteArray& m) {
    if (!m.endsWith('\xff')) fault("a message without its end byte");
    const QList<QByteArray> f = m.chopped(1).split('+');
    auto num = [&](int i) { return i < f.size() ? f[i].toInt() : -1; };
    if (f[0] == cmd::sendcard) {
        if (num(1) != s.myseat() || num(2) < 1 || num(2) > 6 || num(3) < 0 || num(3) > 6)
            fault("a bad discard sent:", QString::fromLatin1(m));
    } else if (f[0] == cmd::playcard) {
        if (num(1) != s.myseat() || num(2) < 1 || num(2) > 6)
            fault("a bad card sent:", QString::fromLatin1(m));
    }
}

void act(TableSession& session, const QByteArray& what) {
    const char verb = what.size() > 1 ? what[1] : 0;
    const int n = what.mid(2, 3).toInt();
    TableGame& g = session.game();
    switch (verb) {
    case 'p': g.cardimagesMouseDown(n, true); break;
    case 's': g.cardimagesMouseDown(n, false); break;
    case 'o': g.button_okClick(); break;
    case 'd': g.button_doneClick(); break;
    case 'k': session.kickhim(n); break;
    case 'w': session.justwatch(n, !session.state().watching(n)); break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    guard::setReporter(reported);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        TableSession session;
        session.setSendTap([&session](const QByteArray& m) { checkSent(session.state(), m); });
        qsizetype from = 0;
        while (from < input.size()) {
            qsizetype end = input.indexOf('\xff', from);
            end = end < 0 ? input.size() : end + 1;
            const QByteArray piece = input.mid(from, end - from);
            from = end;
            if (piece.startsWith('!')) {
                try {
                    act(session, piece.chopped(piece.endsWith('\xff') ? 1 : 0));
                } catch (const std::exception& e) {
                    fault("a press threw:", QString::fromUtf8(e.what()));
                }
            } else {
                session.receive(piece);
                while (!session.receivedlist().isEmpty())
                    session.Timer1Timer();
            }
            checkState(session.state());
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
