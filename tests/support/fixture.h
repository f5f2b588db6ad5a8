#pragma once
// Every test that touches files, windows or dialogs derives from BelegwerkTest: a fresh program
// folder and data folder, the scripted dialogs, a fixed clock (15.06.2026 10:00).
#include "platform/clock.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class BelegwerkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedDialogs& dialogs() { return scriptedDialogs(); }
    void setToday(const QDate& d, const QTime& t = QTime(10, 0));

    // Paths end in "/".
    QString programDir() const { return programDir_; }
    QString dataDir() const { return dataDir_; }

    // Writes a file as Windows-1252; `lines` are joined with CR LF, each line ended.
    void writeLines(const QString& path, const QStringList& lines);
    void writeText(const QString& path, const QString& text);
    QString readText(const QString& path);
    QByteArray readBytes(const QString& path);

    // A complete config.txt pointing the three folders into the temporary tree.
    void writeDefaultConfig();

private:
    QTemporaryDir tmp_;
    QString programDir_, dataDir_;
};

} // namespace testsupport
