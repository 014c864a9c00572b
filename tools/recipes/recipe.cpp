/*
 * Turns a recipe's text into checked values and writes the files made from them. ReadRecipe splits
 * the text into RecipeLine objects, whose typed getters hand out one field each; a field that does
 * not fit ends in Fail, which throws RecipeError with file and line number. RunRecipeTool catches
 * that error around the tool's make function and turns it into an exit code. WriteMediaFile is the
 * output end and reports through the same exception type.
 */
#include "recipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string JoinWith(std::initializer_list<const char*> words, const char* separator)
{
    std::string joined;
    for (const char* word : words)
        joined += (joined.empty() ? "" : separator) + std::string(word);
    return joined;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The strict comparison demands something before the ending: ".png" alone is refused, "a.png"
    // passes.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

RecipeLine::RecipeLine(std::filesystem::path file, int number, std::vector<std::string> fields)
    : file_(std::move(file)), number_(number), fields_(std::move(fields))
{
}

void RecipeLine::Fail(const std::string& message) const
{
    throw RecipeError(file_.string() + ":" + std::to_string(number_) + ": " + message);
}

// Call this before the typed getters: they use at(), so a missing field would throw
// std::out_of_range, which RunRecipeTool does not catch. count includes the keyword, so 6 is
// reported as 5 fields after it.
void RecipeLine::ExpectFields(std::size_t count, const char* form) const
{
    if (fields_.size() != count)
        Fail("expected \"" + std::string(form) + "\" (" + std::to_string(count - 1) + " fields after " + Keyword()
             + "), found " + std::to_string(fields_.size() - 1));
}

std::string RecipeLine::Path(std::size_t field, std::initializer_list<const char*> extensions) const
{
    const std::string& path = fields_.at(field);
    const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '&' ||
               c == '/';
    });
    // front() needs a non-empty field, which ReadRecipe guarantees. ".." is refused anywhere, even
    // inside a name such as "a..b.png".
    if (!plain || path.front() == '/' || path.find("..") != std::string::npos || path.find("//") != std::string::npos)
        Fail("\"" + path + "\" is not a lower-case path inside the media tree");
    if (std::none_of(extensions.begin(), extensions.end(), [&](const char* end) { return EndsWith(path, end); }))
        Fail("\"" + path + "\" does not end in " + JoinWith(extensions, " or "));
    return path;
}

int RecipeLine::Integer(std::size_t field, int lowest, int highest) const
{
    const std::string& text = fields_.at(field);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so end must reach the end of the
    // text: "12x" parses as 12 but is refused. A value too big for int comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        Fail("\"" + text + "\" is not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    return value;
}

double RecipeLine::Number(std::size_t field, double lowest, double highest) const
{
    const std::string& text = fields_.at(field);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; NaN compares false with both bounds, so only isfinite
    // turns it away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < lowest
        || value > highest) {
        std::ostringstream range;
        range << lowest << " to " << highest;
        Fail("\"" + text + "\" is not a number from " + range.str());
    }
    return value;
}

Rgba RecipeLine::Colour(std::size_t field) const
{
    const std::string& text = fields_.at(field);
    Rgba colour{};
    // Only a text of eight characters enters the loop. Each pair is one byte: "ff800040" gives
    // 255, 128, 0, 64. A pair such as "1g" stops short of first + 2 and leads to Fail.
    for (std::size_t i = 0; text.size() == 8 && i < colour.size(); ++i) {
        const char* first = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, colour[i], 16);
        if (error != std::errc() || end != first + 2)
            break;
        if (i + 1 == colour.size())
            return colour;
    }
    Fail("\"" + text + "\" is not a colour RRGGBBAA in hex");
}

std::string RecipeLine::Word(std::size_t field, std::initializer_list<const char*> words) const
{
    const std::string& text = fields_.at(field);
    if (std::none_of(words.begin(), words.end(), [&](const char* word) { return text == word; }))
        Fail("\"" + text + "\" is not " + JoinWith(words, ", "));
    return text;
}

std::vector<RecipeLine> ReadRecipe(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw RecipeError(file.string() + ": cannot be read");
    std::vector<RecipeLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Binary mode leaves the '\r' of a CRLF ending in the text, where the check below would
        // refuse it.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::vector<std::string> fields;
        std::string field;
        for (const char c : text) {
            if (c == ' ' || c == '\t') {
                if (!field.empty())
                    fields.push_back(std::move(field));
                // A moved-from string has no promised content, so it is emptied before the next
                // field.
                field.clear();
            } else if (c < ' ' || c > '~') {
                // Comment lines are checked too, since '#' is looked at only after the split.
                throw RecipeError(file.string() + ":" + std::to_string(number) + ": a character that is not printable ASCII");
            } else {
                field += c;
            }
        }
        if (!field.empty())
            fields.push_back(std::move(field));
        // Skipped lines still advance number, so errors name the line's true place in the file.
        if (!fields.empty() && fields.front().front() != '#')
            lines.emplace_back(file, number, std::move(fields));
    }
    // The end of the file also stops getline; bad() picks out a real read error.
    if (in.bad())
        throw RecipeError(file.string() + ": cannot be read");
    return lines;
}

void WriteMediaFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::error_code failure;
    // A failure here is not thrown at once: the partial file then cannot be opened, and the check
    // after flush reports it.
    std::filesystem::create_directories(file.parent_path(), failure);
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw RecipeError("cannot write " + partial.string());
    }
    // The stream was closed at the end of its block, so the complete content is in place before
    // the file takes its final name.
    std::filesystem::rename(partial, file, failure);
    if (failure)
        throw RecipeError("cannot write " + file.string() + ": " + failure.message());
}

int RunRecipeTool(int argc, char** argv, const char* tool, const char* extension,
                  void (*make)(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder))
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <recipe.%s> <media folder>\n", tool, extension);
        return 2;
    }
    try {
        make(argv[1], argv[2]);
        return 0;
    } catch (const RecipeError& error) {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        return 1;
    }
}
