/*
 * Turns lobby messages and server events into JSON objects and appends them to a file, one per
 * line. DescribeMessage touches no file: it reads the header, has AddFields decode what the code
 * calls for, adds the hex and returns the object, so a caller can add fields of its own before
 * passing it to Write. Write stamps the time and puts the line out. The file handle is the only
 * state Open and Write share, and the mutex guards it.
 */
#include "ServerLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>

#include "lobby/wire/LobbyMessages.h"

namespace pallow::lobbyserver {

namespace {

// The static is set on the first call, which C++ makes thread-safe. Only Write calls this, so
// times count from the first line written.
std::chrono::steady_clock::time_point Start() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

// Two lower-case digits a byte: 0x0A 0xFF becomes "0aff".
QString Hex(std::span<const std::uint8_t> bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<qsizetype>(bytes.size()))
                                   .toHex());
}

// Latin-1 maps each byte to one character, so no byte is rejected or replaced: 0xE9 becomes
// U+00E9.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The fields of what a client sends to the server, as far as the server reads them.
void AddFields(QJsonObject& line, std::int32_t code, std::span<const std::uint8_t> message) {
    // When a decoder returns nothing, the field is left out and the line still carries the
    // header's values and the hex. A code without a case is logged the same way.
    switch (code) {
        // The text is never decoded here. DescribeMessage also cuts the hex for this code, and
        // both are needed to keep the password out of the log.
        case kNewPasswordMessage:
            line["text"] = kRedacted;
            return;
        case kRoomChatMessage:
        case kAdminTextMessage:
        case kProfileEmailMessage:
        case kProfileWebMessage:
        case kProfileNotesMessage:
        case kPrivateChatMessage:
        case kKickPlayerMessage:
        case kBanPlayerMessage:
        case kPromotePlayerMessage:
        case kDemotePlayerMessage:
        case kModeratorTextMessage:
        case kDisconnectNoticeMessage:
        case kDisconnectNotice2Message:
        case kBroadcastMessage:
        case kShowBannerMessage:
        case kNewServerAddressMessage:
            if (auto text = DecodeLobbyTextMessage(message)) line["text"] = Latin1(*text);
            return;
        case kPlayerRankMessage:
            if (auto rank = DecodePlayerRankMessage(message)) {
                line["rank"] = rank->rank;
                line["points"] = rank->points;
            }
            return;
        case kProfileRequestMessage:
            if (auto id = DecodeProfileRequestMessage(message)) line["player"] = *id;
            return;
        case kTableStartReportMessage:
        case kTableResultReportMessage:
            if (auto report = DecodeTableReportMessage(message)) {
                QJsonArray entries;
                // ReportedEntryCount sets how many entries are logged, so unreported slots of the
                // array do not show up.
                for (std::size_t i = 0; i < ReportedEntryCount(report->report); ++i) {
                    const GameResultEntry& entry = report->report.entries[i];
                    QJsonObject e;
                    // Given a bare pointer, fromLatin1 reads up to the first zero byte, so the
                    // name must be zero-terminated.
                    e["name"] = QString::fromLatin1(entry.name.data());
                    e["score"] = entry.score;
                    e["human"] = entry.isHuman;
                    entries.append(e);
                }
                line["entries"] = entries;
                line["extra"] = Hex(report->extra);
            }
            return;
        case kIconRequestMessage:
            if (auto id = DecodeIconRequestMessage(message)) line["icon"] = *id;
            return;
        case kBannerRequestMessage:  // and the icon data the other way: its id is in the same place
        case kBannerDataMessage:
            if (auto id = DecodeBannerRequestMessage(message)) line["id"] = *id;
            return;
        default:
            return;
    }
}

}  // namespace

// Takes no lock, so no other thread may still be using the log when it is destroyed.
ServerLog::~ServerLog() {
    if (file_ != nullptr) std::fclose(file_);
}

// Any file already open is closed first. If the new one cannot be opened, the handle is null and
// Write drops its lines.
bool ServerLog::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void ServerLog::Write(QJsonObject line) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - Start())
                        .count();
    line["ms"] = static_cast<double>(ms);
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    // The JSON is built before the lock is taken. Text, newline and flush share one lock, so lines
    // from different threads cannot mix, though their "ms" values may be slightly out of order.
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return;
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

QJsonObject ServerLog::DescribeMessage(std::string_view direction,
                                       std::span<const std::uint8_t> message) {
    QJsonObject line;
    line["event"] = "message";
    line["dir"] = Latin1(direction);
    // Too short to hold a header, so nothing but the raw bytes can be told.
    if (message.size() < kNSpMessageHeaderSize) {
        line["hex"] = Hex(message);
        return line;
    }
    const NSpMessageHeader header = LoadMessageHeader(message);
    line["code"] = header.what;
    // A code without a known name gives an empty one, and the "name" field is then left out.
    const std::string_view name = LobbyCodeRuleOf(header.what).name;
    if (!name.empty()) line["name"] = Latin1(name);
    line["from"] = header.from;
    line["to"] = header.to;
    line["length"] = static_cast<double>(message.size());
    AddFields(line, header.what, message);
    // A new password's bytes would spell it: only its header goes into the hex.
    line["hex"] =
        Hex(header.what == kNewPasswordMessage ? message.first(kNSpMessageHeaderSize) : message);
    return line;
}

}  // namespace pallow::lobbyserver
