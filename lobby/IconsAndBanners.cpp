// The lobby's icons and banners as the client handles them: the icon list and the banner
// announcements (the cached picture used when it is current, else asked for), the pictures the
// server sends (taken only when asked for, checked and decoded, then written atomically and their
// version recorded), and a click on the banner, which opens only a web address.
#include <sys/stat.h>

#include <algorithm>

#include "lobby/LobbyTexts.h"
#include "lobby/Quenbrook.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"
#include "rules/TickClock.h"
#include "table/ShellFunctions.h"

namespace pallow {

namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

// Returns nothing in two ways. An unsupported file type or a missing file is passed over silently,
// so the caller can ask the server instead; a file that is there but cannot be read, decoded or
// kept within the limits also shows a box.
std::optional<DibImage> TfrmQuenbrook::LoadImageFile(const std::string& path,
                                                     const OnlinePictureLimits& limits) {
    const PictureFileKind kind = PictureFileKindOf(path);
    if (kind == PictureFileKind::Other) return std::nullopt;
    std::string contents;
    std::string error;
    const ReadFileResult read = ReadFileBounded(path, limits.maxFileSize, contents, error);
    if (read == ReadFileResult::Missing) return std::nullopt;
    std::optional<DibImage> picture;
    if (read == ReadFileResult::Read) {
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
        if (kind == PictureFileKind::Jpeg) {
            // The JPEG decoder is given the limits itself, while a BMP is measured after decoding
            // and dropped if it is too large.
            picture = DecodeJpegWithin(bytes, limits.maxWidth, limits.maxHeight, error);
        } else {
            picture = DecodeBmpFile(bytes, error);
            if (picture && !FitsLimits(*picture, limits)) picture.reset();
        }
    }
    if (!picture) ShowBox(LobbyBoxKind::Plain, OpeningFileErrorText(path));
    return picture;
}

// --- Icons ---------------------------------------------------------------------------------------

bool TfrmQuenbrook::LoadIcon(int iconId) {
    const std::optional<std::string> path = pictures.IconPath(iconId);
    if (!path) return false;
    std::optional<DibImage> picture = LoadImageFile(*path, kIconLimits);
    if (!picture) return false;
    SetIconImage(iconId, std::move(*picture));
    return true;
}

// Files the picture under the first list position that carries this id. The picture is moved away
// there, so the loop must end at once; an id not in the list drops the picture.
void TfrmQuenbrook::SetIconImage(int iconId, DibImage picture) {
    const std::size_t used = std::min<std::size_t>(applications.count, kMaxLobbyListCount);
    for (std::size_t i = 0; i < used; ++i) {
        if (applications.iconIds[i] != iconId) continue;
        pictures.SetIcon(i, std::move(picture));
        ui.ListsChanged(kPlayerListPart | kGameListPart);
        return;
    }
}

bool TfrmQuenbrook::IsListedIcon(int iconId) const {
    // Only the first count entries belong to the current list; those behind them may be left over
    // from a longer one.
    const std::size_t used = std::min<std::size_t>(applications.count, kMaxLobbyListCount);
    return std::find(applications.iconIds.begin(), applications.iconIds.begin() + used, iconId) !=
           applications.iconIds.begin() + used;
}

void TfrmQuenbrook::SendIconRequestMessage(int iconId) {
    if (lobbyGame == nullptr) return;
    // Each icon of a list is asked for once.
    if (!pictures.IconRequested(iconId)) return;
    SendNetMessage(lobbyGame, BuildIconRequestMessage(static_cast<std::int16_t>(iconId)));
}

// Takes over the server's list and then fetches a picture for each entry, from the cache or by
// request. The ids go in before any loading, because LoadIcon finds a picture's position through
// them.
void TfrmQuenbrook::HandleIconList(const IconListBody& icons) {
    applications.count = static_cast<std::uint32_t>(std::min(icons.size(), kMaxLobbyListCount));
    // A new list: only its icons may come.
    pictures.ForgetIconRequests();
    if (!pictures.GetOnlineFolder(kOnlineIconsFolder)) return;
    for (std::size_t i = 0; i < applications.count; ++i) {
        applications.codes[i] = icons[i].applicationCode;
        // The client's own game port depends on where its application stands in the list, so it is
        // worked out again with each list.
        if (applications.codes[i] == applicationCode)
            gamePort = ApplicationGamePort(settings.serverPort, i);
        applications.iconIds[i] = icons[i].iconId;
    }
    for (std::size_t i = 0; i < applications.count; ++i) {
        const IconListEntry& icon = icons[i];
        const std::optional<std::string> path = pictures.IconPath(icon.iconId);
        // The tests run from cheap to costly, and the file is decoded only when its recorded
        // version is recent enough. With version 5 listed, a recorded 4 leads to a request and a
        // recorded 5 loads the file; a file that fails to load is requested as well.
        const bool cached = path && FileExists(*path) &&
                            icon.version <= settings.ReadIconVersion(icon.iconId) &&
                            LoadIcon(icon.iconId);
        if (!cached) SendIconRequestMessage(icon.iconId);
    }
}

// The common path of icons and banners from the server. A picture is returned only once its file
// is written, so the callers record a version only for a file that is on disk. Unrequested and
// undecodable pictures count as refused; a missing path or a failed write does not.
std::optional<DibImage> TfrmQuenbrook::TakePicture(bool asked,
                                                   const std::optional<std::string>& path,
                                                   std::span<const std::uint8_t> jpeg,
                                                   const OnlinePictureLimits& limits, int id) {
    if (!asked) {
        ++pictures.refused;
        return std::nullopt;
    }
    if (!path) return std::nullopt;
    std::string error;
    std::optional<DibImage> picture = DecodeOnlinePicture(jpeg, limits, error);
    if (!picture) {
        ++pictures.refused;
        return std::nullopt;
    }
    // The received JPEG bytes are stored as they came, not encoded again from the decoded picture.
    const std::string_view bytes(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    if (!WriteFileAtomically(*path, bytes, error)) {
        ShowBox(LobbyBoxKind::Plain, PictureWriteErrorText(id));
        return std::nullopt;
    }
    return picture;
}

void TfrmQuenbrook::StoreIcon(const IconDataBody& icon) {
    const int id = icon.iconId;
    // Only the answer to a request of the current list, for an icon it names.
    const bool asked = pictures.TakeIconRequest(id) && IsListedIcon(id);
    std::optional<DibImage> picture =
        TakePicture(asked, pictures.IconPath(id), icon.jpeg, kIconLimits, id);
    if (!picture) return;
    SetIconImage(id, std::move(*picture));
    // Written last: if it is not reached, the older version stays on record and the icon is asked
    // for again.
    settings.WriteIconVersion(id, icon.version);
}

// --- Banners -------------------------------------------------------------------------------------

bool TfrmQuenbrook::LoadBanner(int bannerId) {
    const std::optional<std::string> path = pictures.BannerPath(bannerId);
    if (!path) return false;
    std::optional<DibImage> picture = LoadImageFile(*path, kBannerLimits);
    if (!picture) return false;
    pictures.SetBanner(std::move(*picture));
    return true;
}

// Unlike an icon, a banner is requested at each call. The id is noted before sending, so
// StoreBanner can match the answer to it.
void TfrmQuenbrook::SendBannerRequestMessage(int bannerId) {
    if (lobbyGame == nullptr) return;
    pictures.BannerRequested(bannerId);
    SendNetMessage(lobbyGame, BuildBannerRequestMessage(static_cast<std::int16_t>(bannerId)));
}

void TfrmQuenbrook::ShowBannerLater(std::string_view link) {
    pictures.SetBannerLink(std::string(link));
    // Raised to at least 1 so that the stored time is never 0, even when the tick count is.
    bannerTime = std::max<std::uint64_t>(TickCount(), 1);
}

void TfrmQuenbrook::HandleBannerInfo(const BannerInfoBody& banner) {
    const int id = banner.bannerId;
    if (id < kFirstBannerId || id > kLastBannerId) return;
    const std::optional<std::string> path = pictures.BannerPath(id);
    if (!path) return;
    const bool cached =
        FileExists(*path) && settings.ReadBannerVersion(id) >= banner.version && LoadBanner(id);
    // The link is not kept while the picture is missing; it comes again with the banner data, and
    // StoreBanner sets it then.
    if (!cached) {
        SendBannerRequestMessage(id);
        return;
    }
    ShowBannerLater(banner.link);
}

void TfrmQuenbrook::StoreBanner(const BannerDataBody& banner) {
    const int id = banner.bannerId;
    // TakeBannerRequest supplies the asked argument, so a banner that was not requested is refused
    // before its bytes are decoded.
    std::optional<DibImage> picture = TakePicture(
        pictures.TakeBannerRequest(id), pictures.BannerPath(id), banner.jpeg, kBannerLimits, id);
    if (!picture) return;
    pictures.SetBanner(std::move(*picture));
    settings.WriteBannerVersion(id, banner.version);
    ShowBannerLater(banner.link);
}

bool TfrmQuenbrook::BannerHasLink() const { return IsWebAddress(pictures.BannerLink()); }

void TfrmQuenbrook::BannerClick() {
    if (pictures.BannerLink().empty()) return;
    if (OpenDocument(pictures.BannerLink()) != 0) ShowServerMessage(kCouldNotAccessUrlText);
}

}  // namespace pallow
