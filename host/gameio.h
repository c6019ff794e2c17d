#pragma once
// GameIO: what the game needs from its host: sending, who sits where, the pacing clock, the log.
#include <QByteArray>
#include <QString>

namespace host {

class GameIO {
  public:
    virtual ~GameIO() = default;

    virtual void sendTo(int slot, const QByteArray& msg) = 0; // dropped when nobody is there
    virtual void broadcast(const QByteArray& msg) = 0;
    virtual void broadcastExcept(int slot, const QByteArray& msg) = 0;

    virtual bool isConnected(int slot) const = 0;
    // The computer plays a seat with no connection, or one whose table chose "just watch".
    virtual bool isComputer(int seat) const = 0;

    // The pacing clock calls Game::tick() every interval while it runs.
    virtual void startPacing(int intervalMs) = 0; // restarts a running clock
    virtual void stopPacing() = 0;
    virtual bool pacing() const = 0;

    virtual void logLine(const QString& line) = 0;
};

} // namespace host
