#pragma once
#include "server.h"
#include "testclient.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A host on an ephemeral loopback port with scripted tables in slots 1..n.
class HostFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        server.setSpeedProvider([this] { return speed; });
        server.rng().seed(12345);
        server.listenOn("0");
    }
    TestClient& connect() {
        clients.push_back(std::make_unique<TestClient>(server.port()));
        TestClient& c = *clients.back();
        const int slot = static_cast<int>(clients.size());
        EXPECT_TRUE(c.waitPrefix("CMD_sendlogininfo+")) << "no slot for client " << slot;
        return c;
    }
    // Connects n tables and logs them in as P1..Pn; waits until everyone has seen the last one.
    void seat(int n) {
        for (int i = 1; i <= n; ++i) {
            TestClient& c = connect();
            const QByteArray slot = c.withPrefix("CMD_sendlogininfo+").value(0).mid(18);
            c.send("CMD_logininfo+" + slot + "+2.0.5+P" + slot);
            ASSERT_TRUE(c.waitLine("CMD_newplayerinfo+" + slot + "+P" + slot));
        }
        settle();
        for (auto& c : clients) c->lines.clear();
    }
    void settle(int ms = 60) { QTest::qWait(ms); }
    TestClient& client(int slot) { return *clients.at(slot - 1); }

    int speed = 1;
    TServer server;
    std::vector<std::unique_ptr<TestClient>> clients;
};
