#pragma once
#include <cstdint>
namespace pallow { using PlayTactic = std::uint8_t; }
