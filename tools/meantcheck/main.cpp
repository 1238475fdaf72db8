// qor_meantcheck PEER.png OURS.png: compares a peer renderer's picture of a piece with ours, dot
// for dot. Where the peer draws cells 8 dots wide (640 dots a line) and ours are the VGA's 9
// (720), the 9th dot of each of our cells is left out: the VGA's 9-dot cells are kept on purpose.
// Prints the dots compared and those that differ, with the first cells they lie in; exits 0 when
// the pictures agree, 1 when they differ, 2 when they cannot be compared.
#include <png.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool Read(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return false;
  picture.width = image.width;
  picture.height = image.height;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qor_meantcheck PEER.png OURS.png\n");
    return 2;
  }
  Picture peer, ours;
  for (auto [path, picture] : {std::pair{argv[1], &peer}, {argv[2], &ours}}) {
    if (!Read(path, *picture)) {
      std::fprintf(stderr, "qor_meantcheck: cannot read %s\n", path);
      return 2;
    }
  }
  const unsigned peer_cell = peer.width == 640 ? 8 : 9;
  if (ours.width != 720 || (peer.width != 640 && peer.width != 720)) {
    std::fprintf(stderr, "qor_meantcheck: %ux%u against %ux%u: not 80 columns both\n", peer.width,
                 peer.height, ours.width, ours.height);
    return 2;
  }
  std::size_t compared = 0, differing = 0;
  std::set<std::pair<unsigned, unsigned>> cells;  // (row, column) from 1
  const unsigned height = std::min(peer.height, ours.height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < peer.width; ++x) {
      const unsigned column = x / peer_cell, dot = x % peer_cell;
      const unsigned ours_x = column * 9 + dot;
      const unsigned char* a = &peer.rgb[(static_cast<std::size_t>(y) * peer.width + x) * 3];
      const unsigned char* b = &ours.rgb[(static_cast<std::size_t>(y) * ours.width + ours_x) * 3];
      ++compared;
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
        ++differing;
        cells.insert({y / 16 + 1, column + 1});
      }
    }
  }
  std::printf("%ux%u against %ux%u: %zu dots compared, %zu differ in %zu cells", peer.width,
              peer.height, ours.width, ours.height, compared, differing, cells.size());
  std::size_t shown = 0;
  for (auto [row, column] : cells) {
    if (shown++ == 8) break;
    std::printf("%s row %u column %u", shown == 1 ? ":" : ",", row, column);
  }
  std::printf("\n");
  const bool is_same_height = peer.height == ours.height;
  if (!is_same_height) std::printf("  heights differ\n");
  return differing == 0 && is_same_height ? 0 : 1;
}
