// A single PNG that shows every picture of a written pack with its file name and size, for review.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::assets {

// Reads the pictures of the asset table from packDir and writes the sheet to sheetFile. Returns false
// (after printing why) when a picture is missing or does not decode.
bool writeContactSheet(const std::filesystem::path& packDir, const std::filesystem::path& sheetFile);

// Lays screenshots of one window shape out on a sheet, each named by its file, under `title`.
bool writeScreenSheet(const std::filesystem::path& sheetFile, const std::string& title,
                      const std::vector<std::filesystem::path>& shots);

} // namespace quorvane::assets
