#pragma once
// Tabout: the about window. The program's name, the version the log-in sends
// (label `version`, from the one version constant) and a line about the game.
// Created once and kept; Escape or "OK" closes it.
#include <QDialog>

class QLabel;

class Tabout : public QDialog {
    Q_OBJECT
  public:
    explicit Tabout(QWidget* parent = nullptr);

    // The text of the `version` label: what the log-in sends.
    QString version() const;
    // Help > About: show it and bring it to the front.
    void About1Click();

  private:
    QLabel* version_;
};
