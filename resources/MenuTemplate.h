#pragma once
// Menu 128 of the main window as data: its structure with command numbers and the built-in
// Simplified Chinese texts. A language file supplies its own texts under the same keys: the
// command number for an item, the popup's key for a popup.
#include <string>
#include <vector>

namespace qrb {

struct MenuItemTemplate {
    enum Kind { Item, Popup, Separator };
    Kind kind = Item;
    int command = 0;          // items only
    const char* key = "";     // popups only: "popup.file", ...
    const char* text = "";    // built-in text; "&" marks the mnemonic, "\t" precedes a shortcut text
    std::vector<MenuItemTemplate> children;  // popups only
};

// The top-level popups of menu 128, in order.
const std::vector<MenuItemTemplate>& MainMenuTemplate();

// Text key of an item in a language file: its command number, or the popup's key.
std::string MenuTextKey(const MenuItemTemplate& item);

}  // namespace qrb
