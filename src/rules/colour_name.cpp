/*
 * Looks up a colour's name, with the colour code as the index.
 */
#include "rules/colour_name.h"

#include <array>

namespace vorla {

std::string ColourName(int16_t colour) {
    static constexpr std::array<const char*, 7> kNames = {
        "紅", "藍", "黃", "綠", "橙", "青藍", "紫"};
    // Codes such as -1 and 7 stop here, before indexing.
    if (colour < 0 || colour >= static_cast<int16_t>(kNames.size())) return {};
    return kNames[static_cast<size_t>(colour)];
}

}  // namespace vorla
