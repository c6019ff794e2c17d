#pragma once
// What the host has told this table: who I am, who sits where, the scores,
// the dealer and the turn, the game type and its target, and the spectators.
// The views draw from it and follow its signals; nothing reads the game back
// out of a control.
#include <QMap>
#include <QObject>
#include <QString>
#include <array>

class TableState : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSeats = 4;
    // Who a seat shows: nobody yet, the computer player, or a connected player.
    enum class Occupant { Waiting, Computer, Player };

    explicit TableState(QObject* parent = nullptr);

    // ---- This table ------------------------------------------------------------
    int myseat() const { return myseat_; }
    bool connected() const { return connected_; }
    bool isHost() const { return ishost_; }
    const QString& playerName() const { return playername_; }
    const QString& hostAddress() const { return hostaddress_; }
    // Whether my seat plays in the running game type.
    bool seated() const;
    void setIdentity(const QString& playername, const QString& hostaddress);
    void setHost(bool on) { ishost_ = on; }
    void setLoggedIn(int seat);

    // ---- Seats -----------------------------------------------------------------
    Occupant occupant(int seat) const;
    // The name a seat shows: the player's, the computer player's, or "<Waiting>".
    QString shownName(int seat) const;
    void seatPlayer(int seat, const QString& name);
    // The player of a seat left: the computer takes over or the seat waits.
    void seatLeft(int seat);
    bool watching(int seat) const;
    void setWatching(int seat, bool on);

    // ---- The game ----------------------------------------------------------------
    int gametype() const { return gametype_; }
    int threshold() const { return threshold_; }
    int phase() const { return phase_; }
    int dealer() const { return dealer_; }
    int turnseat() const { return turnseat_; }
    int score(int seat) const;
    // A new game: empty scores, seats of the game filled by the computer, the others waiting.
    void startGame(int gametype, int threshold);
    // A game joined while it runs.
    void loadStats(int gametype, int threshold, int phase, int dealer, int turnseat,
                   const std::array<int, kSeats + 1>& scores);
    void setScore(int seat, int score);
    void setDealer(int seat);
    void setTurn(int seat);
    void setPhase(int phase) { phase_ = phase; }

    // ---- Spectators (slots above the seats) ----------------------------------------
    const QMap<int, QString>& spectators() const { return spectators_; }
    void addSpectator(int slot, const QString& name);
    bool removeSpectator(int slot, const QString& name);

  signals:
    void seatChanged(int seat); // occupant or name
    void scoreChanged(int seat, int score);
    void dealerChanged(int seat);
    void turnChanged(int seat);

  private:
    struct Seat {
        Occupant occupant = Occupant::Waiting;
        QString name; // the player's, while a player sits there
        int score = 0;
        bool watching = false;
    };
    static bool isSeat(int seat) { return seat >= 1 && seat <= kSeats; }
    void setOccupant(int seat, Occupant occupant, const QString& name = {});

    int myseat_ = 0;
    bool connected_ = false;
    bool ishost_ = false;
    QString playername_;
    QString hostaddress_;
    std::array<Seat, kSeats + 1> seats_{}; // by seat; 0 unused
    int gametype_ = 0;
    int threshold_ = 0;
    int phase_ = 0;
    int dealer_ = 0;
    int turnseat_ = 0;
    QMap<int, QString> spectators_;
};
