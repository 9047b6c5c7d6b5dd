/*
 * Lists the tests without needing a desktop; for a real run it enters the private desktop first,
 * because QApplication connects to the display on construction.
 */
#include "support/common/PrivateDesktop.h"
#include "support/common/Testing.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == std::string_view("--gtest_list_tests")) {
        testing::InitGoogleMock(&argc, argv);
        return RUN_ALL_TESTS();
    }
    tavelin::test::enterPrivateDesktop(argv);
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
