// The desktop side of the platform seam.
#include "platform/platform.h"

#include <iostream>

void platform::debugLog(const char* tag, const char* text) {
    std::cerr << "D/" << tag << ": " << text << std::endl;
}
