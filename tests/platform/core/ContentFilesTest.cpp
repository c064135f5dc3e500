// The one reader of content files and scripts, and the content list the build compiles in.
#include "platform/core/ContentFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::ContentFiles;
using platform::ContentManifest;
using ::testing::HasSubstr;

namespace {

// A temporary folder for one test, removed with everything in it when the object goes out of
// scope, also after a failed ASSERT.
struct Scratch {
  Scratch() {
    // Must be a writable array, as mkdtemp replaces the X characters in place with the name it
    // chose.
    char pattern[] = "/tmp/army-files-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Scratch() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

TEST(ContentFiles, ReadsRegularFilesAndRefusesEverythingElseBeforeOpening) {
  Scratch dir;
  std::ofstream(dir.path / "scene.json", std::ios::binary) << "{\"objects\": []}";
  std::ofstream(dir.path / "empty.txt", std::ios::binary);
  ASSERT_EQ(mkfifo((dir.path / "pipe").c_str(), 0600), 0);
  fs::create_directories(dir.path / "folder");
  // One byte over the cap, as a sparse file: nothing of it need be read to refuse it.
  { std::ofstream(dir.path / "huge.bin", std::ios::binary); }
  fs::resize_file(dir.path / "huge.bin", ContentFiles::kMaxBytes + 1);
  { std::ofstream(dir.path / "at-cap.bin", std::ios::binary); }
  // A file of exactly kMaxBytes is still read; the limit refuses only what is larger.
  fs::resize_file(dir.path / "at-cap.bin", ContentFiles::kMaxBytes);

  struct Case {
    const char* file;
    bool ok;
    bool regular;
    const char* why;  // part of the error when refused
  };
  // "huge.bin" is refused by Read and yet is a regular file, since IsRegularFile does not look at
  // the size.
  const Case cases[] = {
      {"scene.json", true, true, ""},
      {"empty.txt", true, true, ""},
      {"at-cap.bin", true, true, ""},
      {"pipe", false, false, "not a regular file"},  // opening a FIFO would block the game for ever
      {"folder", false, false, "folder"},
      {"huge.bin", false, true, "larger than 32 MiB"},
      {"absent.json", false, false, "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Starts with old text so that reading the empty file shows that it is replaced: the size must
    // come out as 0, not 5.
    std::string text = "stale", error;
    const bool ok = ContentFiles::Read((dir.path / c.file).string(), text, &error);
    EXPECT_EQ(ok, c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(text.size(), fs::file_size(dir.path / c.file));
    } else {
      EXPECT_THAT(error, HasSubstr(c.why));
    }
    EXPECT_EQ(ContentFiles::IsRegularFile((dir.path / c.file).string()), c.regular);
  }
  std::string text;
  // Without the third argument the call still works; the error text is optional.
  ASSERT_TRUE(ContentFiles::Read((dir.path / "scene.json").string(), text));
  EXPECT_EQ(text, "{\"objects\": []}");
}

TEST(ContentManifest, TheBuiltInListNamesTheShippedContentAndEveryFileIsThere) {
  const ContentManifest& manifest = ContentManifest::BuiltIn();
  const auto& files = manifest.Files();
  for (const char* f : {"scenes/scenes.json", "scenes/menu.json", "fonts/DejaVuSans-Bold.ttf", "sounds/click.wav"})
    EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
  // Compares the compiled-in list with the source tree, so a listed file that was deleted or
  // renamed fails here.
  EXPECT_THAT(manifest.Check(ARMY_SOURCE_DIR "/content"), ::testing::IsEmpty());
  // Stems are taken from one folder and one extension only.
  const auto sounds = manifest.Stems("sounds", ".wav");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "click"), sounds.end());
  EXPECT_THAT(manifest.Stems("scenes", ".wav"), ::testing::IsEmpty());
}

// Without the third argument only files directly in the folder count. With it, a stem keeps its
// path below the folder, so "templates/props/a/b.json" gives "props/a/b". The stems come out
// sorted, although the list given here is not.
TEST(ContentManifest, NestedStemsNameFilesInSubFoldersByTheirPath) {
  const ContentManifest manifest({"templates/shell.json", "templates/props/tree.json", "templates/props/a/b.json",
                                  "templates/props/notes.txt", "scenes/menu.json"});
  EXPECT_THAT(manifest.Stems("templates", ".json"), ::testing::ElementsAre("shell"));
  EXPECT_THAT(manifest.Stems("templates", ".json", true),
              ::testing::ElementsAre("props/a/b", "props/tree", "shell"));
}

TEST(ContentManifest, AMissingOrUnreadableListedFileIsNamed) {
  Scratch dir;
  fs::create_directories(dir.path / "scenes");
  // The path exists, so a check for mere existence would pass it; Check must ask for a file.
  fs::create_directories(dir.path / "sounds" / "click.wav");  // a folder where a sound should be
  std::ofstream(dir.path / "scenes" / "scenes.json") << "{}";
  // Given out of order on purpose: the errors below come sorted by path, with the menu scene
  // before the sound.
  const ContentManifest manifest({"sounds/click.wav", "scenes/scenes.json", "scenes/menu.json"});
  const auto errors = manifest.Check(dir.path.string());
  ASSERT_EQ(errors.size(), 2u);
  // The message says "content/" although the folder has a random name, so the prefix does not come
  // from the path passed to Check.
  EXPECT_THAT(errors[0], HasSubstr("content/scenes/menu.json: a listed content file is missing"));
  EXPECT_THAT(errors[1], HasSubstr("content/sounds/click.wav: a listed content file is missing"));
}

TEST(ContentFiles, TheContentRootNamedOnTheCommandLineWinsElseTheFirstThatHoldsTheScenes) {
  // The folder given first is returned as it stands, with no search for scenes in it. A mistyped
  // path therefore shows up only when the content is loaded.
  EXPECT_EQ(ContentFiles::FindRoot("/somewhere/given", "/source/content"), "/somewhere/given");
  // The test binary's folder holds no content: the source tree's folder is the last resort.
  EXPECT_EQ(ContentFiles::FindRoot("", ARMY_SOURCE_DIR "/content"), ARMY_SOURCE_DIR "/content");
}

}  // namespace
