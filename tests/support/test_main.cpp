#include "support/stand_ins.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches the update server: a check that nobody pointed at its own server fails at once.
    if (qEnvironmentVariableIsEmpty("BELEGWERK_UPDATESERVER"))
        qputenv("BELEGWERK_UPDATESERVER", "http://127.0.0.1:1");
    QApplication app(argc, argv);
    // No test may reach a real printer, shell or mail program, also without the fixture.
    testsupport::installStandIns();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
