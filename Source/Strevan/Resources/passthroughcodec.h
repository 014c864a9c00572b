#pragma once
// A codec that copies the file unchanged, through a fixed buffer of its own.
#include "Strevan/Resources/icodec.h"

#include <array>
#include <cstdint>

class PassThroughCodec : public ICodec {
public:
    static constexpr std::int32_t chunkSize = 32867;

    using ICodec::ICodec;

    void Decode(IIOStream* in, IIOStream* out) override;

private:
    std::array<std::uint8_t, chunkSize> buffer_{};
};
