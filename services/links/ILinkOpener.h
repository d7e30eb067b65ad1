#pragma once
// Opens a link outside the game (a store page, a web page). The stand-in records what it was asked.

#include <string>
#include <string_view>
#include <vector>

namespace services::links {

class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual void OpenUrl(std::string_view url) = 0;
};

class RecordingLinkOpener final : public ILinkOpener {
public:
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

}  // namespace services::links
