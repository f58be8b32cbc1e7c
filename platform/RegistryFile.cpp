/*
 * Turns registry text into a tree of RegistryNode keys, and a tree back into that text. Reading
 * goes line by line: a line is checked for length and characters, then a [key] line changes the
 * current key and a value line stores into it, and the first failure drops the whole tree. Writing
 * walks the tree depth first, a key before its subkeys, so that reading creates the keys in the
 * same order. Both directions share the same escape and hex rules, so a change to what one side
 * writes needs the matching change in what the other accepts.
 */
#include "platform/RegistryFile.h"

#include <cstdint>
#include <cstdio>
#include <unordered_set>

#include "common/TextCodec.h"

namespace pallow {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Gives -1 for anything but a hex digit, which callers test before they combine digits. Both
// letter cases are read, though AppendHexByte writes lower case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0f];
}

// C1 controls are U+0080..U+009F, in UTF-8 the byte 0xc2 and a second byte below 0xa0. The length
// test comes first, so text[pos + 1] is read only when the sequence has a second byte.
bool IsC1Control(std::string_view text, std::size_t pos, std::size_t length) {
    return length == 2 && static_cast<unsigned char>(text[pos]) == 0xc2 &&
           static_cast<unsigned char>(text[pos + 1]) < 0xa0;
}

// Why a line is not UTF-8 free of control characters, or empty when it is.
std::string CheckLineCharacters(std::string_view line) {
    // Steps by whole sequences, so a continuation byte of a good sequence is not taken for the
    // start of a character. A raw tab is refused here, and so is the carriage return of a CR LF
    // line end.
    for (std::size_t pos = 0; pos < line.size();) {
        const auto c = static_cast<unsigned char>(line[pos]);
        if (c < 0x20 || c == 0x7f) {
            char why[64];
            // Columns count bytes from 1, not characters.
            std::snprintf(why, sizeof why, "control character 0x%02x at column %zu", c, pos + 1);
            return why;
        }
        const std::size_t length = Utf8SequenceLength(line, pos);
        if (length == 0) return "not UTF-8 at column " + std::to_string(pos + 1);
        if (IsC1Control(line, pos, length)) {
            char why[64];
            // After 0xc2 the second byte equals the code point: 0xc2 0x85 decodes to 2 * 64 + 5 =
            // 0x85, printed as U+0085.
            std::snprintf(why, sizeof why, "control character U+%04X at column %zu",
                          static_cast<unsigned char>(line[pos + 1]), pos + 1);
            return why;
        }
        pos += length;
    }
    return {};
}

// Reads one quoted, escaped string starting at line[pos] == '"'; moves pos past the closing quote.
bool ParseQuoted(std::string_view line, std::size_t& pos, std::string& out, std::string& why) {
    // The caller has already seen the opening quote, so it is stepped over unchecked. On failure
    // `out` may hold part of the string.
    ++pos;
    out.clear();
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            ++pos;
            continue;
        }
        // A backslash at the very end has nothing to escape; it leaves the loop and is reported as
        // a missing quote.
        if (pos + 1 >= line.size()) break;
        const char e = line[pos + 1];
        pos += 2;
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // The -1 for a missing digit makes a line that stops inside the escape fail just
                // like a wrong digit.
                const int high = pos < line.size() ? HexValue(line[pos]) : -1;
                const int low = pos + 1 < line.size() ? HexValue(line[pos + 1]) : -1;
                if (high < 0 || low < 0) {
                    why = "\\x needs two hex digits";
                    return false;
                }
                // Names and texts may not hold a zero byte, so \x00 is refused, while \x01 to \xff
                // pass as raw bytes whether or not they form UTF-8.
                if (high == 0 && low == 0) {
                    why = "a name or text holds a zero character";
                    return false;
                }
                out += static_cast<char>(high * 16 + low);
                pos += 2;
                break;
            }
            default:
                why = std::string("unknown escape \\") + e;
                return false;
        }
    }
    why = "no closing quote";
    return false;
}

