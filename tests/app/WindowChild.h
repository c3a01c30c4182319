// A game in the SDL2 window under an Xvfb server of the test's own: a child run of the test program plays in real
// time and writes what it sees to files in a folder; the test reads them and works the window with xdotool as a
// person would. The helpers both sides share.
#pragma once

#include "engine/scene/FrameState.h"
#include "platform/Platform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace test {

// Replaces the file whole, so that the other side never reads half of it.
inline void WriteAtomically(const std::string& path, const std::string& text)
{
    {
        std::ofstream out(path + ".tmp");
        out << text;
    }
    std::filesystem::rename(path + ".tmp", path);
}

// Back-buffer pixels to the window's client pixels, as the program scales the mouse the other way.
inline void BackBufferToClient(int& x, int& y)
{
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    x = x * width / std::max(s_ScreenRect.Width(), 1);
    y = y * height / std::max(s_ScreenRect.Height(), 1);
}

} // namespace test
