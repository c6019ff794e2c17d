#pragma once
// Preferences: the table's own settings entries of the Options menu (Play
// Sounds, Play Chatter Sounds, Turn Sound, Bot Speed, Reset Screen Location),
// the chatter-sound menu, and moving every preference between the window and
// the settings file. The file itself is reached through a store the program
// gives (tests give their own).
#include "settings.h"

#include <QObject>
#include <QRect>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
namespace chat {
class ChatControls;
}

class Preferences : public QObject {
    Q_OBJECT
  public:
    struct Store {
        std::function<Settings()> load;
        std::function<bool(const Settings&)> save;
    };
    // The game start dialog's two choices ("1"/"2" and "1".."4"), read on save, set on load.
    struct Choices {
        std::function<std::pair<QString, QString>()> get;
        std::function<void(const QString& points, const QString& type)> set;
    };

    Preferences(QWidget* window, chat::ChatControls* chat);

    void setStore(Store store) { store_ = std::move(store); }
    void setChoices(Choices choices) { choices_ = std::move(choices); }
    // Adds the entries to the Options menu.
    void addOptionsTo(QMenu* options);
    QMenu* soundMenu() const { return popup_sounds_; }

    bool playSounds() const;
    bool chatterSounds() const;
    bool newTurnSound() const { return turnSound_ == kNewSound; }
    int botSpeed() const { return botSpeed_; }
    bool expertComputers() const { return expertComputers_; }
    // The chatter entry's caption for a clip name ("wave3" → "Hello"); empty when unknown.
    static QString chatterCaption(const QString& clip);

    // Reads the file and applies every key; the window's outer frame moves to the stored
    // bounds. False when there is no store to read.
    bool loadinifile();
    // Writes every key but the phrases; `bounds` is the window's outer frame to store.
    void saveinifile(const QRect& bounds);
    // The bounds last read from the file or last saved on closing.
    QRect storedPlace() const { return storedPlace_; }
    void setStoredPlace(const QRect& r) { storedPlace_ = r; }

  signals:
    // A setting changed through these menus: the owner saves with the current bounds.
    void changed();
    void turnSoundChanged(bool newSound);
    void chatterChosen(int n); // 1..12
    void resetPlace();

  private:
    void setTurnSound(int tag);
    void setBotSpeed(int ms);
    void setExpertComputers(bool expert);

    QWidget* window_;
    chat::ChatControls* chat_;
    Store store_;
    Choices choices_;
    QAction* playSounds_;
    QAction* chatterSounds_;
    QMenu* turnMenu_;
    QAction* classic_;
    QAction* new_;
    QMenu* speedMenu_;
    QAction* slow_;
    QAction* normal_;
    QAction* fast_;
    QMenu* computerMenu_;
    QAction* classicComputer_;
    QAction* expertComputer_;
    QAction* reset_;
    QMenu* popup_sounds_;
    int turnSound_ = kClassicSound;
    int botSpeed_ = kNormalBots;
    bool expertComputers_ = false;
    QRect storedPlace_;
};
