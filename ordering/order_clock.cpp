/*
 * Supplies the current local date and time as an OrderMoment and formats it as zero-padded digit
 * strings. A test can pin the moment in g_fixed, which OrderNow then returns in place of the clock
 * until null resets it.
 */
#include "ordering/order_clock.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace {
std::optional<OrderMoment> g_fixed;

std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}
}  // namespace

OrderMoment OrderNow() {
    if (g_fixed) return *g_fixed;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    OrderMoment m;
    // struct tm counts years from 1900 and counts months and days of the year from 0, hence the
    // adjustments.
    m.Year = local.tm_year + 1900;
    m.Month = local.tm_mon + 1;
    m.Day = local.tm_mday;
    m.DayOfYear = local.tm_yday + 1;
    m.Hour = local.tm_hour;
    m.Minute = local.tm_min;
    return m;
}

std::string FormatOrderDate(const OrderMoment& m) {
    return Digits(m.Year, 4) + Digits(m.Month, 2) + Digits(m.Day, 2);
}

std::string FormatOrderTime(const OrderMoment& m) {
    return Digits(m.Hour, 2) + Digits(m.Minute, 2);
}

void SetOrderMomentForTests(const OrderMoment* moment) {
    if (moment != nullptr)
        g_fixed = *moment;
    else
        g_fixed.reset();
}
