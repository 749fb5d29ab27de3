// The replay file on its own: what is written reads back exactly, a cut or damaged file is refused
// naming the byte (and the frame), the size cap ends a recording cleanly, the folder keeps three.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/ReplayFolder.h"
#include "app/ReplayFormat.h"
#include "app/ReplayWriter.h"
#include "support/TempDir.h"

namespace {

using app::replay::ReplayError;
using app::replay::ReplayFile;
using Kind = host::DeviceInput::Kind;
using ::testing::HasSubstr;

// Stream buffer iterators take each byte as it is, while formatted reading would skip those that
// look like white space.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One of every kind of input.
std::vector<host::DeviceInput> EveryInput() {
  // The values try the edges of the encoding: negative numbers and fractions, a negative touch id,
  // one that needs more than 32 bits, and a text.
  return {{.kind = Kind::Key, .code = 4, .down = true},
          {.kind = Kind::MouseButton, .code = 1, .down = true},
          {.kind = Kind::MouseMove, .a = {10.5f, 700.25f}, .b = {-3.0f, 2.0f}},
          {.kind = Kind::Scroll, .a = {0.0f, -1.5f}},
          {.kind = Kind::GamepadButton, .code = 2, .down = true},
          {.kind = Kind::GamepadAxis, .code = 3, .a = {-0.75f, 0.0f}},
          {.kind = Kind::JoystickStick, .a = {0.5f, -0.5f}},
          {.kind = Kind::JoystickTrigger, .down = true},
          {.kind = Kind::JoystickHat, .a = {1.0f, 0.0f}},
          {.kind = Kind::TouchDown, .id = -7, .a = {100.0f, 200.0f}},
          {.kind = Kind::TouchMove, .id = 123456789012LL, .a = {101.0f, 201.0f}},
          {.kind = Kind::TouchUp, .id = 3},
          {.kind = Kind::TouchCancel, .id = 4},
          {.kind = Kind::ViewSize, .a = {1920.0f, 1080.0f}},
          {.kind = Kind::Focus, .down = false},
          {.kind = Kind::Quit, .text = "window closed"}};
}

// A finished replay of `frames` frames of varying length; frame 5 holds every kind of input.
std::filesystem::path WriteReplay(const testing_support::TempDir& dir, int frames, std::size_t cap = 1u << 20) {
  const std::filesystem::path path = dir / "session.replay";
  // The cap limits the size of the file in bytes; the default of 1 MiB is far above what the short
  // recordings need.
  app::ReplayWriter writer(path, {{"game", "pigfarm"}, {"seed", 7}}, cap);
  for (int i = 0; i < frames; ++i) {
    app::replay::Frame frame;
    // Runs from 0.01 to 0.022 and repeats every 13 frames. The reading test works it out with the
    // same expression, so it can compare the floats exactly.
    frame.unscaledDelta = 0.01f + 0.001f * static_cast<float>(i % 13);
    if (i == 5) frame.inputs = EveryInput();
    // Frame 5 isn't a multiple of 3, so it gets no extra key and holds exactly the list from
    // EveryInput.
    if (i % 3 == 0) frame.inputs.push_back({.kind = Kind::Key, .code = i % 40, .down = i % 2 == 0});
    // The unsigned product wraps at 32 bits, which spreads the digests: frame 1 gives 2654435761
    // and frame 2 gives 1013904226.
    frame.digestAfter = static_cast<std::uint32_t>(i * 2654435761u);
    // The second value grows by one with each frame, so the digest in the end record can tell
    // which frame was the last.
    writer.AddFrame(frame, 1000u + static_cast<std::uint64_t>(i));
  }
  writer.Finish("time up", 0xfeedfacecafebeefull);
  return path;
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  testing_support::TempDir dir;
  const ReplayFile replay = ReplayFile::Read(WriteReplay(dir, 200));
  EXPECT_EQ(replay.header["seed"], 7);
  ASSERT_EQ(replay.frames.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(replay.frames[i].unscaledDelta, 0.01f + 0.001f * static_cast<float>(i % 13)) << i;
    EXPECT_EQ(replay.frames[i].digestAfter, static_cast<std::uint32_t>(i * 2654435761u)) << i;
  }
  std::vector<host::DeviceInput> expected = EveryInput();
  EXPECT_EQ(replay.frames[5].inputs, expected);
  EXPECT_EQ(replay.end.frames, 200u);
  EXPECT_EQ(replay.end.digest, 0xfeedfacecafebeefull);
  EXPECT_EQ(replay.end.ending, app::replay::Ending::Quit);
  EXPECT_EQ(replay.end.quitReason, "time up");
}

// Cuts one good file at four places, so that the cut falls in the opening bytes, the header, a
// block of frames and the end record. Each has its own message.
TEST(ReplayFile, ACutFileIsRefusedNamingThePlace) {
  testing_support::TempDir dir;
  const std::vector<std::uint8_t> whole = Bytes(WriteReplay(dir, 200));
  struct Case {
    std::size_t keep;
    std::string said;
  };
  const Case cases[] = {
      {5, "is not a replay"},
      {30, "the header is cut short"},
      {whole.size() / 2, "the block of frames from frame "},
      {whole.size() - 1, "the end record is cut short"},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
    // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
    try {
      ReplayFile::Parse(cut, "cut.replay");
      ADD_FAILURE() << "a file cut at byte " << c.keep << " was read";
    } catch (const ReplayError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.said)) << c.keep;
      // A file too short to be recognised is refused as no replay at all, so a byte position is
      // expected only for the longer cuts.
      if (c.keep > 20) {
        EXPECT_THAT(error.what(), HasSubstr("cut.replay: byte ")) << c.keep;
      }
    }
  }
}

