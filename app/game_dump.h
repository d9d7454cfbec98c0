// The state dump of the driver: what the game shows and holds, as one JSON object.
//
//   nlohmann::json dump = makeStateDump();
//   writeStateDump("out.json", error);     // false (and error says why) when the file cannot be written
//
// Fields: "time" (simulated seconds since launch), "frameSize" and "winSize" ([w, h]), "globals" (MainLevel,
// SubLevel, CurScreen, isBigScreen), "settings" (only the keys the store holds), "scenes" (the scene stack,
// bottom first, each through engine::dumpNode with ids unique within the dump), "audio" ("music" with file,
// state and loop; "effects", the effects played with their times, and "effectsPlayed", how many since launch),
// "ads" (the calls into the ad bridge) and "adCallsMade" (how many since launch), "missingAssets". The two logs
// keep their last engine::kRecentLogEntries entries, so that a game left running does not grow. Needs a live
// engine; without a view the sizes read [0, 0].
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

nlohmann::json makeStateDump();

bool writeStateDump(const std::filesystem::path& file, std::string& error);
