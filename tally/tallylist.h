#pragma once
// Ttallylist: the tally window. It reads the tally file when it is created and
// writes it back when it is destroyed; in between it shows the counts and lets
// the player choose whom to tally. The main window gives it the seats and
// reports each finished game through addgame.
#include "tally.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;

class Ttallylist : public QWidget {
    Q_OBJECT
  public:
    // path: the tally file (the program's own by default). Errors reading it
    // go to guard::report, so install the reporter before creating the window.
    explicit Ttallylist(const QString& path = Tally::defaultPath(), QWidget* parent = nullptr);
    ~Ttallylist() override;

    Tally& tally() { return tally_; }
    const QString& path() const { return path_; }

    // The seats of the game: names[n - 1] is the name label of seat n.
    void setSeats(const QStringList& names, int myseat, int seatcount);
    // Or a function asked for the seats whenever the window needs them.
    void setSeatSource(std::function<Tally::Seats()> source);

    // End of a game: records it (not when the local player only watches).
    // winner is "addtomine" when we (or our partnership) won, else the
    // winner's name; a partnership of two others gives both names in one call.
    bool addgame(const QString& winner, const QString& partner = {});
    // "View Tally": refreshes the players in the current game and shows the window.
    void ViewTally();

    // The Yes/No confirmation; true for Yes. Replaceable so that tests can answer.
    std::function<bool(const QString& question)> ask;

  private:
    void refresh();
    void showSelected();
    void checklistClickCheck(int index, bool checked);
    void listbox_tallyClickCheck(int position);
    void listbox_tallyClick();
    void FlatButton1Click();
    void FlatButton2Click();
    QLabel* valueLabel(const QString& name) const;

    Tally tally_;
    QString path_;
    QListWidget* checklist_ = nullptr;
    QListWidget* listbox_tally_ = nullptr;
    QLabel* label_hisname_ = nullptr;
    QLabel* label_hisnametop_ = nullptr;
};
