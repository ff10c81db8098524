#pragma once
// The canvas through the kitty graphics protocol: RGB data, compressed with zlib,
// base64, sent in chunks; the two image ids that a new picture and the one it
// replaces take in turn; and the question that tells whether a terminal speaks
// the protocol.
#include <cstdint>
#include <string>
#include <vector>

// Asks for a reply about a one-pixel test image (id 31).
std::string kitty_query();
// True when a kitty graphics reply (the text after "G") says OK.
bool kitty_reply_ok(const std::string& reply);
// The cells a picture is shown in, the terminal scaling it to fill them; no
// columns for the picture's own size.
struct KittyPlacement {
  int columns = 0, rows = 0;
};
// Transmits and shows the picture as image id at the cursor, replacing an
// earlier picture of the same id; the cursor does not move.
std::string encode_kitty(const std::vector<uint8_t>& pixels, int width, int height,
                         uint32_t image_id, KittyPlacement placement = {});
// Shows the picture at the cursor in place of image shown_image (0: none shown).
// The new picture goes under the other of the ids 1 and 2 and is placed first;
// only then is the old image deleted, with its data, so that the terminal always
// has one of the two to show. shown_image becomes the new id.
std::string kitty_replace_picture(const std::vector<uint8_t>& pixels, int width, int height,
                                  uint32_t& shown_image, KittyPlacement placement = {});
// Deletes one image and frees its data.
std::string kitty_delete_image(uint32_t image_id);
// Removes every picture of the protocol from the screen.
std::string kitty_delete_all();

std::string base64_encode(const std::string& bytes);
