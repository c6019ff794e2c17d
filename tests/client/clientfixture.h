#pragma once
// A table's session without a window: host messages go in through its queue,
// and what it says (status, score log lines, cues, chat notices, tally games)
// and sends comes out in one ordered list.
#include "guard.h"
#include "tablesession.h"

#include <gtest/gtest.h>
#include <memory>

class ClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guard::setReporter([this](const QString& t) { errors << t; });
        fresh();
    }
    // A new table, as if the program started again.
    void fresh() {
        session = std::make_unique<TableSession>();
        sent.clear();
        said.clear();
        errors.clear();
        session->setSendTap([this](const QByteArray& m) { sent << m; });
        TableGame& g = session->game();
        QObject::connect(&g, &TableGame::status,
                         [this](const QString& t) { said << "status: " + t; });
        QObject::connect(&g, &TableGame::scoreLine,
                         [this](const QString& t) { said << "line: " + t; });
        QObject::connect(&g, &TableGame::chatLine,
                         [this](const QString& t) { said << "chat: " + t; });
        QObject::connect(&g, &TableGame::cue, [this](const QString& t) { said << "cue: " + t; });
        QObject::connect(&g, &TableGame::tallyGame, [this](const QString& w, const QString& p) {
            said << "tally: " + w + (p.isEmpty() ? QString() : " + " + p);
        });
        QObject::connect(&state(), &TableState::scoreChanged, [this](int seat, int score) {
            said << QStringLiteral("peg: %1 %2").arg(seat).arg(score);
        });
    }
    void TearDown() override { guard::setReporter(nullptr); }

    TableState& state() { return session->state(); }
    void feed(const QByteArray& line) {
        session->receive(line + '\xff');
        while (!session->receivedlist().isEmpty())
            session->Timer1Timer();
    }
    // Logs in as `seat`, names the seats and starts a game of `type`.
    void sitDown(int seat, int type, const QStringList& names = {"Ann", "Bob", "Cy", "Di"}) {
        feed("CMD_sendlogininfo+" + QByteArray::number(seat));
        for (int s = 1; s <= names.size(); ++s)
            feed("CMD_newplayerinfo+" + QByteArray::number(s) + "+" + names[s - 1].toUtf8());
        feed("CMD_startgame+Ann+1+" + QByteArray::number(type) + "+");
        sent.clear();
        said.clear();
    }

    std::unique_ptr<TableSession> session;
    QStringList said;
    QList<QByteArray> sent;
    QStringList errors;
};
