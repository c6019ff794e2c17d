#pragma once
// Tspylist: the window listing the spectators under a heading, one entry
// seat + ": " + name, or a line saying nobody watches; Escape closes it.
// Its pop-up "Remove From Game" asks the host to drop the selected spectator;
// it is enabled only on the hosting player's table.
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;

class Tspylist : public QWidget {
    Q_OBJECT
  public:
    explicit Tspylist(QWidget* parent = nullptr);

    static QString entry(int seat, const QString& name);
    void add(const QString& entry);
    // Removes exactly that entry; false when it is not listed.
    bool remove(const QString& entry);
    bool contains(const QString& entry) const;
    QStringList entries() const;

    void setHosting(bool on);
    // Receives the seat of the entry chosen for "Remove From Game".
    void setKicker(std::function<void(int seat)> kick) { kick_ = std::move(kick); }
    QListWidget* list() const { return list_; }
    QAction* removeAction() const { return remove_; }
    // "Remove From Game" for the selected entry.
    void removeSelected();

  protected:
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QListWidget* list_;
    QLabel* empty_;
    QMenu* menu_;
    QAction* remove_;
    std::function<void(int)> kick_;
};
