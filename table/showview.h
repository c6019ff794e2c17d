#pragma once
// ShowView: the show panel ("panel_final") laid over the centre of the table:
// a section per seat, placed as the seats are, and the crib's in the middle,
// each with the owner's name and score, the five cards and the point lines;
// and the Done button.
#include "seatrules.h"

#include <QWidget>
#include <array>

class QLabel;
class QListWidget;
class TableState;
namespace art {
class PictureButton;
}

class ShowView : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize kSmallCard{36, 49}; // the show's cards
    static constexpr int kCardStep = 22;

    explicit ShowView(QWidget* board);

    art::PictureButton* doneButton() const { return button_done_; }
    // Seats' sections follow the seat placement for `myseat`; the crib's is in the middle.
    void placeSections(int myseat);
    // The whole panel as the state holds it.
    void draw(const TableState& state);
    void drawSection(const TableState& state, int k);
    // A press on a section's points opens them into their combinations, and back.
    void toggleSection(const TableState& state, int k);
    // A new show starts with every section showing its points.
    void closeSections();

  signals:
    void sectionClicked(int k);

  private:
    struct Section {
        QWidget* box = nullptr;
        QLabel* name = nullptr;
        QLabel* score = nullptr;
        QLabel* cards = nullptr;
        QLabel* winner = nullptr;
        QListWidget* lines = nullptr;
        bool opened = false; // showing the combinations instead of the point lines
    };
    Section makeSection(int k);

    std::array<Section, 6> sections_{}; // 1..4 seats, 5 the crib
    art::PictureButton* button_done_;
};
