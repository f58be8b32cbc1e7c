/*
 * Registers fonts embedded as Qt resources with the font database and hands out their family
 * names. Each name is cached after the first successful load, and an empty name means the font
 * isn't loaded.
 */
#include "table/windows/ProgramFonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <array>
#include <cstddef>

namespace pallow {

namespace {

// Indexed by the value of ProgramFont, so the order here must follow the enum.
constexpr std::array<const char*, 3> kFontResources = {
    ":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf", ":/fonts/DejaVuSansMono.ttf"};

}  // namespace

QString ProgramFontFamily(ProgramFont font) {
    static std::array<QString, kFontResources.size()> families;
    const auto index = static_cast<std::size_t>(font);
    QString& family = families[index];
    if (family.isEmpty()) {
        // The font lies in the program's resources as it is: the database keeps no copy of it.
        const QResource resource(QString::fromLatin1(kFontResources[index]));
        const QByteArray data =
            resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                          static_cast<qsizetype>(resource.size()))
                : resource.uncompressedData();
        // A missing resource yields no data and counts as a failed load; the cache entry stays
        // empty and the next call tries again.
        const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
        if (id >= 0) family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

}  // namespace pallow
