#pragma once
// The process-wide manager of menus and dialogs, drawn over the scene. For now it holds
// what the director relies on: the open dialog and the menu transition.
#include "Strevan/Common/singleton.h"

#include <cstdint>

class MenuSystem : public Singleton<MenuSystem> {
public:
    static constexpr std::int32_t noDialog = -1;
    static constexpr std::int32_t namedMenuDialog = 99; // a named menu is open
    static constexpr std::int32_t transitionRunning = 1;

    std::int32_t dialogIndex = noDialog;
    std::int32_t transition = -1; // transitionRunning while a menu opens or closes

    // A dialog is open or a menu transition runs.
    bool IsActive() const;
    // The frame's input goes to the open named menu.
    void HandleInput();
    // Advances dialogs, transitions and subtitle timers; 0 while the scene changes.
    void Update(float seconds);
    void Render();
    // Closes every dialog and menu at once.
    void CloseAll();

    // For tests: a dialog open under the index, with no menu behind it.
    void OpenTestDialog(std::int32_t index) { dialogIndex = index; }
};
