/*
 * Formats a broken-down time by scanning the format once and replacing each percent code with a
 * field of the time. localTimeStamp reads the clock, converts to local time and hands the result
 * to calendarFormat, which depends on its arguments alone and so gives repeatable text for a fixed
 * time.
 */
#include "render/TimeStamp.h"

#include <array>
#include <cstdio>

namespace kestro::render {

namespace {

// English names, so that a report reads the same under every locale.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Indexed by tm_mon, which counts from 0: 2 is "Mar".
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pads with a zero, so 7 gives "07".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// An index outside the array gives an empty name instead of a read past its end.
template <std::size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)] : "";
}

}  // namespace

std::string calendarFormat(std::string_view format, const std::tm& time) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A percent sign at the very end has no code after it and is copied as it is.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        // Steps past the code as well, so "%%b" gives the text "%b" and not a month.
        const char code = format[++i];
        switch (code) {
            case 'a':
                out += nameAt(kWeekdays, time.tm_wday);
                break;
            case 'b':
                out += nameAt(kMonths, time.tm_mon);
                break;
            case 'e':
                out += std::to_string(time.tm_mday);
                break;
            case 'Y':
                // tm_year counts from 1900: 124 is 2024.
                out += std::to_string(time.tm_year + 1900);
                break;
            case 'H':
                out += twoDigits(time.tm_hour);
                break;
            case 'M':
                out += twoDigits(time.tm_min);
                break;
            case 'S':
                out += twoDigits(time.tm_sec);
                break;
            case '%':
                out += '%';
                break;
            default:
                // An unknown code is kept whole: "%d" stays "%d".
                out += '%';
                out += code;
        }
    }
    return out;
}

std::string localTimeStamp(std::string_view format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share a static one between
    // threads.
    localtime_r(&now, &local);
    return calendarFormat(format, local);
}

}  // namespace kestro::render
