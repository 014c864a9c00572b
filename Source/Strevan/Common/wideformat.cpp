/*
 * Formats UTF-16 text in one walk over the format: plain units go straight to a sink, and each '%'
 * is parsed into a field whose conversion decides the type taken from the argument list. Texts and
 * single units are padded here, while numbers go through snprintf with a rebuilt narrow format.
 * The helpers share one argument list by reference, so each continues where the last one stopped.
 * Only at the end does the sink fill the caller's buffer.
 */
#include "Strevan/Common/wideformat.h"

#include "Strevan/Common/widetext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Collects output units up to the buffer's room and remembers whether anything was cut.
// The units wait in a buffer of their own until Finish, so an argument may be text that
// lies in the output buffer.
class WideSink {
public:
    // One unit is kept for the terminator. A capacity of 1 or less gives no room, so any unit at
    // all counts as cut.
    explicit WideSink(int capacity) : room_(capacity > 0 ? capacity - 1 : 0) {}

    void Put(char16_t unit)
    {
        // The units never shrink, so once one is refused all later ones are too: what is kept is a
        // prefix of the full text.
        if (static_cast<int>(units_.size()) < room_)
            units_.push_back(unit);
        else
            overflow_ = true;
    }
    void Repeat(char16_t unit, int n)
    {
        for (int i = 0; i < n; ++i)
            Put(unit);
    }
    void PutBytes(const char* bytes, int n)
    {
        for (int i = 0; i < n; ++i)
            Put(static_cast<unsigned char>(bytes[i]));
    }
    int Finish(char16_t* buffer, int capacity)
    {
        if (capacity > 0) {
            // At most capacity - 1 units were kept, so the terminator fits: capacity 4 takes "abc"
            // and puts the 0 at index 3.
            std::copy(units_.begin(), units_.end(), buffer);
            buffer[units_.size()] = 0;
        }
        return overflow_ ? -1 : static_cast<int>(units_.size());
    }

private:
    int room_;
    std::u16string units_;
    bool overflow_ = false;
};

// A width or precision of -1 means none was given. That differs from a precision of 0, which cuts
// a text to nothing.
struct Field {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum { None, Char, Short, Long, LongLong, Size } length = None;
    char conversion = 0;
};

