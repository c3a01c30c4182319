// The lessons played at the window sizes a learner's screen gives: a screen's size, and the window maximised on it or
// at its default size, with the shipped data of the physical lessons.
#pragma once

#include "tests/app/AppFixture.h"

#include <ostream>

namespace test {

struct WindowCase {
    int screenWidth;
    int screenHeight;
    // Maximised, or the window's default size on that screen.
    bool maximised;
    const char* name;
};

inline void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowSizeFixture : public AppFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const WindowCase c = GetParam();
        UseShippedData({"level01_u.cfg", "level02_u.cfg"});
        plat::headless::SetScreenMetrics({c.screenWidth, c.screenHeight, c.screenWidth, c.screenHeight});
        SetSetting(u"winmax", c.maximised ? 1 : 0);
        ForgetLastGame();
    }
};

} // namespace test
