/*
 * Turns resource script text into a map from id to string, and such a map back into script text.
 * The reader makes one forward pass: its helpers share a single position, and each leaves it just
 * past what it consumed, so the order of calls in Read is the grammar it accepts. Errors carry the
 * path and the line of the current position. The writer doubles quotation marks and the reader
 * halves them again, so quoted text survives the round trip.
 */
#include "tools/locgen/LocationScript.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pallow::locgen {

namespace {

// A small reader of the resource script: enough of its syntax for string tables, skipping
// everything else a statement at a time.
class ScriptReader {
  public:
    // The path serves only for error messages; the text is already loaded.
    ScriptReader(std::string text, std::string path)
        : text_(std::move(text)), path_(std::move(path)) {}

    std::map<int, std::string> Read() {
        std::map<int, std::string> entries;
        while (true) {
            const std::string word = NextWord();
            if (word.empty()) break;
            if (word != "STRINGTABLE") continue;
            // BEGIN must be the very next word; anything between the two keywords is an error.
            if (NextWord() != "BEGIN") Fail("STRINGTABLE without BEGIN");
            while (true) {
                SkipBlanks();
                // Tested before a word is read, since END would otherwise be taken for a string
                // id.
                if (StartsWith("END")) {
                    pos_ += 3;
                    break;
                }
                const std::string number = NextWord();
                const auto id = ParseLocationRectField(number);
                if (!id) Fail("bad string id \"" + number + "\"");
                SkipBlanks();
                // The comma and the L prefix are both optional and leave no trace in the value.
                if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
                SkipBlanks();
                if (pos_ < text_.size() && text_[pos_] == 'L') ++pos_;
                const std::string value = QuotedString();
                // The map spans all blocks, so an id repeated in a later STRINGTABLE fails as
                // well.
                if (!entries.emplace(*id, value).second) {
                    Fail("string id " + std::to_string(*id) + " given twice");
                }
            }
        }
        return entries;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        int line = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) line += text_[i] == '\n';
        throw std::runtime_error(path_ + ":" + std::to_string(line) + ": " + what);
    }

    bool StartsWith(const char* word) const {
        // Near the end of the text compare sees only the characters left, so a cut-off word does
        // not match. The position may equal the text's size but must not exceed it, or compare
        // throws.
        return text_.compare(pos_, std::strlen(word), word) == 0;
    }

    void SkipBlanks() {
        while (pos_ < text_.size()) {
            // The cast matters for bytes above 127: isspace is undefined for negative values other
            // than EOF.
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (StartsWith("//") || text_[pos_] == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // A word, a number or a quoted string (returned with its quotes stripped and marked by the
    // caller's context); the empty string at the end of the text.
    std::string NextWord() {
        SkipBlanks();
        if (pos_ >= text_.size()) return {};
        if (text_[pos_] == '"') return QuotedString();
        const std::size_t start = pos_;
        // Commas and quotes end a word without being consumed, so 12,"a" yields 12 and leaves the
        // comma for the caller.
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
               text_[pos_] != ',' && text_[pos_] != '"') {
            ++pos_;
        }
        // Without this step the word would be empty, which Read takes as the end of the text.
        if (pos_ == start) ++pos_;  // a lone comma
        return text_.substr(start, pos_ - start);
    }

    std::string QuotedString() {
        if (pos_ >= text_.size() || text_[pos_] != '"') Fail("expected a quoted string");
        ++pos_;
        std::string value;
        while (true) {
            if (pos_ >= text_.size()) Fail("unterminated string");
            const char c = text_[pos_++];
            if (c == '"') {
                // A doubled quote stands for one quote, so "a""b" reads as a"b; a single one
                // closes the string. Backslashes are copied unchanged.
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    value += '"';
                    ++pos_;
                    continue;
                }
                return value;
            }
            if (c == '\n') Fail("line break inside a string");
            value += c;
        }
    }

    std::string text_;
    std::string path_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string ReadScriptText(const std::string& path) {
    // Binary mode keeps the bytes, line endings included, as they are in the file.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<int, std::string> ReadStringTable(const std::string& path) {
    return ScriptReader(ReadScriptText(path), path).Read();
}

std::string StringTableText(const std::map<int, std::string>& entries, const std::string& comment) {
    std::ostringstream out;
    std::istringstream lines(comment);
    for (std::string line; std::getline(lines, line);) out << "// " << line << "\n";
    out << "STRINGTABLE\nBEGIN\n";
    // The map is ordered, so entries come out by ascending id and equal input gives equal text.
    for (const auto& [id, text] : entries) {
        std::string quoted;
        // Only quotes are escaped. Entries must therefore hold no line breaks, which QuotedString
        // rejects on reading.
        for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        out << "    " << id << ", \"" << quoted << "\"\n";
    }
    out << "END\n";
    return out.str();
}

}  // namespace pallow::locgen
