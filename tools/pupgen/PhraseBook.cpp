/*
 * Reads a puppet's phrase file line by line and returns a book only if it is complete. A fixed
 * table of ids decides which headers are accepted and, once the file has been read, which phrases
 * must be there. Each text goes into the next free slot of the phrase opened by the latest header,
 * and a phrase's count is checked when the next header or the end of the file closes it. Any
 * problem throws, so a caller never receives a partial book.
 */
#include "tools/pupgen/PhraseBook.h"

#include <fstream>
#include <stdexcept>

namespace pallow::pupgen {

const std::array<PhraseId, 22>& KnownPhrases() {
    // Ids lie at least ten apart, as many as a phrase has variants, so id + variant is unique: 10
    // with variant 9 gives 19, just below 20. A new phrase also needs the array size raised here
    // and in the header.
    static const std::array<PhraseId, 22> kPhrases{{
        {-30, "greeting"},
        {-20, "the partner reproaches the player"},
        {-10, "the partner praises the player"},
        {0, "pleased remark"},
        {10, "regret"},
        {20, "annoyed remark"},
        {30, "gloating remark"},
        {40, "the game is won"},
        {50, "the game is lost"},
        {60, "exclamation"},
        {120, "bid two"},
        {130, "bid three"},
        {140, "bid four"},
        {790, "pass"},
        {1100, "the ace of trump played"},
        {1110, "the low trump taken"},
        {1120, "the jack of trump taken"},
        {1150, "smudge bid"},
        {1240, "clubs are trump"},
        {1250, "diamonds are trump"},
        {1260, "hearts are trump"},
        {1270, "spades are trump"},
    }};
    return kPhrases;
}

namespace {

std::string Trim(const std::string& s) {
    // The carriage return counts as blank, so a line ending left over from a Windows file doesn't
    // reach the text. A line of blanks only comes back empty.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool IsKnown(int id) {
    for (const PhraseId& p : KnownPhrases()) {
        if (p.id == id) return true;
    }
    return false;
}

// Plain printable ASCII keeps the script, the bubble and the speech engine in agreement; the
// double quote and the backslash would need escapes in the resource script.
void CheckPhrase(const std::string& text, const std::string& where) {
    // Expects a non-empty text, as front() is read below; the reader skips blank lines first.
    // Exactly 64 characters still pass. A tab inside the text fails the range test, and so does
    // every byte of a non-ASCII UTF-8 character.
    if (text.size() > kMaxPhraseLength) {
        throw std::runtime_error(where + ": longer than " + std::to_string(kMaxPhraseLength) +
                                 " characters");
    }
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            throw std::runtime_error(where +
                                     ": only printable ASCII without quotes or backslashes");
        }
    }
    if (text.front() == '-') throw std::runtime_error(where + ": a text may not start with \"-\"");
}

}  // namespace

PhraseBook ReadPhraseBook(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    PhraseBook book;
    std::map<int, int> counts;
    int current = 0;
    bool inPhrase = false;
    std::string line;
    auto closePhrase = [&](const std::string& where) {
        // Does nothing before the first header. A header without any text has a count of 0 and
        // fails here too. The place reported is the line that closes the phrase, not the phrase's
        // own header.
        if (inPhrase && counts[current] != kVariants) {
            throw std::runtime_error(where + ": phrase " + std::to_string(current) + " has " +
                                     std::to_string(counts[current]) + " variants, not " +
                                     std::to_string(kVariants));
        }
    };
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number);
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        if (text[0] == '[') {
            closePhrase(where);
            // For "[120] bid two" the bracket is at 4, so three characters from position 1 give
            // "120" and the words after it are ignored. Without a closing bracket the number is
            // empty and std::stoi throws.
            const auto close = text.find(']');
            int id = 0;
            try {
                std::size_t used = 0;
                const std::string number =
                    text.substr(1, close == std::string::npos ? 0 : close - 1);
                id = std::stoi(number, &used);
                // std::stoi stops quietly at the first non-digit: "12x" gives 12 with 2 of 3
                // characters used, which this test turns into the header error.
                if (used != number.size()) throw std::invalid_argument("trailing");
            } catch (const std::exception&) {
                throw std::runtime_error(where + ": expected a header \"[id]\"");
            }
            if (!IsKnown(id))
                throw std::runtime_error(where + ": " + std::to_string(id) +
                                         " is not a phrase the table says");
            if (book.count(id))
                throw std::runtime_error(where + ": phrase " + std::to_string(id) + " given twice");
            // Creates the entry at once, so a repeated header is caught by the count test above
            // even if no text came between.
            book[id];
            current = id;
            inPhrase = true;
            continue;
        }
        if (!inPhrase) throw std::runtime_error(where + ": text before the first \"[id]\"");
        CheckPhrase(text, where);
        int& n = counts[current];
        // Tested before the write, so n stays a valid slot of the ten.
        if (n >= kVariants)
            throw std::runtime_error(where + ": more than " + std::to_string(kVariants) +
                                     " variants");
        book[current][n++] = text;
    }
    // The last phrase has no following header to close it.
    closePhrase(path + ": at the end");
    // Finds ids that never had a header. As unknown ids were refused above, the book now holds
    // exactly the table's phrases.
    for (const PhraseId& p : KnownPhrases()) {
        if (!book.count(p.id))
            throw std::runtime_error(path + ": phrase " + std::to_string(p.id) + " (" + p.meaning +
                                     ") is missing");
    }
    return book;
}

}  // namespace pallow::pupgen
