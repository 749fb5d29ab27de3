// Replay files → ReplayFile. Must hold: each reads or is refused with a ReplayError naming the file;
// a replay that was read counts its frames in its end record, and written again it reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "app/ReplayFormat.h"

// Parses the input bytes and, once they are accepted, rebuilds a file from the parsed values and
// parses that too. The rebuilt file is the encoded header, at most one frame record and the end
// record, appended in that order. The two replays are compared by their parsed fields, not their
// bytes, so the input need not be laid out the way the encoders write it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  app::replay::ReplayFile replay;
  try {
    replay = app::replay::ReplayFile::Parse(bytes, "fuzz.replay");
  } catch (const app::replay::ReplayError& error) {
    // With position 0, rfind tests only for a prefix, so the name must open the message.
    if (std::string_view(error.what()).rfind("fuzz.replay", 0) != 0)
      fuzz::Broken("replay-file", std::string("a refusal that does not name the file: ") + error.what());
    fuzz::Refused(error);
    return 0;
  } catch (const std::exception& error) {
    fuzz::Fail("replay-file", "ReplayFile::Parse", error);
  }
  if (replay.end.frames != replay.frames.size()) fuzz::Broken("replay-file", "the end record miscounts the frames");
  // Written again, the same replay.
  std::vector<std::uint8_t> again = app::replay::EncodeFileStart(replay.header);
  std::vector<std::uint8_t> payload{0};  // the block's first frame: 0
  std::vector<std::uint8_t> frames;
  for (const app::replay::Frame& frame : replay.frames) app::replay::EncodeFrame(frame, frames);
  // A replay with no frames gets no 'F' record: the end record then follows the header directly.
  if (!replay.frames.empty()) {
    std::uint8_t count[16];
    app::replay::ByteSink sink(count, sizeof count);
    sink.Varint(replay.frames.size());
    // Only the bytes the varint used are copied, not the whole array.
    payload.insert(payload.end(), count, count + sink.Size());
    payload.insert(payload.end(), frames.begin(), frames.end());
    const std::vector<std::uint8_t> block = app::replay::EncodeRecord('F', payload);
    again.insert(again.end(), block.begin(), block.end());
  }
  const std::vector<std::uint8_t> end = app::replay::EncodeEnd(replay.end);
  again.insert(again.end(), end.begin(), end.end());
  // Here even a ReplayError is a failure, because these bytes were encoded from a replay that was
  // accepted.
  try {
    const app::replay::ReplayFile reread = app::replay::ReplayFile::Parse(again, "again.replay");
    bool same = reread.header == replay.header && reread.frames.size() == replay.frames.size() &&
                reread.end.digest == replay.end.digest && reread.end.quitReason == replay.end.quitReason;
    // Equal frame counts were checked first, so i stays in range for both lists.
    for (std::size_t i = 0; same && i < replay.frames.size(); ++i)
      same = reread.frames[i].inputs == replay.frames[i].inputs &&
             reread.frames[i].digestAfter == replay.frames[i].digestAfter;
    if (!same) fuzz::Broken("replay-file", "a replay written again reads back different");
  } catch (const std::exception& error) {
    fuzz::Fail("replay-file", "ReplayFile::Parse of a replay written again", error);
  }
  return 0;
}
