#include "fadesequence.h"

namespace {

// The window system takes the opacity as one byte.
int opacityByte(int value)
{
    return value & 0xFF;
}

} // namespace

std::vector<int> FadeSequence(bool fadeIn, int divider, int count)
{
    // The counter is reset to 1 and then incremented in the same pass, so after the
    // first step on the divider-th value every further step comes divider - 1 values later.
    std::vector<int> values;
    int counter = 1;
    auto step = [&](int value) {
        if (counter == divider) {
            values.push_back(opacityByte(value));
            counter = 1;
        }
        ++counter;
    };
    if (fadeIn) {
        for (int a = 1; a <= count; ++a)
            step(a);
        values.push_back(opacityByte(count));
    } else {
        for (int a = count; a >= 1; --a)
            step(a);
    }
    return values;
}
