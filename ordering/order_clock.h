// The calendar of board ordering: today's date for the pricing file's price sets, the order ID's day
// number and the order's moment. Reads the local clock unless a test fixed the moment.
#pragma once

#include <string>

struct OrderMoment {
    int Year = 2000;
    int Month = 1;      // 1 to 12
    int Day = 1;        // 1 to 31
    int DayOfYear = 1;  // 1 to 366
    int Hour = 0;       // 0 to 23
    int Minute = 0;
};

OrderMoment OrderNow();
std::string FormatOrderDate(const OrderMoment& moment);  // "yyyymmdd"
std::string FormatOrderTime(const OrderMoment& moment);  // "hhnn"
// Tests: every later reading gives this moment; null goes back to the clock.
void SetOrderMomentForTests(const OrderMoment* moment);
