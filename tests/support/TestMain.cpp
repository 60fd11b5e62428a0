// Test main: every test binary runs inside the program's application object on the offscreen
// platform, so forms, data access and the handlers' error boundary behave as in the program.
#include <gtest/gtest.h>
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    plexon::ui::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
