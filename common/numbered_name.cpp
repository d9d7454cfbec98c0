/*
 * Copies the pattern character by character, putting in the next number at each placeholder while
 * numbers remain.
 */
#include "common/numbered_name.h"

std::string numberedName(const std::string& pattern, std::initializer_list<int> numbers) {
    std::string out;
    const int* next = numbers.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && next != numbers.end()) {
            out += std::to_string(*next++);
            // Steps over the 'd' as well.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}
