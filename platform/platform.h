// The platform seam: what differs between the desktop, Android and the browser, one source file each.
// desktop.cpp goes into the desktop builds (the program and the library a Java host loads) and the browser
// build (its stderr is the page's console); android.cpp, with SDL's main entry, into the app's library;
// browser.cpp, the browser's entry and its page's calls, into the browser's program (web/). What the engine gets
// from where it runs (its window or offscreen frame, how frames are driven and paced, audio device, data
// folder) is engine/platform.h, with one engine/platform_*.cpp for each platform.
//
//   platform::debugLog("main", "appEntryHook");   // the system log at debug priority
#pragma once

namespace platform {

// Desktop: one line "D/<tag>: <text>" on stderr. Android: the system log, debug priority, under tag.
void debugLog(const char* tag, const char* text);

} // namespace platform
