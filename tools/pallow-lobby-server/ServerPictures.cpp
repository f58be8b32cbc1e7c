// The pictures our lobby server serves: one icon for each application of its table (its own
// drawing, or a JPEG file) and the banners it announces at each sign-on, answered when a client
// asks for them. In test mode each can be told to play a fault instead: a file cut in half, bytes
// that are no picture, a huge picture, nothing, a message too short for its fixed part, a file
// padded beyond what a client takes, or an answer about a picture nobody asked for.
#include <QJsonObject>

#include "LobbyServer.h"
#include "ServerHelpers.h"
#include "platform/PictureFile.h"
#include "platform/SafeFile.h"

namespace pallow::lobbyserver {

namespace {

constexpr std::size_t kMaxServedFile = 200 * 1024;
// Bytes an oversized icon is padded to: beyond what a client keeps, well inside a message.
constexpr std::size_t kOversizedIcon = 70 * 1024;

// The server's own icon: a white card with a red diamond on green baize.
DibImage DrawIcon() {
    DibImage icon;
    icon.width = icon.height = 16;
    icon.bitsPerPixel = 24;
    icon.pixels.assign(16 * 16, 0x1E6B3A);
    for (int y = 1; y < 15; ++y) {
        for (int x = 3; x < 13; ++x) {
            const int dx = x - 8 < 0 ? 7 - x : x - 8;
            const int dy = y - 8 < 0 ? 7 - y : y - 8;
            icon.pixels[static_cast<std::size_t>(y * 16 + x)] = dx + dy < 4 ? 0xC8202A : 0xF7F3E8;
        }
    }
    return icon;
}

// Its banner: deep blue into teal with a row of gold diamonds.
DibImage DrawBanner(int width, int height) {
    DibImage banner;
    banner.width = width;
    banner.height = height;
    banner.bitsPerPixel = 24;
    banner.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int t = width > 1 ? x * 255 / (width - 1) : 0;
            const std::uint32_t r = static_cast<std::uint32_t>(0x20 + (0x1F - 0x20) * t / 255);
            const std::uint32_t g = static_cast<std::uint32_t>(0x30 + (0x7A - 0x30) * t / 255);
            const std::uint32_t b = static_cast<std::uint32_t>(0x6A + (0x74 - 0x6A) * t / 255);
            std::uint32_t colour = r << 16 | g << 8 | b;
            const int cx = x % 40 - 20;
            const int cy = y - height / 2;
            if ((cx < 0 ? -cx : cx) + (cy < 0 ? -cy : cy) < 10) colour = 0xE8B830;
            banner.pixels[static_cast<std::size_t>(y * width + x)] = colour;
        }
    }
    return banner;
}

std::optional<std::vector<std::uint8_t>> Encoded(const DibImage& picture, std::string& error) {
    return EncodeJpeg(picture, kPictureJpegQuality, error);
}

std::optional<std::vector<std::uint8_t>> ReadPicture(const std::string& path, std::string& error) {
    std::string contents;
    if (ReadFileBounded(path, kMaxServedFile, contents, error) != ReadFileResult::Read) {
        if (error.empty()) error = "no such file";
        error = path + ": " + error;
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(contents.begin(), contents.end());
}

std::optional<PictureFault> FaultNamed(const std::string& name) {
    using enum PictureFault;
    if (name.empty() || name == "none") return None;
    if (name == "truncated") return Truncated;
    if (name == "notjpeg") return NotJpeg;
    if (name == "huge") return Huge;
    if (name == "empty") return Empty;
    if (name == "short") return Short;
    if (name == "oversize") return Oversize;
    if (name == "wrongid") return WrongId;
    return std::nullopt;
}

}  // namespace

bool LobbyServer::MakeOwnPictures(std::string& error) {
    ServedPicture icon;
    const std::optional<std::vector<std::uint8_t>> jpeg =
        options_.iconFile.empty() ? Encoded(DrawIcon(), error)
                                  : ReadPicture(options_.iconFile, error);
    if (!jpeg) return false;
    icon.jpeg = *jpeg;
    icons_.assign(ServerApplications().size(), icon);
    for (const ServerOptions::BannerOption& option : options_.banners) {
        const std::optional<std::vector<std::uint8_t>> banner = ReadPicture(option.file, error);
        if (!banner) return false;
        banners_[option.id] = ServedPicture{1, option.link, *banner, PictureFault::None};
    }
    return true;
}

