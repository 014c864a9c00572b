#pragma once
// The developer menus that jump straight to test scenes: a list of framed entries
// beside the buttons of the definition. A picked entry requests its scene; the dialog
// stays open until the scene change closes it.
#include "Game/gameui/basicmenu.h"
#include "Strevan/Common/rect.h"

class DeveloperSelectMenu : public BasicMenu {
public:
    MemObjPoolFixed<MenuButton> entries;

    using BasicMenu::BasicMenu;
    ~DeveloperSelectMenu() override;

    void Open() override;
    void Close() override;
    void HandleInput() override;
    void Update(float seconds) override;
    // The title and body, then the entries.
    void Render() override;

protected:
    virtual std::int32_t EntryCount() const = 0;
    virtual const char16_t* EntryCaption(std::int32_t i) const = 0;
    virtual Rect EntryRect(std::int32_t i) const = 0;
    // Requests the entry's scene.
    virtual void OnEntry(std::int32_t i) = 0;
};

// "MiniGameSelect": the twelve test minigames, then the jigsaw of the next chapter.
class MiniGameSelectMenu : public DeveloperSelectMenu {
public:
    static constexpr std::int32_t testGames = 12;

    using DeveloperSelectMenu::DeveloperSelectMenu;

protected:
    std::int32_t EntryCount() const override { return testGames + 1; }
    const char16_t* EntryCaption(std::int32_t i) const override;
    Rect EntryRect(std::int32_t i) const override;
    void OnEntry(std::int32_t i) override;
};

// "HobSelect": the sixteen hidden-object test scenes in two columns.
class HobSelectMenu : public DeveloperSelectMenu {
public:
    static constexpr std::int32_t scenes = 16;

    using DeveloperSelectMenu::DeveloperSelectMenu;

protected:
    std::int32_t EntryCount() const override { return scenes; }
    const char16_t* EntryCaption(std::int32_t i) const override;
    Rect EntryRect(std::int32_t i) const override;
    void OnEntry(std::int32_t i) override;
};
