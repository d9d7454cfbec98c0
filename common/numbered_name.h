// File names built from a pattern and numbers: each "%d" replaced in turn by the next number.
//
//   numberedName("LV_%d_Sub_1_S_1_%d.png", {2, 5})   // "LV_2_Sub_1_S_1_5.png"
//   numberedName("instruction_%d.mp3", {1})          // "instruction_1.mp3"
//
// A "%d" beyond the numbers given is left as it stands; numbers beyond the placeholders are ignored.
#pragma once

#include <initializer_list>
#include <string>

std::string numberedName(const std::string& pattern, std::initializer_list<int> numbers);
