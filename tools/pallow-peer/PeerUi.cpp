/*
 * Builds the JSON text for the peer's report; BoxesJson passes each noted box through JsonText.
 */
#include "PeerUi.h"

namespace pallow::peer {

std::string JsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // Without the cast, UTF-8 bytes from 0x80 up would count as negative where char is
            // signed and be escaped too.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string PeerUi::BoxesJson() const {
    std::string out = "[";
    for (const std::string& box : boxes_) {
        if (out.size() > 1) out += ",";
        out += JsonText(box);
    }
    return out + "]";
}

}  // namespace pallow::peer
