// Trovala's start: the application object, the menus, the main window and the opening step;
// then the event loop; then the shared state is released.
#include "startup/Trovala.h"

int main(int argc, char** argv) {
    // The shared state of GlobalProperties exists from static initialisation on.
    QCoreApplication::setApplicationName(QStringLiteral("Trovala"));
    Trovala app(argc, argv);
    app.Startup();
    const int code = app.exec();
    app.Shutdown();
    return code;
}
