#pragma once
// What the host has told this table: who I am, who sits where, the scores,
// the dealer and the turn, the game type and its target, and the spectators.
// The views draw from it and follow its signals; nothing reads the game back
// out of a control.
#include "handmodel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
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

    // ---- What lies on the table ---------------------------------------------------------
    HandModel& hand() { return hand_; }
    // Tells the views the hand changed (after changes made through hand()).
    void handUpdated() { emit handChanged(); }
    const HandModel& hand() const { return hand_; }
    // Whether the player may press a card now (the host opened a turn to give or play).
    bool picking() const { return picking_; }
    void setPicking(bool on) { picking_ = on; }
    // Card backs another seat holds.
    int fan(int seat) const { return isSeat(seat) ? seats_[seat].fan : 0; }
    void setFan(int seat, int count);
    int starter() const { return starter_; }
    void setStarter(int card);
    // The current count: its cards in play order and the running total.
    const QList<int>& strip() const { return strip_; }
    int stripCount() const { return stripCount_; }
    int running() const { return running_; }
    void setCount(const QList<int>& cards, int count, int running);
    void clearCount() { setCount({}, 0, 0); }
    // The seat whose mat is lit (0: none), and the seats' marks.
    int turnMat() const { return turnMat_; }
    void setTurnMat(int seat);
    bool go(int seat) const { return isSeat(seat) && seats_[seat].go; }
    void setGo(int seat, bool on);
    bool winner(int seat) const { return isSeat(seat) && seats_[seat].winner; }
    void setWinner(int seat, bool on);
    // The show: the seat that may press Done (0 none), and each section's score (1..4
    // seats), which the next round's leader line reads.
    int doneSeat() const { return doneSeat_; }
    void setDoneSeat(int slot) { doneSeat_ = slot; }
    int finalScore(int seat) const { return isSeat(seat) ? seats_[seat].finalScore : 0; }
    void setFinalScore(int seat, int score);
    // A section of the show panel: 1..4 a seat's hand, 5 the crib.
    struct ShowSection {
        QString name;      // the owner's name; "Crib Hand" for the crib
        int score = -1;    // the owner's score after the show, -1 when not shown
        QList<int> cards;  // the four cards, then the starter
        QStringList lines; // the point lines
        // Every scoring combination with its cards, and the count said aloud.
        QStringList combinations;
        QString aloud;
        bool operator==(const ShowSection&) const = default;
    };
    static constexpr int kCribSection = 5;
    bool showVisible() const { return showVisible_; }
    const ShowSection& section(int k) const { return sections_.at(isSection(k) ? k : 0); }
    // Opens an empty panel, or hides it.
    void openShow(bool visible);
    void setSection(int k, const ShowSection& section);
    void setSectionScore(int k, int score);

    // The game has a winner.
    bool over() const { return over_; }
    void setOver(bool on) { over_ = on; }

    // ---- Spectators (slots above the seats) ----------------------------------------
    const QMap<int, QString>& spectators() const { return spectators_; }
    void addSpectator(int slot, const QString& name);
    bool removeSpectator(int slot, const QString& name);

  signals:
    void seatChanged(int seat); // occupant or name
    void scoreChanged(int seat, int score);
    void dealerChanged(int seat);
    void turnChanged(int seat);
    void handChanged();
    void fanChanged(int seat);
    void starterChanged();
    void countChanged();
    void marksChanged();           // turn mat, dealer, go and winner marks
    void showChanged(int section); // 0: the whole panel

  private:
    struct Seat {
        Occupant occupant = Occupant::Waiting;
        QString name; // the player's, while a player sits there
        int score = 0;
        bool watching = false;
        int fan = 0;
        bool go = false;
        bool winner = false;
        int finalScore = 0;
    };
    static bool isSeat(int seat) { return seat >= 1 && seat <= kSeats; }
    static bool isSection(int k) { return k >= 1 && k <= kCribSection; }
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
    HandModel hand_;
    bool picking_ = false;
    int starter_ = 0;
    QList<int> strip_;
    int stripCount_ = 0;
    int running_ = 0;
    int turnMat_ = 0;
    int doneSeat_ = 0;
    bool over_ = false;
    bool showVisible_ = false;
    std::array<ShowSection, kCribSection + 1> sections_{}; // 0 unused
};
