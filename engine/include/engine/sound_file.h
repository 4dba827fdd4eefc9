// What the game checks of a sound file before a decoder sees it.
#pragma once

#include <string>

namespace engine {

// An MP3 whose Xing or Info header (the first frame's summary of the stream) gives a stream size
// more than 1% away from what the file holds, as a file cut short does: the size in `bytes` is
// set to what the file holds, so that the decoder does not complain of it on standard error (once
// a load, in words that name no file), and the reason is returned for the game's own warning.
// Empty when the header agrees with the file, or there is none.
std::string MendMp3StreamSize(std::string& bytes);

} // namespace engine
