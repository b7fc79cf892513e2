// Entry point of every test binary: GUI tests run headless on the offscreen platform, under
// the program's own application class, so App(), DoEvents and the safety net work as in use.
#include "startup/Trovala.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("Trovala"));
    Trovala app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
