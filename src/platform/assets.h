// Assets compiled into the program, by type and id: "SOUND" 101..107,
// "MIDI" 201, and the pictures by name.
#pragma once

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorla::platform {

// The whole asset of this type and id, or nothing when there is none.
std::optional<std::vector<uint8_t>> LoadResData(int id, const std::string& type);

// Picture assets by name ("sprites", "main", "board0".."board6", "alert",
// "icon32", "icon16"); a null image when there is none.
QImage LoadPicture(const std::string& name);

}  // namespace vorla::platform
