#pragma once
// The content recipes: plain text, one statement per line, fields separated by blanks;
// blank lines and lines whose first field starts with '#' are skipped. Every error names
// the file and the line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Red, green, blue, alpha.
using Rgba = std::array<std::uint8_t, 4>;

class RecipeLine {
public:
    RecipeLine(std::filesystem::path file, int number, std::vector<std::string> fields);

    int Number() const { return number_; }
    const std::string& Keyword() const { return fields_.front(); }
    std::size_t FieldCount() const { return fields_.size(); }
    // The field as written.
    const std::string& Field(std::size_t field) const { return fields_.at(field); }

    // Refuses a line with another count of fields; form shows the statement's fields.
    void ExpectFields(std::size_t count, const char* form) const;

    // A path inside the media tree: lower-case letters, digits, '_', '-', '.', '&' and '/',
    // relative, no "..", ending in one of the extensions (".png" and the like).
    std::string Path(std::size_t field, std::initializer_list<const char*> extensions) const;
    int Integer(std::size_t field, int lowest, int highest) const;
    double Number(std::size_t field, double lowest, double highest) const;
    // RRGGBBAA in hex.
    Rgba Colour(std::size_t field) const;
    // One of the words.
    std::string Word(std::size_t field, std::initializer_list<const char*> words) const;

    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::filesystem::path file_;
    int number_;
    std::vector<std::string> fields_;
};

// The statements of a recipe file; throws RecipeError when it cannot be read or holds
// a character that is not printable ASCII.
std::vector<RecipeLine> ReadRecipe(const std::filesystem::path& file);

// Writes a file below the media tree, making its folders; the file appears only when
// complete. Throws RecipeError naming the file when it cannot.
void WriteMediaFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// The whole program of a recipe tool, "<tool> <recipe.<extension>> <media folder>":
// make(recipe, media folder), then 0; 1 with "<tool>: <error>" for a bad recipe; 2 with
// the usage line for other arguments.
int RunRecipeTool(int argc, char** argv, const char* tool, const char* extension,
                  void (*make)(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder));
