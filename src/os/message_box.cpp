/*
 * Shows an SDL message box from one Windows style number and returns a Windows button number. The
 * lowest hex digit of `type` picks the buttons and the next one the icon, so 0x34 gives Yes and No
 * with a warning icon.
 */
#include "os/message_box.h"

#include <SDL.h>

#include <vector>

namespace corvane::os {
namespace {

enum Button { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

std::vector<Button> ButtonsOf(uint32_t type) {
    switch (type & 0xF) {
        case 1: return {kOk, kCancel};
        case 2: return {kAbort, kRetry, kIgnore};
        case 3: return {kYes, kNo, kCancel};
        case 4: return {kYes, kNo};
        case 5: return {kRetry, kCancel};
        default: return {kOk};
    }
}

const char* Label(Button button) {
    // The button's own number is the index, so the order must follow `Button`; the empty entry
    // fills 0, which no button has.
    constexpr const char* kLabels[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    return kLabels[button];
}

Uint32 IconOf(uint32_t type) {
    switch (type & 0xF0) {
        case 0x10: return SDL_MESSAGEBOX_ERROR;
        case 0x30: return SDL_MESSAGEBOX_WARNING;
        default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

int32_t ShowMessageBox(const std::string& text, const std::string& title, uint32_t type) {
    const std::vector<Button> buttons = ButtonsOf(type);
    std::vector<SDL_MessageBoxButtonData> data;
    for (const Button button : buttons) {
        Uint32 flags = 0;
        if (button == buttons.front()) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A lone OK takes both Return and Escape. Sets without Cancel, such as Yes and No, give
        // Escape no button.
        if (button == kCancel || (buttons.size() == 1 && button == kOk))
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, button, Label(button)});
    }
    const SDL_MessageBoxData box{
        IconOf(type), nullptr, title.c_str(), text.c_str(), static_cast<int>(data.size()),
        data.data(),  nullptr};
    int pressed = 0;
    // SDL leaves a negative id when the box closes without a button, and that gives 0 as a failure
    // does.
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return 0;
    return pressed;
}

}  // namespace corvane::os