TEST(ReplayFile, AFileWithoutItsEndIsRefused) {
  testing_support::TempDir dir;
  const std::filesystem::path path = dir / "open.replay";
  {
    app::ReplayWriter writer(path, {{"game", "pigfarm"}});
    app::replay::Frame frame{.unscaledDelta = 0.02f};
    // Of the 150 frames only those up to frame 120 are in the file; the rest still wait in the
    // writer for their block to fill.
    for (int i = 0; i < 150; ++i) writer.AddFrame(frame, 0);
    // A killed process leaves the file as far as its last whole block.
    std::vector<std::uint8_t> bytes = Bytes(path);
    std::ofstream(dir / "killed.replay", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_THAT([&] { ReplayFile::Read(dir / "killed.replay"); },
              ::testing::ThrowsMessage<ReplayError>(HasSubstr("after frame 120 without its end record")));
}

TEST(ReplayFile, ADamagedBlockIsRefusedNamingItsFrames) {
  testing_support::TempDir dir;
  // A copy in memory is damaged and given to Parse, so the file on disk stays whole. Flipping one
  // bit with XOR changes the byte whatever its value was, and the place lies 41 bytes before the
  // end record.
  std::vector<std::uint8_t> bytes = Bytes(WriteReplay(dir, 200));
  // Inside the last block of frames (the end record is the last 29 bytes).
  bytes[bytes.size() - 70] ^= 0x40;
  EXPECT_THAT([&] { ReplayFile::Parse(bytes, "damaged.replay"); },
              ::testing::ThrowsMessage<ReplayError>(
                  ::testing::AllOf(HasSubstr("damaged.replay: byte "), HasSubstr("the block of frames from frame "),
                                   HasSubstr("is corrupt (its checksum does not match)"))));
}

TEST(ReplayFile, AnotherFormatVersionIsRefused) {
  testing_support::TempDir dir;
  std::vector<std::uint8_t> bytes = Bytes(WriteReplay(dir, 3));
  // The version comes right after the magic bytes, which stay intact so that the file is still
  // recognised as a replay.
  bytes[app::replay::kMagic.size()] = 2;
  EXPECT_THAT([&] { ReplayFile::Parse(bytes, "old.replay"); },
              ::testing::ThrowsMessage<ReplayError>(
                  HasSubstr("old.replay is a replay of format version 2; this game plays version 1")));
}

TEST(ReplayFile, TheSizeCapEndsTheRecordingWithAFileThatStillPlays) {
  testing_support::TempDir dir;
  const std::size_t cap = 4096;
  // The helper goes on adding frames and calls Finish after the cap is reached. Those calls must
  // neither enlarge the file nor replace its ending.
  const std::filesystem::path path = WriteReplay(dir, 5000, cap);
  // The cap covers the whole file, end record included, so the writer has to keep room for that
  // record.
  EXPECT_LE(std::filesystem::file_size(path), cap);
  const ReplayFile replay = ReplayFile::Read(path);
  // SizeCap stands although Finish was called with "time up", and the digest handed to Finish
  // isn't used either. With 300 frames kept, the last is frame 299 and the end digest is 1299.
  EXPECT_EQ(replay.end.ending, app::replay::Ending::SizeCap);
  EXPECT_GT(replay.frames.size(), 100u);
  EXPECT_LT(replay.frames.size(), 5000u);
  // The digest at the end is the one after the last frame kept.
  EXPECT_EQ(replay.end.digest, 1000u + replay.frames.size() - 1);
}

TEST(ReplayFolder, KeepsTheLastThreeSessions) {
  testing_support::TempDir dir;
  const app::ReplayFolder folder(dir / "replays");
  // Two sessions start in one second at the end.
  const std::string stamps[] = {"20261201-100000", "20261201-110000", "20261202-090000",
                                "20261203-235959", "20261204-000000", "20261204-000000"};
  // Each file is written before the next name is asked for, so the second session of the last
  // stamp meets an existing file and gets "-2" added to its name.
  for (const std::string& stamp : stamps) testing_support::WriteFile(folder.NewSession(stamp), "x");
  testing_support::WriteFile(dir / "replays" / "notes.txt", "not a replay");
  // Six sessions were started and the newest three remain, listed from old to new. The text file
  // in the same folder isn't counted as a session and stays where it is.
  const std::vector<std::filesystem::path> kept = folder.Sessions();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].filename(), "session-20261203-235959.replay");
  EXPECT_EQ(kept[1].filename(), "session-20261204-000000.replay");
  EXPECT_EQ(kept[2].filename(), "session-20261204-000000-2.replay");
  EXPECT_TRUE(std::filesystem::exists(dir / "replays" / "notes.txt"));
}

}  // namespace
