#pragma once
// What the lobby server's files share: its fixed ids and waits, JSON texts, and raw messages.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NetMessageBuilder.h"
#include "platform/NetSprocket.h"

namespace pallow::lobbyserver {

constexpr NSpGameID kLobbyGameId = 0x4D4F5257;  // MORW
// The first room's group; room i is kFirstRoomGroup - i.
constexpr NSpGroupID kFirstRoomGroup = -2;
// How long the server waits for a bot's logon to be approved.
constexpr std::chrono::seconds kBotApprovalWait{5};

inline QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string Str(const QJsonValue& value) { return value.toString().toStdString(); }

inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(hex));
    return {bytes.begin(), bytes.end()};
}

// The message cut or padded to `length` bytes, its header saying so.
inline void SetMessageLength(std::vector<std::uint8_t>& message, std::size_t length) {
    message.resize(length);
    NSpMessageHeader header = LoadMessageHeader(message);
    header.messageLen = static_cast<std::uint32_t>(length);
    StoreMessageHeader(header, message);
}

// A message of any code and length: the body as given, cut or padded with zeros to make the
// whole message `length` bytes (its header's length says the same).
inline std::vector<std::uint8_t> RawMessage(std::int32_t code, NSpPlayerID to,
                                            std::span<const std::uint8_t> body,
                                            std::optional<std::size_t> length) {
    const std::size_t total = std::max<std::size_t>(
        length.value_or(kNSpMessageHeaderSize + body.size()), kNSpMessageHeaderSize);
    ByteWriter w = StartNetMessage(code, to, total);
    w.PutBytes(body.first(std::min(body.size(), total - kNSpMessageHeaderSize)));
    return FinishNetMessage(w, total);
}

}  // namespace pallow::lobbyserver
