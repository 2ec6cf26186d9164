#pragma once
// A picture of the difficulty curve: each level's difficulty against its number, with the mean of
// every hundred, as a PNG.
#include <filesystem>
#include <string>
#include <vector>

namespace vt {

// difficulty[k] is level k's. Returns an error message, empty on success.
std::string writeDifficultyPlot(const std::filesystem::path& file, const std::vector<double>& difficulty);

}  // namespace vt
