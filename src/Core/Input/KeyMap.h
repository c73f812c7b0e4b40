#pragma once

// Engine key codes and the platform-neutral virtual-key numbering the input
// device keeps its key states in.
namespace input {

constexpr int KeyCodeCount = 324;
constexpr int VirtualKeyCount = 256;

// Virtual keys the device treats specially.
enum VirtualKey {
    VkBack = 8, VkTab = 9, VkReturn = 13, VkShift = 16, VkControl = 17, VkAlt = 18, VkEscape = 27,
    VkLeftShift = 160, VkRightShift = 161, VkLeftControl = 162, VkRightControl = 163,
    VkLeftAlt = 164, VkRightAlt = 165,
};

// Bits of the modifier set, each set while its key is held.
enum Modifier {
    ModLeftShift = 0x1, ModRightShift = 0x2, ModLeftControl = 0x40, ModRightControl = 0x80,
    ModLeftAlt = 0x100, ModRightAlt = 0x200,
};

// Engine key code -> virtual key (0 = none); out-of-range codes give 0.
int VirtualKeyForCode(int keyCode);
// Virtual key -> the highest engine key code mapped to it (0 = none).
int KeyCodeForVirtualKey(int virtualKey);

} // namespace input
