#pragma once
// The canvas through the kitty graphics protocol: RGB data, base64, sent in
// chunks; and the question that tells whether a terminal speaks the protocol.
#include <cstdint>
#include <string>
#include <vector>

// Asks for a reply about a one-pixel test image (id 31).
std::string kitty_query();
// True when a kitty graphics reply (the text after "G") says OK.
bool kitty_reply_ok(const std::string& reply);
// Transmits and shows the picture as image id at the cursor, replacing an
// earlier picture of the same id; the cursor does not move.
std::string encode_kitty(const std::vector<uint8_t>& pixels, int width, int height,
                         uint32_t image_id);
// Removes every picture of the protocol from the screen.
std::string kitty_delete_all();

std::string base64_encode(const std::string& bytes);
