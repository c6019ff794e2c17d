#pragma once
// Tchat: the table's main window. A shell over the session with the host and
// the views: it builds the board and the chat, the menus, and connects what
// the session reports to what the views draw and to the notices in the chat.
#include "preferences.h"
#include "tableconnection.h"
#include "tablesession.h"

#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <functional>

class BoardView;
class QAction;
class QMenu;
class HostControls;
class Tspylist;
namespace chat {
class ChatControls;
}

class Tchat : public QMainWindow {
    Q_OBJECT
  public:
    explicit Tchat(TableSetup setup = {}, QWidget* parent = nullptr);
    ~Tchat() override;

    TableSession& session() { return session_; }
    const TableState& state() const { return session_.state(); }
    BoardView& board() const { return *board_; }
    chat::ChatControls* chat() const { return chat_; }

    // ---- Start-up ----------------------------------------------------------------
    // Reads the command line: solo, hosting or joining.
    void processparams();
    void hostpress();
    void joinpress();

    // ---- Notices -----------------------------------------------------------------
    void addlinetochat(const QString& text); // in the system colour

    // ---- Actions -------------------------------------------------------------------
    void startGameClick();  // button_start and File > Start Game
    void kickhim(int seat); // "Remove From Game", after asking
    void justwatch(int seat, bool on);
    void setPopupSeat(int seat);
    QMenu* seatMenu() const;
    QAction* startGameAction() const { return startGame_; }
    QAction* justWatchAction() const { return justWatch_; }
    QAction* spectatorsAction() const { return spectators_; }
    QAction* viewTallyAction() const { return viewTally_; }

    // ---- Collaborators and hooks -----------------------------------------------------
    void setServer(TServer* server) { setup_.server = server; }
    void setSpyList(Tspylist* list);
    Tspylist* spyList() const { return spylist_; }
    void setGameStartOpener(std::function<void()> open) { openGameStart_ = std::move(open); }
    // Where the settings come from and go to, and the game start dialog's choices.
    Preferences& preferences() const { return *prefs_; }
    void setPhraseEditorOpener(std::function<void()> open) { openPhrases_ = std::move(open); }
    // Help > How to Play and Help > About; the lobby window at a solo start.
    void setHelpOpener(std::function<void()> open) { openHelp_ = std::move(open); }
    void setAboutOpener(std::function<void()> open) { openAbout_ = std::move(open); }
    void setDownloadOpener(std::function<void()> open);
    // Reads every preference (at the own seat's arrival); writes them (when one changes).
    void loadinifile();
    void saveinifile();
    void setTallyViewer(std::function<void()> view) { viewTally_fn_ = std::move(view); }
    void setSoundPlayer(std::function<void(const QString&)> play) { playsounds_ = std::move(play); }
    void setMessageBox(std::function<void(const QString&)> box);
    // Asks the yes/no questions (removing a player, starting over a running game); true for yes.
    void setConfirm(std::function<bool(const QString& question)> confirm);
    // The box that ends a failed or lost connection: its text, and whether Retry is offered;
    // returns true when the player chose Retry. Without it the message box hook shows it.
    void setFailureBox(std::function<bool(const QString& text, bool offerRetry)> box);
    // Receives each finished game a seated player saw: kLocalWinner or the winner's
    // name, and the partner's name when two other partners won.
    void setTallyRecorder(std::function<void(const QString&, const QString&)> record) {
        tallyRecorder_ = std::move(record);
    }
    int computerSpeed() const { return speed_; }
    void setComputerSpeed(int ms) { speed_ = ms; }
    // The place last stored in the settings (left, top, width, height).
    QRect storedPlace() const { return prefs_->storedPlace(); }
    void setStoredPlace(const QRect& r) { prefs_->setStoredPlace(r); }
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
    void buildChat();
    void buildMenus();
    void connectSession();
    void playsounds(const QString& cue);
    void showMessage(const QString& text);
    void seatPopup(int seat, const QPoint& globalPos);

    // What the window does with the session's news.
    void onLoggedIn(int seat);
    void onArrived(int slot, const QString& name);
    void onLeft(int slot, const QString& shown, bool wasPlayer);
    void onGameStarted(const QString& starter, int type);
    void onWatching(int seat, bool on);
    void onFull();
    void connectPreferences();
    void onChatter(int slot, const QString& clip);
    void connectGame();
    // The hand takes the keys when the player must act, unless a chat line is being typed.
    void focusHand();
    // The board at the scale the client area allows, and the chat column in the room left.
    void fitBoard();
    void scaleChatText();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TableSetup setup_;
    TableSession session_;
    bool shownOnce_ = false;
    int speed_ = 1000;

    BoardView* board_ = nullptr;
    TableConnection* connection_ = nullptr;
    Preferences* prefs_ = nullptr;
    chat::ChatControls* chat_ = nullptr;
    HostControls* hostControls_ = nullptr;
    QAction* startGame_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* justWatch_ = nullptr;
    QAction* spectators_ = nullptr;
    QAction* viewTally_ = nullptr;
    Tspylist* spylist_ = nullptr;

    std::function<void()> openGameStart_;
    std::function<void()> viewTally_fn_;
    std::function<void()> openPhrases_;
    std::function<void()> openHelp_;
    std::function<void()> openAbout_;
    std::function<void(const QString&)> playsounds_;
    std::function<void(const QString&)> messageBox_;
    std::function<void(const QString&, const QString&)> tallyRecorder_;
};
