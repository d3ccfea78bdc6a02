// The names of the seven ball colours, as the announcements write them.
#pragma once

#include <cstdint>
#include <string>

namespace vorla {

// The name of colour code 0..6 (UTF-8); the empty text for any other code.
std::string ColourName(int16_t colour);

}  // namespace vorla
