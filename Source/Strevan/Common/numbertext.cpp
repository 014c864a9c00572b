#include "Strevan/Common/numbertext.h"

#include "Strevan/Common/wideformat.h"

#include <cmath>

void BytesToHex(const std::uint8_t* data, int length, char* out)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int k = 0; k < length; ++k) {
        *out++ = digits[data[k] >> 4];
        *out++ = digits[data[k] & 15];
    }
    *out = 0;
}

namespace {

// Appends the pieces of one duration; once a piece does not fit nothing more is added.
class DurationWriter {
public:
    DurationWriter(char16_t* out, int capacity) : out_(out), capacity_(capacity)
    {
        if (capacity_ > 0)
            out_[0] = 0;
    }

    bool Empty() const { return length_ == 0; }

    void Append(const char16_t* format, int value)
    {
        if (full_ || capacity_ <= 0)
            return;
        const int written = FormatWide(out_ + length_, capacity_ - length_, format, value);
        if (written < 0) {
            full_ = true;
            out_[length_] = 0; // drop the part of the piece that fitted
            return;
        }
        length_ += written;
    }

private:
    char16_t* out_;
    int capacity_;
    int length_ = 0;
    bool full_ = false;
};

// Minutes and seconds: two digits after an earlier part.
const char16_t* SixtiethsFormat(bool earlier, int value)
{
    if (!earlier)
        return u"%d";
    return value > 9 ? u":%d" : u":0%d";
}

const char16_t* HundredthsFormat(bool earlier, int value)
{
    if (earlier)
        return value > 9 ? u".%d" : u".0%d";
    return value > 9 ? u"0.%d" : u"0.0%d";
}

} // namespace

char16_t* FormatDuration(bool hours, bool minutes, bool seconds, bool hundredths, float s, char16_t* out,
                         int capacity)
{
    // Rounded to whole hundredths first, so 1.29 s reads 1.29 and not 1.28.
    const long long total = std::llround(static_cast<double>(s) * 100);
    const int h = static_cast<int>(total / 360000);
    const int m = static_cast<int>(total / 6000 % 60);
    const int sec = static_cast<int>(total / 100 % 60);
    const int c = static_cast<int>(total % 100);

    DurationWriter writer(out, capacity);
    if (hours)
        writer.Append(u"%d", h);
    if (minutes)
        writer.Append(SixtiethsFormat(!writer.Empty(), m), m);
    if (seconds)
        writer.Append(SixtiethsFormat(!writer.Empty(), sec), sec);
    if (hundredths)
        writer.Append(HundredthsFormat(!writer.Empty(), c), c);
    return out;
}
