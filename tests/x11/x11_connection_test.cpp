// The connection's X errors: a trap catches the errors of its own requests only, an error
// outside one is reported, and a lost connection ends the process with a message.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include "platform/x11/x11_connection.h"

namespace keyloom::x11 {
namespace {

constexpr ::Window kNoSuchWindow = 0x7fffff;  // in no client's range

std::unique_ptr<X11Connection> openConnection() {
    std::string error;
    auto connection = X11Connection::open(nullptr, &error);
    EXPECT_TRUE(connection) << error;
    return connection;
}

TEST(X11Connection, ATrapEndsWithItsCall) {
    auto connection = openConnection();
    ASSERT_TRUE(connection);
    Display* display = connection->display();
    EXPECT_EQ(connection->checked([&] { XMapWindow(display, kNoSuchWindow); }), BadWindow);
    EXPECT_EQ(connection->checked([] {}), 0);

    ::testing::internal::CaptureStderr();
    XMapWindow(display, kNoSuchWindow);
    XSync(display, False);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("keyloom: X error: BadWindow"), std::string::npos) << said;
}

TEST(X11ConnectionDeathTest, ALostConnectionEndsTheProcessWithAMessage) {
    EXPECT_EXIT(
        {
            auto connection = openConnection();
            shutdown(connection->fileDescriptor(), SHUT_RDWR);
            XSync(connection->display(), False);
        },
        ::testing::ExitedWithCode(1), "keyloom: lost the connection to the X display");
}

}  // namespace
}  // namespace keyloom::x11
