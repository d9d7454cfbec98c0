// The platform seam: what differs between the desktop, Android and the browser, one source file each.
// desktop.cpp goes into the desktop builds (the program and the library a Java host loads) and the browser
// build (its stderr is the page's console); android.cpp, with SDL's main entry, into the app's library;
// browser.cpp, the browser's entry and frame callback, into the browser's program (web/). What the engine gets
// from where it runs (its window or offscreen frame, frame clock, audio device) is engine/platform.h.
//
//   platform::debugLog("main", "appEntryHook");   // the system log at debug priority
#pragma once

namespace platform {

// Desktop: one line "D/<tag>: <text>" on stderr. Android: the system log, debug priority, under tag.
void debugLog(const char* tag, const char* text);

} // namespace platform
