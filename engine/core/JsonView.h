#pragma once
// A read-only tree over a JSON text, for readers that take values out of a file once and keep none of the
// tree: strings are views into the text (only those with escapes are copied), and no value allocates. It is
// also TryParseJson's quick reader (through ToJson). It reads the common form of JSON with the library's
// values (unsigned without a sign, signed with one, a double with a fraction or an exponent), and gives
// nothing for everything it leaves to the library: bad text, a repeated member, a \u escape, a byte order
// mark, nesting past 200 levels, a number outside a double's or a 64-bit integer's range, malformed UTF-8.
// A caller that gets nothing reads the text through TryParseJson, which then gives the library's values
// and error texts.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class JsonView final {
public:
    enum class Kind : std::uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };

    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        std::uint32_t first = 0;  // arrays and objects: where their children's indices start in the child list
        std::uint32_t count = 0;  // arrays and objects: how many children
        std::string_view key;     // the member's name, when the node is a member of an object
        std::string_view text;    // strings: the text, escapes resolved
        std::uint64_t unsignedValue = 0;
        std::int64_t integerValue = 0;
        double floatValue = 0.0;

        [[nodiscard]] bool IsObject() const { return kind == Kind::Object; }
        [[nodiscard]] bool IsArray() const { return kind == Kind::Array; }
        [[nodiscard]] bool IsString() const { return kind == Kind::String; }
        [[nodiscard]] bool IsBoolean() const { return kind == Kind::Boolean; }
        // As the library's is_number and is_number_integer.
        [[nodiscard]] bool IsNumber() const {
            return kind == Kind::Unsigned || kind == Kind::Integer || kind == Kind::Float;
        }
        [[nodiscard]] bool IsWholeNumber() const { return kind == Kind::Unsigned || kind == Kind::Integer; }
    };

    // Nothing wherever the text is left to the library (see above).
    [[nodiscard]] static std::optional<JsonView> Read(std::string_view text);

    [[nodiscard]] const Node& Root() const { return _nodes.front(); }
    // The i-th item or member of an array or object (i < node.count).
    [[nodiscard]] const Node& Child(const Node& node, std::size_t i) const {
        return _nodes[_children[node.first + i]];
    }
    // The member of that name, or null (names are unique in a view's objects).
    [[nodiscard]] const Node* Member(const Node& object, std::string_view name) const;

    // The library's value of a node, as TryParseJson gives it for the same text.
    [[nodiscard]] Json ToJson(const Node& node) const;
    // As JsonInt and as the library's get<float> (for a number).
    [[nodiscard]] static std::optional<int> Int(const Node& node);
    [[nodiscard]] static float Float(const Node& node);

private:
    friend class JsonViewReader;
    std::vector<Node> _nodes;
    std::vector<std::uint32_t> _children;
    std::vector<std::unique_ptr<std::string>> _decoded;  // strings and names that had escapes
};

}  // namespace engine
