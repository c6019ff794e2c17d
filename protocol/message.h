#pragma once
// The wire format: "CMD_<name>+field+field...", ended by the byte 0xFF.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <variant>
#include <vector>

namespace proto {

constexpr char kEndByte = '\xff';

// A message that cannot be read (a field that is not a decimal number, or
// out of the range of what it indexes).
class ProtocolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Field = std::variant<int, QByteArray>;
enum class Trail { None, Plus };

// The one way to build a message: command, "+", the fields joined by "+",
// an optional "+" after the last field, then the end byte.
QByteArray message(const char* command, const std::vector<Field>& fields, Trail trail);
inline QByteArray message(const char* command, std::initializer_list<Field> fields, Trail trail) {
    return message(command, std::vector<Field>(fields), trail);
}

// Splits received bytes into lines at 0xFF; the unfinished rest stays pending.
// With a cap, a pending rest longer than the cap is an overflow.
class Framer {
  public:
    explicit Framer(qsizetype cap = 0) : cap_(cap) {}
    // Appends the complete lines to `out`; false when the pending rest passed the cap.
    bool feed(const QByteArray& bytes, QList<QByteArray>& out);
    const QByteArray& pending() const { return pending_; }
    void clear() { pending_.clear(); }

  private:
    qsizetype cap_;
    QByteArray pending_;
};

// Reads a body field by field: a number up to the next "+", the last text whole.
class FieldReader {
  public:
    explicit FieldReader(QByteArray body) : body_(std::move(body)) {}
    int number();               // throws ProtocolError when not a decimal integer
    int number(int lo, int hi); // ... or outside lo..hi
    QByteArray text();          // one text field up to the next "+"
    QByteArray rest();          // everything that is left (the last text field)
    bool atEnd() const { return pos_ >= body_.size(); }

  private:
    QByteArray body_;
    qsizetype pos_ = 0;
};

// Text on the wire is UTF-8, which never contains the end byte 0xFF, so a
// text cannot split its own message. Line breaks become spaces: a text field
// must not hold one.
QString oneLine(QString text);
QByteArray toWire(const QString& text);
// The same, cut to at most `maxBytes` at a character boundary.
QByteArray toWire(const QString& text, qsizetype maxBytes);
// UTF-8 bytes cut to at most `maxBytes` without splitting a character; the host
// cuts what a peer sends with it, so a peer's bytes need not be valid UTF-8.
QByteArray cutUtf8(QByteArray bytes, qsizetype maxBytes);
// The most a chat or action line, or a player's name, takes on the wire.
constexpr qsizetype kMaxTextBytes = 1000;
QString fromWire(const QByteArray& bytes);

// Splits a queue line into its command name (before the first "+") and body.
struct Parsed {
    QByteArray command;
    QByteArray body;
};
Parsed split(const QByteArray& line);

// Dispatch by exact command name; empty and unknown names are dropped.
template <class... Ctx> class Dispatcher {
  public:
    using Handler = std::function<void(FieldReader&, Ctx...)>;
    void on(const QByteArray& name, Handler h) { table_.push_back({name, std::move(h)}); }
    // True when a handler ran.
    bool dispatch(const QByteArray& line, Ctx... ctx) const {
        const Parsed p = split(line);
        if (p.command.isEmpty()) return false;
        for (const auto& [name, handler] : table_) {
            if (name == p.command) {
                FieldReader reader(p.body);
                handler(reader, ctx...);
                return true;
            }
        }
        return false;
    }

  private:
    std::vector<std::pair<QByteArray, Handler>> table_;
};

} // namespace proto
