// Runs before the game starts: the settings folder is memory over the page's IndexedDB, read
// back before main() so the level reached is there when the menu opens.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.XDG_DATA_HOME = '/data';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved-settings');
  FS.syncfs(true, function (error) {
    if (error) console.error('settings: cannot read the saved ones: ' + error);
    removeRunDependency('saved-settings');
  });
});
