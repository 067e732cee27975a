// The interface pictures both layouts of the helper window draw with.
#pragma once

#include <string_view>

namespace helper_ui::pictures {

inline constexpr float DELIVERED = 3;  // interface pictures arrive three times their stored size
inline constexpr std::string_view CLEARNESS = "newui_Bt_clearness_illusion.OZJ";
inline constexpr std::string_view CHECK = "newui_option_check.OZT";
inline constexpr std::string_view INPUT_NUMBER = "MacroUI/MacroUI_InputNumber.OZT";
inline constexpr std::string_view INPUT_STRING = "MacroUI/MacroUI_InputString.OZT";
inline constexpr std::string_view PLUS = "newui_chainfo_btn_level.OZT";
inline constexpr std::string_view MINUS = "MacroUI/MacroUI_RangeMinus.OZT";

}  // namespace helper_ui::pictures
