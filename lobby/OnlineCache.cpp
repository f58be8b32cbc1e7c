/*
 * Checks and decodes downloaded pictures, works out where they belong on disk, and holds the
 * decoded icons by application. Both path methods go through the folder lookup, which creates a
 * missing folder, so asking for a path can change the disk. Failures come back as an empty
 * optional.
 */
#include "lobby/OnlineCache.h"

#include <sys/stat.h>

#include "platform/CacheFolder.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"

namespace pallow {

// The lower bound matters too: a zero or negative dimension would pass the maximum tests alone.
bool FitsLimits(const DibImage& picture, const OnlinePictureLimits& limits) {
    return picture.width >= 1 && picture.height >= 1 && picture.width <= limits.maxWidth &&
           picture.height <= limits.maxHeight;
}

std::optional<DibImage> DecodeOnlinePicture(std::span<const std::uint8_t> jpeg,
                                            const OnlinePictureLimits& limits, std::string& error) {
    if (jpeg.empty()) {
        error = "no picture";
        return std::nullopt;
    }
    // The byte limit is tested before decoding, so an oversized file costs no decoding work. It is
    // inclusive: an icon of 65536 bytes passes, one of 65537 does not.
    if (jpeg.size() > limits.maxFileSize) {
        error = "the picture is larger than " + std::to_string(limits.maxFileSize) + " bytes";
        return std::nullopt;
    }
    return DecodeJpegWithin(jpeg, limits.maxWidth, limits.maxHeight, error);
}

std::string OnlineCache::Root() const { return root_.empty() ? UserCacheFolderPath() : root_; }

std::optional<std::string> OnlineCache::GetOnlineFolder(int kind) const {
    const std::string root = Root();
    if (root.empty()) return std::nullopt;
    std::string folder = root + "/Online";
    switch (kind) {
        case kOnlineFolder:
            break;
        case kOnlineIconsFolder:
            folder += "/Icons";
            break;
        case kOnlineBannersFolder:
            folder += "/Banners";
            break;
        default:
            return std::nullopt;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        // A plain file of that name blocks the cache; it is not replaced.
        if (!S_ISDIR(info.st_mode)) return std::nullopt;
        return folder;
    }
    std::string error;
    if (!CreatePrivateFolders(folder, error)) return std::nullopt;
    return folder;
}

// Id 12 gives "<root>/Online/Icons/12.jpg"; the picture itself need not exist yet.
std::optional<std::string> OnlineCache::IconPath(int iconId) const {
    const std::optional<std::string> folder = GetOnlineFolder(kOnlineIconsFolder);
    if (!folder) return std::nullopt;
    return *folder + "/" + std::to_string(iconId) + ".jpg";
}

std::optional<std::string> OnlineCache::BannerPath(int bannerId) const {
    const std::optional<std::string> folder = GetOnlineFolder(kOnlineBannersFolder);
    if (!folder) return std::nullopt;
    return *folder + "/" + std::to_string(bannerId) + ".jpg";
}

const std::optional<DibImage>& OnlineCache::Icon(std::size_t application) const {
    // Static because the method returns a reference, which must outlive the call even for an index
    // out of range.
    static const std::optional<DibImage> kNone;
    return application < icons_.size() ? icons_[application] : kNone;
}

void OnlineCache::SetIcon(std::size_t application, DibImage picture) {
    // An index beyond the array is ignored and its picture dropped.
    if (application < icons_.size()) icons_[application] = std::move(picture);
}

}  // namespace pallow