// Eight digits of four bits fill the 32-bit value exactly, so no digit is shifted out: "0000000b"
// gives 11. On failure `value` may be left partly built.
bool ParseDword(std::string_view digits, std::uint32_t& value) {
    if (digits.size() != 8) return false;
    value = 0;
    for (char c : digits) {
        const int v = HexValue(c);
        if (v < 0) return false;
        value = value << 4 | static_cast<std::uint32_t>(v);
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>& bytes, std::string& why) {
    bytes.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        // Tested before a byte is read, so exactly kMaxRegistryBinarySize bytes pass and one more
        // is refused before the vector grows. Empty text skips the loop and gives empty data.
        if (bytes.size() == kMaxRegistryBinarySize) {
            why = "binary value longer than " + std::to_string(kMaxRegistryBinarySize) + " bytes";
            return false;
        }
        const int high = HexValue(text[pos]);
        const int low = pos + 1 < text.size() ? HexValue(text[pos + 1]) : -1;
        if (high < 0 || low < 0) {
            why = "binary data must be two-digit hex bytes separated by commas";
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        pos += 2;
        if (pos == text.size()) break;
        // A comma must be followed by another byte: "01,00" gives two bytes, "01," is refused.
        if (text[pos] != ',' || pos + 1 == text.size()) {
            why = "binary data must be two-digit hex bytes separated by commas";
            return false;
        }
        ++pos;
    }
    return true;
}

bool ParseValueLine(std::string_view line, RegistryValue& value, std::string& why) {
    std::size_t pos = 0;
    if (!ParseQuoted(line, pos, value.name, why)) return false;
    // The bound counts decoded bytes, so an escape such as \x41 counts as one, not four.
    if (value.name.size() > kMaxRegistryValueNameLength) {
        why = "value name longer than " + std::to_string(kMaxRegistryValueNameLength) + " bytes";
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') {
        why = "expected = after the value name";
        return false;
    }
    const std::string_view rest = line.substr(pos + 1);
    if (rest.starts_with("dword:")) {
        std::uint32_t number;
        if (!ParseDword(rest.substr(6), number)) {
            why = "an integer is written as exactly eight hex digits";
            return false;
        }
        value.data = number;
        return true;
    }
    if (rest.starts_with("sz:")) {
        std::size_t at = 3;
        std::string text;
        if (at >= rest.size() || rest[at] != '"') {
            why = "a text value is quoted";
            return false;
        }
        if (!ParseQuoted(rest, at, text, why)) return false;
        // ParseQuoted stops at the first unescaped quote, so anything left over, even a space, is
        // refused.
        if (at != rest.size()) {
            why = "characters after the closing quote";
            return false;
        }
        if (text.size() > kMaxRegistryTextSize) {
            why = "text value longer than " + std::to_string(kMaxRegistryTextSize) + " bytes";
            return false;
        }
        value.data = std::move(text);
        return true;
    }
    if (rest.starts_with("hex:")) {
        std::vector<std::uint8_t> bytes;
        if (!ParseHexBytes(rest.substr(4), bytes, why)) return false;
        value.data = std::move(bytes);
        return true;
    }
    why = "unknown value type (dword:, sz: or hex: expected)";
    return false;
}

// Opens (creating as needed) the key named by a [key] line's path.
RegistryNode* ParseKeyPath(std::string_view path, RegistryNode& root, std::string& why) {
    // Keys are added while the path is read, so a bad name late in the path leaves the earlier
    // ones in the tree; ParseRegistryFile then discards the whole tree. For a\b this opens a under
    // the root, then b under a, and returns b.
    RegistryNode* node = &root;
    std::size_t depth = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        const std::string_view name = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Two reasons are enough: the line has passed CheckLineCharacters and the name was cut at
        // backslashes, so its length is all that can still be wrong.
        if (!IsValidRegistryKeyName(name)) {
            why = name.empty() ? "empty key name in the path"
                               : "key name longer than " +
                                     std::to_string(kMaxRegistryKeyNameLength) + " bytes";
            return nullptr;
        }
        // The root is not counted: a path of 512 names passes and the 513th name is refused.
        if (++depth > kMaxRegistryKeyDepth) {
            why = "key path deeper than " + std::to_string(kMaxRegistryKeyDepth) + " keys";
            return nullptr;
        }
        node = &node->FindOrAddChild(name);
        if (end == std::string_view::npos) return node;
        start = end + 1;
    }
}

// Each `continue` goes on to the next character of the loop, so the code after the switch sees
// only characters without a short escape.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        switch (c) {
            case '"':
                out += "\\\"";
                ++pos;
                continue;
            case '\\':
                out += "\\\\";
                ++pos;
                continue;
            case '\n':
                out += "\\n";
                ++pos;
                continue;
            case '\r':
                out += "\\r";
                ++pos;
                continue;
            case '\t':
                out += "\\t";
                ++pos;
                continue;
            default:
                break;
        }
        // A byte that starts no valid sequence is escaped alone and the scan resumes at the next
        // byte. A zero byte would come out as \x00, which ParseQuoted refuses, so the data must
        // keep the rule of IsValidRegistryData.
        const std::size_t length = Utf8SequenceLength(text, pos);
        if (c < 0x20 || c == 0x7f || length == 0 || IsC1Control(text, pos, length)) {
            // One byte at a time: a C1 control becomes \xc2\xHH.
            out += "\\x";
            AppendHexByte(out, c);
            ++pos;
            continue;
        }
        out.append(text, pos, length);
        pos += length;
    }
    out += '"';
}

