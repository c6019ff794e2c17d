#pragma once
// A real Tchat offscreen, with its spectator list, fed host messages straight
// into its dispatch. What it sends, the message boxes, the questions and the
// error reports are recorded.
#include "chatcontrols.h"
#include "guard.h"
#include "seatrules.h"
#include "spylist.h"
#include "tchat.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guard::setReporter([this](const QString& t) { errors << t; });
        table = std::make_unique<Tchat>(TableSetup{{}, nullptr, QStringLiteral("0"), 0});
        spy = std::make_unique<Tspylist>();
        table->setSpyList(spy.get());
        table->session().setSendTap([this](const QByteArray& m) { sent << m; });
        table->setMessageBox([this](const QString& t) { boxes << t; });
        table->setConfirm([this](const QString& q) {
            questions << q;
            return answer;
        });
    }
    void TearDown() override { guard::setReporter(nullptr); }

    // Runs one host message through the dispatch as Timer1 would.
    void feed(const QByteArray& line) {
        table->session().receive(line + '\xff');
        while (!table->session().receivedlist().isEmpty())
            table->session().Timer1Timer();
    }
    // Logs in as `seat` and announces the own arrival.
    void login(int seat, const QByteArray& name = "You") {
        feed("CMD_sendlogininfo+" + QByteArray::number(seat));
        feed("CMD_newplayerinfo+" + QByteArray::number(seat) + "+" + name);
        sent.clear();
    }
    QString chatText() const { return table->chat()->pane()->toPlainText(); }
    QStringList chatLines() const { return chatText().split('\n', Qt::SkipEmptyParts); }
    QString lastLine() const { return chatLines().value(chatLines().size() - 1).trimmed(); }
    // A control by its name: kind + seat ("label_playername" + 2, "image_peg3" + 1).
    QWidget* control(const QString& kind, int seat) const {
        return table->findChild<QWidget*>(kind + QString::number(seat));
    }
    QLabel* seatLabel(const QString& kind, int seat) const {
        return qobject_cast<QLabel*>(control(kind, seat));
    }
    QLabel* label(const char* kind, int seat) const { return seatLabel(QLatin1String(kind), seat); }
    QString name(int seat) const { return label("label_playername", seat)->text(); }
    QImage ball(int seat) const { return label("image_color", seat)->pixmap().toImage(); }

    std::unique_ptr<Tchat> table;
    std::unique_ptr<Tspylist> spy;
    QList<QByteArray> sent;
    QStringList boxes;
    QStringList questions; // asked through the confirmation hook, answered with `answer`
    bool answer = true;
    QStringList errors;
};
