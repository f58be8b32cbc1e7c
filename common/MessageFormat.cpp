/*
 * Both functions copy the format left to right into a new string and never scan inserted text
 * again, so a placeholder inside an argument or name comes out as written.
 */
#include "common/MessageFormat.h"

namespace pallow {

std::string FormatMessage(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string NameText(std::string_view format, std::string_view name) {
    static constexpr std::string_view kPlaceholder = "%#s";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = format.find(kPlaceholder); at != std::string_view::npos;
         at = format.find(kPlaceholder, from)) {
        out.append(format.substr(from, at - from));
        out.append(name);
        from = at + kPlaceholder.size();
    }
    // The tail after the last placeholder; with none found, from is still 0 and this copies the
    // whole format.
    out.append(format.substr(from));
    return out;
}

}  // namespace pallow
