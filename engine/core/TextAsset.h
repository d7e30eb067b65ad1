#pragma once
// A text asset loaded by path: its name (the file name without folder or extension) and its whole text.

#include <string>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace engine
