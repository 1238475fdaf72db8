#pragma once
// The byte streams the console benchmarks send, each the same in every run:
//   art    the demo art pack's pieces (drawn by the kit's own make_demo tool: block pictures in
//          changing colours, a text page, a piece drawn out of order by cursor positioning, a
//          test card), each as the viewer sends it (up to its Ctrl-Z), one after another
//   text   plain prose in lines of up to 79 characters, CR LF
//   sgr    a colour change before every one or two characters, and now and then a cursor move
// repeated or generated to the size asked for.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bench {

std::vector<std::uint8_t> ArtStream(std::size_t size);
std::vector<std::uint8_t> TextStream(std::size_t size);
std::vector<std::uint8_t> SgrStream(std::size_t size);

// The stream named `name` (art, text or sgr).
const std::vector<std::uint8_t>& Stream(std::string_view name);

}  // namespace bench
