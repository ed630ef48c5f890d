#pragma once

// The time stamps of reports, in the calendar formats of the options:
// "%a %b %e %H:%M:%S %Y" gives «Mon Jan 4 05:04:07 2027».

#include <ctime>
#include <string>
#include <string_view>

namespace kestro::render {

// A calendar format applied to a broken-down time: %a weekday and %b month (English
// abbreviations), %e day without leading zero, %Y year, %H, %M, %S two digits, %%
// a percent sign; every other character stands for itself.
//
//   calendarFormat("%a, %b %e, %Y,   %H:%M %Ss", time) == "Tue, Mar 5, 2024,   14:03 07s"
std::string calendarFormat(std::string_view format, const std::tm& time);

// The format applied to the current time on the local clock.
std::string localTimeStamp(std::string_view format);

}  // namespace kestro::render
