// Entry point of every test binary: GUI tests run headless on the offscreen platform, under
// the program's own application class, so App(), DoEvents and the safety net work as in use.
#include "startup/Trovala.h"

#include <gtest/gtest.h>

// A sanitizer tree's options (tests/CMakeLists.txt) as the tool's defaults: they hold for every
// run of a test binary, and TSAN_OPTIONS and the like in the environment still add to them.
#ifdef TROVALA_TSAN_OPTIONS
extern "C" const char* __tsan_default_options() {
    return TROVALA_TSAN_OPTIONS;
}
#endif
#ifdef TROVALA_ASAN_OPTIONS
extern "C" const char* __asan_default_options() {
    return TROVALA_ASAN_OPTIONS;
}
extern "C" const char* __ubsan_default_options() {
    return TROVALA_UBSAN_OPTIONS;
}
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("Trovala"));
    Trovala app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
