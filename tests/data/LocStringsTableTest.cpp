// The shipped localisation table: it reads under the table's rules, its lines follow the text ids one for
// one, and every language has every text with the substitution markers of the English one.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"
#include "game/ui/LocIDs.h"

namespace {

// The table's language columns, by the names its header uses.
constexpr std::string_view kLanguages[] = {"Arabic",   "Brazilian_Portuguese", "Chinese_Simplified",
                                           "Chinese_Traditional", "English", "French", "German", "Italian",
                                           "Japanese", "Korean", "Russian", "Spanish", "Thai"};
constexpr std::size_t kMinimumCells = std::size(kLanguages);

struct KeptLine {
    std::size_t rawNumber = 0;  // counted from 0, skipped lines included
    std::string key;            // the first cell, which the game never reads
    std::vector<std::string> cells;
};

bool IsKept(const std::string& line) {
    return line == " " || std::any_of(line.begin(), line.end(), [](unsigned char c) { return !std::isspace(c); });
}

std::string Unescape(std::string cell) {
    for (std::size_t at = cell.find("\\n"); at != std::string::npos; at = cell.find("\\n", at + 1)) {
        cell.replace(at, 2, "\n");
    }
    return cell;
}

// Reads the table the way the game does: CR LF to LF, blank lines skipped, the key cell split off, the
// rest split at every tab, "\n" turned into a line break.
std::vector<KeptLine> ReadTable(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    std::vector<KeptLine> kept;
    std::size_t rawNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (IsKept(line)) {
            KeptLine entry;
            entry.rawNumber = rawNumber;
            std::size_t tab = line.find('\t');
            entry.key = line.substr(0, tab);
            std::string rest = tab == std::string::npos ? line : line.substr(tab + 1);
            std::size_t cellStart = 0;
            while (true) {
                std::size_t cellEnd = rest.find('\t', cellStart);
                entry.cells.push_back(Unescape(rest.substr(cellStart, cellEnd - cellStart)));
                if (cellEnd == std::string::npos) break;
                cellStart = cellEnd + 1;
            }
            kept.push_back(std::move(entry));
        }
        ++rawNumber;
        start = end + 1;
    }
    return kept;
}

std::set<std::string> Markers(const std::string& text) {
    static const std::regex marker(R"(\[[0-9]+\])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

class LocStringsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(THORNVALE_SOURCE_DIR) + "/data/Loc_Strings.tsv", std::ios::binary);
        ASSERT_TRUE(file) << "data/Loc_Strings.tsv is missing";
        std::ostringstream text;
        text << file.rdbuf();
        lines = ReadTable(text.str());
        ASSERT_FALSE(lines.empty());
        // English always reads the first language cell; every other language its named header cell.
        for (std::string_view language : kLanguages) {
            if (language == "English") {
                columns[std::string(language)] = 0;
                continue;
            }
            const auto& header = lines.front().cells;
            auto it = std::find_if(header.begin(), header.end(),
                                   [&](const std::string& cell) { return Lower(cell) == Lower(language); });
            if (it != header.end()) columns[std::string(language)] = static_cast<std::size_t>(it - header.begin());
        }
    }

    std::vector<KeptLine> lines;
    std::map<std::string, std::size_t> columns;
};

TEST_F(LocStringsTableTest, EveryLineHasACellPerLanguageAndTheHeaderNamesEachLanguage) {
    for (const KeptLine& line : lines) {
        EXPECT_GE(line.cells.size(), kMinimumCells)
            << "raw line " << line.rawNumber << " (" << line.key << ") has " << line.cells.size() << " cells";
    }
    ASSERT_EQ(lines.front().cells.at(0), "English") << "English must be the first language column";
    for (std::string_view language : kLanguages) {
        EXPECT_TRUE(columns.contains(std::string(language))) << "no header column for " << language;
    }
}

TEST_F(LocStringsTableTest, LineNFollowsTheTextIdWhoseValueIsN) {
    // Every id but None has a kept line: line N (the header is line 1) holds the id of value N.
    const auto ids = engine::EnumEntries<LocIDs>();
    const std::size_t textIds = static_cast<std::size_t>(std::count_if(
        ids.begin(), ids.end(), [](const auto& id) { return id.value != LocIDs::None; }));
    ASSERT_EQ(lines.size(), textIds + 1);
    for (const auto& id : ids) {
        if (id.value == LocIDs::None) continue;
        const auto value = static_cast<std::size_t>(engine::ToUnderlying(id.value));
        ASSERT_LT(value - 1, lines.size());
        EXPECT_EQ(lines[value - 1].key, id.name) << "kept line " << value;
    }
}

TEST_F(LocStringsTableTest, EveryLanguageHasEveryTextWithTheEnglishMarkers) {
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const KeptLine& line = lines[n];
        if (line.cells.size() < kMinimumCells) continue;  // reported by the cell-count test
        const std::set<std::string> english = Markers(line.cells[0]);
        for (const auto& [language, column] : columns) {
            ASSERT_LT(column, line.cells.size()) << line.key;
            const std::string& text = line.cells[column];
            EXPECT_TRUE(IsKept(text) && text != " ") << line.key << " has no " << language << " text";
            EXPECT_EQ(Markers(text), english) << line.key << " in " << language << ": \"" << text << "\"";
            EXPECT_EQ(text.find('\r'), std::string::npos) << line.key << " in " << language;
        }
    }
}

TEST_F(LocStringsTableTest, EveryOtherLanguageIsTranslatedRatherThanCopiedFromEnglish) {
    // Names, numbers and a few loan words may read the same; a column that is mostly English was never
    // translated. Each language also names itself in its own words.
    const std::size_t ownName = static_cast<std::size_t>(engine::ToUnderlying(LocIDs::Current_Language_Name)) - 1;
    ASSERT_LT(ownName, lines.size());
    for (const auto& [language, column] : columns) {
        if (language == "English") continue;
        std::size_t same = 0;
        std::size_t compared = 0;
        for (std::size_t n = 1; n < lines.size(); ++n) {
            if (column >= lines[n].cells.size()) continue;
            ++compared;
            if (lines[n].cells[column] == lines[n].cells[0]) ++same;
        }
        EXPECT_LT(same * 2, compared) << language << " repeats the English text on " << same << " of " << compared
                                      << " lines";
        EXPECT_NE(lines[ownName].cells.at(column), lines[ownName].cells.at(0)) << language;
    }
}

}  // namespace