void AppendValues(std::string& out, const RegistryNode& node) {
    for (const RegistryValue& value : node.Values()) {
        AppendQuoted(out, value.name);
        out += '=';
        if (const auto* number = std::get_if<std::uint32_t>(&value.data)) {
            out += "dword:";
            // Writes the highest digit first and keeps leading zeros, since ParseDword takes
            // exactly eight digits: 11 becomes 0000000b.
            for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[*number >> shift & 0xf];
        } else if (const auto* text = std::get_if<std::string>(&value.data)) {
            out += "sz:";
            AppendQuoted(out, *text);
        } else {
            out += "hex:";
            bool first = true;
            for (std::uint8_t byte : std::get<std::vector<std::uint8_t>>(value.data)) {
                if (!first) out += ',';
                first = false;
                AppendHexByte(out, byte);
            }
        }
        out += '\n';
    }
}

// `path` is one buffer shared by the whole recursion. Each call appends its own name and cuts the
// buffer back before it returns, so the next sibling starts from the parent's path again.
void AppendKey(std::string& out, const RegistryNode& node, std::string& path) {
    const std::size_t parentLength = path.size();
    if (!path.empty()) path += '\\';
    path += node.Name();
    // A key with neither values nor subkeys still needs its line, as nothing else in the text
    // would recreate it.
    if (!node.Values().empty() || node.Children().empty()) {
        out += "\n[";
        out += path;
        out += "]\n";
        AppendValues(out, node);
    }
    // Subkeys follow the values because the reader gives a value line to the [key] line it read
    // last.
    for (const auto& child : node.Children()) AppendKey(out, *child, path);
    path.resize(parentLength);
}

}  // namespace

std::unique_ptr<RegistryNode> ParseRegistryFile(std::string_view text, std::string& error) {
    if (text.size() > kMaxRegistryFileSize) {
        error = "the file is larger than " + std::to_string(kMaxRegistryFileSize) + " bytes";
        return nullptr;
    }
    auto root = std::make_unique<RegistryNode>();
    // This pointer and those in namedKeys stay good while the tree grows, because each subkey is
    // held by its own unique_ptr and does not move.
    RegistryNode* current = root.get();
    std::unordered_set<const RegistryNode*> namedKeys;  // keys that had their own [key] line
    std::size_t lineNumber = 0;
    std::string why;
    const auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return nullptr;
    };
    // The lineNumber test lets the loop run once on empty text, which is then reported as an empty
    // file.
    for (std::size_t pos = 0; pos < text.size() || lineNumber == 0;) {
        ++lineNumber;
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            return fail(text.empty() ? "the file is empty" : "the last line has no line end");
        }
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The longest value line is far shorter: a name of 16383 bytes, all escaped, takes 65534
        // with its quotes, a text of 65536 bytes takes 262146, and "=sz:" adds four.
        if (line.size() > kMaxRegistryLineLength) {
            return fail("longer than " + std::to_string(kMaxRegistryLineLength) + " bytes");
        }
        why = CheckLineCharacters(line);
        if (!why.empty()) return fail(why);
        if (lineNumber == 1) {
            if (line != kRegistryFileSignature) {
                return fail("not a registry file (the first line is not \"" +
                            std::string(kRegistryFileSignature) + "\")");
            }
            continue;
        }
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // The closing bracket is the last character of the line, so a key name may itself hold
            // one: [a]b] names the key a]b.
            if (line.size() < 2 || line.back() != ']') return fail("a key line ends with ]");
            current = ParseKeyPath(line.substr(1, line.size() - 2), *root, why);
            if (current == nullptr) return fail(why);
            // A key created merely as part of a longer path does not count as named: [a\b]
            // followed by [a] is accepted, but a second [a] or [A] is refused.
            if (!namedKeys.insert(current).second) return fail("the key is named twice");
            continue;
        }
        if (line.front() == '"') {
            RegistryValue value;
            if (!ParseValueLine(line, value, why)) return fail(why);
            // Must come before SetValue, which would quietly replace the first value's data.
            if (current->FindValue(value.name) != nullptr) {
                return fail("the value is named twice in its key");
            }
            current->SetValue(value.name, std::move(value.data));
            continue;
        }
        return fail("expected a [key] line, a \"value\" line or a ; comment");
    }
    return root;
}

// The root gets no [key] line: its values go right after the signature, and the walk starts at its
// subkeys with an empty path.
std::string FormatRegistryFile(const RegistryNode& root) {
    std::string out(kRegistryFileSignature);
    out += '\n';
    AppendValues(out, root);
    std::string path;
    for (const auto& child : root.Children()) AppendKey(out, *child, path);
    return out;
}

}  // namespace pallow
