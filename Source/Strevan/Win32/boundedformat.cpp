/*
 * Walks a printf format once and sends each character through a bounded writer, which drops what
 * does not fit. A conversion is parsed in the order flags, width, precision, length, letter, and
 * its argument is turned into text in small stack buffers before padding is added. Numbers go
 * through PutNumber and then PutField, strings and characters straight to PutField. AppendPiece
 * builds a longer text from such calls, with the caller carrying the length from one to the next.
 */
#include "Strevan/Win32/boundedformat.h"

#include <cstdint>

namespace {

class Output {
public:
    Output(char* out, int capacity) : out(out), capacity(capacity) {}

    void Put(char c)
    {
        // The last place is kept for the terminator. Dropped characters are not counted, so the
        // result is the stored length, unlike that of snprintf, which is the length the full text
        // would have had.
        if (length < capacity - 1)
            out[length++] = c;
    }
    void Repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            Put(c);
    }
    int Finish()
    {
        // With a capacity of 0 not even the terminator has room, and out is left alone.
        if (capacity > 0)
            out[length] = 0;
        return length;
    }

private:
    char* out;
    int capacity;
    int length = 0;
};

struct FieldFormat {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
};

void PutField(Output& output, const FieldFormat& field, const char* text, int length)
{
    const int pad = field.width > length ? field.width - length : 0;
    // Zeros are used just on the left; after the digits they would change the number's value.
    if (!field.leftAlign)
        output.Repeat(field.zeroPad ? '0' : ' ', pad);
    for (int i = 0; i < length; ++i)
        output.Put(text[i]);
    if (field.leftAlign)
        output.Repeat(' ', pad);
}

void PutNumber(Output& output, FieldFormat field, std::uint64_t magnitude, bool negative, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Enough for the largest 64-bit value, which has 20 decimal digits.
    char reversed[24];
    int length = 0;
    // Digits come out lowest first and are turned round below. The body runs at least once, so 0
    // prints as "0".
    do {
        reversed[length++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    // With zero padding the sign must come before the zeros: -5 under %04d puts '-' and then 5 in
    // a width of 3, giving "-005". With spaces the sign stays with the digits, as in "  -5".
    if (negative && field.zeroPad) {
        output.Put('-');
        field.width = field.width > 0 ? field.width - 1 : 0;
        negative = false;
    }
    char digitsText[26];
    int textLength = 0;
    if (negative)
        digitsText[textLength++] = '-';
    while (length > 0)
        digitsText[textLength++] = reversed[--length];
    PutField(output, field, digitsText, textLength);
}

int ReadNumber(const char*& format)
{
    // No digits give 0, so a missing width means no padding and "%.s" prints no characters.
    int value = 0;
    while (*format >= '0' && *format <= '9')
        value = value * 10 + (*format++ - '0');
    return value;
}

} // namespace

int FormatBoundedV(char* out, int capacity, const char* format, va_list arguments)
{
    Output output(out, capacity);
    while (*format) {
        if (*format != '%') {
            output.Put(*format++);
            continue;
        }
        ++format;
        FieldFormat field;
        // A '0' counts as a flag only ahead of the width: in "%-10s" the loop stops at '1', and
        // the 0 belongs to the 10.
        for (;; ++format) {
            if (*format == '-')
                field.leftAlign = true;
            else if (*format == '0')
                field.zeroPad = true;
            else
                break;
        }
        field.width = ReadNumber(format);
        if (*format == '.') {
            ++format;
            field.precision = ReadNumber(format);
        }
        bool longLong = false;
        if (format[0] == 'l' && format[1] == 'l') {
            longLong = true;
            format += 2;
        }
        // At the end of the format the pointer stays on the terminator, so a lone '%' ends the
        // outer loop instead of running past it.
        const char conversion = *format ? *format++ : 0;
        switch (conversion) {
        case 's': {
            const char* text = va_arg(arguments, const char*);
            text = text ? text : "(null)";
            int length = 0;
            while (text[length] && (field.precision < 0 || length < field.precision))
                ++length;
            field.zeroPad = false;
            PutField(output, field, text, length);
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(arguments, int));
            PutField(output, field, &c, 1);
            break;
        }
        case 'd': {
            const long long value = longLong ? va_arg(arguments, long long) : va_arg(arguments, int);
            // Negated as unsigned, because the most negative long long has no positive
            // counterpart: it gives 2^63.
            const std::uint64_t magnitude =
                value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
            PutNumber(output, field, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const std::uint64_t value = longLong ? va_arg(arguments, unsigned long long) : va_arg(arguments, unsigned);
            PutNumber(output, field, value, false, conversion == 'u' ? 10 : 16, conversion == 'X');
            break;
        }
        case '%':
            output.Put('%');
            break;
        // An unknown letter prints nothing and takes no argument.
        default:
            break;
        }
    }
    return output.Finish();
}

int FormatBounded(char* out, int capacity, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatBoundedV(out, capacity, format, arguments);
    va_end(arguments);
    return length;
}

int AppendPiece(char* out, int capacity, int length, int pieceCapacity, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // With capacity 100, length 95 and a piece of 256 the bound is 5, so at most 4 characters and
    // the terminator are added. A full text has room 1, which rewrites the terminator and leaves
    // the length as it is.
    const int room = capacity - length;
    const int bound = room < pieceCapacity ? room : pieceCapacity;
    length += FormatBoundedV(out + length, bound, format, arguments);
    va_end(arguments);
    return length;
}
