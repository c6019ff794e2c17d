#pragma once
// Tchat: the table's main window. A pure client of the host: it logs in, queues
// what the host sends, handles one message per Timer1 tick, and draws the
// seats round the table with the chat on the right. Game display handlers of
// the hand, the play and the show are filled in by their own files.
#include "message.h"
#include "tsock.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TServer;
class Tspylist;
namespace art {
class PictureButton;
}
namespace chat {
class ChatControls;
}

// What the window is started with. The program passes its real command line
// and the host; tests pass their own and an ephemeral port.
struct TableSetup {
    QStringList params;                        // command-line parameters, program name excluded
    TServer* server = nullptr;                 // the local host (not owned)
    QString gamePort = QStringLiteral("7772"); // the game's TCP port ("0": any free one, tests)
    quint16 lobbyPort = 9001;                  // the lobby link; 0 opens none
};

class Tchat : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr qsizetype kMaxPending = 1 << 20; // bytes of one unfinished message

    explicit Tchat(TableSetup setup = {}, QWidget* parent = nullptr);
    ~Tchat() override;

    // ---- Session state -------------------------------------------------------
    int myseat = 0;
    bool connected = false;
    bool ishost = false;
    QString playername;
    QString hostaddress;
    const int seatcount = 4;
    std::array<QString, 5> botnames; // by seat; seat 1 has none
    int gametype = 0;
    int turnseat = 0;
    int phase = 0;
    QList<QByteArray> receivedlist; // complete messages, oldest first

    // ---- Start-up and session ------------------------------------------------
    void processparams();
    void hostpress();
    void joinpress();
    // Bytes from the game connection: framed into receivedlist.
    void receive(const QByteArray& bytes);
    // One Timer1 tick: one queued message, then the phrase guard.
    void Timer1Timer();
    void processsocktimer();
    // Dispatches one queue line; true when a handler ran.
    bool dispatch(const QByteArray& line);
    // Writes a finished message to the host connection.
    void send(const QByteArray& message);
    bool timerRunning() const { return timer1_.isActive(); }

    // ---- Seats -------------------------------------------------------------
    // The control of a seat group: kind name + seat ("label_playername" + 2).
    QWidget* seatControl(const QString& kind, int seat) const;
    QLabel* seatLabel(const QString& kind, int seat) const;
    void sortstuff(int seat);
    void movestuff(int from, int to);
    void clearall();
    void postscore(int seat, int score);
    void drawBall(int seat, int ball);

    // ---- Chat and notices ----------------------------------------------------
    chat::ChatControls* chat() const { return chat_; }
    void addlinetochat(const QString& text); // in the system colour
    void setStatus(const QString& text);

    // ---- Actions -------------------------------------------------------------
    void startGameClick();  // button_start and File > Start Game
    void kickhim(int seat); // "Remove From Game"
    void justwatch(int seat, bool on);
    void setPopupSeat(int seat) { popupSeat_ = seat; }
    QMenu* seatMenu() const { return seatMenu_; }
    QAction* startGameAction() const { return startGame_; }
    QAction* justWatchAction() const { return justWatch_; }
    QAction* spectatorsAction() const { return spectators_; }
    QAction* viewTallyAction() const { return viewTally_; }

    // ---- Collaborators and hooks -----------------------------------------------
    void setServer(TServer* server) { setup_.server = server; }
    void setSpyList(Tspylist* list);
    Tspylist* spyList() const { return spylist_; }
    void setGameStartOpener(std::function<void()> open) { openGameStart_ = std::move(open); }
    void setSettingsHooks(std::function<void()> load, std::function<void()> save) {
        loadinifile_ = std::move(load);
        saveinifile_ = std::move(save);
    }
    void setTallyViewer(std::function<void()> view) { viewTally_fn_ = std::move(view); }
    void setSoundPlayer(std::function<void(const QString&)> play) { playsounds_ = std::move(play); }
    void setMessageBox(std::function<void(const QString&)> box) { messageBox_ = std::move(box); }
    void setSendTap(std::function<void(const QByteArray&)> tap) { sendTap_ = std::move(tap); }
    int computerSpeed() const { return speed_; }
    void setComputerSpeed(int ms) { speed_ = ms; }
    // The place last stored in the settings (left, top, width, height).
    QRect storedPlace() const { return storedPlace_; }
    void setStoredPlace(const QRect& r) { storedPlace_ = r; }
    // FormClose: stores and saves the place when it changed; true when saved.
    bool FormClose();

  signals:
    void loggedIn(int seat);
    // The window closed: the program ends.
    void closed();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void FormCreate();
    void buildBoard();
    void buildSeatGroup(int position);
    void buildMenus();
    void registerHandlers();
    void sockRead();
    void sockInfo(const QString& text);
    void playsounds(const QString& cue);
    void showMessage(const QString& text);
    void seatPopup(QLabel* label, const QPoint& pos);
    void drawTypePictures(int type);
    void destroyHandCards();

    // Handlers of this window's part of the command table.
    void sendloginfo(proto::FieldReader& r);
    void newplayerinfo(proto::FieldReader& r);
    void playerdisconnected(proto::FieldReader& r);
    void havewrongversion(proto::FieldReader& r);
    void wrongversion(proto::FieldReader& r);
    void full(proto::FieldReader& r);
    void startthegame(proto::FieldReader& r);
    void loadstats(proto::FieldReader& r);
    void justwatching(proto::FieldReader& r);

    TableSetup setup_;
    proto::Framer framer_;
    proto::Dispatcher<> commands_;
    QTimer timer1_;
    net::TSock sock_;
    net::TSock sock11_;
    QByteArray loginname_;
    bool shownOnce_ = false;
    int popupSeat_ = 0;
    int speed_ = 1000;
    QRect storedPlace_;

    QWidget* board_ = nullptr;
    chat::ChatControls* chat_ = nullptr;
    QPlainTextEdit* memo_scores_ = nullptr;
    QLabel* label_status_ = nullptr;
    QLabel* label_gametype_ = nullptr;
    QLabel* label_playtoscore_ = nullptr;
    art::PictureButton* button_start_ = nullptr;
    art::PictureButton* button_ok_ = nullptr;
    QWidget* panel_final_ = nullptr;
    QMenu* seatMenu_ = nullptr;
    QAction* startGame_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* justWatch_ = nullptr;
    QAction* spectators_ = nullptr;
    QAction* viewTally_ = nullptr;
    Tspylist* spylist_ = nullptr;

    std::function<void()> openGameStart_;
    std::function<void()> viewTally_fn_;
    std::function<void()> loadinifile_;
    std::function<void()> saveinifile_;
    std::function<void(const QString&)> playsounds_;
    std::function<void(const QString&)> messageBox_;
    std::function<void(const QByteArray&)> sendTap_;
};
