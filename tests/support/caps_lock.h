#pragma once
// Caps Lock on the test display: the server's lock state, read back, and a guard that turns
// it on as a user does (the Caps_Lock key, through xdotool) and off again when it goes, also
// when the test fails.

namespace keyloom::testing {

// Whether the server has Caps Lock on right now.
bool capsLockOn();

class CapsLockOnForTest final {
public:
    // Turns it on; on() tells whether the server took it within a second.
    CapsLockOnForTest();
    ~CapsLockOnForTest();
    CapsLockOnForTest(const CapsLockOnForTest&) = delete;
    CapsLockOnForTest& operator=(const CapsLockOnForTest&) = delete;

    bool on() const { return m_on; }

private:
    bool m_on = false;
};

}  // namespace keyloom::testing
