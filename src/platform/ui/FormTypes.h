#pragma once
// Types that the window's key and close handlers take, numbered as Windows numbers them.
#include <cstdint>

namespace plat::ui {

// Modifier state of a key press: bit 0 Shift, bit 1 Alt, bit 2 Ctrl (the mouse-button
// members of the Windows set never come with a key press and are left out).
enum ShiftStateBit : std::uint8_t { ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2 };
using ShiftState = std::uint8_t;

// Virtual-key codes of the keys the window answers.
enum VirtualKey : unsigned short { VK_ESCAPE = 27, VK_F2 = 113, VK_F5 = 116 };

enum class CloseAction { caNone, caHide, caFree, caMinimize };

} // namespace plat::ui
