#pragma once
// The game start dialog: the player who starts a game picks the target score
// and the kind of game; the start picture sends the start request to the host.
// Created once and kept; shown and hidden, never rebuilt.
//
// Values are one-character texts: points "1" (121) or "2" (61), game type
// "1".."4". Each option picture keeps its value in the property "hint" and its
// selection (1/0) in the property "tag"; the chosen value of a group is the
// "hint" of the group's caption label (label_pts, label_gt).
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>

namespace art {
class PictureButton;
}

class Tgamestart : public QDialog {
    Q_OBJECT
  public:
    using Sender = std::function<void(const QByteArray&)>;

    explicit Tgamestart(QWidget* parent = nullptr);

    // Where the start message goes (the client's connection to the host).
    void setSender(Sender send) { send_ = std::move(send); }
    // The name the client logged in with; it starts the message.
    void setPlayerName(const QString& name) { playername_ = name; }
    // Called after a start to store the choices (the settings file's save).
    void setSaver(std::function<void()> save) { save_ = std::move(save); }

    // Select the option named image_pts/image_gt + value; a value that names
    // no option is ignored and the group keeps its choice.
    void selectpts(const QString& value);
    void selectgt(const QString& value);
    QString points() const;   // hint of label_pts
    QString gameType() const; // hint of label_gt

    // The start message for the current choices (empty holders count as "1").
    QByteArray startMessage() const;

  signals:
    // A group's choice was (re)drawn by selectpts/selectgt.
    void selectionChanged();

  private:
    void select(const QString& group, int options, const QString& value);
    void image_pts1Click(art::PictureButton* picture);
    void image_gt1Click(art::PictureButton* picture);
    void button_startClick();

    Sender send_;
    std::function<void()> save_;
    QString playername_;
};
