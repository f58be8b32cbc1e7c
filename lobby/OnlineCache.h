#pragma once
// The lobby's picture cache: one icon for each application the lobby server serves and its
// banners, kept as JPEG files "<id>.jpg" in "Online/Icons" and "Online/Banners" of the user's
// cache folder ($XDG_CACHE_HOME/zorrins-pallow), with the version of each in the lobby's registry
// key (LobbySettings). The client asks the server only for what is missing, older than announced
// or unreadable.
//
// What the server sends is untrusted: a picture is taken only for an id that was asked for and not
// yet answered, within its size and dimension limits, and decoded before anything is written; the
// file is then replaced atomically and its version recorded only once it is written, so a picture
// that fails is asked for again at its next announcement rather than taken for current.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "lobby/wire/LobbyMessageLayout.h"
#include "platform/DibImage.h"

namespace pallow {

// The cache's folders, as GetOnlineFolder numbers them.
constexpr int kOnlineFolder = 1;
constexpr int kOnlineIconsFolder = 2;
constexpr int kOnlineBannersFolder = 3;

// What a picture of either kind may be.
struct OnlinePictureLimits {
    std::size_t maxFileSize = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};
// An icon is drawn at 16 x 16; a banner fills 468 x 60.
constexpr OnlinePictureLimits kIconLimits{64 * 1024, 64, 64};
constexpr OnlinePictureLimits kBannerLimits{128 * 1024, 1024, 256};

// Whether the decoded picture fits the limits.
bool FitsLimits(const DibImage& picture, const OnlinePictureLimits& limits);
// The picture in a JPEG of at most the limits' size and dimensions; none, with the reason.
std::optional<DibImage> DecodeOnlinePicture(std::span<const std::uint8_t> jpeg,
                                            const OnlinePictureLimits& limits, std::string& error);

class OnlineCache {
  public:
    // The folder that holds "Online": the user's cache folder unless another is set (tests).
    void SetRoot(std::string folder) { root_ = std::move(folder); }
    // The folder of kind 1..3, made (with its parents) when missing; none when it can be neither
    // found nor made, and for any other kind.
    std::optional<std::string> GetOnlineFolder(int kind) const;
    // "<folder>/<id>.jpg" of the icons' or the banners' folder.
    std::optional<std::string> IconPath(int iconId) const;
    std::optional<std::string> BannerPath(int bannerId) const;

    // The requests sent and not yet answered. Answering one takes it off; a new icon list starts
    // the icons' over.
    // False when the icon was asked for already.
    bool IconRequested(int iconId) { return iconRequests_.insert(iconId).second; }
    void BannerRequested(int bannerId) { bannerRequests_.insert(bannerId); }
    // True (and the request taken off) when the id was asked for.
    bool TakeIconRequest(int iconId) { return iconRequests_.erase(iconId) != 0; }
    bool TakeBannerRequest(int bannerId) { return bannerRequests_.erase(bannerId) != 0; }
    void ForgetIconRequests() { iconRequests_.clear(); }
    void ForgetRequests() {
        iconRequests_.clear();
        bannerRequests_.clear();
    }
    std::size_t PendingIconRequests() const { return iconRequests_.size(); }

    // Application i's icon, image i of the window's icon list; none until one is loaded.
    const std::optional<DibImage>& Icon(std::size_t application) const;
    void SetIcon(std::size_t application, DibImage picture);
    // The banner picture (replaced whenever a banner is loaded) and its link (up to 127
    // characters, as the server sent it; empty when none).
    const std::optional<DibImage>& Banner() const { return banner_; }
    void SetBanner(DibImage picture) { banner_ = std::move(picture); }
    const std::string& BannerLink() const { return bannerLink_; }
    void SetBannerLink(std::string link) { bannerLink_ = std::move(link); }

    // What the server sent and the cache would not take: unasked for, too large, undecodable.
    std::uint64_t refused = 0;

  private:
    std::string Root() const;

    std::string root_;
    std::set<int> iconRequests_;
    std::set<int> bannerRequests_;
    std::array<std::optional<DibImage>, kMaxLobbyListCount> icons_;
    std::optional<DibImage> banner_;
    std::string bannerLink_;
};

}  // namespace pallow
