#pragma once
// Checks of the header every built message begins with.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/NetSprocket.h"

namespace pallow {

// The header is NetSprocket's, in this machine's order: only code, recipient and length are set.
inline void ExpectHeader(const std::vector<std::uint8_t>& message, std::int32_t code,
                         NSpPlayerID to, std::size_t length) {
    ASSERT_EQ(message.size(), length);
    const NSpMessageHeader header = LoadMessageHeader(message);
    EXPECT_EQ(header.what, code);
    EXPECT_EQ(header.to, to);
    EXPECT_EQ(header.messageLen, length);
    EXPECT_EQ(header.from, 0);
    EXPECT_EQ(header.version, 0u);
    EXPECT_EQ(header.id, 0u);
    EXPECT_EQ(header.when, 0u);
}

}  // namespace pallow
