#pragma once
// A painted push button for the table and its dialogs (Start, OK, Done), and,
// given a picture, a flat clickable picture (the option boxes of a dialog).
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <functional>

namespace art {

class PictureButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit PictureButton(const QString& text = {}, QWidget* parent = nullptr);

    // Base colour of the shaded button (a warm gold by default).
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }
    // With a picture the button paints only the picture at its top-left
    // corner (plus a faint hover glow) instead of the shaded shape.
    void setPicture(const QPixmap& picture);
    // The same, painted on demand at the ratio of the screen the button is on
    // (so it stays crisp when the window moves to another screen).
    void setPictureSource(std::function<QPixmap(qreal dpr)> source);
    QPixmap picture() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void paintShaded(QPainter& p);
    QColor colour_;
    QPixmap picture_;
    std::function<QPixmap(qreal)> source_;
    bool hover_ = false;
};

// A darker felt patch behind a group of a dialog's controls.
class FeltMat : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace art
