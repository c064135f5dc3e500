// Parts of emscripten's own JavaScript library that SDL's Web Audio code calls without asking for
// them: the game's start calls army_web_link_helpers, and that brings them into the build.
mergeInto(LibraryManager.library, {
  army_web_link_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  army_web_link_helpers: function () {},
});
