#pragma once
// A settings file of the test's own, with what was put in it and what it holds now.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

class IniFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path = dir.filePath("korvexlobby.ini");

    void put(const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::string contents() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<unreadable>";
    }
};