bool IsFlag(char16_t c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// Reads a non-negative decimal number or '*' (taken from the arguments).
int ReadCount(const char16_t*& p, va_list& arguments)
{
    if (*p == '*') {
        ++p;
        return va_arg(arguments, int);
    }
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Stops growing at six digits so that the int cannot overflow. The remaining digits are
        // still consumed: 12345678 reads as 123456.
        if (value < 100000)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

// Pads a run of units to the conversion's width, left or right.
template <class PutRun>
void Padded(WideSink& sink, const Field& field, int length, PutRun putRun)
{
    // Width 5 and length 3 give two spaces. The padding here is spaces even with the '0' flag;
    // only numbers get zeros, from snprintf.
    const int pad = field.width > length ? field.width - length : 0;
    const bool left = field.flags.find('-') != std::string::npos;
    if (!left)
        sink.Repeat(u' ', pad);
    putRun();
    if (left)
        sink.Repeat(u' ', pad);
}

void PutWideText(WideSink& sink, const Field& field, const char16_t* text)
{
    if (!text)
        text = u"(null)";
    // The whole text is measured before the precision cuts it, so it needs a terminator even when
    // a precision is given.
    int length = WideTextLength(text);
    if (field.precision >= 0 && field.precision < length)
        length = field.precision;
    Padded(sink, field, length, [&] {
        for (int i = 0; i < length; ++i)
            sink.Put(text[i]);
    });
}

void PutNarrowText(WideSink& sink, const Field& field, const char* text)
{
    if (!text)
        text = "(null)";
    int length = static_cast<int>(std::strlen(text));
    if (field.precision >= 0 && field.precision < length)
        length = field.precision;
    Padded(sink, field, length, [&] { sink.PutBytes(text, length); });
}

// Numbers go through the C library's narrow printf in the "C" locale; the digits are
// ASCII, so widening byte by byte is exact.
template <class T>
void PutNumber(WideSink& sink, const Field& field, const char* lengthModifier, T value)
{
    // Rebuilds the conversion with the length modifier that matches T: flags "-", width 8,
    // precision 3 and a long long with 'd' give "%-8.3lld".
    std::string format = "%";
    format += field.flags;
    if (field.width >= 0)
        format += std::to_string(field.width);
    // A negative precision, possible through '*', is left out here and so counts as none, as in
    // C's printf.
    if (field.precision >= 0) {
        format += '.';
        format += std::to_string(field.precision);
    }
    format += lengthModifier;
    format += field.conversion;
    char small[128];
    const int n = std::snprintf(small, sizeof small, format.c_str(), value);
    if (n < 0)
        return;
    // snprintf returns the length it needed without the terminator, so 128 or more means that
    // small holds a cut text and a second run is needed.
    if (n < static_cast<int>(sizeof small)) {
        sink.PutBytes(small, n);
        return;
    }
    // The extra byte takes snprintf's terminator; only the n characters before it go to the sink.
    std::string large(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(large.data(), large.size(), format.c_str(), value);
    sink.PutBytes(large.data(), n);
}

void PutSigned(WideSink& sink, const Field& field, va_list& arguments)
{
    switch (field.length) {
    case Field::LongLong: PutNumber(sink, field, "ll", va_arg(arguments, long long)); break;
    case Field::Long: PutNumber(sink, field, "l", va_arg(arguments, long)); break;
    case Field::Size: PutNumber(sink, field, "z", va_arg(arguments, std::size_t)); break;
    // Variable arguments arrive promoted to int, so the value is narrowed here before printing:
    // 65537 with "%hd" prints 1.
    case Field::Short: PutNumber(sink, field, "", static_cast<int>(static_cast<short>(va_arg(arguments, int)))); break;
    case Field::Char: PutNumber(sink, field, "", static_cast<int>(static_cast<signed char>(va_arg(arguments, int)))); break;
    default: PutNumber(sink, field, "", va_arg(arguments, int)); break;
    }
}

void PutUnsigned(WideSink& sink, const Field& field, va_list& arguments)
{
    switch (field.length) {
    case Field::LongLong: PutNumber(sink, field, "ll", va_arg(arguments, unsigned long long)); break;
    case Field::Long: PutNumber(sink, field, "l", va_arg(arguments, unsigned long)); break;
    case Field::Size: PutNumber(sink, field, "z", va_arg(arguments, std::size_t)); break;
    case Field::Short: PutNumber(sink, field, "", static_cast<unsigned>(static_cast<unsigned short>(va_arg(arguments, unsigned)))); break;
    case Field::Char: PutNumber(sink, field, "", static_cast<unsigned>(static_cast<unsigned char>(va_arg(arguments, unsigned)))); break;
    default: PutNumber(sink, field, "", va_arg(arguments, unsigned)); break;
    }
}

// Reads one conversion after '%'; false for a malformed one.
bool ParseField(const char16_t*& p, va_list& arguments, Field& field)
{
    // Zeros in front of the width are taken as flags: "%05d" gives the flag "0" and width 5.
    while (IsFlag(*p))
        field.flags += static_cast<char>(*p++);
    if ((*p >= '0' && *p <= '9') || *p == '*') {
        field.width = ReadCount(p, arguments);
        if (field.width < 0) { // a negative '*' width means left-justified
            field.flags += '-';
            field.width = -field.width;
        }
    }
    if (*p == '.') {
        ++p;
        field.precision = ReadCount(p, arguments);
    }
    if (*p == 'h') {
        ++p;
        field.length = Field::Short;
        if (*p == 'h') { ++p; field.length = Field::Char; }
    } else if (*p == 'l') {
        ++p;
        field.length = Field::Long;
        if (*p == 'l') { ++p; field.length = Field::LongLong; }
    } else if (*p == 'z' || *p == 'I') {
        ++p;
        field.length = Field::Size;
    }
    // Checked before p moves on, so a format ending inside a conversion never carries p past its
    // terminator. Units above 0x7F would not survive the cast to char.
    if (*p == 0 || *p > 0x7F)
        return false;
    field.conversion = static_cast<char>(*p++);
    return true;
}

} // namespace

int FormatWideV(char16_t* buffer, int capacity, const char16_t* format, va_list arguments)
{
    WideSink sink(capacity);
    va_list args;
    // The helpers need a va_list they can bind by reference. Where va_list is an array type, as on
    // x86-64 Linux, the parameter is only a pointer, but this local copy is a real one.
    va_copy(args, arguments);
    bool malformed = false;
    for (const char16_t* p = format; *p && !malformed;) {
        if (*p != '%') {
            sink.Put(*p++);
            continue;
        }
        ++p;
        Field field;
        if (!ParseField(p, args, field)) {
            malformed = true;
            break;
        }
        switch (field.conversion) {
        case '%': sink.Put(u'%'); break;
        case 's':
            // Only 'l' selects wide text for 's'; any other length modifier still reads 8-bit
            // text.
            if (field.length == Field::Long)
                PutWideText(sink, field, va_arg(args, const char16_t*));
            else
                PutNarrowText(sink, field, va_arg(args, const char*));
            break;
        case 'S': PutWideText(sink, field, va_arg(args, const char16_t*)); break;
        case 'c': {
            const auto unit = static_cast<char16_t>(va_arg(args, int));
            Padded(sink, field, 1, [&] { sink.Put(unit); });
            break;
        }
        case 'd': case 'i': PutSigned(sink, field, args); break;
        case 'u': case 'x': case 'X': case 'o': PutUnsigned(sink, field, args); break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            // A float argument arrives promoted to double, so one type serves all these
            // conversions, and a length modifier is ignored.
            PutNumber(sink, field, "", va_arg(args, double));
            break;
        case 'p': PutNumber(sink, field, "", va_arg(args, void*)); break;
        // The size of an unknown conversion's argument is unknown too, so later arguments could
        // not be found and the walk stops.
        default: malformed = true; break;
        }
    }
    va_end(args);
    // Runs for a malformed format as well, so the buffer still gets the text made so far and its
    // terminator.
    const int result = sink.Finish(buffer, capacity);
    return malformed ? -1 : result;
}

int FormatWide(char16_t* buffer, int capacity, const char16_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = FormatWideV(buffer, capacity, format, arguments);
    va_end(arguments);
    return result;
}
