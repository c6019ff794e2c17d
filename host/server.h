#pragma once
// TServer: the game host. Owns the listening socket, the connection slots and
// the whole game state; judges every move and counts every hand. Never a widget.
#include "message.h"
#include "rng.h"
#include "tsock.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

// One record per connection slot (1..9); record 5 doubles as the crib, record 10
// takes a refused connection, record 11 is never used.
struct tplayer {
    QByteArray name;
    bool connected = false;
    net::TSock* sock = nullptr;
    int score = 0;
    bool autoplay = false;
    int partner = 0;
    std::array<int, 7> hand{};     // by hand position 1..6
    std::array<int, 7> showhand{}; // places 1..4 kept cards, 5 the starter
    bool gave = false;
    bool done = false;
    int fifteens = 0, pairs = 0, runs = 0, flush = 0, nob = 0, handtotal = 0;
    bool yourmove = false;
    proto::Framer pending{kMaxPending};

    static constexpr qsizetype kMaxPending = 64 * 1024; // bytes without an end byte
};

class TServer : public QObject {
    Q_OBJECT
  public:
    static constexpr int kPileSize = 16; // a four-player count can hold 13 cards

    explicit TServer(QObject* parent = nullptr);
    ~TServer() override;

    // Hosting: switch the listener on (throws net::ESockException) or off.
    void listenOn(const QString& port);
    void stopListening();
    quint16 port() const { return Sock1.localPort(); }

    // The computer-player speed in ms, read each time a step is paced.
    void setSpeedProvider(std::function<int()> speed) { speed_ = std::move(speed); }
    Rng& rng() { return rng_; }

    // ---- State -------------------------------------------------------------
    std::array<tplayer, 12> players;
    bool gamerunning = false;
    bool roundlatch = false;
    int slotcount = 0;
    int seatcount = 4;
    int gametype = 0;
    int threshold = 120;
    int phase = 0;
    int dealer = 0;
    int curplayer = 0;
    int lastplayer = 0;
    std::array<int, 53> deck{}; // places 1..52
    int deckpos = 1;
    int starter = 0;
    int total = 0;
    int seqcount = 0;
    int playedcount = 0;
    std::array<int, kPileSize + 1> pile{};      // rank codes of the count, places 1..seqcount
    std::array<int, kPileSize + 1> pilecards{}; // the same cards as card numbers
    int ticks = 0;
    int step = 0; // the pacing timer's pending step
    QTimer timer1;
    QTimer socktimer;

    struct Queued {
        int slot;
        QByteArray line;
    };
    QList<Queued> receivedlist;

    // ---- Session (connections, log-in, relays) ------------------------------
    void Sock1Accept(net::TSock* listener);
    void Sock1Read(net::TSock* sock);
    void socktimerTimer();
    void tempsockDisconnect(net::TSock* sock);
    void tempsockInfo(net::TSock* sock, net::TSocketInfo kind, const QString& text);
    void disconnectsock(int slot);
    void processline(int slot, const QByteArray& line);

    void sendTo(int slot, const QByteArray& msg);
    void broadcast(const QByteArray& msg);
    void broadcastExcept(int slot, const QByteArray& msg);

    // ---- Game ---------------------------------------------------------------
    void startgame(const QByteArray& name, const QByteArray& pointsCode, int type);
    void startround();
    void shufflecards();
    void dealcards();
    void findplayer1();
    void sendcard(int seat, int pos1, int pos2);
    void findplayer();
    void startagain();
    bool checkfornocards() const;
    bool checkforwin(int seat);
    void clickdone(int seat);
    void playcard(int seat, int pos);
    void givescoreforextra(int seat);
    void figurescores();
    void computersendcard(int seat);
    void computerplay(int seat);
    void timer1Timer();
    void arm(int step, int ticks);

    bool inGame(int seat) const;
    bool holdsCard(int seat) const;
    bool computerPlays(int seat) const; // no connection, or "just watch"
    void addScore(int seat, int points);

  signals:
    // One line per accepted connection, log-in, departure and dropped message.
    void log(const QString& line);

  private:
    void handToComputer(int slot);
    void catchUp(int slot);
    void runStep(int step);
    void registerCommands();

    net::TSock Sock1;
    Rng rng_;
    std::function<int()> speed_;
    proto::Dispatcher<int> commands_;
};
