#pragma once
// The phrase editor window: the player edits the ten phrase button texts and
// "Done" hands all ten to the owner, which puts them on the buttons and stores
// them. Created once and kept; not modal, so the table stays usable.
//
// The editor keeps no phrases of its own between openings: every show starts
// from the owner's current texts, so edits abandoned with the close box (or
// Escape) are lost. Controls: fields phrase1..phrase10 (the tenth captioned
// "Phrase Button 0:"), captions label_phrase1..label_phrase10, the "Done"
// picture SelButton8.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QLineEdit;
class QShowEvent;

class Tphrases : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kFieldCount = 10;
    static constexpr int kMaxLength = 50; // characters a field accepts from typing

    // The texts of phrase buttons 1..10 as they are now; missing entries count
    // as empty, entries past the tenth are ignored.
    using Source = std::function<QStringList()>;
    // Receives exactly ten texts in button order, empty ones included.
    using Saver = std::function<void(const QStringList&)>;

    explicit Tphrases(QWidget* parent = nullptr);

    void setSource(Source current) { source_ = std::move(current); }
    void setSaver(Saver save) { save_ = std::move(save); }

    // The "Phrase List" menu entry: refill from the owner (also when already
    // open), show without modality and bring the window to the front.
    void PrhaseList1Click();

    // The ten texts "Done" would hand over now.
    QStringList texts() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fill();
    void SelButton8Click();

    std::array<QLineEdit*, kFieldCount> fields_{};
    // What the owner handed in at this opening: a field the player leaves
    // untouched gives it back whole, even past the typing limit.
    QStringList shown_;
    Source source_;
    Saver save_;
};
