#pragma once
// Recipes with one bad statement, for the content tools' tests: each must raise a
// RecipeError that names the file and the line and holds the given text, and write nothing.
#include "recipe.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct BadRecipe {
    const char* recipe;
    int line;
    const char* error; // a part of the message
};

inline void ExpectBadRecipes(const char* fileName, const std::vector<BadRecipe>& cases,
                             void (*make)(const std::filesystem::path& recipe, const std::filesystem::path& mediaFolder))
{
    for (const BadRecipe& c : cases) {
        TempFolder folder;
        folder.Write(fileName, c.recipe);
        const std::string where = (folder / fileName).string() + ":" + std::to_string(c.line) + ": ";
        try {
            make(folder / fileName, folder / "media");
            ADD_FAILURE() << c.recipe << ": no error";
        } catch (const RecipeError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(where, 0), 0u) << message;
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "media")) << c.recipe;
    }
}
