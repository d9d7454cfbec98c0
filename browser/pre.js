// Runs inside the game's module before main: the settings folder /data lives in the browser's storage
// (IndexedDB). It is read back before main starts, and written back whenever the game changed a setting.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('sortmatch-data');
  FS.syncfs(true, function (error) {
    if (error) err('sortmatch: the saved settings cannot be read (' + error + ')');
    removeRunDependency('sortmatch-data');
  });
});

// Writes /data back; a write asked for while one is under way follows it.
(function () {
  var writing = false, again = false;
  Module.sortmatchSaveData = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      if (error) err('sortmatch: the settings cannot be saved (' + error + ')');
      writing = false;
      if (Module.onSettingsSaved) Module.onSettingsSaved();
      if (again) { again = false; Module.sortmatchSaveData(); }
    });
  };
})();
