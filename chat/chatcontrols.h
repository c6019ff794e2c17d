#pragma once
// The chat as the main window uses it: creates the pane (`mainchat`), the
// entry line (`mychat`) and the phrase row (`b_phrase1`..`b_phrase10`) as
// children of `host`, wires them together, and owns the chat's options.
//
// The owner:
//  - places pane(), entry() and phrases() in its layout;
//  - gives setSender() the function that writes a finished message to the host
//    connection, and calls setSeat() with its own seat when the host confirms
//    the log-in (nothing typed is sent before that);
//  - calls chatrecieved() with the body of CMD_chat / CMD_action, and
//    addlinetochat() for its notices (kSystemColour);
//  - calls tick() after each receive-queue step; guardCounting() tells whether
//    the phrase guard still needs ticks, guardStarted() when it starts to;
//  - adds the Options entries with addOptionsTo(menu) (or the single actions)
//    and saves the settings when settingsChanged() fires;
//  - opens its chatter-sound menu on soundMenuRequested().
#include "chatentry.h"
#include "chatpane.h"
#include "chatrules.h"
#include "phrasebar.h"

#include <QColor>
#include <QObject>
#include <functional>

class QActionGroup;
class QMenu;

namespace chat {

class ChatControls : public QObject {
    Q_OBJECT
  public:
    using Sender = std::function<void(const QByteArray&)>;
    // Asks the user for a colour; nullopt when cancelled.
    using ColourPicker =
        std::function<std::optional<QColor>(const QColor& initial, const QString& title)>;

    explicit ChatControls(QWidget* host);

    ChatPane* pane() const { return pane_; }
    ChatEntry* entry() const { return entry_; }
    PhraseBar* phrases() const { return phrases_; }

    void setSender(Sender sender) { sender_ = std::move(sender); }
    void setSeat(int seat) { seat_ = seat; }
    int seat() const { return seat_; }

    void addlinetochat(const QString& text, Colour colour) { pane_->addlinetochat(text, colour); }
    void addlinetochat(const QString& text, const QColor& colour) {
        pane_->addlinetochat(text, colour);
    }
    // Shows a received chat or action body.
    void chatrecieved(const QByteArray& body);

    // Sends the entry line (Enter).
    void sendit();
    // A click on phrase button n (1..9).
    void phraseClick(int n);

    void tick() { guard_.tick(); }
    bool guardCounting() const { return guard_.counting(); }
    const FloodGuard& floodGuard() const { return guard_; }

    // Settings.
    Colour textColour() const { return textColour_; }
    void setTextColour(Colour c);
    Colour actionColour() const { return actionColour_; }
    void setActionColour(Colour c) { actionColour_ = c; }
    int textSize() const { return pane_->textSize(); }
    // Sets the pane's size; the "Text Size" entry of that number is checked,
    // none for a size without an entry.
    void setTextSize(int points);
    QString phrase(int n) const { return phrases_->phrase(n); }
    void setPhrase(int n, const QString& text) { phrases_->setPhrase(n, text); }

    // Options menu entries: "Text Color", "Action Color", "Text Size" (8, 10,
    // 12, 14), "Scroll Chat Off" (Ctrl+S), "Clear Main Chat".
    QAction* textColourAction() const { return textColourAction_; }
    QAction* actionColourAction() const { return actionColourAction_; }
    QMenu* textSizeMenu() const { return sizeMenu_; }
    QAction* scrollOffAction() const { return pane_->scrollOffOptionsAction(); }
    QAction* clearAction() const { return pane_->clearAction(); }
    void addOptionsTo(QMenu* options) const;

    // Replaces the colour dialog (tests).
    void setColourPicker(ColourPicker picker) { picker_ = std::move(picker); }

    // Menu handlers.
    void chooseTextColour();
    void chooseActionColour();

  signals:
    // A chat setting changed through its menu entry; the owner saves.
    void settingsChanged();
    void soundMenuRequested(const QPoint& globalPos);
    // A phrase went out and the guard now needs ticks: an owner that stops its
    // timer while idle starts it again here.
    void guardStarted();

  private:
    void send(const QByteArray& message);

    ChatPane* pane_;
    ChatEntry* entry_;
    PhraseBar* phrases_;
    Sender sender_;
    ColourPicker picker_;
    FloodGuard guard_;
    int seat_ = 0;
    Colour textColour_ = colourtext::rgb(0, 0, 0);
    Colour actionColour_ = colourtext::rgb(0, 0, 0);
    QAction* textColourAction_;
    QAction* actionColourAction_;
    QMenu* sizeMenu_;
    QActionGroup* sizeGroup_;
};

} // namespace chat
