// Texture-atlas descriptions for tests: one 4 by 4 sub-image per name, side by side on one row.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

std::string atlasXml(const std::vector<std::string>& names);

}  // namespace testsupport
