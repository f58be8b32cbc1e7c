#include "table/windows/ProgramFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <cstddef>

namespace pallow {

namespace {

constexpr std::array<const char*, 3> kFontResources = {
    ":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf", ":/fonts/DejaVuSansMono.ttf"};

}  // namespace

QString ProgramFontFamily(ProgramFont font) {
    static std::array<QString, kFontResources.size()> families;
    const auto index = static_cast<std::size_t>(font);
    QString& family = families[index];
    if (family.isEmpty()) {
        const int id =
            QFontDatabase::addApplicationFont(QString::fromLatin1(kFontResources[index]));
        if (id >= 0) family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

}  // namespace pallow