std::vector<std::uint8_t> LobbyServer::FaultyPayload(const ServedPicture& picture,
                                                     std::size_t limit) const {
    std::string error;
    switch (picture.fault) {
        case PictureFault::Truncated:
            return {picture.jpeg.begin(),
                    picture.jpeg.begin() + static_cast<std::ptrdiff_t>(picture.jpeg.size() / 2)};
        case PictureFault::NotJpeg: {
            constexpr std::string_view kText = "This is no picture, only words.";
            return {kText.begin(), kText.end()};
        }
        case PictureFault::Huge:
            return Encoded(DrawBanner(2048, 16), error).value_or(std::vector<std::uint8_t>{});
        case PictureFault::Empty:
            return {};
        case PictureFault::Oversize: {
            std::vector<std::uint8_t> padded = picture.jpeg;
            padded.resize(std::max(limit, padded.size()), 0);
            return padded;
        }
        default:
            return picture.jpeg;
    }
}

void LobbyServer::AnswerIconRequest(const Client& client, std::int16_t iconId) {
    if (iconId < 0 || static_cast<std::size_t>(iconId) >= icons_.size()) return;
    const ServedPicture& icon = icons_[static_cast<std::size_t>(iconId)];
    IconDataBody body;
    body.iconId =
        icon.fault == PictureFault::WrongId ? static_cast<std::int16_t>(iconId + 100) : iconId;
    body.version = icon.version;
    body.jpeg = FaultyPayload(icon, kOversizedIcon);
    std::vector<std::uint8_t> message = BuildIconDataMessage(client.id, body);
    if (icon.fault == PictureFault::Short)
        SetMessageLength(message, lobby::kIconDataLengthBase - 4);
    SendTo(message);
}

void LobbyServer::AnswerBannerRequest(const Client& client, std::int16_t bannerId) {
    const auto it = banners_.find(bannerId);
    if (it == banners_.end()) return;
    const ServedPicture& banner = it->second;
    BannerDataBody body;
    body.bannerId = bannerId;
    if (banner.fault == PictureFault::WrongId)
        body.bannerId = bannerId == kLastBannerId ? kFirstBannerId : kLastBannerId;
    body.link = banner.link;
    body.version = banner.version;
    // An oversized banner fills the largest message the layer carries.
    body.jpeg = FaultyPayload(banner, kNSpMaxMessageSize - lobby::kBannerDataLengthBase);
    std::vector<std::uint8_t> message = BuildBannerDataMessage(client.id, body);
    if (banner.fault == PictureFault::Short)
        SetMessageLength(message, lobby::kBannerDataLengthBase - 4);
    SendTo(message);
}

std::vector<std::uint8_t> LobbyServer::BannerInfoMessage(NSpPlayerID to, std::int16_t id,
                                                         const ServedPicture& banner) const {
    return BuildBannerInfoMessage(to, BannerInfoBody{id, banner.link, banner.version});
}

bool LobbyServer::PictureCommand(const QJsonObject& command, QJsonObject& answer) {
    const std::string cmd = Str(command.value("cmd"));
    ServedPicture* picture = nullptr;
    std::int16_t bannerId = 0;
    if (cmd == "icon") {
        const int app = command.value("app").toInt(0);
        if (app < 0 || static_cast<std::size_t>(app) >= icons_.size()) {
            answer["text"] = "no such application";
            return false;
        }
        picture = &icons_[static_cast<std::size_t>(app)];
    } else {
        bannerId = static_cast<std::int16_t>(command.value("id").toInt(kFirstBannerId));
        if (command.value("remove").toBool(false)) {
            banners_.erase(bannerId);
            return true;
        }
        picture = &banners_[bannerId];
        if (picture->jpeg.empty()) {
            std::string error;
            picture->jpeg =
                Encoded(DrawBanner(468, 60), error).value_or(std::vector<std::uint8_t>{});
        }
        if (command.contains("link")) picture->link = Str(command.value("link"));
    }
    if (command.contains("version"))
        picture->version = static_cast<std::uint32_t>(command.value("version").toDouble());
    const std::optional<PictureFault> fault = FaultNamed(Str(command.value("fault")));
    if (!fault) {
        answer["text"] = "no such fault";
        return false;
    }
    picture->fault = *fault;
    if (command.contains("file")) {
        std::string error;
        const std::optional<std::vector<std::uint8_t>> jpeg =
            ReadPicture(Str(command.value("file")), error);
        if (!jpeg) {
            answer["text"] = Latin1(error);
            return false;
        }
        picture->jpeg = *jpeg;
    }
    // Told to all who are signed on now, as at a sign-on.
    if (cmd == "banner" && command.value("announce").toBool(false)) {
        for (const auto& [id, client] : clients_) SendTo(BannerInfoMessage(id, bannerId, *picture));
    }
    return true;
}

}  // namespace pallow::lobbyserver
