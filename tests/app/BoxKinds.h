// The kinds of box and prompt the lessons show: the buttons on screen with each kind and the texts each shows. The
// data check reads the texts against it; the frame-loop watch checks it against the boxes the program builds.
#pragma once

#include <vector>

namespace test {

struct BoxKind {
    const char* kind;
    std::vector<const char16_t*> buttons; // label keys
    std::vector<const char16_t*> texts;   // string keys
};

const std::vector<BoxKind>& BoxKinds();

} // namespace test
